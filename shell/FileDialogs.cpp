/*
 * Runs the dialogs that pick a load file or a source to open or save, and remembers where the last
 * choice was made. The source dialogs share PrepareSourceFileDialog, which resets the record, and
 * RunSourceDialog, which shows it and stores the choice; between the two, each caller sets its own
 * kind and prompts. The state from GetFileDialogState carries directories on to the next dialog,
 * and the functions that show one return 1 for a choice and 0 without one.
 */
#include "shell/FileDialogs.h"

#include "base/StringUtils.h"

#include <vector>

namespace {

// The directory part of a path, of any length.
std::string DirectoryOf(const std::string& path)
{
    std::vector<char> buffer(path.size() + 1);
    GetDirectoryPart(buffer.data(), path.c_str());
    return buffer.data();
}

// The initial name with doubled separators collapsed, in the "/" form paths take here.
std::string InitialName(const char* path)
{
    std::string source(path);
    std::vector<char> converted(source.size() + 1);
    ToBackslashPath(converted.data(), source.data());
    ToForwardSlashes(converted.data());
    return converted.data();
}

// Without a choice it returns before touching the record, so fileName keeps the initial name and
// the remembered directory stays.
int RunSourceDialog(SourceFileDialog& record)
{
    std::string chosen;
    if (!platform::GetDialogs().FileDialog(record.request, chosen))
        return 0;
    record.fileName = chosen;
    record.fileTitle = GetFileNamePart(chosen.c_str());
    GetFileDialogState().SourceDialogDirectory = DirectoryOf(chosen);
    return 1;
}

}  // namespace

FileDialogState& GetFileDialogState()
{
    static FileDialogState state;
    return state;
}

const FileFilterList& GetLoadFileFilter()
{
    // Built on the first call and kept until the program exits, so the returned reference stays
    // valid.
    static const FileFilterList filter = {
        {"Motorola S-format (.s19)", "*.s19"},
        {"Intel HEX-format (.ihx) ", "*.ihx"},
        {"Any File (*.*)", "*.*"},
    };
    return filter;
}

const FileFilterList& GetSourceFileFilter()
{
    static const FileFilterList filter = {
        {"Source File (.asm,.s68)", "*.asm;*.s68"},
        {"List Files (.lst)", "*.lst"},
        {"Any File (*.*)", "*.*"},
    };
    return filter;
}

int BrowseLoadFile()
{
    FileDialogState& state = GetFileDialogState();
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogRequest::Kind::Open;
    request.title = "Load File";
    request.filters = GetLoadFileFilter();
    request.initialName = state.LoadFilePath;
    request.directory = state.LoadFileDirectory;
    request.pathMustExist = true;
    std::string chosen;
    if (!platform::GetDialogs().FileDialog(request, chosen))
        return 0;
    // Updated only after a choice: once "/work/a.s19" is picked, the next dialog starts with that
    // name and its directory.
    state.LoadFilePath = chosen;
    state.LoadFileDirectory = DirectoryOf(chosen);
    return 1;
}

void PrepareSourceFileDialog(
    SourceFileDialog& record, const char* initialPath, const FileFilterList& filter)
{
    // A record can serve one dialog after another, so the request is cleared here; otherwise a
    // Save's overwrite prompt would carry over into an Open. For the same reason callers must set
    // the kind and prompts after this function, not before.
    record.request = {};
    record.request.filters = filter;
    record.request.filterIndex = 0;
    record.request.initialName = initialPath ? InitialName(initialPath) : std::string();
    record.request.directory = GetFileDialogState().SourceDialogDirectory;
    record.request.defaultExtension = "asm";
    record.fileName = record.request.initialName;
}

int BrowseSourceFileOpen(
    SourceFileDialog& record, const char* initialPath, const FileFilterList& filter)
{
    PrepareSourceFileDialog(record, initialPath, filter);
    record.request.kind = platform::FileDialogRequest::Kind::Open;
    record.request.createPrompt = true;
    return RunSourceDialog(record);
}

int BrowseSourceFileSave(SourceFileDialog& record, const char* initialPath, int askBeforeOverwrite,
    const FileFilterList& filter)
{
    PrepareSourceFileDialog(record, initialPath, filter);
    record.request.kind = platform::FileDialogRequest::Kind::Save;
    record.request.createPrompt = true;
    record.request.overwritePrompt = askBeforeOverwrite != 0;
    return RunSourceDialog(record);
}
