#include "shell/editor/SaveQuestion.h"

std::string FormBackupPath(const std::string& path)
{
    size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos)
        return "~" + path + "~";
    return path.substr(0, slash + 1) + "~" + path.substr(slash + 1) + "~";
}

bool NeedsSaveQuestion(const EditorWindowData& editor)
{
    if (editor.backupPath.empty())
        return false;
    if (editor.modified || editor.savedSinceBackup)
        return true;
    // A file another program has removed lives on only here and in the backup.
    if (!FileExists(editor.path))
        return true;
    FileWriteTime backup = 0;
    if (!GetFileWriteTime(editor.backupPath, backup))
        return false;
    return backup < editor.savedTime;
}

bool IsChangedOutside(const EditorWindowData& editor)
{
    if (editor.backupPath.empty())
        return false;
    FileWriteTime now = 0;
    if (!GetFileWriteTime(editor.path, now))
        return false;
    return editor.knownTime < now;
}
