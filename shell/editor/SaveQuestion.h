#pragma once
// The editor's backup copy and the decisions over it: its name, whether closing
// an editor asks about saving, and whether another program has written its
// file. No Qt.

#include "shell/editor/EditorWindowData.h"

#include <string>

// The backup copy's name: the file's directory, "~", the file name, "~".
std::string FormBackupPath(const std::string& path);

// The text or a save for assembling differs from the backup, the file is gone,
// or the backup is older than the last save. A read-only file has no backup
// and is never asked about.
bool NeedsSaveQuestion(const EditorWindowData& editor);
// The file was written after the editor last loaded, saved or looked at it.
bool IsChangedOutside(const EditorWindowData& editor);
