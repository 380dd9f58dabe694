/*
 * Gives editor tests a working frame in which files open, change and close as in the program, with
 * the close question answered from a queue instead of a dialog. A test writes a file into the
 * scratch directory, opens it, edits it through the Scintilla component and closes it, then looks
 * at the disk and at the recorded questions. The editor state is global, so it is reset both
 * before and after each test.
 */
#pragma once
// A fresh frame with recording dialogs and the program's hooks, a scratch
// directory, and a queue of answers to the close question.

#include "shell/Program.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/TempDirectory.h"

#include "shell/Commands.h"
#include "shell/Startup.h"
#include "shell/editor/EditorWindow.h"

#include <Qsci/qsciscintillabase.h>

#include <QApplication>

#include <deque>
#include <fcntl.h>
#include <linux/fs.h>
#include <optional>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using Sci = QsciScintillaBase;

class EditorFixture : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        GetEditorState() = EditorState();
        CreateFixedFonts(frame.get());
        InstallEditorHooks();
        // Over the dialog that InstallEditorHooks installs.
        installAnswers.emplace(recordedAnswers);
    }
    void TearDown() override
    {
        // An immutable file can't be deleted, even by root, so the flag must go before the scratch
        // directory is cleaned up.
        for (const std::string& path : immutable)
            SetImmutable(path, false);
        ShellFixture::TearDown();
        installAnswers.reset();
        GetEditorState() = EditorState();
    }

    EditorChild* open(const std::string& path, int line = -1)
    {
        QWidget* w = OpenEditorWindow(0, path.c_str(), line);
        settle();
        return EditorOf(w);
    }
    static void settle()
    {
        // Handling one event can post another, so a single pass may not be enough.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    static std::string text(EditorChild* e)
    {
        Sci* c = e->component();
        long length = c->SendScintilla(Sci::SCI_GETLENGTH);
        // SCI_GETTEXTRANGE also writes a closing zero byte, which lands on the string's own
        // terminator.
        std::string bytes(static_cast<size_t>(length), '\0');
        if (length)
            c->SendScintilla(Sci::SCI_GETTEXTRANGE, 0L, length, bytes.data());
        return bytes;
    }
    static void type(EditorChild* e, const std::string& bytes)
    {
        // The text goes in front of what is there: typing "Y" into "old\n" gives "Yold\n".
        e->component()->SendScintilla(Sci::SCI_DOCUMENTSTART);
        e->component()->SendScintilla(Sci::SCI_ADDTEXT, bytes.size(), bytes.data());
    }
    bool close(EditorChild* e)
    {
        bool closed = frame->closeChild(frame->subWindowOf(e));
        settle();
        return closed;
    }
    // Not writable even for root: an immutable file where the file system allows it.
    bool makeUnwritable(const std::string& path)
    {
        chmod(path.c_str(), 0444);
        // For root, access still reports a mode 0444 file as writable, and only then is the
        // immutable flag tried. The result says whether it worked, so that a test can skip itself.
        if (access(path.c_str(), W_OK) == 0 && SetImmutable(path, true))
            immutable.push_back(path);
        return access(path.c_str(), W_OK) != 0;
    }
    static bool SetImmutable(const std::string& path, bool on)
    {
        int fd = ::open(path.c_str(), O_RDONLY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            // The flags are read first and written back whole, so the file's other attributes
            // survive.
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }
    // Moves a file's last-write time on, as another program's save would.
    static void touchLater(const std::string& path, int seconds)
    {
        struct stat info;
        stat(path.c_str(), &info);
        timespec times[2] = {info.st_atim, info.st_mtim};
        // Two writes close together could otherwise carry the same time. The access time is kept.
        times[1].tv_sec += seconds;
        utimensat(AT_FDCWD, path.c_str(), times, 0);
    }

    SubsystemHooks subsystems;
    platform::ScopedInstall<ShellHooks> installSubsystems {subsystems};
    TempDirectory dir;
    // Answers the close question from the queue (Escape once it is empty).
    struct QueuedAnswers : EditorQuestions {
        std::deque<int> answers;
        std::vector<std::string> questions;
        int AskAboutSave(const EditorWindowData& d) override
        {
            questions.push_back(d.title);
            if (answers.empty())
                return -1;
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        }
    } recordedAnswers;
    // Optional, because it must be installed during SetUp, after the hooks, and not when the
    // fixture is built.
    std::optional<platform::ScopedInstall<EditorQuestions>> installAnswers;
    // These two are short names for the members of recordedAnswers, which must be declared before
    // them.
    std::deque<int>& answers = recordedAnswers.answers;
    std::vector<std::string>& questions = recordedAnswers.questions;
    std::vector<std::string> immutable;
};
