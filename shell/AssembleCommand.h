#pragma once
// The Assemble command and the file types it and the editor go by. No Qt: the
// steps that touch windows go through AssembleServices, which the program fills
// with its own and a test with recorders.

#include <functional>
#include <string>

bool HasExtension(const char* path, const char* extension);
// 1 "s68"/"asm", 2 "c", 3 "h", 4 "lsc", 10 "adb", 11 "ads", else 0.
int GetSourceFileType(const char* path);
bool IsAssemblySource(const char* path);
// The editor's optional directive keyword lists are always on.
int QueryBuildOption();

struct AssembleServices {
    std::function<void()> ClearErrorArrows;
    std::function<void()> SaveEditorsForAssembly;
    std::function<void()> ClearOutputWindow;
    std::function<void(const char*)> SetStatusText;
    std::function<int(const char*)> RunAssembler;  // unset: the built-in assembler
};

struct AssembleCommandState {
    std::string LastAssembledPath;
    AssembleServices services;
};

// The shell's one instance.
AssembleCommandState& GetAssembleCommandState();

// "  -L -w " and the path in double quotes. A path holding a double quote would
// end the quoted name early and name another file: false, nothing built.
bool BuildAssemblerCommandLine(const char* path, std::string& commandLine);

// IDM_ASSEMBLE on a path, or on a file asked for when path is null.
void AssembleSourceFile(const char* path);
