/*
 * Drives whole editor windows in a frame through opening, editing, saving and closing, and checks
 * what ends up on disk, in the titles, in the status bar and in the menus. Opening a writable file
 * makes a backup named "~name~" beside it. Closing may ask about saving, and the answer decides
 * whether the text is written, the backup is put back or the file is left alone. Answers to
 * questions and boxes must be queued before the step that raises them, because they are taken at
 * once. Many results arrive through posted events, so the tests call settle before they look.
 */
#include "EditorFixture.h"

#include "base/Files.h"
#include "platform/Accelerators.h"
#include "shell/MainMenu.h"
#include "shell/MessageBoxes.h"
#include "shell/OutputWindow.h"
#include "shell/StatusBar.h"
#include "shell/editor/FindReplaceState.h"

#include <QtTest/QTest>

#include <functional>
#include <map>

namespace {

class EditorWindowTest : public EditorFixture { };

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// What the user does before closing, the answer to the close question, and
// what must be on disk afterwards.
struct BackupCase {
    // The answer is 1 for Yes, 0 for No and -1 for Escape. It is queued even where asks is false,
    // so a question that should not appear shows up in the count and not as a missing answer.
    const char* what;
    std::function<void(EditorChild*)> steps;
    int answer;
    bool asks;
    const char* fileAfter;
};

// Each case starts from a file holding "old\n" and ends with the editor closed and the backup
// gone, whatever the answer was. Only the content of the file differs.
TEST_F(EditorWindowTest, BackupChainLosesNothing)
{
    const BackupCase cases[] = {
        {"modify, save for assembly, No: the file is as before",
            [](EditorChild* e) {
                type(e, "new ");
                // This writes the text to disk but doesn't count as the user's save. The question
                // is still asked, and No has to bring "old\n" back from the backup.
                e->command(IDM_SAVEFORASSEMBLY, 0, false);
            },
            0, true, "old\n"},
        {"save, modify, Escape: the saved text stays",
            [](EditorChild* e) {
                type(e, "A");
                e->command(IDM_SAVE, 0, false);
                // Only "B" is unsaved at this point. Escape closes without writing it and without
                // going back behind the save, so "Aold\n" remains.
                type(e, "B");
            },
            -1, true, "Aold\n"},
        {"modify, Yes: saved", [](EditorChild* e) { type(e, "Y"); }, 1, true, "Yold\n"},
        {"modify, No: restored", [](EditorChild* e) { type(e, "N"); }, 0, true, "old\n"},
        {"modify, another program rewrites the file, No: its text stays",
            [this](EditorChild* e) {
                type(e, "N");
                // The disk now holds text that this editor didn't write. Putting the backup back
                // would destroy it, so No must leave the file alone.
                dir.write("prog.s68", "theirs\n");
            },
            0, true, "theirs\n"},
        {"nothing changed: no question", [](EditorChild*) {}, 1, false, "old\n"},
        {"saved, nothing since: no question",
            [](EditorChild* e) {
                type(e, "S");
                e->command(IDM_SAVE, 0, false);
            },
            1, false, "Sold\n"},
    };
    for (const BackupCase& c : cases) {
        std::string path = dir.write("prog.s68", "old\n");
        std::string backup = dir.file("~prog.s68~");
        questions.clear();
        // Assigned, not appended: an answer left over from a case without a question must not
        // reach the next one.
        answers = {c.answer};
        EditorChild* e = open(path);
        ASSERT_NE(e, nullptr) << c.what;
        // The backup is there as soon as the file is open, before the first change.
        EXPECT_EQ(ReadFile(backup), "old\n") << c.what;
        c.steps(e);
        EXPECT_TRUE(close(e)) << c.what;
        EXPECT_EQ(questions.size(), c.asks ? 1u : 0u) << c.what;
        EXPECT_EQ(ReadFile(path), c.fileAfter) << c.what;
        EXPECT_FALSE(Exists(backup)) << c.what;
        EXPECT_FALSE(AnyEditorOpen()) << c.what;
    }
    EXPECT_TRUE(dialogs.boxes.empty());
}

// The text is unchanged here, yet the question comes, because the editor holds text that no longer
// has a file. Unless Yes writes it back, the backup is the last copy on disk and must survive the
// close.
TEST_F(EditorWindowTest, FileRemovedByAnotherProgramIsAskedAboutAndItsBackupKept)
{
    const struct {
        const char* what;
        int answer;
        bool fileBack;
    } cases[] = {
        {"Yes saves the text back", 1, true},
        {"No leaves the file gone, the backup stays", 0, false},
        {"Escape writes nothing, the backup stays", -1, false},
    };
    for (const auto& c : cases) {
        std::string path = dir.write("prog.s68", "old\n");
        std::string backup = dir.file("~prog.s68~");
        EditorChild* e = open(path);
        ASSERT_NE(e, nullptr) << c.what;
        std::filesystem::remove(path);
        questions.clear();
        answers = {c.answer};
        EXPECT_TRUE(close(e)) << c.what;
        EXPECT_EQ(questions.size(), 1u) << c.what;
        EXPECT_EQ(Exists(path), c.fileBack) << c.what;
        EXPECT_EQ(ReadFile(c.fileBack ? path : backup), "old\n") << c.what;
        EXPECT_EQ(Exists(backup), !c.fileBack) << c.what;
        // Clears the way for the next round. After Yes the backup is already gone, and removing a
        // missing file is no error.
        std::filesystem::remove(backup);
    }
}

// A save that fails while closing must stop the close, or the only copy of the new text would be
// lost. File, backup, editor and modified flag all have to be as they were before the attempt.
TEST_F(EditorWindowTest, FailingSaveAtCloseKeepsEditorFileAndBackup)
{
    std::string path = dir.write("prog.s68", "old\n");
    EditorChild* e = open(path);
    ASSERT_NE(e, nullptr);
    type(e, std::string(200, 'x'));
    answers = {1};
    {
        // The text is 204 bytes, 200 typed and 4 from the file, so it can't fit into 16. The limit
        // ends with the block, which lets the second close succeed.
        FileSizeLimit limit(16);
        EXPECT_FALSE(close(e));
    }
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(
        dialogs.boxes[0].text, "Can't write to file '" + path + "', is file write protected?");
    EXPECT_EQ(ReadFile(path), "old\n");
    EXPECT_EQ(ReadFile(dir.file("~prog.s68~")), "old\n");
    // EditorOf still finds it, so the refused close has not taken the editor off the list.
    EXPECT_EQ(EditorOf(e), e);
    EXPECT_TRUE(e->isModified());
    // Once the disc takes it, the same close saves.
    answers = {1};
    EXPECT_TRUE(close(e));
    EXPECT_EQ(ReadFile(path), std::string(200, 'x') + "old\n");
}

// The counterpart of the failing save: here the close goes through, since the user chose to drop
// the text. The file keeps what the save for assembly wrote, and the backup stays so that the old
// text can still be recovered by hand.
TEST_F(EditorWindowTest, FailingRestoreKeepsTheBackupAndSaysSo)
{
    std::string path = dir.write("prog.s68", "old text\n");
    EditorChild* e = open(path);
    ASSERT_NE(e, nullptr);
    type(e, "x");
    e->command(IDM_SAVEFORASSEMBLY, 0, false);
    answers = {0};
    {
        // The backup is 9 bytes long, so writing it back fails at 4.
        FileSizeLimit limit(4);
        EXPECT_TRUE(close(e));
    }
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_NE(dialogs.boxes[0].text.find("Can't restore file '" + path + "'"), std::string::npos);
    EXPECT_EQ(ReadFile(path), "xold text\n");
    EXPECT_EQ(ReadFile(dir.file("~prog.s68~")), "old text\n");
}

TEST_F(EditorWindowTest, NoBackupMeansNoRestoreOfAnOlderOne)
{
    std::string path = dir.write("prog.s68", "old\n");
    // Something in the backup's place that cannot be replaced by a file.
    std::filesystem::create_directories(dir.file("~prog.s68~/left"));
    EditorChild* e = open(path);
    ASSERT_NE(e, nullptr);
    type(e, "new ");
    e->command(IDM_SAVEFORASSEMBLY, 0, false);
    answers = {0};
    // With no backup of its own the editor has nothing to put back. It must say so and leave "new
    // old\n" in the file, and the directory in the backup's place must not be touched.
    EXPECT_TRUE(close(e));
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_NE(dialogs.boxes[0].text.find("No backup copy"), std::string::npos);
    EXPECT_EQ(ReadFile(path), "new old\n");
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("~prog.s68~/left")));
}

// A file that can't be written can't be changed from here either, so there is nothing to back up
// or to ask about. The component is read-only, which is why typing "x" leaves the modified flag
// off.
TEST_F(EditorWindowTest, ReadOnlyFileHasNoBackupAndNoQuestion)
{
    std::string path = dir.write("rom.s68", "nop\n");
    if (!makeUnwritable(path))
        GTEST_SKIP() << "cannot make a file unwritable here";
    EditorChild* e = open(path);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->windowTitle(), "rom.s68 (Read Only)");
    EXPECT_TRUE(e->data().backupPath.empty());
    EXPECT_FALSE(Exists(dir.file("~rom.s68~")));
    EXPECT_EQ(e->component()->SendScintilla(Sci::SCI_GETREADONLY), 1);
    type(e, "x");
    EXPECT_FALSE(e->isModified());
    EXPECT_TRUE(close(e));
    EXPECT_TRUE(questions.empty());
}

// Asking is not closing: the editor stays in the list until its window closes.
TEST_F(EditorWindowTest, TheCloseQuestionOnlyAsksAndTheEditorLeavesAsItCloses)
{
    EditorChild* e = open(dir.write("prog.s68", "nop\n"));
    ASSERT_NE(e, nullptr);
    type(e, "x");
    answers = {1};
    // Yes saves but leaves the window open. The close that follows finds nothing unsaved, so the
    // count of questions stays at one.
    EXPECT_TRUE(e->queryClose());
    EXPECT_EQ(EditorOf(e), e);
    EXPECT_TRUE(AnyEditorOpen());
    EXPECT_TRUE(close(e));  // saved by the answer: nothing left to ask
    EXPECT_FALSE(AnyEditorOpen());
    EXPECT_EQ(questions.size(), 1u);
}

TEST_F(EditorWindowTest, OpeningFailuresLeaveNoEditor)
{
    const struct {
        std::string path;
        const char* box;
    } cases[] = {
        {dir.file("none.s68"), "File '%s' can't be accessed"},
        {dir.path, "File '%s' can't be read"},  // a directory opens but does not read
        {dir.file("pipe.s68"), "File '%s' can't be read"},  // nor does a pipe, which has no end
    };
    // The pipe has no writer. Opening one for reading normally waits until a writer comes, so this
    // case also shows that the attempt ends instead of hanging.
    ASSERT_EQ(mkfifo(dir.file("pipe.s68").c_str(), 0644), 0);
    for (const auto& c : cases) {
        dialogs.boxes.clear();
        EXPECT_EQ(open(c.path), nullptr);
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        std::string expected = c.box;
        expected.replace(expected.find("%s"), 2, c.path);
        // Only the start is compared, as the box may go on after these words.
        EXPECT_EQ(dialogs.boxes[0].text.substr(0, expected.size()), expected);
        EXPECT_FALSE(AnyEditorOpen());
    }
}

TEST_F(EditorWindowTest, LoadsTheWholeFileAndSavesItBack)
{
    // The length is given because the text contains a zero byte, at which a plain C string would
    // end. The line break of two characters must come through unchanged as well.
    std::string bytes("a\0b\r\nc", 6);
    std::string path = dir.write("zero.s68", bytes);
    EditorChild* e = open(path);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(text(e), bytes);
    type(e, "x");
    EXPECT_EQ(e->command(IDM_SAVE, 0, false), 1);
    EXPECT_EQ(ReadFile(path), "x" + bytes);
}

// A box that opens while the button is still down takes its release: the editor
// would keep the press, and the next click would land in it wherever it was.
TEST_F(EditorWindowTest, ClickOnAChangedEditorAsksOnceTheButtonIsUp)
{
    std::string path = dir.write("prog.s68", "one\n");
    EditorChild* first = open(path);
    // The editor opened last is the active one, so the click further down makes the first one
    // active.
    EditorChild* second = open(dir.write("other.s68", ""));
    ASSERT_TRUE(first && second);
    // Side by side, both editors can be reached with the mouse.
    frame->sendCommand(IDM_TILE);
    settle();
    dir.write("prog.s68", "two\n");
    touchLater(path, 10);
    dialogs.AnswerBox(platform::IDNO);
    QWidget* view = first->component()->viewport();
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(20, 5));
    settle();
    ASSERT_EQ(frame->activeChild(), frame->subWindowOf(first));
    EXPECT_TRUE(dialogs.boxes.empty()) << "asked while the button is down";
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(20, 5));
    settle();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(
        dialogs.boxes[0].text, "File 'prog.s68' has been changed outside the editor, reload it?");
}

TEST_F(EditorWindowTest, ChangeByAnotherProgramAsksOnActivation)
{
    std::string path = dir.write("prog.s68", "one\n");
    EditorChild* first = open(path);
    EditorChild* second = open(dir.write("other.s68", ""));
    ASSERT_TRUE(first && second);
    auto activate = [&](EditorChild* e) {
        frame->mdiClient()->setActiveSubWindow(frame->subWindowOf(e));
        settle();
    };
    // Moves the time on from that of the fresh write, so 10 and then 20 seconds give two clearly
    // different times.
    auto rewrite = [&](const std::string& content, int later) {
        dir.write("prog.s68", content);
        touchLater(path, later);
    };

    rewrite("two\n", 10);
    dialogs.AnswerBox(platform::IDNO);
    // Not from inside the activation: a modal box there leaves it half done.
    frame->mdiClient()->setActiveSubWindow(frame->subWindowOf(first));
    EXPECT_TRUE(dialogs.boxes.empty());
    settle();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(
        dialogs.boxes[0].text, "File 'prog.s68' has been changed outside the editor, reload it?");
    EXPECT_EQ(text(first), "one\n");
    activate(second);
    activate(first);
    // The answer No covers this state of the file. Going away and coming back doesn't ask again
    // until the file's time changes once more.
    EXPECT_EQ(dialogs.boxes.size(), 1u);  // silent until the next change

    rewrite("three\n", 20);
    dialogs.AnswerBox(platform::IDYES);
    activate(second);
    activate(first);
    ASSERT_EQ(dialogs.boxes.size(), 2u);
    EXPECT_EQ(text(first), "three\n");
    // The backup is renewed with the reload. Otherwise it would still hold "one\n", and a later No
    // could bring back text older than what was loaded.
    EXPECT_EQ(ReadFile(dir.file("~prog.s68~")), "three\n");
    EXPECT_FALSE(first->isModified());
}

TEST_F(EditorWindowTest, DoubleClickedDiagnosticOpensTheFileAtItsLine)
{
    std::string path = dir.write("prog.s68", "a\nb\nc\nd\n");
    ClearOutputWindow();
    ASSERT_NE(OutputWindow, nullptr);
    OutputWindow->Append(("\"" + path + "\" (3): error: Illegal mnemonic\n").c_str());
    int lineHeight = GetStartupState().lineHeight;
    // Half a line height down is the middle of the first output line.
    QTest::mouseDClick(
        OutputWindow->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, lineHeight / 2));
    settle();
    EditorChild* e = GetTopEditorWindow();
    ASSERT_NE(e, nullptr);
    Sci* c = e->component();
    EXPECT_EQ(
        c->SendScintilla(Sci::SCI_LINEFROMPOSITION, c->SendScintilla(Sci::SCI_GETCURRENTPOS)), 2);
    EXPECT_EQ(c->SendScintilla(Sci::SCI_MARKERNEXT, 0L, 1L << LineArrowMarker), 2);
    EXPECT_EQ(StatusBarWindow->partText(1), "Ln 3 Col 1");

    // The same file again, at another line: the same editor, the arrow moves.
    EXPECT_EQ(OpenEditorWindow(0, path.c_str(), 0), e);
    settle();
    EXPECT_EQ(c->SendScintilla(Sci::SCI_MARKERNEXT, 0L, 1L << LineArrowMarker), 0);
    EXPECT_EQ(GetEditorState().editors.size(), 1u);
}

TEST_F(EditorWindowTest, StatusBarShowsTheCaretOfTheEditorThatTakesTheFocus)
{
    EditorChild* a = open(dir.write("a.s68", "1\n2\n3\n4\n"));
    EditorChild* b = open(dir.write("b.s68", "x\n"));
    ASSERT_TRUE(a && b);
    frame->show();
    // Qt gives keyboard focus only within the active window, and the check of focusWidget below
    // depends on it.
    QApplication::setActiveWindow(frame.get());
    a->component()->SendScintilla(Sci::SCI_GOTOLINE, 3);
    frame->mdiClient()->setActiveSubWindow(frame->subWindowOf(a));
    settle();
    EXPECT_EQ(StatusBarWindow->partText(1).toStdString(), "Ln 4 Col 1");
    frame->mdiClient()->setActiveSubWindow(frame->subWindowOf(b));
    settle();
    ASSERT_EQ(QApplication::focusWidget(), b->component());
    EXPECT_EQ(StatusBarWindow->partText(1).toStdString(), "Ln 1 Col 1");

    // Clearing the error arrows wakes every editor; only the active one writes.
    for (EditorChild* active : {a, b}) {
        frame->mdiClient()->setActiveSubWindow(frame->subWindowOf(active));
        settle();
        const std::string shown = StatusBarWindow->partText(1).toStdString();
        // Both editors get an arrow, so that clearing has something to remove in the inactive one
        // too. Its change must not put its own caret into the status bar.
        for (EditorChild* e : {a, b})
            e->component()->SendScintilla(Sci::SCI_MARKERADD, 0, LineArrowMarker);
        ClearErrorArrows();
        settle();
        EXPECT_EQ(StatusBarWindow->partText(1).toStdString(), shown);
    }

    // With every editor closed no caret is left to show.
    EXPECT_TRUE(close(a));
    EXPECT_EQ(StatusBarWindow->partText(1).toStdString(), "Ln 1 Col 1");
    EXPECT_TRUE(close(b));
    // processEvents does not carry out deletions requested with deleteLater, so they are sent here
    // before the status bar is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(StatusBarWindow->partText(1).toStdString(), "");
}

TEST_F(EditorWindowTest, CtrlSSavesTheActiveEditorAndCtrlFOpensFindReplace)
{
    const std::string path = dir.write("prog.s68", "old\n");
    EditorChild* e = open(path);
    ASSERT_NE(e, nullptr);
    type(e, "new ");
    platform::AcceleratorFilter keys(frame.get(), MainAccelerators());
    // The filter sits on the application, so it sees the keys before the component does and can
    // turn them into commands.
    qApp->installEventFilter(&keys);
    QTest::keyClick(e->component(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(ReadFile(path), "new old\n");
    EXPECT_FALSE(e->data().modified);
    QTest::keyClick(e->component(), Qt::Key_F, Qt::ControlModifier);
    qApp->removeEventFilter(&keys);
    QWidget* find = GetFindReplaceState().findDialog;
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->isVisible());
    EXPECT_EQ(text(e), "new old\n") << "the keys typed nothing";
}

// The keys are the menu items: where File > Save or Edit > Find/Replace is grey,
// they do nothing either.
TEST_F(EditorWindowTest, CtrlSAndCtrlFDoNothingWhereTheirMenuItemsAreGrey)
{
    const std::string path = dir.write("rom.s68", "nop\n");
    if (!makeUnwritable(path))
        GTEST_SKIP() << "cannot make a file unwritable here";
    // Taken before the editor opens, so that a write at any point from opening to the last key
    // would show.
    FileWriteTime before = 0, after = 0;
    ASSERT_TRUE(GetFileWriteTime(path, before));
    EditorChild* e = open(path);
    ASSERT_NE(e, nullptr);
    ClearOutputWindow();
    ASSERT_NE(OutputWindow, nullptr);
    platform::AcceleratorFilter keys(frame.get(), MainAccelerators());
    qApp->installEventFilter(&keys);
    // Ctrl+S goes to the read-only editor and then to the output window, which has no file to
    // save.
    for (QWidget* active : {static_cast<QWidget*>(e), static_cast<QWidget*>(OutputWindow)}) {
        frame->mdiClient()->setActiveSubWindow(frame->subWindowOf(active));
        settle();
        QTest::keyClick(
            active->focusWidget() ? active->focusWidget() : active, Qt::Key_S, Qt::ControlModifier);
    }
    QTest::keyClick(OutputWindow, Qt::Key_F, Qt::ControlModifier);
    qApp->removeEventFilter(&keys);
    // The text after << is evaluated only if the check fails, and then the list has a first
    // element.
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.boxes[0].text;
    ASSERT_TRUE(GetFileWriteTime(path, after));
    EXPECT_EQ(after, before) << "the read-only file was written";
    EXPECT_EQ(GetFindReplaceState().findDialog, nullptr);
}

TEST_F(EditorWindowTest, CaptionFollowsTheModifiedFlag)
{
    std::string path = dir.write("prog.s68", "nop\n");
    EditorChild* e = open(path);
    ASSERT_NE(e, nullptr);
    const QString clean = QString("Tessik %1 - [prog.s68]").arg(ProgramTitle);
    const QString modified = QString("Tessik %1 - [prog.s68 *]").arg(ProgramTitle);
    EXPECT_EQ(frame->windowTitle().toStdString(), clean.toStdString());
    type(e, "x");
    settle();
    EXPECT_EQ(frame->windowTitle().toStdString(), modified.toStdString());
    // Undoing back to the last saved state clears the flag again, and the star goes with it,
    // without a save.
    e->component()->SendScintilla(Sci::SCI_UNDO);
    settle();
    EXPECT_EQ(frame->windowTitle().toStdString(), clean.toStdString());
    type(e, "y");
    // A save makes the present text the new clean state, so the star goes although the change
    // stays.
    e->command(IDM_SAVE, 0, false);
    settle();
    EXPECT_EQ(frame->windowTitle().toStdString(), clean.toStdString());
}

TEST_F(EditorWindowTest, NewFileIsCreatedAtOnceWithItsBackup)
{
    std::string path = dir.file("fresh.s68");
    // The 1 asks for a new file, where the fixture's open passes 0 for one that exists. The -1
    // means no particular line.
    QWidget* w = OpenEditorWindow(1, path.c_str(), -1);
    settle();
    ASSERT_NE(EditorOf(w), nullptr);
    EXPECT_TRUE(Exists(path));
    EXPECT_TRUE(Exists(dir.file("~fresh.s68~")));
    EXPECT_FALSE(EditorOf(w)->isModified());
}

TEST_F(EditorWindowTest, EditorsCascadeAndComeBackAfterFive)
{
    std::vector<int> xs;
    for (int i = 0; i < 6; ++i) {
        EditorChild* e = open(dir.write("f" + std::to_string(i) + ".s68", ""));
        ASSERT_NE(e, nullptr);
        xs.push_back(frame->subWindowOf(e)->geometry().x());
    }
    // Each window stands 20 to the right of the one before, and the sixth starts again at 200.
    EXPECT_EQ(xs, (std::vector<int> {200, 220, 240, 260, 280, 200}));
}

TEST_F(EditorWindowTest, SameFileTestIsCaseSensitiveButLookupIsNot)
{
    std::string path = dir.write("Prog.s68", "");
    EditorChild* e = open(path);
    ASSERT_NE(e, nullptr);
    // Differs from the opened path in case and by an extra "/./". The lookup finds the editor all
    // the same, while isSameFile tolerates a doubled slash but not another case.
    std::string other = dir.path + "/./PROG.s68";
    EXPECT_TRUE(e->isSameFile((dir.path + "//Prog.s68").c_str()));
    EXPECT_FALSE(e->isSameFile(other.c_str()));
    EXPECT_EQ(FindEditorByPath(other.c_str()), e);
    EXPECT_EQ(GetEditorFilePath(e), path);
    // The frame is not an editor, so it has no path to give.
    EXPECT_EQ(GetEditorFilePath(frame.get()), nullptr);
}

TEST_F(EditorWindowTest, EditCommandsReachTheComponent)
{
    EditorChild* e = open(dir.write("prog.s68", "abc"));
    ASSERT_NE(e, nullptr);
    Sci* c = e->component();
    e->command(IDM_SELECTALL, 0, false);
    EXPECT_EQ(c->SendScintilla(Sci::SCI_GETSELECTIONEND), 3);
    e->command(IDM_DELETE, 0, false);
    EXPECT_EQ(text(e), "");
    type(e, "xy");
    c->SendScintilla(Sci::SCI_GOTOPOS, 2);
    e->command(IDM_LEFT, 0, true);
    EXPECT_EQ(c->SendScintilla(Sci::SCI_GETCURRENTPOS), 1);
    e->command(IDM_RIGHT, 0, true);
    EXPECT_EQ(c->SendScintilla(Sci::SCI_GETCURRENTPOS), 2);
}

TEST_F(EditorWindowTest, PathsLongerThanTheOldLimitWork)
{
    std::string deep = dir.path;
    // Each turn adds 61 characters, which takes the path past 400 while every directory name stays
    // short enough for the file system.
    while (deep.size() < 400)
        deep += "/" + std::string(60, 'd');
    std::filesystem::create_directories(deep);
    std::string path = deep + "/prog.s68";
    std::ofstream(path) << "old\n";
    EditorChild* e = open(path);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->data().path, path);
    EXPECT_EQ(ReadFile(deep + "/~prog.s68~"), "old\n");
    type(e, "new ");
    EXPECT_EQ(e->command(IDM_SAVE, 0, false), 1);
    // The text is saved, so this No must not matter. If it were used, the file would go back to
    // "old\n".
    answers = {0};
    EXPECT_TRUE(close(e));
    EXPECT_EQ(ReadFile(path), "new old\n");
    EXPECT_FALSE(Exists(deep + "/~prog.s68~"));
}

TEST_F(EditorWindowTest, SaveAsWritesTheNewFileAndKeepsTheFirstBackupName)
{
    std::string path = dir.write("one.s68", "text\n");
    EditorChild* e = open(path);
    ASSERT_NE(e, nullptr);
    type(e, "more ");
    dialogs.ChooseFile(dir.file("two.s68"));
    EXPECT_EQ(e->command(IDM_SAVEAS, 0, false), 1);
    EXPECT_EQ(e->windowTitle(), "two.s68");
    EXPECT_EQ(ReadFile(dir.file("two.s68")), "more text\n");
    EXPECT_EQ(ReadFile(path), "text\n");
    // The backup keeps the name of the file first opened but now holds the text just saved. The
    // first file itself is left as it was.
    EXPECT_EQ(ReadFile(dir.file("~one.s68~")), "more text\n");
    EXPECT_FALSE(e->isModified());
    // Cancel changes nothing.
    dialogs.CancelFile();
    // The result tells a completed save, 1, from a cancelled one, 0.
    EXPECT_EQ(e->command(IDM_SAVEAS, 0, false), 0);
    EXPECT_EQ(e->data().path, dir.file("two.s68"));
}

struct RecordingMenus : platform::MenuState {
    std::map<int, bool> enabled;
    // Keeps the last state reported for each id. Reading an id that was not reported gives false,
    // because the map adds a default entry.
    void Enable(int id, bool on) override { enabled[id] = on; }
};

TEST_F(EditorWindowTest, MenusFollowSelectionAndModifiedFlag)
{
    EditorChild* e = open(dir.write("prog.s68", "abc"));
    ASSERT_NE(e, nullptr);
    RecordingMenus menus;
    e->updateMenuState(menus);
    EXPECT_FALSE(menus.enabled[IDM_SAVE]);
    EXPECT_FALSE(menus.enabled[IDM_CUT]);
    EXPECT_FALSE(menus.enabled[IDM_COPY]);
    EXPECT_TRUE(menus.enabled[IDM_SELECTALL]);
    EXPECT_TRUE(menus.enabled[IDM_SAVEAS]);
    EXPECT_TRUE(menus.enabled[IDM_CLOSE]);
    type(e, "x");
    // Selects the first two characters of "xabc". With a selection and a change in place, the
    // entries that were off above must now be on.
    e->component()->SendScintilla(Sci::SCI_SETSEL, 0UL, 2L);
    e->updateMenuState(menus);
    EXPECT_TRUE(menus.enabled[IDM_SAVE]);
    EXPECT_TRUE(menus.enabled[IDM_CUT]);
    EXPECT_TRUE(menus.enabled[IDM_DELETE]);
}

}  // namespace
