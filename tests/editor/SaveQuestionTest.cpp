/*
 * Checks how a backup path is formed, when an editor needs the save question, and when its file
 * counts as changed from outside. The last two weigh an editor's record against files on disk, so
 * each case starts from a fresh file and backup, makes its change and looks at the answer.
 */
#include "shell/editor/SaveQuestion.h"

#include "tests/support/TempDirectory.h"

#include <cstdio>

namespace {

TEST(SaveQuestion, BackupPathSitsBesideTheFile)
{
    // The name begins after the last slash of either kind, or at the start of the path if there is
    // none.
    const struct {
        const char* path;
        const char* backup;
    } cases[] = {
        {"d:/src/prog.s68", "d:/src/~prog.s68~"},
        {"prog.s68", "~prog.s68~"},
        {"/prog.s68", "/~prog.s68~"},
        {"a\\b\\c.asm", "a\\b\\~c.asm~"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormBackupPath(c.path), c.backup) << c.path;
}

// An editor of a file on disk with its backup beside it; the record's times are
// set from the files' own, so no test waits for the clock.
struct EditorOnDisk {
    TempDirectory dir;
    EditorWindowData d;
    FileWriteTime fileTime = 0, backupTime = 0;
    EditorOnDisk()
    {
        d.path = dir.write("prog.s68", "text");
        d.backupPath = dir.write("~prog.s68~", "text");
        GetFileWriteTime(d.path, fileTime);
        GetFileWriteTime(d.backupPath, backupTime);
        // Equal times mean not saved since the backup; one unit more is enough to count as later.
        d.savedTime = d.backupTime = backupTime;
        d.knownTime = fileTime;
        d.backupMade = true;
    }
};

TEST(SaveQuestion, AskedWhenTheTextOrTheFileDiffersFromTheBackup)
{
    const struct {
        const char* what;
        void (*change)(EditorOnDisk&);
        bool asked;
    } cases[] = {
        {"unchanged", [](EditorOnDisk&) {}, false},
        {"text modified", [](EditorOnDisk& e) { e.d.modified = 1; }, true},
        {"saved for assembling", [](EditorOnDisk& e) { e.d.savedSinceBackup = true; }, true},
        {"saved after the backup", [](EditorOnDisk& e) { e.d.savedTime = e.backupTime + 1; }, true},
        {"file removed", [](EditorOnDisk& e) { std::remove(e.d.path.c_str()); }, true},
        {"backup removed", [](EditorOnDisk& e) { std::remove(e.d.backupPath.c_str()); }, false},
        // A read-only file has no backup: nothing to keep or restore.
        {"read-only, modified", [](EditorOnDisk& e) { e.d.backupPath.clear(), e.d.modified = 1; },
            false},
    };
    for (const auto& c : cases) {
        // A new directory and record per case, as some changes remove files.
        EditorOnDisk e;
        c.change(e);
        EXPECT_EQ(NeedsSaveQuestion(e.d), c.asked) << c.what;
    }
}

TEST(SaveQuestion, ChangedOutsideOnlyByAWriteAfterTheLastKnownOne)
{
    // The last two rows set the known time to 0, which an existing file's time would exceed. So it
    // is the missing file, or the empty backup path, that makes the answer false.
    const struct {
        const char* what;
        void (*change)(EditorOnDisk&);
        bool changed;
    } cases[] = {
        {"as last seen", [](EditorOnDisk&) {}, false},
        {"written since", [](EditorOnDisk& e) { e.d.knownTime = e.fileTime - 1; }, true},
        {"file removed", [](EditorOnDisk& e) { std::remove(e.d.path.c_str()), e.d.knownTime = 0; },
            false},
        {"read-only", [](EditorOnDisk& e) { e.d.backupPath.clear(), e.d.knownTime = 0; }, false},
    };
    for (const auto& c : cases) {
        EditorOnDisk e;
        c.change(e);
        EXPECT_EQ(IsChangedOutside(e.d), c.changed) << c.what;
    }
}

}  // namespace
