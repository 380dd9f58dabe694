// The simulator window offscreen: created by Debug > Simulator, its controls
// where the view font's metrics put them, the toolbar and menus in each run
// state, the line colours as painted, the loads, closing while it runs, and a
// program assembled, loaded and stepped end to end.

#include "simulator/window/SimulatorWindow.h"
#include "platform/RecordingDialogs.h"
#include "resources/SimulatorPictures.h"
#include "shell/Commands.h"
#include "shell/DebugTarget.h"
#include "shell/FileDialogs.h"
#include "shell/Frame.h"
#include "shell/FrameServices.h"
#include "shell/Program.h"
#include "shell/Startup.h"
#include "shell/StatusBar.h"
#include "simulator/Simulator.h"
#include "simulator/SimulatorCommands.h"
#include "simulator/TargetDescription.h"
#include "simulator/setup/TargetSetupDialog.h"
#include "simulator/window/BreakpointsDialog.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/DiscUser.h"
#include "tests/support/MenuDriver.h"
#include "tests/support/TempDirectory.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFocusEvent>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>

namespace {

// Eight NOPs at $1000, entry $1000.
constexpr char NopProgram[] = "S1131000"
                              "4E714E714E714E714E714E714E714E71"
                              "E4\n"
                              "S9031000EC\n";

// Gives -1 for an address without a breakpoint, so a comparison with BreakpointEnabled fails for a
// missing one as well as for a disabled one.
int StateOfBreak(uint32_t address)
{
    const Breakpoint* entry = FindBreakpoint(address);
    return entry ? entry->state : -1;
}

// Overwrites the first opcode byte of the NOP program, $4E, so that a later load shows itself by
// putting it back.
void Poke1000(uint8_t value) { WriteTargetByte(0x1000, value); }

class SimulatorWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetFileDialogState() = FileDialogState();
        GetDebugTargetState().DebugTarget = 0;
        simulator::TheSimulator() = simulator::Simulator {};
        SimulatorPanel = SimulatorPanelState {};
        frame = std::make_unique<Frame>();
        frame->BuildMainMenu();
        InstallSubsystems();
        frame->resize(1000, 800);
        frame->show();
    }
    void TearDown() override { frame.reset(); }

    std::string WriteNopProgram() { return dir.write("prog.s19", NopProgram); }

    // A disc controller with the image in drive 0, not write-protected, and sector 1
    // of it written by the program through the target's IO bank.
    void WriteSectorOfADisc(const std::string& image)
    {
        ASSERT_GE(ConnectDevice(0x3E1001, 0, 13), 0);  // drive select
        ASSERT_GE(ConnectDevice(0x3E1011, 0, 14), 0);  // disc controller
        const panelux::test::DiscClick click =
            panelux::test::ClickDriveFront(panelux::test::DeviceWindowTitled("$3E1011"), 0, image);
        ASSERT_TRUE(click.clicked);
        ASSERT_EQ(click.boxes.size(), 1u);  // the write-protection question
        WriteTargetByte(0x3E1001, 0x04);
        WriteTargetByte(0x3E1015, 1);
        WriteTargetByte(0x3E1011, 0xA0);
        for (int i = 0; i < 256; ++i)
            WriteTargetByte(0x3E1017, 0x5A);
    }

    // Debug > Simulator with the file chosen in the Load File dialog.
    SimulatorChild* OpenSimulator(const std::string& path)
    {
        // The answer is queued before the command is sent, because the file dialog asks for it
        // while the command is still running. The result is null when no simulator window came
        // into being.
        dialogs.ChooseFile(path);
        frame->sendCommand(IDM_SIMULATOR);
        return dynamic_cast<SimulatorChild*>(SimulatorWindow);
    }

    // A right-click whose menu is read and answered with `choose` (0: dismissed).
    std::vector<PanelMenuItem> RightClick(SimulatorChild* window, QPoint at, int choose = 0)
    {
        // Replacing trackMenu keeps a real menu from opening and blocking the test. The
        // replacement notes the entries, separators as id 0, and returns the choice for the window
        // to carry out. The click is delivered within the call, so the list is complete on return,
        // and it shows the menu as it was before the choice took effect.
        std::vector<PanelMenuItem> items;
        window->trackMenu = [&items, choose](QMenu& menu, const QPoint&) {
            for (QAction* action : menu.actions())
                items.push_back({action->isSeparator() ? 0 : action->data().toInt(),
                    action->text().toStdString()});
            return choose;
        };
        QTest::mouseClick(window, Qt::RightButton, {}, at);
        return items;
    }

    // A control that isn't a line edit gives an empty text, so a wrong id ends in a failed
    // comparison and not in a crash.
    static QString EditText(SimulatorChild* window, int index)
    {
        auto* edit = qobject_cast<QLineEdit*>(window->control(RegisterEditId + index));
        return edit ? edit->text() : QString();
    }

    // The order of the members matters: installServices is built from services and follows it, and
    // since destruction runs from the last member up, services outlives its installation.
    TempDirectory dir;
    platform::RecordingDialogs dialogs;
    FrameServices services;
    platform::ScopedInstall<platform::ShellServices> installServices {services};
    std::unique_ptr<Frame> frame;
};

TEST_F(SimulatorWindowTest, ControlsLieWhereTheViewFontsMetricsPutThem)
{
    SimulatorChild* window = OpenSimulator(WriteNopProgram());
    ASSERT_NE(window, nullptr);
    const int L = SimulatorPanel.lineHeight;
    const int W = SimulatorPanel.charWidth;
    // The literal positions further down hold for a line height of 13 and a character width of 8.
    // With other metrics the test stops here instead of reporting a long list of wrong places.
    ASSERT_EQ(L, 13);
    ASSERT_EQ(W, 8);
    int placed = 0;
    for (const PanelControl& c : SimulatorControlTable(L, W, true)) {
        if (c.id < 0)
            continue;
        QWidget* widget = window->control(c.id);
        ASSERT_NE(widget, nullptr) << c.id;
        EXPECT_EQ(widget->geometry(), QRect(c.x, c.y, c.width, c.height)) << c.id;
        ++placed;
    }
    // The loop would pass on a short or empty table too, so the number of controls is checked as
    // well: 103, of which 64 are the cells of the dump.
    EXPECT_EQ(placed, 4 + 1 + 64 + 2 + 1 + 7 + 4 + 20);
    // The table's formulas at L = 13 and W = 8.
    for (int c = 0; c < 16; ++c)
        EXPECT_EQ(window->control(DumpCellId + c)->x(), 85 + 26 * c);
    EXPECT_EQ(window->control(DumpCellId + 15)->x(), 475);
    EXPECT_EQ(window->control(DumpScrollLowId)->x(), 501);
    EXPECT_EQ(window->control(DumpScrollHighId)->x(), 527);
    EXPECT_EQ(window->control(IDM_SIM_APPLY)->geometry(), QRect(364, 438, 156, 21));
    // The rows are one and a half line heights apart, rounded down: 175 + k * 39 / 2 gives 194 for
    // k = 1 and 214 for k = 2, so the gaps alternate between 19 and 20. The address registers
    // share the rows of the data registers.
    const int dY[] = {175, 194, 214, 233, 253, 272, 292, 311};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(window->control(RegisterEditId + RegisterD0 + k)->y(), dY[k]);
        EXPECT_EQ(window->control(RegisterEditId + RegisterA0 + k)->y(), dY[k]);
    }
    EXPECT_EQ(window->control(RegisterEditId + RegisterPc)->y(), 344);
    EXPECT_EQ(window->control(RegisterEditId + RegisterSp)->y(), 344);
    EXPECT_EQ(window->control(RegisterEditId + RegisterUsp)->y(), 363);
    EXPECT_EQ(window->control(RegisterEditId + RegisterSr)->y(), 415);
    // Never larger than the panel, the toolbar across its top.
    EXPECT_EQ(window->maximumSize(), SimulatorChild::PanelSize());
    EXPECT_EQ(window->size(), SimulatorChild::PanelSize());
    ASSERT_NE(window->toolbar(), nullptr);
    EXPECT_EQ(window->toolbar()->y(), 0);
    EXPECT_LT(window->toolbar()->height(), 51);  // above the target name
}

TEST_F(SimulatorWindowTest, ToolbarHasOnlyHaltWhileRunningAndAllButHaltWhileHalted)
{
    SimulatorChild* window = OpenSimulator(WriteNopProgram());
    ASSERT_NE(window, nullptr);
    auto enabled = [window] {
        std::vector<int> ids;
        for (const ToolbarButton& b : SimulatorToolbar)
            if (window->toolbarAction(b.command)->isEnabled())
                ids.push_back(b.command);
        return ids;
    };
    const std::vector<int> halted = {IDM_SIM_LOADNEW, IDM_SIM_RELOAD, IDM_SIM_BREAKPOINTS,
        IDM_SIM_RESET, IDM_SIM_RESETCPU, IDM_SIM_RUN, IDM_SIM_RUNFAST, IDM_SIM_SETUP};
    EXPECT_EQ(enabled(), halted);
    for (int run : {IDM_SIM_RUN, IDM_SIM_RUNFAST}) {
        window->command(run, 0, false);
        EXPECT_EQ(enabled(), std::vector<int> {IDM_SIM_HALT});
        EXPECT_TRUE(window->runControlTimer().isActive());
        EXPECT_EQ(window->runControlTimer().timerType(), Qt::PreciseTimer);
        EXPECT_FALSE(window->control(IDM_SIM_STEP)->isEnabled());
        window->toolbarAction(IDM_SIM_HALT)->trigger();
        EXPECT_EQ(enabled(), halted);
        EXPECT_TRUE(window->control(IDM_SIM_STEP)->isEnabled());
    }
    EXPECT_EQ(window->toolbarAction(IDM_SIM_RUN)->toolTip(), "Run Slow");
    EXPECT_EQ(window->toolbarAction(IDM_SIM_SETUP)->toolTip(), "Simulator Setup");
    EXPECT_STREQ(GetToolbarTipText(IDM_SIM_STEP), "Huh?");
}

// The ink of the panel picture's titles and labels: blue titles, near-black labels.
bool Ink(QColor c)
{
    const bool blue = c.blue() > c.red() + 50 && c.blue() > c.green() + 30;
    const bool dark = c.red() + c.green() + c.blue() < 400 && c != QColor(Qt::black);
    return blue || dark;
}

TEST_F(SimulatorWindowTest, NoTitleOrLabelOfThePanelLiesUnderAControl)
{
    const QImage panel = LoadSimulatorPicture("B_KALTU").toImage();
    for (const PanelControl& c : SimulatorControlTable(13, 8, true)) {
        int ink = 0;
        for (int y = c.y; y < c.y + c.height; ++y)
            for (int x = c.x; x < c.x + c.width; ++x)
                ink += Ink(panel.pixelColor(x, y - PanelPictureTop));
        EXPECT_EQ(ink, 0) << "under control " << c.id << " \"" << c.text << "\" at " << c.x << ", "
                          << c.y;
    }
}

// The legend over SR names the interrupt mask's bits I2, I1 and I0 in one
// digit's width each: the level digit a subscript, so they read apart.
TEST_F(SimulatorWindowTest, SrLegendSetsTheMaskLevelsAsSubscripts)
{
    const QImage panel = LoadSimulatorPicture("B_KALTU").toImage();
    for (int bit : {10, 9, 8}) {
        SCOPED_TRACE(bit);
        const int left = 398 + 8 * (15 - bit);
        int letterColumn = -1, letterBottom = -1, digitBottom = -1;
        for (int x = left; x < left + 8; ++x)
            for (int y = 399; y < 415; ++y) {
                if (!Ink(panel.pixelColor(x, y)))
                    continue;
                if (letterColumn < 0)
                    letterColumn = x;
                int& bottom = x == letterColumn ? letterBottom : digitBottom;
                bottom = std::max(bottom, y);
            }
        ASSERT_GE(letterColumn, 0);
        EXPECT_GT(digitBottom, letterBottom);
    }
}

// The toolbar greys a disabled button by taking its colour away, so an image
// drawn only in greys looks disabled even while its button works.
TEST_F(SimulatorWindowTest, EveryToolbarImageCarriesColourThatGreyingTakesAway)
{
    SimulatorChild* window = OpenSimulator(WriteNopProgram());
    ASSERT_NE(window, nullptr);
    for (const ToolbarButton& b : SimulatorToolbar) {
        const QImage image = window->toolbarAction(b.command)->icon().pixmap(16, 16).toImage();
        int coloured = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Counts a pixel that is more than half opaque, clearly saturated and not close to
                // black. The brightness matters because a nearly black pixel can be fully
                // saturated: (10, 0, 0) has a saturation of 255 but a value of 10. Greys have a
                // saturation of 0.
                if (c.alpha() > 128 && c.hsvSaturation() > 100 && c.value() > 80)
                    ++coloured;
            }
        EXPECT_GE(coloured, 6) << GetToolbarTipText(b.command);
    }
}

TEST_F(SimulatorWindowTest, GeneralMenuFollowsTheRunState)
{
    SimulatorChild* window = OpenSimulator(dir.file("prog.s19"));
    ASSERT_NE(window, nullptr);
    // No Reload item before a load has succeeded.
    EXPECT_EQ(RightClick(window, QPoint(450, 100))[6].id, 0);
    WriteNopProgram();
    window->command(IDM_SIM_RELOAD, 0, false);
    const QPoint outside(450, 100);
    using I = PanelMenuItem;
    EXPECT_EQ(RightClick(window, outside),
        (std::vector<I> {{806, "&Breakpoint Table"}, {802, "&Enable Break on IO"},
            {804, "E&nable Break on IRQ"}, {799, "&Clear All Breaks"}, {0, ""}, {808, "Load &New"},
            {810, "Reload (prog.s19)"}, {0, ""}, {768, "&Reset Simulator"}, {769, "Reset &CPU"},
            {770, "R&un"}, {771, "Run &Fast"}, {0, ""}, {811, "Simulator Setup"}}));
    // A break item is carried out; the next menu offers its opposite.
    RightClick(window, outside, IDM_SIM_ENABLEIOBREAK);
    EXPECT_TRUE(SimulatorWindowState.breakOnIo);
    window->command(IDM_SIM_RUNFAST, 0, false);
    EXPECT_EQ(RightClick(window, outside),
        (std::vector<I> {{806, "&Breakpoint Table"}, {803, "&Disable Break on IO"},
            {804, "E&nable Break on IRQ"}, {799, "&Clear All Breaks"}, {0, ""}, {772, "&Halt"}}));
    RightClick(window, outside, IDM_SIM_HALT);
    EXPECT_EQ(SimulatorWindowState.runMode, RunModeHalted);
}

TEST_F(SimulatorWindowTest, RightClicksOnLabelsAreThePanelsButNotOnButtonsOrTheToolbar)
{
    SimulatorChild* window = OpenSimulator(WriteNopProgram());
    ASSERT_NE(window, nullptr);
    int menus = 0;
    window->trackMenu = [&menus](QMenu&, const QPoint&) {
        ++menus;
        return 0;
    };
    struct Case {
        const char* name;
        QPoint at;
        int menus;
    };
    const Case cases[] = {
        {"column label 05", QPoint(85 + 26 * 5 + 11, 480), 1},
        {"Step button", QPoint(160, 150), 0},
        {"C button", QPoint(30, 425), 0},
        {"toolbar", QPoint(30, 10), 0},
        {"board picture", QPoint(450, 100), 1},
    };
    for (const Case& c : cases) {
        // The press goes to the topmost widget under the point and on to its
        // parents while they pass it on, as the window system delivers it.
        QWidget* under = window;
        // QTest delivers a click to the widget it is given, so the one under the point has to be
        // found first. findChildren lists a parent before its children and siblings in the order
        // they were added, so the last visible match is the innermost and, with the stacking left
        // as created, the topmost.
        for (QWidget* child : window->findChildren<QWidget*>()) {
            if (child->isVisible() &&
                QRect(child->mapTo(window, QPoint(0, 0)), child->size()).contains(c.at))
                under = child;
        }
        menus = 0;
        QTest::mouseClick(under, Qt::RightButton, {}, under->mapFrom(window, c.at));
        EXPECT_EQ(menus, c.menus) << c.name;
    }
}

TEST_F(SimulatorWindowTest, ReloadItemNamesTheFileWithoutItsDirectory)
{
    // A name written with a backslash separator is cut there as well.
    const std::string path = dir.write("win\\prog.s19", NopProgram);
    SimulatorChild* window = OpenSimulator(path);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(RightClick(window, QPoint(450, 100))[6], (PanelMenuItem {810, "Reload (prog.s19)"}));
}

TEST_F(SimulatorWindowTest, SnapshotToolGrabsThePanel)
{
    const std::string png = dir.file("panel.png");
    // The tool runs as a process of its own, on the offscreen platform so that it needs no
    // display. The paths are in single quotes for the shell, and the tool's output is thrown away.
    const std::string command = "QT_QPA_PLATFORM=offscreen '" SIMULATOR_SNAPSHOT "' '" +
        WriteNopProgram() + "' 3 '" + png + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // A file that is missing or unreadable gives a null image of size 0 by 0, so the comparison of
    // sizes catches that as well.
    const QImage image(QString::fromStdString(png));
    EXPECT_EQ(image.size(), SimulatorChild::PanelSize());
}

TEST_F(SimulatorWindowTest, LineMenuSetsEnablesAndRemovesBreaks)
{
    SimulatorChild* window = OpenSimulator(WriteNopProgram());
    ASSERT_NE(window, nullptr);
    window->command(IDM_SIM_RESET, 0, false);  // the PC at the entry, $1000
    const int L = SimulatorPanel.lineHeight;
    // The top pixel row of line 0 and the last of line 11; just below is outside.
    const QPoint line0(20, 164);
    const QPoint line11(20, 164 + 12 * L - 1);
    using I = PanelMenuItem;
    const uint32_t address = SimulatorPanel.lineAddress[11];
    EXPECT_EQ(RightClick(window, line11, IDM_SIM_SETBREAK),
        (std::vector<I> {{797, "&Set Break"}, {0, ""}, {807, "&Goto here"}}));
    EXPECT_EQ(StateOfBreak(address), BreakpointEnabled);
    EXPECT_EQ(RightClick(window, line11, IDM_SIM_DISABLEBREAK),
        (std::vector<I> {{798, "&Remove Break"}, {0, ""}, {801, "&Disable Break"}, {0, ""},
            {807, "&Goto here"}}));
    EXPECT_EQ(RightClick(window, line11, IDM_SIM_REMOVEBREAK)[2], (I {800, "&Enable Break"}));
    EXPECT_FALSE(HasBreakpoint(address));
    EXPECT_EQ(RightClick(window, line0)[0].id, IDM_SIM_SETBREAK);
    // A line is selected while its menu is open and has to be released afterwards, also when the
    // menu was dismissed as here.
    EXPECT_EQ(SimulatorPanel.selectedLine, -1);
    EXPECT_EQ(RightClick(window, QPoint(20, 164 + 12 * L))[0].id, IDM_SIM_BREAKPOINTS);
}

TEST_F(SimulatorWindowTest, LinesArePaintedInTheirColours)
{
    SimulatorChild* window = OpenSimulator(WriteNopProgram());
    ASSERT_NE(window, nullptr);
    window->command(IDM_SIM_RESET, 0, false);
    SetBreakpoint(0x1004, false);
    SetBreakpoint(0x1008, false);
    DisableBreakpoint(0x1008);
    SetBreakpoint(0x100C, false);
    SimulatorPanel.selectedLine = 6;  // as while its menu is open
    const int L = SimulatorPanel.lineHeight;
    auto background = [&](const QImage& image, int k) {
        // The right end of the line holds blanks: only the background shows.
        return image.pixelColor(7 + 40 * SimulatorPanel.charWidth - 2, 164 + k * L + L / 2);
    };
    QImage image = window->grab().toImage();
    EXPECT_EQ(background(image, 0), QColor(255, 255, 0));  // PC line
    EXPECT_EQ(background(image, 1), QColor(255, 255, 255));
    EXPECT_EQ(background(image, 2), QColor(255, 0, 0));  // enabled breakpoint
    EXPECT_EQ(background(image, 4), QColor(220, 220, 220));  // disabled breakpoint
    EXPECT_EQ(background(image, 6), QColor(160, 160, 160));  // selected
    // The PC on a breakpoint: black, with yellow text.
    window->command(IDM_SIM_RUN, 0, false);
    window->command(IDM_SIM_HALT, 0, false);
    ASSERT_EQ(CpuGetPc(), 0x1002u);
    window->command(IDM_SIM_STEP, 0, false);
    SimulatorPanel.selectedLine = -1;
    image = window->grab().toImage();
    EXPECT_EQ(background(image, 2), QColor(0, 0, 0));
    // Where a glyph has its pixels depends on the font, so the middle row of the line is searched
    // over its 40 columns for a pixel of pure yellow.
    bool yellowText = false;
    for (int x = 7; x < 7 + 40 * SimulatorPanel.charWidth; ++x)
        yellowText = yellowText || image.pixelColor(x, 164 + 2 * L + L / 2) == QColor(255, 255, 0);
    EXPECT_TRUE(yellowText);
}

TEST_F(SimulatorWindowTest, LoadEpilogueMovesOnlyAPcThatCannotRun)
{
    const std::string path = WriteNopProgram();
    SimulatorChild* window = OpenSimulator(path);
    ASSERT_NE(window, nullptr);
    // After creation the PC is 0, in RAM: the load leaves it there.
    EXPECT_EQ(CpuGetPc(), 0u);
    EXPECT_EQ(EditText(window, RegisterPc), "00000000");
    EXPECT_EQ(SRecordLoad.LoadEntryAddress, 0x1000u);
    EXPECT_EQ(StatusBarWindow->partText(0), "Load Done");
    // A PC outside RAM and writable ROM is set to the entry.
    CpuSetRegister(RegisterPc, 0x200000);
    window->LoadFile(path.c_str());
    EXPECT_EQ(CpuGetPc(), 0x1000u);
    EXPECT_EQ(EditText(window, RegisterPc), "00001000");
    EXPECT_EQ(SimulatorPanel.lineAddress[0], 0x1000u);
    EXPECT_FALSE(window->control(IDM_SIM_APPLY)->isEnabled());
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(SimulatorWindowTest, LoadNewAsksForAFileAndCancelLoadsNothing)
{
    SimulatorChild* window = OpenSimulator(dir.file("none.s19"));
    ASSERT_NE(window, nullptr);
    // The opening has already reported the missing file in a box. The list is emptied so that the
    // check at the end covers just the two uses of the button.
    dialogs.boxes.clear();
    dialogs.CancelFile();
    window->toolbarAction(IDM_SIM_LOADNEW)->trigger();
    // One dialog came with the opening, the other with the button.
    EXPECT_EQ(dialogs.fileDialogs.size(), 2u);
    EXPECT_TRUE(SRecordLoad.LoadFileName.empty());
    // Puts the PC where it can't run, so that the load has to set it to the entry and the edit
    // shows that it did.
    CpuSetRegister(RegisterPc, 0x200000);
    dialogs.ChooseFile(WriteNopProgram());
    window->toolbarAction(IDM_SIM_LOADNEW)->trigger();
    EXPECT_EQ(SRecordLoad.LoadFileName, "prog.s19");
    EXPECT_EQ(EditText(window, RegisterPc), "00001000");
    EXPECT_TRUE(dialogs.boxes.empty());
}

// Two failures with boxes of their own: a file that can't be opened, and one that opens but holds
// no valid records. Both end with "Load Failed" in the status bar. The window exists in spite of
// the first failure, so the user can still choose another file.
TEST_F(SimulatorWindowTest, AFailedLoadIsNeverReportedAsDone)
{
    SimulatorChild* window = OpenSimulator(dir.file("missing.s19"));
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, "Failed to open:\r\n'" + dir.file("missing.s19") + "'");
    EXPECT_EQ(StatusBarWindow->partText(0), "Load Failed");

    const std::string bad = dir.write("bad.s19", "hello\n");
    EXPECT_EQ(LoadTargetImage(bad.c_str()), 0);
    ASSERT_EQ(dialogs.boxes.size(), 2u);
    EXPECT_EQ(dialogs.boxes[1].text,
        "Failed to load:\r\n'" + bad + "'\r\nYou should check simulator setup");
    EXPECT_EQ(StatusBarWindow->partText(0), "Load Failed");
}

TEST_F(SimulatorWindowTest, NoWindowWithoutTargetMemoryAndNoLoad)
{
    BankRanges huge;
    // A bank that ends at $FFFFFFFF is how the failure is brought about: memory for it can't be
    // obtained.
    huge.last[0] = 0xFFFFFFFF;
    TargetMemory.isSetUp = true;
    SetRamBanks(&huge);
    // A known text in the status bar: a load started in spite of the failure would replace it, and
    // the check further down would notice.
    StatusBarWindow->setPartText(0, "Ready");
    EXPECT_EQ(OpenSimulator(WriteNopProgram()), nullptr);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, "FATAL ERROR: CAN'T OBTAIN MEMORY FOR TARGET");
    EXPECT_EQ(dialogs.boxes[0].caption, "Kaltu Visual Simulator");
    EXPECT_EQ(StatusBarWindow->partText(0), "Ready");
    EXPECT_TRUE(frame->childWindows().isEmpty());
}

TEST_F(SimulatorWindowTest, ClosingDuringRunFastHaltsFreesTheTargetAndClosesTheDevices)
{
    SimulatorChild* window = OpenSimulator(WriteNopProgram());
    ASSERT_NE(window, nullptr);
    // A device of the library, with its own window, connected in an IO bank.
    const int slot = ConnectDevice(0x3E0000, 0, 1);
    ASSERT_GE(slot, 0);
    const int handle = DeviceBinding.deviceSlots[slot].handle;
    ASSERT_EQ(Panelux.QuerySim(handle), 1);
    window->command(IDM_SIM_RUNFAST, 0, false);
    ASSERT_EQ(SimulatorWindowState.runMode, RunModeRunFast);
    frame->sendCommand(IDM_CLOSEALL);
    QApplication::processEvents();
    EXPECT_EQ(SimulatorWindow, nullptr);
    EXPECT_EQ(SimulatorWindowState.runMode, RunModeHalted);
    // The device and its window went with the simulator.
    EXPECT_EQ(Panelux.QuerySim(handle), 0);
    EXPECT_EQ(DeviceBinding.deviceSlots[slot].handle, -1);
    EXPECT_FALSE(IsMappedAddress(0x1000) && TargetMemory.ram[0].buffer);
    EXPECT_TRUE(frame->childWindows().isEmpty());
    // Debug > Simulator makes a new one.
    EXPECT_NE(OpenSimulator(WriteNopProgram()), nullptr);
}

TEST_F(SimulatorWindowTest, FileCloseClosesItWhenActive)
{
    SimulatorChild* window = OpenSimulator(WriteNopProgram());
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(frame->activeChild()->widget(), window);
    EXPECT_TRUE(ChooseMenuItem(*frame, frame->menu(0), IDM_CLOSE));
    QApplication::processEvents();
    EXPECT_EQ(SimulatorWindow, nullptr);
    EXPECT_TRUE(frame->childWindows().isEmpty());
    EXPECT_TRUE(dialogs.boxes.empty());
}

// The simulator's close closes its devices: a disc controller writes back what
// the program wrote, as its eject would.
TEST_F(SimulatorWindowTest, ClosingTheSimulatorWritesBackTheDiscsTheProgramWrote)
{
    ASSERT_NE(OpenSimulator(WriteNopProgram()), nullptr);
    const std::string image = dir.write("work.dsk", std::string(89600, '\x11'));
    ASSERT_NO_FATAL_FAILURE(WriteSectorOfADisc(image));
    frame->sendCommand(IDM_CLOSEALL);
    QApplication::processEvents();
    EXPECT_EQ(SimulatorWindow, nullptr);
    const std::string written = ReadFile(image);
    ASSERT_EQ(written.size(), 89600u);
    EXPECT_EQ(written.find_first_not_of('\x5A'), 256u);
    EXPECT_EQ(written.find_first_not_of('\x11', 256), std::string::npos);
}

// Exit with a disc that cannot go back to its file (its folder has gone): the
// box says so while the frame closes, and the simulator window goes once. A box
// shown from inside the window's deletion let the event loop delete it again.
TEST_F(SimulatorWindowTest, ExitSaysWhenADiscCannotBeWrittenBack)
{
    ASSERT_NE(OpenSimulator(WriteNopProgram()), nullptr);
    const std::string folder = dir.file("stick");
    ASSERT_EQ(mkdir(folder.c_str(), 0777), 0);
    const std::string image = dir.write("stick/work.dsk", std::string(89600, '\x11'));
    ASSERT_NO_FATAL_FAILURE(WriteSectorOfADisc(image));
    std::filesystem::remove_all(folder);

    std::vector<std::string> boxes;
    QTimer user;  // reads each box and presses OK
    QObject::connect(&user, &QTimer::timeout, [&boxes] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxes.push_back(box->text().toStdString());
            box->accept();
        }
    });
    user.start(5);
    // As the program runs: Exit from inside the loop, which ends once the frame has closed.
    QEventLoop loop;
    QObject::connect(frame.get(), &Frame::closed, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    QTimer::singleShot(0, frame.get(), [this] { frame->sendCommand(IDM_EXIT); });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);  // a guard, should Exit hang
    loop.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(SimulatorWindow, nullptr);
    EXPECT_FALSE(frame->isVisible());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("The disc could not be written back to \"" + image + "\"", 0), 0u)
        << boxes[0];
}

TEST_F(SimulatorWindowTest, ReloadQuestionSkipsTheFirstActivationOnly)
{
    const std::string path = WriteNopProgram();
    SimulatorChild* window = OpenSimulator(path);
    ASSERT_NE(window, nullptr);
    // Dates the file ahead of the clock, so that its time differs from the one at the load however
    // soon the change follows. A plain rewrite could fall within the same tick of the file
    // system's clock and leave the time unchanged. utimensat takes the access time first and the
    // modification time second.
    auto touch = [&path](int secondsAhead) {
        timespec times[2];
        clock_gettime(CLOCK_REALTIME, &times[0]);
        times[0].tv_sec += secondsAhead;
        times[1] = times[0];
        utimensat(AT_FDCWD, path.c_str(), times, 0);
    };
    // The activation that came with the creation was seen: a rewrite is asked about.
    touch(10);
    dialogs.AnswerBox(platform::IDNO);
    window->Activated();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, "An updated Loadfile exists, reload it?");
    // The answer No settles the question for this date of the file. The later touch(20) gives it
    // another date, and the question comes back.
    window->Activated();
    EXPECT_EQ(dialogs.boxes.size(), 1u);  // one question per change
    touch(20);
    Poke1000(0x00);
    dialogs.AnswerBox(platform::IDYES);
    window->Activated();
    EXPECT_EQ(dialogs.boxes.size(), 2u);
    uint8_t byte = 0;
    ReadTargetByte(0x1000, &byte);
    EXPECT_EQ(byte, 0x4E);  // loaded again
}

TEST_F(SimulatorWindowTest, OnlyTypingEnablesApplyChanges)
{
    SimulatorChild* window = OpenSimulator(WriteNopProgram());
    ASSERT_NE(window, nullptr);
    auto* apply = window->control(IDM_SIM_APPLY);
    window->command(IDM_SIM_RESET, 0, false);
    window->command(IDM_SIM_STEP, 0, false);
    EXPECT_FALSE(apply->isEnabled());
    auto* d0 = qobject_cast<QLineEdit*>(window->control(RegisterEditId + RegisterD0));
    d0->selectAll();
    // The keys go through the edit as a user's would, whereas step and reset set its text from the
    // program. Apply Changes depends on that difference.
    QTest::keyClicks(d0, "1F");
    EXPECT_TRUE(apply->isEnabled());
    // A value too large for the register is refused, not cut.
    auto* sr = qobject_cast<QLineEdit*>(window->control(RegisterEditId + RegisterSr));
    // Seventeen ones need 17 bits and the SR has 16. The refusal concerns this register alone: D0
    // still receives $1F, and the SR's edit goes back to the register's own value, $2700.
    sr->setText("11111111111111111");
    window->command(IDM_SIM_APPLY, 0, false);
    EXPECT_EQ(Cpu.D[0], 0x1Fu);
    EXPECT_EQ(EditText(window, RegisterD0), "0000001F");
    EXPECT_EQ(EditText(window, RegisterSr), "0010011100000000");
    EXPECT_FALSE(apply->isEnabled());
}

TEST_F(SimulatorWindowTest, EditsShowWhatIsTypedInCapitals)
{
    SimulatorChild* window = OpenSimulator(WriteNopProgram());
    ASSERT_NE(window, nullptr);
    for (int id : {RegisterEditId + RegisterD0, RegisterEditId + RegisterUsp, DumpCellId + 5}) {
        auto* edit = qobject_cast<QLineEdit*>(window->control(id));
        ASSERT_NE(edit, nullptr) << id;
        edit->selectAll();
        QTest::keyClicks(edit, "1fab");
        EXPECT_EQ(edit->text(), "1FAB") << id;
    }
}

TEST_F(SimulatorWindowTest, AssembledProgramLoadedAndSteppedShowsItsRegisters)
{
    dir.write("prog.s68",
        "        org     $1000\n"
        "start:  moveq   #7,d0\n"
        "        move.l  #$12345678,d1\n"
        "        add.l   d0,d1\n"
        "        movea.l #$2000,a0\n"
        "        move.w  d1,(a0)+\n"
        "        bra.s   start\n"
        "        end     start\n");
    const std::string command =
        "cd '" + dir.path + "' && '" RUN_ASSEMBLER "' ' -L -w prog.s68' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    SimulatorChild* window = OpenSimulator(dir.file("prog.s19"));
    ASSERT_NE(window, nullptr);
    window->command(IDM_SIM_RESET, 0, false);
    auto* step = qobject_cast<QPushButton*>(window->control(IDM_SIM_STEP));
    for (int i = 0; i < 5; ++i)
        QTest::mouseClick(step, Qt::LeftButton);
    EXPECT_EQ(EditText(window, RegisterD0), "00000007");
    EXPECT_EQ(EditText(window, RegisterD0 + 1), "1234567F");
    EXPECT_EQ(EditText(window, RegisterA0), "00002002");
    EXPECT_EQ(EditText(window, RegisterPc), "00001012");
    EXPECT_EQ(SimulatorPanel.pcLineAddress, 0x1012u);
    EXPECT_EQ(SimulatorWindowState.byteCounter, 18u);
    window->command(IDM_SIM_STEP, 0, false);
    EXPECT_EQ(EditText(window, RegisterPc), "00001000");
}

}  // namespace

using dialogdriver::Click;
using dialogdriver::Type;
using dialogdriver::WhenModal;

bool IoPortAnswersAt(uint32_t address)
{
    // $5A is neither the 0 expected from the port nor the FF of unanswered IO, so a read that
    // stores nothing can't pass for an answer.
    uint8_t value = 0x5A;
    return ReadTargetByte(address, &value) == 0 && value == 0;  // unanswered IO reads FF
}

// The result of the read is not looked at: if nothing is stored, $5A comes back, which differs
// from the bytes the tests compare with.
uint8_t ByteAt(uint32_t address)
{
    uint8_t value = 0x5A;
    ReadTargetByte(address, &value);
    return value;
}

// A target edited, given a device and saved; the program started again and
// the file selected; the window created anew loads it again by itself.
TEST_F(SimulatorWindowTest, TargetSetupSavedAndLoadedInALaterRun)
{
    // SetUp leaves this state alone, so it is cleared here to keep a target from an earlier test
    // out of the new window.
    TargetDescription = TargetDescriptionState {};
    const std::string saved = dir.file("board.m68ksim");
    SimulatorChild* window = OpenSimulator(WriteNopProgram());
    ASSERT_NE(window, nullptr);
    bool ran = false;
    // The handler is set up before the command, which doesn't return until the dialog is closed.
    // The same holds inside it: the handler for the IO dialog is in place before the click that
    // opens that dialog, and the file name is queued before the click that asks for it.
    WhenModal<TargetSetupDialog>([&](TargetSetupDialog& setup) {
        // The two numbers give a bank from $20000 to $20000 + $10000 - 1 = $2FFFF, whose last byte
        // is tested after the file has been loaded.
        Type(&setup, 1299, "20000");
        Type(&setup, 1303, "10000");
        WhenModal<IoSetupDialog>([](IoSetupDialog& io) {
            io.findChild<QListWidget*>("1280")->setCurrentRow(10);  // IO-Port
            Type(&io, 1281, "3E0101");
            Click(&io, 1282);
            Click(&io, 1);
        });
        Click(&setup, 1297);
        dialogs.ChooseFile(saved);
        Click(&setup, 1296);
        Click(&setup, 1);
        ran = true;
    });
    window->command(IDM_SIM_SETUP, 0, false);
    // Shows that the handler got to its end, so the checks below do concern an edited and saved
    // target.
    ASSERT_TRUE(ran);
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(ByteAt(0x1000), 0x4E);  // the program went back into the new memory
    EXPECT_TRUE(IoPortAnswersAt(0x3E0101));
    EXPECT_EQ(SimulatorPanel.targetName, "<DEFAULT>");  // saving names nothing

    // The next run starts with nothing of this one.
    frame->sendCommand(IDM_CLOSEALL);
    QApplication::processEvents();
    // The globals are cleared after the window is gone, because closing still works on them.
    // Together they make up the state of a program just started.
    TargetMemory = TargetMemoryMap {};
    TargetDescription = TargetDescriptionState {};
    SimulatorPanel = SimulatorPanelState {};
    window = OpenSimulator(WriteNopProgram());
    ASSERT_NE(window, nullptr);
    // The added bank must not be there yet, or its presence after the load would prove nothing.
    EXPECT_FALSE(IsMappedAddress(0x20000));
    WhenModal<TargetSetupDialog>([&](TargetSetupDialog& setup) {
        dialogs.ChooseFile(saved);
        Click(&setup, 1295);
        EXPECT_EQ(setup.findChild<QLineEdit*>("1299")->text(), "20000");
        Click(&setup, 1);
    });
    window->command(IDM_SIM_SETUP, 0, false);
    EXPECT_TRUE(IsWritableAddress(0x2FFFF));
    EXPECT_TRUE(IoPortAnswersAt(0x3E0101));
    EXPECT_EQ(SimulatorPanel.targetName, "board");
    EXPECT_EQ(ByteAt(0x1000), 0x4E);

    // A window created anew in the same run loads the kept file again.
    frame->sendCommand(IDM_CLOSEALL);
    QApplication::processEvents();
    EXPECT_FALSE(IoPortAnswersAt(0x3E0101));
    // This time the memory alone goes back to its default. The target description is kept, and
    // through it the new window finds the file to load.
    ResetTargetMemoryToDefault();
    window = OpenSimulator(WriteNopProgram());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsWritableAddress(0x2FFFF));
    EXPECT_TRUE(IoPortAnswersAt(0x3E0101));
    EXPECT_EQ(SimulatorPanel.targetName, "board");
    EXPECT_TRUE(dialogs.boxes.empty());
    // With TARNIK_SNAPSHOTS set to a directory, the panel with the name is grabbed there.
    if (const QByteArray shots = qgetenv("TARNIK_SNAPSHOTS"); !shots.isEmpty())
        window->grab().save(QString(shots) + "/target-name.png");
}

TEST_F(SimulatorWindowTest, TargetSetupWaitsForTheHalt)
{
    SimulatorChild* window = OpenSimulator(WriteNopProgram());
    ASSERT_NE(window, nullptr);
    window->command(IDM_SIM_RUN, 0, false);
    ASSERT_NE(SimulatorWindowState.runMode, RunModeHalted);
    window->command(IDM_SIM_SETUP, 0, false);  // a dialog here would block the test
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    window->command(IDM_SIM_HALT, 0, false);
}

namespace {

QLineEdit* Cell(SimulatorChild* window, int cell)
{
    return qobject_cast<QLineEdit*>(window->control(DumpCellId + cell));
}

QString RowAddress(SimulatorChild* window)
{
    return qobject_cast<QLineEdit*>(window->control(DumpRowAddressId))->text();
}

// The ground an edit shows inside its border: grey while it is read-only.
QColor Ground(QLineEdit* edit) { return edit->grab().toImage().pixelColor(2, 2); }
const QColor ReadOnlyGrey(0xEC, 0xEC, 0xEC);

// "mem", the address typed into the first row's edit, then "set".
void EnterAddress(SimulatorChild* window, const char* text)
{
    auto* entry = qobject_cast<QLineEdit*>(window->control(DumpRowAddressId));
    window->command(AddressEntryId, 0, false);
    EXPECT_FALSE(entry->isReadOnly());
    EXPECT_EQ(Ground(entry), QColor(Qt::white));
    EXPECT_EQ(qobject_cast<QPushButton*>(window->control(AddressEntryId))->text(), "set");
    entry->selectAll();
    QTest::keyClicks(entry, text);
    window->command(AddressEntryId, 0, false);
    EXPECT_TRUE(entry->isReadOnly());
    EXPECT_EQ(Ground(entry), ReadOnlyGrey);
    EXPECT_EQ(qobject_cast<QPushButton*>(window->control(AddressEntryId))->text(), "mem");
}

TEST_F(SimulatorWindowTest, ByteTypedIntoACellReachesMemoryAndTheDisassembly)
{
    SimulatorChild* window = OpenSimulator(WriteNopProgram());
    ASSERT_NE(window, nullptr);
    window->command(IDM_SIM_RESET, 0, false);
    EnterAddress(window, "1000");
    EXPECT_EQ(RowAddress(window), "00001000");
    // Kept for a comparison once the byte has changed: $5A71 in the place of $4E71 is no longer a
    // NOP.
    const QString before = QString::fromLatin1(SimulatorPanel.LineText(0));
    EXPECT_TRUE(before.contains("NOP"));

    QLineEdit* cell = Cell(window, 0);
    EXPECT_EQ(cell->text(), "4E");
    cell->setFocus();
    // A cell that takes the focus, even by a click, has its whole text selected.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
    // An offscreen window may not be the active one, in which case setFocus alone brings no focus
    // event, so one is sent by hand. The pending events are run next, so that a selection made
    // after the event is counted too.
    QApplication::sendEvent(cell, &focusIn);
    QApplication::processEvents();
    EXPECT_EQ(cell->selectedText(), "4E");
    // Memory follows the keys without waiting for the cell to lose the focus. A single digit is
    // written as $05, and the next one moves it up to make $5A.
    QTest::keyClick(cell, Qt::Key_5);
    uint8_t byte = 0;
    ReadTargetByte(0x1000, &byte);
    EXPECT_EQ(byte, 0x05);
    QTest::keyClick(cell, Qt::Key_A);
    ReadTargetByte(0x1000, &byte);
    EXPECT_EQ(byte, 0x5A);
    EXPECT_EQ(cell->text(), "5A");
    EXPECT_NE(QString::fromLatin1(SimulatorPanel.LineText(0)), before);  // at once

    // A character that is not hexadecimal puts memory's byte back.
    QTest::keyClick(cell, Qt::Key_Z);
    EXPECT_EQ(cell->text(), "5A");
    ReadTargetByte(0x1000, &byte);
    EXPECT_EQ(byte, 0x5A);

    // The arrows move between cells, round the 64 of them.
    window->command(IDM_LEFT, 0, true);
    EXPECT_EQ(window->focusWidget(), Cell(window, 63));
    // A row is 16 cells, so down from cell 63 would be 79, and 79 - 64 is 15.
    window->command(IDM_DOWN, 0, true);
    EXPECT_EQ(window->focusWidget(), Cell(window, 15));
    EXPECT_EQ(RowAddress(window), "00001000");  // the dump did not scroll
}

// Without a load file nothing goes back into the new memory: the views must show it as it is.
TEST_F(SimulatorWindowTest, TargetSetupWithoutALoadFileShowsTheNewMemory)
{
    SimulatorChild* window = OpenSimulator(WriteNopProgram());
    ASSERT_NE(window, nullptr);
    window->command(IDM_SIM_RESET, 0, false);
    EnterAddress(window, "1000");
    ASSERT_EQ(Cell(window, 0)->text(), "4E");
    // Without a path there is no program to load after OK, so $1000 keeps the 0 of a fresh buffer
    // and no load can refresh the views along the way.
    GetFileDialogState().LoadFilePath.clear();
    WhenModal<TargetSetupDialog>([](TargetSetupDialog& setup) {
        Click(&setup, 2);  // Default: fresh buffers
        Click(&setup, 1);
    });
    window->command(IDM_SIM_SETUP, 0, false);
    EXPECT_EQ(ByteAt(0x1000), 0x00);
    EXPECT_EQ(Cell(window, 0)->text(), "00");
    EXPECT_FALSE(QString::fromLatin1(SimulatorPanel.LineText(0)).contains("NOP"));
}

TEST_F(SimulatorWindowTest, CellsOverRomAreReadOnlyAndNoEditCountsWhileRunning)
{
    SimulatorChild* window = OpenSimulator(WriteNopProgram());
    ASSERT_NE(window, nullptr);
    EnterAddress(window, "300000");
    EXPECT_FALSE(Cell(window, 0)->isReadOnly());  // ROM write on
    EXPECT_EQ(Ground(Cell(window, 0)), QColor(Qt::white));
    window->command(IDM_SIM_ROMWRITE, 0, false);
    EXPECT_TRUE(Cell(window, 0)->isReadOnly());
    EXPECT_EQ(Ground(Cell(window, 0)), ReadOnlyGrey) << "grey, as read-only edits are";
    EnterAddress(window, "2000");
    EXPECT_FALSE(Cell(window, 0)->isReadOnly());
    EXPECT_EQ(Ground(Cell(window, 0)), QColor(Qt::white));

    window->command(IDM_SIM_RESET, 0, false);
    window->command(IDM_SIM_RUNFAST, 0, false);
    QTest::keyClicks(Cell(window, 0), "77");
    uint8_t byte = 0xEE;
    ReadTargetByte(0x2000, &byte);
    EXPECT_EQ(byte, 0x00);
    // A register typed into while running: no Apply Changes, and the halt
    // shows the register as it is.
    auto* d0 = qobject_cast<QLineEdit*>(window->control(RegisterEditId + RegisterD0));
    d0->selectAll();
    QTest::keyClicks(d0, "AB");
    EXPECT_FALSE(window->control(IDM_SIM_APPLY)->isEnabled());
    window->command(IDM_SIM_HALT, 0, false);
    EXPECT_EQ(EditText(window, RegisterD0), "00000000");
    EXPECT_EQ(Cell(window, 0)->text(), "00");
}

TEST_F(SimulatorWindowTest, ScrollBarsAndAddressEntryMoveTheDump)
{
    SimulatorChild* window = OpenSimulator(WriteNopProgram());
    ASSERT_NE(window, nullptr);
    auto* low = qobject_cast<QScrollBar*>(window->control(DumpScrollLowId));
    auto* high = qobject_cast<QScrollBar*>(window->control(DumpScrollHighId));
    ASSERT_TRUE(low && high);

    // The high bar counts blocks of $10000 and the low one rows of 16 bytes within a block: 1 *
    // $10000 + 4092 * 16 = $1FFC0. The row of $FFF5 would be 4095, but the value is held at 4092
    // so that the four rows end with the block, at $FFFF.
    EnterAddress(window, "1FFF5");
    EXPECT_EQ(RowAddress(window), "0001FFC0");
    EXPECT_EQ(low->value(), 4092);
    EXPECT_EQ(high->value(), 1);
    low->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(RowAddress(window), "00010000");
    // A page is 16 rows, or $100 bytes, four times what the dump shows.
    low->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(RowAddress(window), "00010100");
    EXPECT_EQ(low->value(), 16);

    high->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(high->value(), 65531);
    EXPECT_EQ(RowAddress(window), "FFFB0100");
    // From 65531, where the jump to the maximum ends, four steps lead to 65535 and the fifth to 0.
    // The low part, $0100, is kept throughout.
    for (int i = 0; i < 5; ++i)
        high->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(high->value(), 0);  // wrapped from 65535
    EXPECT_EQ(RowAddress(window), "00000100");

    // Dragging the low thumb moves the dump as it goes; the high one only
    // when it is let go. A move without a drag (the wheel) counts at once.
    low->setSliderDown(true);
    low->setSliderPosition(4096);
    EXPECT_EQ(RowAddress(window), "0000FFC0");
    low->setSliderDown(false);
    EXPECT_EQ(low->value(), 4092);
    high->setSliderDown(true);
    high->setSliderPosition(7);
    EXPECT_EQ(RowAddress(window), "0000FFC0");
    high->setSliderDown(false);
    EXPECT_EQ(RowAddress(window), "0007FFC0");
    high->setSliderPosition(2);
    EXPECT_EQ(RowAddress(window), "0002FFC0");

    // A bad address says so and leaves the dump where it was.
    EnterAddress(window, "12G");
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, "Badly formed address");
    EXPECT_EQ(RowAddress(window), "0002FFC0");
}

TEST_F(SimulatorWindowTest, BreakpointTableCommandOpensTheDialogOverTheWindow)
{
    SimulatorChild* window = OpenSimulator(WriteNopProgram());
    ASSERT_NE(window, nullptr);
    bool seen = false;
    WhenModal<BreakpointsDialog>([&seen](BreakpointsDialog& dialog) {
        seen = dialog.windowTitle() == "Breakpoints";
        Type(&dialog, BreakpointAddressEditId, "1004");
        Click(&dialog, BreakpointAddId);
        Click(&dialog, BreakpointOkId);
    });
    // Returns after the handler has closed the dialog with its OK button. The address typed there
    // is taken as hexadecimal without a prefix.
    window->toolbarAction(IDM_SIM_BREAKPOINTS)->trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ(StateOfBreak(0x1004), BreakpointEnabled);
}

TEST_F(SimulatorWindowTest, BreakOnIoAndIrqFromTheMenuLightTheirLamps)
{
    SimulatorChild* window = OpenSimulator(WriteNopProgram());
    ASSERT_NE(window, nullptr);
    const QPoint outsideTheLines(20, 164 + 12 * SimulatorPanel.lineHeight);
    auto lamp = [window](int which) {
        const LampPlace& place = LampPlaceOf(which);
        return window->grab().toImage().pixelColor(place.x, place.y);
    };
    const QColor on(255, 0, 0);
    EXPECT_NE(lamp(LampBreakOnIo), on);
    RightClick(window, outsideTheLines, IDM_SIM_ENABLEIOBREAK);
    RightClick(window, outsideTheLines, IDM_SIM_ENABLEIRQBREAK);
    EXPECT_TRUE(SimulatorWindowState.breakOnIo && SimulatorWindowState.breakOnIrq);
    EXPECT_EQ(lamp(LampBreakOnIo), on);
    EXPECT_EQ(lamp(LampBreakOnIrq), on);
    SetBreakpoint(0x1002, false);
    RightClick(window, outsideTheLines, IDM_SIM_CLEARBREAKS);
    EXPECT_FALSE(
        SimulatorWindowState.breakOnIo || SimulatorWindowState.breakOnIrq || HasBreakpoint(0x1002));
    EXPECT_NE(lamp(LampBreakOnIo), on);
    EXPECT_NE(lamp(LampBreakOnIrq), on);
}

}  // namespace
