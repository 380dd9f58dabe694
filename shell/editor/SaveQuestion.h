#pragma once
// Whether closing an editor asks about saving, and whether another program has
// written its file: decisions over the editor's record and the file times. No Qt.

#include "shell/editor/EditorWindowData.h"

// The text or a save for assembling differs from the backup, the file is gone,
// or the backup is older than the last save. A read-only file has no backup
// and is never asked about.
bool NeedsSaveQuestion(const EditorWindowData& editor);
// The file was written after the editor last loaded, saved or looked at it.
bool IsChangedOutside(const EditorWindowData& editor);
