#pragma once
// One editor window's record: its file, its component and the file times that
// decide the save question and the outside-change check.

#include "base/Files.h"

#include <cstdint>
#include <string>

class QsciScintillaBase;

struct EditorWindowData {
    std::string title;  // the file name; the window text adds " (Read Only)"
    std::string path;  // normalized, any length
    std::string backupPath;  // "~name~" beside the file; empty for a read-only file
    QsciScintillaBase* component = nullptr;
    int fileType = 0;
    int readOnly = 0;
    uint16_t modified = 0;
    FileWriteTime savedTime = 0;
    FileWriteTime backupTime = 0;
    FileWriteTime knownTime = 0;
    // The backup on disk is this editor's copy of the last explicit save or load;
    // without it "No" at the close question has nothing to restore.
    bool backupMade = false;
    // Saved for assembling since the backup was made: file times alone can miss
    // a save within the same clock tick.
    bool savedSinceBackup = false;
};
