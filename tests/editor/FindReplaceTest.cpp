/*
 * Drives the find and replace dialog over real editor windows and checks selections, document
 * texts and the status bar. A test opens editors from files it writes, opens the dialog through
 * its owner's command, sets the controls and presses buttons, which then act on the active editor
 * and not necessarily on the owner. Dialog pointer, flags, histories and walk live in one state
 * shared by the whole program, so the fixture resets it around each test. Where the number of
 * replacements matters, ReplaceAll() is called directly for its return value.
 */
#include "EditorFixture.h"

#include "shell/OutputWindow.h"
#include "shell/StatusBar.h"
#include "shell/editor/FindDialog.h"
#include "shell/editor/FindReplaceState.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace {

class FindReplaceTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // The state outlives a test, so flags, histories and walk pointers of an earlier one would
        // otherwise decide what this one sees.
        GetFindReplaceState() = FindReplaceState();
    }
    void TearDown() override
    {
        EditorFixture::TearDown();
        // Reset after the base teardown, so that anything the teardown still writes into the
        // shared state is wiped as well.
        GetFindReplaceState() = FindReplaceState();
    }

    EditorChild* openText(const std::string& name, const std::string& text)
    {
        return open(dir.write(name, text));
    }
    // The command returns no dialog, so it is taken from the shared state. A null there stays null
    // through the cast, which is why some callers assert on the result.
    FindDialog* openDialog(EditorChild* owner)
    {
        owner->command(IDM_FINDREPLACE, 0, false);
        return static_cast<FindDialog*>(GetFindReplaceState().findDialog);
    }
    // Lets the events of the switch run before returning, since the tests read ActiveEditor() or
    // press a button right afterwards.
    void activate(EditorChild* e)
    {
        frame->mdiClient()->setActiveSubWindow(frame->subWindowOf(e));
        settle();
    }
    // The search goes on from the editor's current selection, so the result depends on what was
    // selected before as much as on the text.
    static void find(FindDialog* d, const char* text)
    {
        d->findWhat->setEditText(text);
        d->press(IDC_FINDNEXT);
    }
    // Byte positions with the smaller one first, whichever end the caret is on. An empty selection
    // gives the same position twice.
    static std::pair<long, long> selection(EditorChild* e)
    {
        return {e->component()->SendScintilla(Sci::SCI_GETSELECTIONSTART),
            e->component()->SendScintilla(Sci::SCI_GETSELECTIONEND)};
    }
    static void select(EditorChild* e, long from, long to)
    {
        // The anchor goes to from and the caret to to. The cast picks the SendScintilla() overload
        // that takes an unsigned long first.
        e->component()->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(from), to);
    }
    std::string status() const { return frame->statusBarWindow()->partText(0).toStdString(); }
    // With a fresh state the dialog opens with Replace disabled, so a test that presses it has to
    // come through here first.
    static void enableReplace(FindDialog* d) { d->press(IDC_REPLACEENABLE); }
};

using Range = std::pair<long, long>;

// Centred at the size it shows, not at the size of a window never laid out.
TEST_F(FindReplaceTest, DialogOpensCentredInTheFrame)
{
    EditorChild* e = openText("centre.s68", "x\n");
    FindDialog* d = openDialog(e);
    ASSERT_NE(d, nullptr);
    // The layout has to be done before the geometry is read, or the position would be compared for
    // a size that still changes.
    settle();
    EXPECT_EQ(d->frameGeometry().topLeft(), centredInFrame(d));
}

TEST_F(FindReplaceTest, FindNextStopsAtTheEndOfTheDocumentAndDoesNotWrap)
{
    EditorChild* e = openText("one.s68", "  move.l d0,d1\n  rts\n");
    FindDialog* d = openDialog(e);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Find/Replace");
    EXPECT_TRUE(d->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    find(d, "move");
    EXPECT_EQ(selection(e), Range(2, 6));
    EXPECT_EQ(status(), "Ready");
    // Pressed twice because a failed search must leave the selection as it was: the second press
    // starts from the same place and has to fail in the same way.
    for (int again = 0; again < 2; ++again) {
        d->press(IDC_FINDNEXT);
        EXPECT_EQ(status(), "Passed end of document");
        EXPECT_EQ(selection(e), Range(2, 6)) << "the selection stays; no wrap to the start";
    }

    // Upwards from the end finds it, then stops at the beginning.
    e->component()->SendScintilla(Sci::SCI_DOCUMENTEND);
    d->searchUp->setChecked(true);
    d->press(IDC_FINDNEXT);
    EXPECT_EQ(selection(e), Range(2, 6));
    // The selection now starts at 2 and only two blanks stand before it, so nothing is left to
    // find upwards.
    d->press(IDC_FINDNEXT);
    EXPECT_EQ(status(), "At beginning of document");
}

TEST_F(FindReplaceTest, SearchUpFindsTheMatchRightBeforeTheSelection)
{
    EditorChild* e = openText("up.s68", "abab\n");
    FindDialog* d = openDialog(e);
    // An upward search has to begin at the start of the selection, position 2. From its end it
    // would find the selected "ab" again instead of the one at 0 to 2 that touches it.
    select(e, 2, 4);
    d->searchUp->setChecked(true);
    find(d, "ab");
    EXPECT_EQ(selection(e), Range(0, 2));
    EXPECT_EQ(status(), "Ready");
}

TEST_F(FindReplaceTest, CaseAndWholeWordChooseTheMatch)
{
    EditorChild* e = openText("flags.s68", "Loop loops LOOP loop\n");
    FindDialog* d = openDialog(e);
    // The words start at 0, 5, 11 and 16. Matching case alone stops at 5, inside "loops"; whole
    // word alone takes "Loop" at 0; both together pass over "loops" and "LOOP" and reach 16.
    struct Case {
        bool matchCase, wholeWord;
        Range match;
    } cases[] = {
        {false, false, {0, 4}},
        {true, false, {5, 9}},
        {false, true, {0, 4}},
        {true, true, {16, 20}},
    };
    for (const Case& c : cases) {
        // Back to the start for each case, since the match of the previous one would otherwise be
        // where this search begins.
        select(e, 0, 0);
        d->matchCase->setChecked(c.matchCase);
        d->wholeWord->setChecked(c.wholeWord);
        find(d, "loop");
        EXPECT_EQ(selection(e), c.match) << c.matchCase << c.wholeWord;
    }
}

TEST_F(FindReplaceTest, AllDocumentsWalkGoesOnInCreationOrderSkippingTheStart)
{
    EditorChild* first = openText("first.s68", "start:\n  bra needle\n");
    EditorChild* second = openText("second.s68", "  nop\n  nop\n");
    EditorChild* third = openText("third.s68", "  rts\n");
    // The walk starts in the active editor, so the second is activated to have one editor before
    // the start and one after it.
    activate(second);
    FindDialog* d = openDialog(second);
    d->allDocuments->setChecked(true);

    // The second holds no match, so the walk moves to the head of the list. In the first, "start:"
    // and its line end take 7 bytes and "  bra " 6 more, which puts the match at 13.
    find(d, "needle");
    EXPECT_EQ(ActiveEditor(), first);
    EXPECT_EQ(selection(first), Range(13, 19));
    EXPECT_EQ(status(), "Ready");

    // No more matches in the first, and the third has none either. The walk ends there and leaves
    // the third active.
    d->press(IDC_FINDNEXT);
    EXPECT_EQ(ActiveEditor(), third) << "the second, where the walk began, is skipped";
    EXPECT_EQ(status(), "Passed end of document");

    // The walk is over: the next Find Next begins another one from the third.
    d->press(IDC_FINDNEXT);
    EXPECT_EQ(ActiveEditor(), first);
    // The first still had this match selected from the earlier walk. Finding it again shows that
    // an editor the walk enters is not searched from the end of its old selection.
    EXPECT_EQ(selection(first), Range(13, 19));
}

TEST_F(FindReplaceTest, ClosedEditorsLeaveTheWalkAndTakeTheirDialog)
{
    EditorChild* first = openText("first.s68", "  bra needle\n");
    EditorChild* second = openText("second.s68", "  nop\n");
    openText("third.s68", "  needle\n");
    activate(second);
    FindDialog* d = openDialog(second);
    d->allDocuments->setChecked(true);
    find(d, "needle");
    ASSERT_EQ(ActiveEditor(), first);

    // The walk stands on the first, so closing it clears both the editor and the text, while the
    // start, the second, is still open.
    ASSERT_TRUE(close(first));
    FindReplaceState& s = GetFindReplaceState();
    EXPECT_EQ(s.walkEditor, nullptr);
    EXPECT_STREQ(s.walkText, "");
    // A new walk from whatever is active now finds the third's match.
    activate(second);
    select(second, 0, 0);
    // The second has no match and the first is gone, so the walk it starts reaches the third next.
    d->press(IDC_FINDNEXT);
    ASSERT_NE(ActiveEditor(), nullptr);
    EXPECT_EQ(ActiveEditor()->data().title, "third.s68");

    ASSERT_TRUE(close(second));
    // An object handed to deleteLater() lives until its DeferredDelete event is delivered.
    // Delivering it here makes sure the dialog is gone before the state is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(s.walkStart, nullptr);
    EXPECT_EQ(s.findDialog, nullptr) << "the dialog goes with the editor that owns it";
}

// Replace does not compare the selection with the find text: it swaps whatever is selected, then
// runs a Find Next, which moves the selection on and reads the boxes again. A replacement typed
// after a Find Next therefore takes effect one Replace later.
TEST_F(FindReplaceTest, ReplaceTakesTheSelectionAndTheTextOfThePreviousFindNext)
{
    EditorChild* e = openText("rep.s68", "one two one\n");
    FindDialog* d = openDialog(e);
    EXPECT_FALSE(d->replace->isEnabled());
    enableReplace(d);
    ASSERT_TRUE(d->replace->isEnabled());
    ASSERT_TRUE(d->replaceWith->isEnabled());

    d->press(IDC_REPLACE);  // no selection: nothing happens
    EXPECT_EQ(text(e), "one two one\n");

    find(d, "one");
    ASSERT_EQ(selection(e), Range(0, 3));
    d->replaceWith->setEditText("1");
    d->press(IDC_REPLACE);  // the text read at that Find Next: empty
    EXPECT_EQ(text(e), " two one\n");
    EXPECT_EQ(selection(e), Range(5, 8)) << "the Find Next after the replacement";
    d->press(IDC_REPLACE);  // "1", read by that Find Next
    EXPECT_EQ(text(e), " two 1\n");

    select(e, 1, 4);  // "two" is no match, and is replaced all the same
    d->press(IDC_REPLACE);
    EXPECT_EQ(text(e), " 1 1\n");
}

TEST_F(FindReplaceTest, ReplaceAllMovesOnAfterEachInsertedText)
{
    // In the first case each "a" becomes "aa" and the search resumes behind it, giving 3
    // replacements and six letters. Resuming at the inserted text would match its own output
    // without end. The "d0" case must leave "d01" alone, as only whole words count.
    struct Case {
        const char* text;
        const char* find;
        const char* replacement;
        bool matchCase, wholeWord;
        const char* after;
        int count;
    } cases[] = {
        {"aaa\n", "a", "aa", false, false, "aaaaaa\n", 3},
        {"banana\n", "a", "", false, false, "bnn\n", 3},
        {"Move move MOVE\n", "move", "copy", true, false, "Move copy MOVE\n", 1},
        {"d0 d01 d0\n", "d0", "d1", false, true, "d1 d01 d1\n", 2},
        {"abc\n", "x", "y", false, false, "abc\n", 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new file name per case gives each one its own editor and undo history.
        EditorChild* e = openText("all" + std::to_string(n++) + ".s68", c.text);
        FindDialog* d = openDialog(e);
        enableReplace(d);
        d->findWhat->setEditText(c.find);
        d->replaceWith->setEditText(c.replacement);
        d->matchCase->setChecked(c.matchCase);
        d->wholeWord->setChecked(c.wholeWord);
        EXPECT_EQ(ReplaceAll(d), c.count) << c.text;
        EXPECT_EQ(text(e), c.after);
        // With no replacement there is nothing to undo, so the caret and Undo checks apply only to
        // a count above 0.
        if (c.count) {
            long caret = e->component()->SendScintilla(Sci::SCI_GETCURRENTPOS);
            // An empty selection at the caret: the last inserted text is not left selected.
            EXPECT_EQ(selection(e), Range(caret, caret));
            e->component()->SendScintilla(Sci::SCI_UNDO);
            EXPECT_EQ(text(e), c.text) << "one Undo takes back every replacement";
        }
    }
}

TEST_F(FindReplaceTest, ReplaceAllRefusesWhatCannotBeDone)
{
    EditorChild* e = openText("refuse.s68", "a a\n");
    FindDialog* d = openDialog(e);
    enableReplace(d);
    d->findWhat->setEditText("");
    EXPECT_EQ(ReplaceAll(d), 0);
    EXPECT_EQ(status(), "No text to match");

    std::string path = dir.write("locked.s68", "a a\n");
    // Locked before it is opened, so that the editor comes up read only.
    ASSERT_TRUE(makeUnwritable(path));
    EditorChild* locked = open(path);
    ASSERT_NE(locked, nullptr);
    // The dialog belongs to the other editor, but its buttons work on the active one, so the
    // locked file has to be activated.
    activate(locked);
    // An empty replacement only deletes and a non-empty one also inserts; the refusal must come in
    // both cases.
    for (const char* replacement : {"", "b"}) {
        d->findWhat->setEditText("a");
        d->replaceWith->setEditText(replacement);
        EXPECT_EQ(ReplaceAll(d), 0);
        EXPECT_EQ(status(), "Replace All failed, the file is read only");
        EXPECT_EQ(text(locked), "a a\n");
    }
    // Replace does nothing without a selection, so one is needed to get as far as the read-only
    // message.
    select(locked, 0, 1);
    d->press(IDC_REPLACE);
    EXPECT_EQ(status(), "Replace Once failed, the file is read only");
    EXPECT_EQ(text(locked), "a a\n");
}

TEST_F(FindReplaceTest, ReplaceAllOverAllDocumentsWarnsAndKeepsToTheActiveOne)
{
    EditorChild* other = openText("other.s68", "x\n");
    EditorChild* e = openText("active.s68", "x x\n");
    activate(e);
    FindDialog* d = openDialog(e);
    enableReplace(d);
    d->allDocuments->setChecked(true);
    d->findWhat->setEditText("x");
    d->replaceWith->setEditText("y");
    // Two matches in the active text. The "x" in the other document would make it 3 if the option
    // were followed.
    EXPECT_EQ(ReplaceAll(d), 2);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, "'Replace All' affects only current active document");
    EXPECT_EQ(dialogs.boxes[0].icon(), platform::MB_ICONEXCLAMATION);
    EXPECT_TRUE(d->currentDocument->isChecked());
    // Both the button and the stored flag go back to the current document, so a later search does
    // not walk over all of them.
    EXPECT_EQ(GetFindReplaceState().allDocuments, 0);
    EXPECT_EQ(text(e), "y y\n");
    EXPECT_EQ(text(other), "x\n");
}

TEST_F(FindReplaceTest, WithoutAnActiveEditorEachCommandSaysItFailed)
{
    EditorChild* e = openText("out.s68", "x\n");
    FindDialog* d = openDialog(e);
    enableReplace(d);
    d->findWhat->setEditText("x");
    ClearOutputWindow();
    ASSERT_NE(OutputWindow, nullptr);
    // The output window is a child of the same area but no editor, so making it active leaves no
    // active editor although one is still open.
    frame->mdiClient()->setActiveSubWindow(frame->subWindowOf(OutputWindow));
    settle();
    // Gives the dialog's owner something to replace, so a command that fell back to the owner
    // would change its text and fail the last check.
    select(e, 0, 1);
    const std::pair<int, const char*> cases[] = {
        {IDC_FINDNEXT, "Find text failed"},
        {IDC_REPLACE, "Replace Once failed"},
        {IDC_REPLACEALL, "Replace All failed"},
    };
    for (const auto& [button, expected] : cases) {
        d->press(button);
        EXPECT_EQ(status(), expected);
    }
    EXPECT_EQ(text(e), "x\n");
}

TEST_F(FindReplaceTest, ActiveEditorStaysWhileTheDialogHasTheFocus)
{
    EditorChild* e = openText("focus.s68", "  lea table,a0\n");
    FindDialog* d = openDialog(e);
    // The dialog becomes the active top-level window, which must not cost the editor its place as
    // the active child of the frame.
    QApplication::setActiveWindow(d);
    d->findWhat->setFocus();
    settle();
    EXPECT_EQ(ActiveEditor(), e);
    find(d, "table");
    EXPECT_EQ(selection(e), Range(6, 11));
}

TEST_F(FindReplaceTest, HistoriesFillTheListsAsTheyDropDown)
{
    EditorChild* e = openText("hist.s68", "alpha beta\n");
    FindDialog* d = openDialog(e);
    find(d, "alpha");
    find(d, "beta");
    find(d, "beta");
    // Typed but never searched for, so it is in no history, and opening the list replaces it with
    // the newest entry.
    d->findWhat->setEditText("typed");
    d->findWhat->showPopup();
    // The list takes the whole history with its unused entries. Three searches give two texts, as
    // the repeated "beta" is not added, so the rest are empty.
    ASSERT_EQ(d->findWhat->count(), FindHistoryCount);
    EXPECT_EQ(d->findWhat->itemText(0), "beta");
    EXPECT_EQ(d->findWhat->itemText(1), "alpha");
    EXPECT_EQ(d->findWhat->itemText(2), "");
    EXPECT_EQ(d->findWhat->currentText(), "beta") << "the edit field gets the newest entry";
    d->findWhat->hidePopup();

    // A new dialog shows the last find text; the replacement box starts empty.
    d->replaceWith->setEditText("gamma");
    enableReplace(d);
    // Replace All is what puts "gamma" into the replacement history, as no Find Next follows the
    // typing.
    d->press(IDC_REPLACEALL);
    // The first dialog is not touched from here on, since opening another one may end its life.
    FindDialog* again = openDialog(e);
    settle();
    EXPECT_EQ(again->findWhat->currentText(), "beta");
    EXPECT_EQ(again->replaceWith->currentText(), "");
    EXPECT_TRUE(again->replace->isEnabled());
    EXPECT_EQ(std::string(GetFindReplaceState().replaceHistory[0]), "gamma");
}

TEST_F(FindReplaceTest, TheCloseBoxBlanksTheStatus)
{
    EditorChild* e = openText("close.s68", "x\n");
    FindDialog* d = openDialog(e);
    find(d, "x");
    // A QPointer turns null when its object is destroyed, so it tells a deleted dialog from one
    // that is merely hidden.
    QPointer<FindDialog> watch(d);
    d->close();
    settle();
    EXPECT_EQ(status(), " ");
    EXPECT_TRUE(watch.isNull());
    EXPECT_EQ(GetFindReplaceState().findDialog, nullptr);
}

}  // namespace
