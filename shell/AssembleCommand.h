#pragma once
// The Assemble command and the file types it and the editor go by. No Qt: the
// steps that touch windows go through AssembleServices, installed through
// platform::Seam; the program installs its windows' steps, a test a recorder.

#include <string>

#include "platform/Seam.h"

bool HasExtension(const char* path, const char* extension);
// 1 "s68"/"asm", 2 "c", 3 "h", 4 "lsc", 10 "adb", 11 "ads", else 0.
int GetSourceFileType(const char* path);
bool IsAssemblySource(const char* path);
// The editor's optional directive keyword lists are always on.
int QueryBuildOption();

// The defaults are a run with no windows: nothing to clear or save, no status
// bar, and the built-in assembler.
struct AssembleServices {
    virtual ~AssembleServices() = default;
    virtual void ClearErrorArrows() { }
    virtual void SaveEditorsForAssembly() { }
    virtual void ClearOutputWindow() { }
    virtual void SetStatusText(const char* text) { (void)text; }
    // 1 when the source assembled without errors.
    virtual int RunAssembler(const char* commandLine);
};

struct AssembleCommandState {
    std::string LastAssembledPath;
};

// The shell's one instance.
AssembleCommandState& GetAssembleCommandState();

// "  -L -w " and the path in double quotes. A path holding a double quote would
// end the quoted name early and name another file: false, nothing built.
bool BuildAssemblerCommandLine(const char* path, std::string& commandLine);

// IDM_ASSEMBLE on a path, or on a file asked for when path is null.
void AssembleSourceFile(const char* path);
