/*
 * Drives the main frame through menu actions, sent commands and key presses, then checks what
 * reaches the child windows, the application hooks and the dialogs. A test adds fake children,
 * sets what they enable or whether they agree to close, and compares the calls recorded by the
 * fakes. Answers must be queued before the command that opens a dialog, since the dialog is
 * answered while the command runs. Greying is worked out as a menu opens, so tests announce the
 * opening before they read an action's state. The cascade and tile arithmetic is also tested by
 * itself, with plain rectangles and no frame.
 */
#include "ShellFixture.h"

#include "resources/ProgramIcon.h"
#include "shell/Commands.h"
#include "shell/MainMenu.h"
#include "shell/StatusBar.h"
#include "shell/WindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <map>

namespace {

// Separators and submenus have no command of their own, so their id is 0 and the label marks them.
struct Item {
    std::string label;  // "|" a separator, ">" a submenu
    int id;
};

// Lists one menu level in order. A submenu is recorded by its title and not entered, which is why
// the terminal menu gets its own comparison. An action without data gives id 0.
std::vector<Item> Items(QMenu* menu)
{
    std::vector<Item> items;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            items.push_back({"|", 0});
        else if (a->menu())
            items.push_back({">" + a->text().toStdString(), 0});
        else
            items.push_back({a->text().toStdString(), a->data().toInt()});
    }
    return items;
}

// This operator and the printing one below stand in Item's own namespace, where argument-dependent
// lookup finds them for vector comparison and for failure messages such as "&New=42182".
bool operator==(const Item& a, const Item& b) { return a.label == b.label && a.id == b.id; }

std::ostream& operator<<(std::ostream& out, const Item& item)
{
    return out << item.label << "=" << item.id;
}

class FrameTest : public ShellFixture {
protected:
    // Emits the signal that comes before a menu is shown, so its handlers run without a popup on
    // the screen.
    void openMenu(QMenu* menu) { emit menu->aboutToShow(); }
    bool enabled(int id) { return frame->action(id)->isEnabled(); }
    std::string title() { return frame->windowTitle().toStdString(); }
};

TEST_F(FrameTest, MenuBarHasTheLabelsAndIds)
{
    const std::vector<std::pair<std::string, std::vector<Item>>> expected = {
        {"&File",
            {{"&New", 42182}, {"&Open", 42175}, {"&Close", 42018}, {"|", 0}, {"&Save", 42019},
                {"Save &As", 42021}, {"Save A&ll", 42022}, {"|", 0}, {"&Print", 42023}, {"|", 0},
                {"&Exit", 42027}}},
        {"&Edit",
            {{"Cu&t", 42043}, {"&Copy", 42044}, {"&Paste", 42045}, {"&Delete", 42046}, {"|", 0},
                {"Select &All", 42047}, {"|", 0}, {"&Find/Replace", 42048}}},
        {"&Debug", {{">&Terminal", 0}, {"&Simulator", 42097}, {"&Assemble", 42107}}},
        {"&Windows", {{"&Cascade", 42038}, {"&Tile", 42039}, {"Close &All", 42041}}},
        {"&Help", {{"&Help on TARNIK 6", 42030}, {"|", 0}, {"&About", 42029}}},
    };
    QList<QAction*> bar = frame->menuBar()->actions();
    // Stops the test here on a wrong count, as the loop below indexes the bar by the expected
    // entries.
    ASSERT_EQ(bar.size(), int(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(bar[int(i)]->text().toStdString(), expected[i].first);
        EXPECT_EQ(Items(bar[int(i)]->menu()), expected[i].second) << expected[i].first;
    }
    std::vector<Item> com;
    // COM1 to COM8 have consecutive ids: n = 1 gives "COM&1" with 42125, n = 8 gives 42132.
    for (int n = 1; n <= 8; ++n)
        com.push_back({"COM&" + std::to_string(n), 42124 + n});
    EXPECT_EQ(Items(frame->terminalMenu()), com);
}

TEST_F(FrameTest, FrameCommandsRunForwardedOnesReachTheActiveChild)
{
    FakeChild* child = addChild("child");
    // Ports count from 0 in the hook, so IDM_COM1 + 2 opens terminal 2 and IDM_COM8 terminal 7.
    // This relies on the ids being consecutive.
    frame->sendCommand(IDM_COM1 + 2);
    frame->sendCommand(IDM_COM8);
    frame->action(IDM_COM1)->trigger();  // from the submenu
    EXPECT_EQ(hooks.calls, (std::vector<std::string> {"terminal 2", "terminal 7", "terminal 0"}));
    EXPECT_TRUE(child->commands.empty());

    // The second argument travels with the command as the 5 in the expected list; the third marks
    // a command that came from an accelerator key.
    frame->sendCommand(IDM_SAVE, 5);
    frame->sendCommand(IDM_DOWN, 0, true);
    // Ctrl+S and Ctrl+F are File > Save and Edit > Find/Replace, as far as the
    // child offers them.
    frame->sendCommand(IDM_ACCEL_SAVE, 0, true);
    frame->sendCommand(IDM_ACCEL_FIND, 0, true);
    // The child offered nothing when the two shortcuts above were sent, so they left no trace.
    // From here on the same two arrive as IDM_SAVE and IDM_FINDREPLACE. A directly sent IDM_SAVE
    // got through without being offered.
    child->enables = {IDM_SAVE, IDM_FINDREPLACE};
    frame->sendCommand(IDM_ACCEL_SAVE, 0, true);
    frame->sendCommand(IDM_ACCEL_FIND, 0, true);
    EXPECT_EQ(child->commands,
        (std::vector<ReceivedCommand> {{IDM_SAVE, 5, false}, {IDM_DOWN, 0, true},
            {IDM_SAVE, 0, true}, {IDM_FINDREPLACE, 0, true}}));

    // Through the menu bar: one path from a click to the command.
    frame->action(IDM_COPY)->trigger();
    EXPECT_EQ(child->commands.back(), (ReceivedCommand {IDM_COPY, 0, false}));
}

// The caption names the file without its directory, adds a star for unsaved changes and drops the
// bracketed part when the top child is not an editor.
TEST_F(FrameTest, CaptionFollowsTheTopEditor)
{
    const std::string plain = "Tessik Tarnik 6 for MC68000 (Kaltu)";
    frame->UpdateFrameTitle();
    EXPECT_EQ(title(), plain);

    FakeChild* editor = addEditor("/src/prog.s68");
    frame->UpdateFrameTitle();
    EXPECT_EQ(title(), plain + " - [prog.s68]");
    editor->modified = true;
    frame->UpdateFrameTitle();
    EXPECT_EQ(title(), plain + " - [prog.s68 *]");

    addChild("Terminal");
    EXPECT_EQ(title(), plain);

    // The name has 204 characters and is cut to 120, so the extension is lost while the closing
    // bracket stays.
    addEditor("/src/" + std::string(200, 'n') + ".s68");
    frame->UpdateFrameTitle();
    EXPECT_EQ(title(), plain + " - [" + std::string(120, 'n') + "]");
}

// A refusal keeps one child and the frame open but does not stop the other child from closing. The
// refusing child is asked once by Close All and again by Exit, hence the count of 2.
TEST_F(FrameTest, CloseAllClosesWhoAgreesAndTheFrameStaysForARefusal)
{
    QSignalSpy closed(frame.get(), &Frame::closed);
    FakeChild* agreeing = addChild("editor");
    FakeChild* refusing = addChild("terminal");
    refusing->agrees = false;

    frame->sendCommand(IDM_CLOSEALL);
    EXPECT_EQ(agreeing->closeQuestions, 1);
    ASSERT_EQ(frame->childWindows().size(), 1);
    EXPECT_EQ(frame->childWindows()[0]->widget(), refusing);

    frame->sendCommand(IDM_EXIT);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(closed.count(), 0);
    EXPECT_EQ(refusing->closeQuestions, 2);

    refusing->agrees = true;
    // With the last child agreeing, closing succeeds and the closed signal comes exactly once; the
    // refused Exit above must not have sent it.
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(frame->childWindows().isEmpty());
}

// The child added last is the active one. The number of windows goes from 2, through a refusal
// that leaves it at 2, to 1 and then 0.
TEST_F(FrameTest, CloseAsksTheActiveChildOnly)
{
    FakeChild* back = addChild("back");
    FakeChild* front = addChild("front");
    front->agrees = false;
    frame->sendCommand(IDM_CLOSE);
    EXPECT_EQ(front->closeQuestions, 1);
    EXPECT_EQ(back->closeQuestions, 0);
    EXPECT_EQ(frame->childWindows().size(), 2);
    front->agrees = true;
    frame->sendCommand(IDM_CLOSE);
    EXPECT_EQ(frame->childWindows().size(), 1);
    frame->sendCommand(IDM_CLOSE);
    frame->sendCommand(IDM_CLOSE);  // no child left: nothing happens
    EXPECT_TRUE(frame->childWindows().isEmpty());
}

TEST_F(FrameTest, OpeningAMenuGreysThenTheChildEnables)
{
    // With no child open, opening the File menu also greys Edit entries such as IDM_CUT, so the
    // update covers more than the menu being opened. New and Simulator do not depend on a child.
    openMenu(frame->menu(0));
    for (int id :
        {IDM_SAVE, IDM_SAVEAS, IDM_CLOSE, IDM_PRINT, IDM_SAVEALL, IDM_CUT, IDM_FINDREPLACE})
        EXPECT_FALSE(enabled(id)) << id;
    EXPECT_TRUE(enabled(IDM_NEW));
    EXPECT_TRUE(enabled(IDM_SIMULATOR));

    FakeChild* child = addChild("editor");
    child->enables = {IDM_SAVE, IDM_CUT};
    // Save All follows this flag, not the child's list, which leaves IDM_SAVEALL out.
    hooks.editorsOpen = true;
    QWidget simulator;
    // Any widget will do here: the Simulator entry is greyed while this pointer is set.
    SimulatorWindow = &simulator;
    openMenu(frame->menu(1));
    EXPECT_TRUE(enabled(IDM_SAVE));
    EXPECT_TRUE(enabled(IDM_CUT));
    EXPECT_TRUE(enabled(IDM_SAVEALL));
    EXPECT_FALSE(enabled(IDM_COPY));
    EXPECT_FALSE(enabled(IDM_SIMULATOR));

    // The Windows menu lists the children.
    QList<QAction*> windows = frame->menu(3)->actions();
    // Three fixed entries and one more come before the children, so the first child is at index 4.
    // Its label is numbered from 1 and its id is IDM_FIRSTCHILD.
    ASSERT_EQ(windows.size(), 5);
    EXPECT_EQ(windows[4]->text(), "&1 editor");
    EXPECT_EQ(windows[4]->data().toInt(), IDM_FIRSTCHILD);
}

TEST_F(FrameTest, TerminalMenuProbesEachPort)
{
    // Port 1 is COM2, since ports count from 0. The missing port greys its own entry and does not
    // end the probing: the ports behind it are still asked.
    hooks.missingPorts = {1};
    openMenu(frame->terminalMenu());
    EXPECT_EQ(hooks.probedPorts, (std::vector<int> {0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(enabled(IDM_COM1));
    EXPECT_FALSE(enabled(IDM_COM1 + 1));
    EXPECT_TRUE(enabled(IDM_COM8));
}

// One queued answer serves one dialog, so the fourth finds none and counts as cancelled. That
// makes four dialogs but three opened editors. New asks with a Save dialog that warns before
// overwriting, and its entry starts with 1 where Open has 0.
TEST_F(FrameTest, CtrlOAndFileOpenShowTheSameDialog)
{
    dialogs.ChooseFile("/src/a.s68");
    frame->sendCommand(IDM_ACCEL_OPEN, 0, true);
    dialogs.ChooseFile("/src/b.s68");
    frame->action(IDM_OPEN)->trigger();
    dialogs.ChooseFile("/src/new.s68");
    frame->sendCommand(IDM_NEW);
    frame->sendCommand(IDM_OPEN);  // cancelled: nothing opens
    ASSERT_EQ(dialogs.fileDialogs.size(), 4u);
    EXPECT_EQ(dialogs.fileDialogs[0].kind, dialogs.fileDialogs[1].kind);
    EXPECT_EQ(dialogs.fileDialogs[0].filters[0].description,
        dialogs.fileDialogs[1].filters[0].description);
    EXPECT_EQ(dialogs.fileDialogs[2].kind, platform::FileDialogRequest::Kind::Save);
    EXPECT_TRUE(dialogs.fileDialogs[2].overwritePrompt);
    EXPECT_EQ(hooks.opened,
        (std::vector<OpenedEditor> {
            {0, "/src/a.s68", -1}, {0, "/src/b.s68", -1}, {1, "/src/new.s68", -1}}));
}

TEST_F(FrameTest, SimulatorCommandLoadsTheChosenFile)
{
    FakeChild* simulator = nullptr;
    // The hook stands in for creating the window and sets SimulatorWindow itself. It captures by
    // reference, so the test can compare the created child at the end.
    hooks.makeSimulator = [&]() -> QWidget* {
        simulator = addChild("Simulator");
        SimulatorWindow = simulator;
        return simulator;
    };
    frame->sendCommand(IDM_SIMULATOR);  // cancelled
    // The file is asked for first: cancelling must leave the simulator without even a reset.
    EXPECT_TRUE(hooks.calls.empty());

    addChild("other");
    dialogs.ChooseFile("/b/one.s19");
    frame->sendCommand(IDM_SIMULATOR);
    dialogs.ChooseFile("/b/two.s19");
    frame->sendCommand(IDM_SIMULATOR);
    // The first file creates the window and then loads; the second reuses the window, so its calls
    // hold no "create". Both reset and choose the target before loading.
    EXPECT_EQ(hooks.calls,
        (std::vector<std::string> {"reset", "target 42097", "create /b/one.s19", "load /b/one.s19",
            "reset", "target 42097", "load /b/two.s19"}));
    EXPECT_EQ(frame->activeChild()->widget(), simulator);
}

// The command is turned into a download of the stored path. The child does not see it as a
// command, and the 1234 sent along has no effect.
TEST_F(FrameTest, ReloadSendsTheLoadFilePathToTheTopChild)
{
    FakeChild* terminal = addChild("Terminal");
    GetFileDialogState().LoadFilePath = "/b/prog.s19";
    frame->sendCommand(IDM_RELOADFILE, 1234);
    EXPECT_TRUE(terminal->commands.empty());
    EXPECT_EQ(terminal->downloads, std::vector<std::string> {"/b/prog.s19"});
}

// An editor below another window does not count: with the terminal on top the assembler is called
// without a file and has to ask.
TEST_F(FrameTest, AssembleNamesTheTopEditorOrNone)
{
    addEditor("/src/prog.s68");
    frame->sendCommand(IDM_ASSEMBLE);
    addChild("Terminal");
    frame->sendCommand(IDM_ASSEMBLE);
    EXPECT_EQ(hooks.calls, (std::vector<std::string> {"assemble /src/prog.s68", "assemble (ask)"}));
}

// The frame closes its children and itself as part of the call, after one box with the message set
// between fixed texts.
TEST_F(FrameTest, FatalErrorShowsItsBoxAndExits)
{
    QSignalSpy closed(frame.get(), &Frame::closed);
    addChild("editor");
    ProgramFatalError("Symbol table overflow");
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text,
        "FATAL ERROR: Symbol table overflow, Closing Tarnik 6 for MC68000 (Kaltu)");
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(frame->childWindows().isEmpty());
}

TEST_F(FrameTest, StatusBarHasTwoParts)
{
    // Both names must refer to the same bar, as the free functions below take no frame.
    ASSERT_EQ(StatusBarWindow, frame->statusBarWindow());
    EXPECT_EQ(StatusBarWindow->partText(0), "Ready");
    SetStatusText("Assembling");
    SetStatusPartText(1, "Ln 3 Col 7");
    EXPECT_EQ(StatusBarWindow->partText(0), "Assembling");
    EXPECT_EQ(StatusBarWindow->partText(1), "Ln 3 Col 7");
    SetStatusReady();
    EXPECT_EQ(StatusBarWindow->partText(0), "Ready");
}

TEST_F(FrameTest, CentringOverTheFrame)
{
    // The halves are taken separately: 700 / 2 - 201 / 2 is 350 - 100 = 250, where (700 - 201) / 2
    // would give 249. A window larger than the area gets a negative position, 50 - 150 = -100, and
    // is not pushed back to 0.
    EXPECT_EQ(CenterInArea(1000, 700, 300, 201).x, 350);
    EXPECT_EQ(CenterInArea(1000, 700, 300, 201).y, 250);
    EXPECT_EQ(CenterInArea(101, 101, 300, 400).x, -100);
    EXPECT_EQ(CenterInArea(101, 101, 300, 400).y, -150);

    FakeChild* child = addChild("child");
    QWidget* window = frame->subWindowOf(child);
    window->resize(200, 100);
    CenterWindowInFrame(window);
    // The position is relative to the frame's central widget, not to the screen.
    QSize area = frame->centralWidget()->size();
    EXPECT_EQ(window->pos(), QPoint(area.width() / 2 - 100, area.height() / 2 - 50));
}

}  // namespace

namespace {

// Checks the table row by row, order included, then presses real keys to see which become
// commands.
TEST_F(FrameTest, MainAcceleratorsBecomeCommandsWithExactModifiers)
{
    struct Row {
        int key, modifiers, command;
    };
    const Row expected[] = {
        {Qt::Key_Down, Qt::NoModifier, 40032},
        {Qt::Key_Left, Qt::NoModifier, 40030},
        {Qt::Key_Right, Qt::NoModifier, 40033},
        {Qt::Key_Up, Qt::NoModifier, 40031},
        {Qt::Key_F, Qt::ControlModifier, 40027},
        {Qt::Key_O, Qt::ControlModifier, 40025},
        {Qt::Key_S, Qt::ControlModifier, 40026},
    };
    const std::vector<platform::Accelerator>& table = MainAccelerators();
    ASSERT_EQ(table.size(), std::size(expected));
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].key, expected[i].key);
        EXPECT_EQ(table[i].modifiers, expected[i].modifiers);
        EXPECT_EQ(table[i].command, expected[i].command);
    }

    platform::AcceleratorFilter filter(frame.get(), MainAccelerators());
    // Installed on the application, the filter sees keys meant for other windows too, here a line
    // edit in a separate dialog.
    qApp->installEventFilter(&filter);
    FakeChild* child = addChild("editor");
    QDialog find;  // modeless, as the find dialog is
    auto* edit = new QLineEdit("text", &find);
    find.show();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Down);
    // The table has Right without modifiers, so Shift+Right is no match and must not reach the
    // child as a command.
    QTest::keyClick(edit, Qt::Key_Right, Qt::ShiftModifier);
    // Queued before the key press, because the file dialog opens inside keyClick.
    dialogs.ChooseFile("/src/a.s68");
    QTest::keyClick(edit, Qt::Key_O, Qt::ControlModifier);
    qApp->removeEventFilter(&filter);
    EXPECT_EQ(child->received(IDM_DOWN), (std::vector<ReceivedCommand> {{IDM_DOWN, 0, true}}));
    EXPECT_TRUE(child->received(IDM_RIGHT).empty());
    EXPECT_EQ(dialogs.fileDialogs.size(), 1u);
    EXPECT_EQ(hooks.opened.size(), 1u);
}

}  // namespace

namespace {

TEST_F(FrameTest, CascadeStaggersAndTileSharesTheClient)
{
    addChild("a");
    addChild("b");
    addChild("c");
    QList<platform::ChildSubWindow*> windows = frame->childWindows();
    // A maximized window has to be restored before it can be cascaded. Making the middle one
    // active shows that the order follows the stacking, not the order of creation.
    windows[0]->showMaximized();
    frame->mdiClient()->setActiveSubWindow(windows[1]);
    frame->sendCommand(IDM_CASCADE);
    // Staggered, each one most of the client area, the active one still on top.
    const QSize area = frame->mdiClient()->viewport()->size();
    // Stacking order runs from the bottom to the top, so the last entry is the active window and
    // must lie furthest down.
    QList<platform::ChildSubWindow*> stack = frame->childWindows(QMdiArea::StackingOrder);
    for (int i = 0; i < stack.size(); ++i) {
        EXPECT_GE(stack[i]->width(), area.width() * 3 / 4) << i;
        EXPECT_GE(stack[i]->height(), area.height() * 3 / 4) << i;
        EXPECT_TRUE(QRect(QPoint(0, 0), area).contains(stack[i]->geometry())) << i;
        if (i > 0) {
            EXPECT_LT(stack[i - 1]->pos().y(), stack[i]->pos().y()) << i;
        }
    }
    EXPECT_EQ(stack.last(), windows[1]);
    EXPECT_FALSE(windows[0]->isMaximized());
    frame->sendCommand(IDM_TILE);
    // Compares each pair once; tiled windows may touch but not overlap.
    for (int i = 0; i < windows.size(); ++i)
        for (int j = i + 1; j < windows.size(); ++j)
            EXPECT_FALSE(windows[i]->geometry().intersects(windows[j]->geometry()))
                << i << " " << j;
}

TEST_F(FrameTest, TileStacksTheWindowsAcrossTheWholeWidthTopOneFirst)
{
    FakeChild* a = addChild("a");
    FakeChild* b = addChild("b");
    FakeChild* c = addChild("c");
    frame->subWindowOf(a)->showMaximized();  // and on top: a, then c, then b
    frame->sendCommand(IDM_TILE);
    QSize area = frame->mdiClient()->viewport()->size();
    // Three windows form one column. Adding up the heights proves that there is no gap between
    // rows and that the last one ends exactly at the bottom, even when the height does not divide
    // by three.
    int y = 0;
    for (FakeChild* child : {a, c, b}) {
        platform::ChildSubWindow* window = frame->subWindowOf(child);
        EXPECT_FALSE(window->isMaximized()) << child->windowTitle().toStdString();
        EXPECT_EQ(window->geometry().x(), 0) << child->windowTitle().toStdString();
        EXPECT_EQ(window->geometry().width(), area.width()) << child->windowTitle().toStdString();
        EXPECT_EQ(window->geometry().y(), y) << child->windowTitle().toStdString();
        y += window->geometry().height();
    }
    EXPECT_EQ(y, area.height());
}

}  // namespace

// Beside WindowRect's own namespace, so that test failures print the rectangles.
std::ostream& operator<<(std::ostream& out, const WindowRect& r)
{
    return out << "(" << r.x << "," << r.y << " " << r.width << "x" << r.height << ")";
}

namespace {

TEST(CascadeWindows, OneSizeThatFillsMostOfTheAreaAndStaysInside)
{
    struct Case {
        int n, W, H, step;
        std::vector<WindowRect> cells;
    };
    // Each further window costs one step of size: for three, 800 - 2 * 20 = 760 and 600 - 2 * 20 =
    // 560. For ten in 400 by 200 the size stops at 300 by 150. The 50 left in height allow two
    // steps, so three positions repeat and the tenth window is back at 0, 0.
    const Case cases[] = {
        {0, 800, 600, 20, {}},
        {1, 800, 600, 20, {{0, 0, 800, 600}}},
        {3, 800, 600, 20, {{0, 0, 760, 560}, {20, 20, 760, 560}, {40, 40, 760, 560}}},
        // Past three quarters of the area the stack starts again at the top left.
        {10, 400, 200, 20,
            {{0, 0, 300, 150}, {20, 20, 300, 150}, {40, 40, 300, 150}, {0, 0, 300, 150},
                {20, 20, 300, 150}, {40, 40, 300, 150}, {0, 0, 300, 150}, {20, 20, 300, 150},
                {40, 40, 300, 150}, {0, 0, 300, 150}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CascadeWindows(c.n, c.W, c.H, c.step), c.cells) << c.n << " windows";
}

TEST(TileHorizontally, ColumnsOfFullWidthRowsTheLastColumnsLonger)
{
    struct Case {
        int n;
        std::vector<WindowRect> cells;
    };
    // Up to three windows share one column, four and five use two. With five, the first column has
    // two rows and the second three. Rounding goes to the last row: 400 / 3 is 133, so it starts
    // at 266 and is 134 high.
    const Case cases[] = {
        {0, {}},
        {1, {{0, 0, 600, 400}}},
        {2, {{0, 0, 600, 200}, {0, 200, 600, 200}}},
        {3, {{0, 0, 600, 133}, {0, 133, 600, 133}, {0, 266, 600, 134}}},
        {4, {{0, 0, 300, 200}, {0, 200, 300, 200}, {300, 0, 300, 200}, {300, 200, 300, 200}}},
        {5,
            {{0, 0, 300, 200}, {0, 200, 300, 200}, {300, 0, 300, 133}, {300, 133, 300, 133},
                {300, 266, 300, 134}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TileHorizontally(c.n, 600, 400), c.cells) << c.n << " windows";
}

}  // namespace

namespace {

TEST_F(FrameTest, FrameAndChildrenShowTheProgramsIcon)
{
    FakeChild* child = addChild("a");
    const QIcon expected = ProgramIcon();
    for (const QIcon& icon : {frame->windowIcon(), frame->subWindowOf(child)->windowIcon()}) {
        // Two null icons would give equal empty images, so the comparison below means something
        // only after this check.
        ASSERT_FALSE(icon.isNull());
        for (int size : {16, 32, 48}) {
            SCOPED_TRACE(size);
            // Compared as images, pixel by pixel, at three sizes, since an icon may hold a
            // separate drawing for each.
            EXPECT_EQ(icon.pixmap(size).toImage(), expected.pixmap(size).toImage());
        }
    }
    // Drawn: a dark chip on a clear ground.
    const QImage big = DrawProgramIcon(64).toImage();
    EXPECT_EQ(qAlpha(big.pixel(0, 0)), 0);
    EXPECT_LT(qGray(big.pixel(20, 50)), 60);
}

}  // namespace
