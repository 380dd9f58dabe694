/*
 * Checks a source path, runs the assembler on it from the source's own directory, and classifies
 * files by extension. AssembleSourceFile takes a path from the caller or the open dialog, has
 * BuildAssemblerCommandLine quote it, screens the extension, then switches directory around the
 * RunAssembler call. Window work goes through the installed AssembleServices, and the last path
 * assembled is kept in one shared state to seed the next dialog.
 */
#include "shell/AssembleCommand.h"

#include "assembler/Assembler.h"
#include "base/StringUtils.h"
#include "shell/FileDialogs.h"
#include "shell/MessageBoxes.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

struct FileTypeRow {
    const char* extension;
    int type;
};
const FileTypeRow FileTypes[] = {
    {"s68", 1},
    {"asm", 1},
    {"c", 2},
    {"h", 3},
    {"lsc", 4},
    {"adb", 10},
    {"ads", 11},
};

// The first text comes with a length instead of a terminator, so the lengths must agree before
// both are indexed. Only A to Z are folded, whatever the locale.
bool SameIgnoringCase(const char* a, size_t length, const char* b)
{
    if (std::strlen(b) != length)
        return false;
    for (size_t i = 0; i < length; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

std::string CurrentDirectory()
{
    std::string result;
    if (char* cwd = getcwd(nullptr, 0)) {
        result = cwd;
        std::free(cwd);
    }
    return result;
}

}  // namespace

// Compares what follows the last dot, up to a double quote if there is one, so a quoted "prog.S68"
// matches both "s68" and ".s68". A path without a dot matches nothing.
bool HasExtension(const char* path, const char* extension)
{
    const char* dot = path ? std::strrchr(path, '.') : nullptr;
    if (!dot || !extension)
        return false;
    if (*extension == '.')
        ++extension;
    const char* text = dot + 1;
    const char* quote = std::strchr(text, '"');
    size_t length = quote ? static_cast<size_t>(quote - text) : std::strlen(text);
    return SameIgnoringCase(text, length, extension);
}

int GetSourceFileType(const char* path)
{
    for (const FileTypeRow& row : FileTypes)
        if (HasExtension(path, row.extension))
            return row.type;
    return 0;
}

bool IsAssemblySource(const char* path) { return GetSourceFileType(path) == 1; }

int QueryBuildOption() { return 1; }

AssembleCommandState& GetAssembleCommandState()
{
    static AssembleCommandState state;
    return state;
}

bool BuildAssemblerCommandLine(const char* path, std::string& commandLine)
{
    commandLine.clear();
    if (!path || std::strchr(path, '"'))
        return false;
    // No limit on the length: the assembler takes a path of any length.
    commandLine = std::string("  -L -w ") + "\"" + path + "\"";
    return true;
}

void AssembleSourceFile(const char* path)
{
    AssembleCommandState& state = GetAssembleCommandState();
    AssembleServices& services = platform::Seam<AssembleServices>::Get();
    // These run before a file is chosen, so cancelling the dialog still leaves them done.
    services.ClearErrorArrows();
    services.SaveEditorsForAssembly();
    services.ClearOutputWindow();

    std::string source;
    if (path) {
        source = path;
    } else {
        SourceFileDialog& record = GetFileDialogState().sourceDialog;
        if (!BrowseSourceFileOpen(record, state.LastAssembledPath.c_str(), GetSourceFileFilter()))
            return;
        source = record.fileName;
    }

    std::string commandLine;
    if (!BuildAssemblerCommandLine(source.c_str(), commandLine)) {
        ProgramErrorBoxF(
            "'%s' can't be assembled since its name holds a double quote", source.c_str());
        return;
    }
    // For example, prog.s19 is refused outright, prog.c is assembled only after a Yes, and
    // prog.ASM passes without a question.
    if (!IsAssemblySource(source.c_str())) {
        if (HasExtension(source.c_str(), "lst") || HasExtension(source.c_str(), "s19")) {
            ProgramErrorBoxF("'%s' can't be assembled since the filename conflicts with assembler "
                             "generated files",
                source.c_str());
            return;
        }
        if (ProgramQuestionBoxF("'%s' has wrong extension, assemble anyway?", source.c_str()) !=
            platform::IDYES)
            return;
    }

    std::string remembered = CurrentDirectory();
    std::vector<char> directory(source.size() + 2, '\0');
    GetDirectoryPart(directory.data(), source.c_str());
    if (directory[0])
        (void)chdir(directory.data());  // on failure the assembler works where we are
    services.SetStatusText("Assembling");
    services.RunAssembler(commandLine.c_str());

    // Stored whatever RunAssembler returned, so a source with errors is offered again next time.
    state.LastAssembledPath = source;
    // Empty means the starting directory couldn't be read, so there is none to go back to.
    if (!remembered.empty())
        (void)chdir(remembered.c_str());
    services.SetStatusText("Ready");
}

// The :: picks the global function; without it the method would call itself without end.
int AssembleServices::RunAssembler(const char* commandLine) { return ::RunAssembler(commandLine); }
