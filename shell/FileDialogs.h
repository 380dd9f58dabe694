#pragma once
// The "Load File" dialog for S-record files and the open and save dialogs for
// source files, with the directories they remember between calls.

#include "platform/Dialogs.h"

#include <string>
#include <vector>

using FileFilterList = std::vector<platform::FileFilter>;

// The one record that the source dialogs fill; the last chosen file stays in it.
struct SourceFileDialog {
    platform::FileDialogRequest request;
    std::string fileName;  // the chosen path
    std::string fileTitle;  // its file-name part
};

struct FileDialogState {
    std::string LoadFilePath;  // the S-record file last chosen in "Load File"
    std::string LoadFileDirectory;  // where the next "Load File" opens; empty: current
    std::string SourceDialogDirectory;  // where the next source dialog opens; empty: current
    SourceFileDialog sourceDialog;
};

// The shell's one instance; lives for the whole run and is never written to disc.
FileDialogState& GetFileDialogState();

// 1 with the choice in LoadFilePath; 0 on Cancel, changing nothing.
int BrowseLoadFile();
const FileFilterList& GetLoadFileFilter();
const FileFilterList& GetSourceFileFilter();

void PrepareSourceFileDialog(
    SourceFileDialog& record, const char* initialPath, const FileFilterList& filter);
// 1 with the path in record.fileName; 0 on Cancel.
int BrowseSourceFileOpen(
    SourceFileDialog& record, const char* initialPath, const FileFilterList& filter);
int BrowseSourceFileSave(SourceFileDialog& record, const char* initialPath, int askBeforeOverwrite,
    const FileFilterList& filter);
