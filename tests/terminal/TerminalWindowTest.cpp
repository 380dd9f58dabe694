/*
 * Runs whole terminal sessions against a board on a pseudo-terminal: opening and probing ports,
 * typing, logging, resizing, changing settings and losing the line. Most cases open a terminal
 * through the frame's menu command, act on it, and then compare the window title, the port, the
 * saved record and the recorded message boxes, which must agree with each other. Closing a
 * terminal saves its settings to the port's record, and the next open reads them from there, so
 * several cases close and reopen to check both. The settings dialog is modal, so its answers are
 * queued before the setup command is sent.
 */
#include "TerminalFixture.h"

#include "platform/Accelerators.h"
#include "shell/MainMenu.h"

#include <QSerialPort>

#include <QLineEdit>

namespace {

TEST_F(TerminalWindowTest, OpensThePortAloneWithTheTargetTypesSettings)
{
    TerminalChild* t = open();
    ASSERT_NE(t, nullptr);
    // These values come from target type 12, which the fixture selects: 9600 baud and mode 1 for
    // both Enter and receive.
    EXPECT_EQ(t->windowTitle().toStdString(), "(COM1:9600,N,8,1)");
    EXPECT_EQ(frame->subWindowOf(t)->windowTitle().toStdString(), "(COM1:9600,N,8,1)");
    EXPECT_EQ(t->data().config.enterMode, 1);
    EXPECT_EQ(t->data().config.receiveMode, 1);
    EXPECT_EQ(t->data().config.backgroundColour, 0xFFFF00u);
    EXPECT_EQ(t->screen().columns(), 80);
    EXPECT_EQ(t->screen().rows(), 25);
    EXPECT_EQ(GetTerminalSettingsState().ports[0].used, 1u);

    // The port is held: a second terminal is not made, and the menu greys COM1.
    EXPECT_EQ(OpenTerminalWindow(0), nullptr);
    EXPECT_EQ(TerminalWindows().size(), 1u);
    // The probe answers 0 for a port that cannot be opened now and 1 for a free one, and the menu
    // item follows that answer once UpdateComPortMenu runs.
    EXPECT_EQ(ProbeComPort(0), 0);
    frame->UpdateComPortMenu(frame->terminalMenu());
    EXPECT_FALSE(frame->action(IDM_COM1)->isEnabled());
    EXPECT_TRUE(dialogs.boxes.empty());

    // The port is free again only after the window is gone, so the probe has to wait for
    // closeTerminal.
    ASSERT_TRUE(closeTerminal(t));
    EXPECT_TRUE(TerminalWindows().empty());
    EXPECT_EQ(ProbeComPort(0), 1);
    frame->UpdateComPortMenu(frame->terminalMenu());
    EXPECT_TRUE(frame->action(IDM_COM1)->isEnabled());
    EXPECT_FALSE(frame->action(IDM_COM1 + 1)->isEnabled()) << "no device behind COM2";

    ::setenv("KORVANE_COM2", "/nonexistent/port", 1);
    EXPECT_EQ(OpenTerminalWindow(1), nullptr);
    EXPECT_TRUE(dialogs.boxes.empty()) << "a missing port is passed over silently";
    ::unsetenv("KORVANE_COM2");
}

TEST_F(TerminalWindowTest, ProbingLeavesAnIdleLineAsItWas)
{
    // Repeated, because a probe that left the port held or changed would make a later one fail.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ProbeComPort(0), 1);
    // Only the text sent after the open is required to appear; whether this earlier line shows is
    // not checked.
    board.send("still here\n");
    TerminalChild* t = open();
    ASSERT_NE(t, nullptr);
    board.send("after probes\n");
    EXPECT_TRUE(shows(t, "after probes"));
}

TEST_F(TerminalWindowTest, EnterIsSentAsTheEnterModeSays)
{
    TerminalChild* t = open();
    ASSERT_NE(t, nullptr);
    const std::pair<int, std::string> modes[] = {{0, "ab\n\r"}, {1, "ab\n"}, {2, "ab\r"}};
    for (const auto& [mode, bytes] : modes) {
        // The mode is changed in the live config, so it must take effect on the next key without
        // reopening the port.
        t->data().config.enterMode = mode;
        QTest::keyClicks(t, "ab");
        QTest::keyClick(t, Qt::Key_Return);
        EXPECT_EQ(board.receive(), bytes) << "mode " << mode;
    }
    QTest::keyClick(t, Qt::Key_Tab);
    // Left is typed after Tab, so a stray byte from it would follow the tab in what the board
    // receives.
    QTest::keyClick(t, Qt::Key_Left);  // no character: nothing goes out
    EXPECT_EQ(board.receive(100, 500), "\t");
    // Ctrl+S and Ctrl+F are the frame's keys (Save, Find/Replace): no XOFF, no ACK.
    platform::AcceleratorFilter keys(frame.get(), MainAccelerators());
    // A filter on the application sees a key before the terminal does, so the frame's shortcuts
    // are taken out of the stream first. It is removed again while the filter object still exists.
    qApp->installEventFilter(&keys);
    QTest::keyClick(t, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(t, Qt::Key_F, Qt::ControlModifier);
    qApp->removeEventFilter(&keys);
    // A marker key: receiving exactly "x" shows that the two Ctrl keys before it sent nothing.
    QTest::keyClick(t, Qt::Key_X);
    EXPECT_EQ(board.receive(100, 500), "x");
    EXPECT_EQ(rowText(t->screen(), 0), "") << "typing is not echoed";
}

TEST_F(TerminalWindowTest, ShowsAndLogsWhatTheBoardSends)
{
    TerminalChild* t = open();
    ASSERT_NE(t, nullptr);
    board.send("monitor 1.0\r\n> ");
    ASSERT_TRUE(shows(t, ">"));
    EXPECT_EQ(rowText(t->screen(), 0), "monitor 1.0");
    EXPECT_EQ(t->screen().cursorRow, 1);
    // The prompt is two characters, '>' and a space, so the cursor stands in column 2 of the
    // second row.
    EXPECT_EQ(t->screen().cursorColumn, 2);

    // The log is opened by its bare name in the current directory, which the fixture made a
    // temporary one. The earlier content must survive, since logging appends.
    std::ofstream(work.filePath("logfile.log").toStdString()) << "earlier run\n";
    t->command(IDM_STARTLOGGING, 0, false);
    EXPECT_EQ(t->windowTitle().toStdString(), "(COM1:9600,N,8,1)  Terminal log= logfile.log");
    // The same menu place offers the opposite action while a log runs.
    EXPECT_EQ(t->ContextMenuItems()[2].text, "Stop Logging");
    board.send("one\r\ntwo\x01\xff\r\n");
    ASSERT_TRUE(shows(t, "two"));
    // Logging is stopped before the file is read, so that what was logged has reached it.
    t->command(IDM_STOPLOGGING, 0, false);
    EXPECT_EQ(t->windowTitle().toStdString(), "(COM1:9600,N,8,1)");
    std::ifstream log(work.filePath("logfile.log").toStdString(), std::ios::binary);
    std::stringstream content;
    content << log.rdbuf();
    // The carriage returns are left out of the log, so "one\r\n" becomes "one\n", while the bytes
    // 0x01 and 0xFF pass unchanged. The monitor prompt is missing because it came before logging
    // started.
    EXPECT_EQ(content.str(), "earlier run\none\ntwo\x01\xff\n");

    // Not even root can create a file in /proc, so the failure does not depend on who runs the
    // test.
    QDir::setCurrent("/proc");  // nowhere to write
    t->command(IDM_STARTLOGGING, 0, false);
    EXPECT_EQ(boxTexts(dialogs), std::vector<std::string> {"Cannot create logfile"});
    EXPECT_FALSE(t->data().logging);
}

TEST_F(TerminalWindowTest, ResizingRebuildsTheScreenInWholeCells)
{
    TerminalChild* t = open();
    ASSERT_NE(t, nullptr);
    board.send("first\r\nsecond\r\nthird");
    ASSERT_TRUE(shows(t, "third"));
    platform::ChildSubWindow* sub = frame->subWindowOf(t);
    const int cw = t->data().charWidth, lh = t->data().lineHeight;
    // The odd 3 and 2 pixels put the size off a cell boundary, so the window has to fit itself to
    // whole cells. Taking away 23 of 25 rows leaves too little room for the three lines sent, and
    // the row with the cursor must be among those kept.
    sub->resize(sub->size() - QSize(40 * cw + 3, 23 * lh + 2));
    ASSERT_TRUE(WaitUntil([&] { return t->screen().columns() < 80 && t->screen().rows() < 25; }));
    // Fitting may need further resize events, so the sizes are compared only after both remainders
    // are 0.
    ASSERT_TRUE(WaitUntil([&] { return t->width() % cw == 0 && t->height() % lh == 0; }));
    EXPECT_EQ(t->screen().columns(), t->width() / cw);
    EXPECT_EQ(t->screen().rows(), t->height() / lh);
    EXPECT_EQ(rowText(t->screen(), t->screen().cursorRow), "third");
    EXPECT_FALSE(t->data().resizing);

    // More cells than a screen holds: refused, and the screen, its text and its size
    // stay while the terminal goes on taking what the board sends.
    const QSize fitted = sub->size();
    const int columns = t->screen().columns(), rows = t->screen().rows();
    sub->resize(sub->size() + QSize(600 * cw, 120 * lh));
    ASSERT_TRUE(WaitUntil([&] { return !dialogs.boxes.empty(); }));
    EXPECT_EQ(boxTexts(dialogs), std::vector<std::string> {"Not Enough Memory, operation aborted"});
    // The box can appear before the old size is back, so the size is awaited separately.
    ASSERT_TRUE(WaitUntil([&] { return sub->size() == fitted; }));
    EXPECT_EQ(t->screen().columns(), columns);
    EXPECT_EQ(t->screen().rows(), rows);
    EXPECT_FALSE(t->data().resizing);
    board.send(" after");
    // The new text continues the old line, which shows that the cursor kept its place as well as
    // the text.
    EXPECT_TRUE(shows(t, "third after"));
}

TEST_F(TerminalWindowTest, AcceptedSettingsReachThePortAndTheNextTerminal)
{
    TerminalChild* t = open();
    ASSERT_NE(t, nullptr);
    // Queued before the setup command, which returns only when the dialog has closed.
    DialogDriver::Press(platform::IDOK, [](SerialSetupDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Terminal Preferences");
        EXPECT_TRUE(d.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        d.button(2008)->click();  // 19200
        d.button(2049)->click();  // two stop bits
        d.button(2021)->click();  // <Enter> -> CR
        d.button(2028)->click();  // XON/XOFF on transmit
        d.loadCommandEdit()->setText("load\\r");
    });
    t->command(IDM_TERMINALSETUP, 0, false);
    EXPECT_EQ(boxTexts(dialogs), std::vector<std::string> {});
    EXPECT_EQ(t->windowTitle().toStdString(), "(COM1:19200,N,8,2)");
    // The title tells what the program believes and lineRuns what the device holds; both must show
    // the new settings.
    EXPECT_EQ(lineRuns(t), "(COM1:19200,N,8,2)");
    QTest::keyClick(t, Qt::Key_Return);
    EXPECT_EQ(board.receive(), "\r");

    // Closing writes the record, and the reopened terminal must set the line from it rather than
    // from the defaults of the target type.
    ASSERT_TRUE(closeTerminal(t));
    t = open();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->windowTitle().toStdString(), "(COM1:19200,N,8,2)");
    EXPECT_EQ(lineRuns(t), "(COM1:19200,N,8,2)");
    EXPECT_EQ(t->data().config.loadCommand, "load\\r");
    // The mask leaves only the flow bits, so other bits in the field do not affect the comparison.
    EXPECT_EQ(t->data().config.serial.flowControl & FlowMask, FlowXonXoffTransmit);
}

// The read-back refuses nothing the line took: every speed the dialog offers,
// the four that are no standard termios speed among them, is set on a
// pseudo-terminal and read back, and the port opens again with it.
TEST_F(TerminalWindowTest, EverySpeedTheDialogOffersIsTakenAndOpensAgain)
{
    // The order matches the dialog's buttons: index 8 is 19200 and belongs to button 2008.
    const unsigned speeds[] = {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000,
        57600, 115200, 128000, 256000};
    TerminalChild* t = open();
    ASSERT_NE(t, nullptr);
    for (int i = 0; i < 15; ++i) {
        const std::string title = "(COM1:" + std::to_string(speeds[i]) + ",N,8,2)";
        SCOPED_TRACE(title);
        DialogDriver::Press(platform::IDOK, [i](SerialSetupDialog& d) {
            d.button(2000 + i)->click();
            d.button(2049)->click();  // two stop bits
        });
        t->command(IDM_TERMINALSETUP, 0, false);
        EXPECT_EQ(boxTexts(dialogs), std::vector<std::string> {});
        EXPECT_EQ(t->windowTitle().toStdString(), title);
        // Read with ReadLineParameters because lineRuns knows only the standard speed codes and
        // would give -1 for 14400.
        const std::optional<LineParameters> line =
            ReadLineParameters(int(t->data().port->handle()));
        ASSERT_TRUE(line);
        EXPECT_EQ(line->baudRate, speeds[i]);
        EXPECT_EQ(line->stopBits, 2);
    }
    // The last speed set, 256000, is the one in the record, so this open has to set a non-standard
    // speed.
    ASSERT_TRUE(closeTerminal(t));
    t = open();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(boxTexts(dialogs), std::vector<std::string> {});
    EXPECT_EQ(t->windowTitle().toStdString(), "(COM1:256000,N,8,2)");
    board.send("alive\n");
    EXPECT_TRUE(shows(t, "alive"));
}

// A pseudo-terminal drops parity and data bits other than 8 yet answers success
// when another part of the change was made; Linux has no 1.5 stop bits. Each is
// refused, the line and the record stay as they ran, and the port opens again
// with its record (Odd then Even once left a record no open could set).
TEST_F(TerminalWindowTest, SettingsTheLineDropsAreRefusedAndThePortOpensAgain)
{
    const struct {
        int button;
        const char* name;
    } refused[] = {{2043, "odd"}, {2044, "even"}, {2045, "mark"}, {2046, "space"},
        {2038, "5 data bits"}, {2040, "7 data bits"}, {2048, "1.5 stop bits"}};
    // Each setting is tried alone and then together with a speed change. In the second case the
    // line takes the speed and drops the rest, so the success of the call cannot be relied on and
    // the speed has to be undone too.
    for (bool withSpeed : {false, true})
        for (const auto& r : refused) {
            SCOPED_TRACE(std::string(r.name) + (withSpeed ? " at 115200" : ""));
            TerminalChild* t = open();
            ASSERT_NE(t, nullptr);
            // A copy, since a reference would follow the live config and could not show a change.
            const SerialSettings before = t->data().config.serial;
            // Capturing by reference is fine because the setup command does not return before this
            // has run.
            DialogDriver::Press(platform::IDOK, [&](SerialSetupDialog& d) {
                d.button(r.button)->click();
                if (withSpeed)
                    d.button(2012)->click();  // 115200, which the line would take
            });
            t->command(IDM_TERMINALSETUP, 0, false);
            // Both boxes come in this order for one refusal: the first for the line, the second
            // for the settings as a whole.
            EXPECT_EQ(boxTexts(dialogs),
                (std::vector<std::string> {
                    "Can't set comm state", "Can't set serial port parameters"}));
            EXPECT_EQ(t->data().config.serial, before);
            EXPECT_EQ(t->windowTitle().toStdString(), "(COM1:9600,N,8,1)");
            EXPECT_EQ(lineRuns(t), "(COM1:9600,N,8,1)");
            board.send("alive\n");
            EXPECT_TRUE(shows(t, "alive"));

            ASSERT_TRUE(closeTerminal(t));
            // Closing saves the config, so the record must hold the settings that ran and not
            // those that were refused.
            EXPECT_EQ(GetTerminalSettingsState().ports[0].settings.serial, before);
            // Cleared so that the check after the reopen sees only boxes from that open, and so
            // that the next round starts empty.
            dialogs.boxes.clear();
            t = open();
            ASSERT_NE(t, nullptr);
            EXPECT_TRUE(dialogs.boxes.empty());
            EXPECT_EQ(lineRuns(t), t->windowTitle().toStdString());
            ASSERT_TRUE(closeTerminal(t));
        }
}

TEST_F(TerminalWindowTest, ARecordThePortRefusesMakesNoTerminal)
{
    TerminalConfig refused = GetTerminalSettingsState().defaults;
    // Four data bits is a value RepairSerialSettings keeps but LinuxCanSet refuses, so it can
    // stand in a record and still fail at the port.
    refused.serial.dataBits = 4;
    SavePortSettings(0, refused);
    EXPECT_EQ(OpenTerminalWindow(0), nullptr);
    EXPECT_EQ(boxTexts(dialogs),
        (std::vector<std::string> {"Can't set comm state", "Can't set serial port parameters"}));
    // The failed open must release the port, or it would stay unavailable with no window to close.
    EXPECT_EQ(ProbeComPort(0), 1) << "the port was closed again";
    EXPECT_EQ(GetTerminalSettingsState().ports[0].settings, refused) << "nothing was saved";
}

TEST_F(TerminalWindowTest, ColoursChosenInTheDialogStayAfterCancel)
{
    TerminalChild* t = open();
    ASSERT_NE(t, nullptr);
    GetTerminalSettingsState().customColours[3] = 0x123456;
    // The two answers are used in turn: the first for the text colour button, the second for the
    // background.
    dialogs.ChooseColour(0x0000FF);
    dialogs.ChooseColour(0xFFFFFF);
    DialogDriver::Press(platform::IDCANCEL, [](SerialSetupDialog& d) {
        d.button(2017)->click();  // text colour
        d.button(2018)->click();  // background colour
        d.button(2000)->click();  // 110 baud, then cancelled
    });
    t->command(IDM_TERMINALSETUP, 0, false);
    // Colours go into the config as soon as they are chosen, so Cancel does not take them back,
    // while the speed picked in the same dialog is dropped.
    EXPECT_EQ(t->data().config.textColour, 0x0000FFu);
    EXPECT_EQ(t->data().config.backgroundColour, 0xFFFFFFu);
    EXPECT_EQ(t->data().config.serial.baudRate, 9600u);
    ASSERT_EQ(dialogs.colourDialogs.size(), 2u);
    EXPECT_EQ(dialogs.colourDialogs[0].initialColour, 0x808080u);
    EXPECT_EQ(dialogs.colourDialogs[0].customColours[3], 0x123456u);
    QImage shot = t->grab().toImage();
    // The pixel lies near the bottom right corner, away from text, so it shows the background in
    // use.
    EXPECT_EQ(shot.pixelColor(t->width() - 2, t->height() - 2), QColor(255, 255, 255));
}

TEST(SerialSetupDialog, DefaultsDiscardsUnconfirmedChangesAndOkReadsEveryGroup)
{
    TerminalConfig config;
    config.serial.baudRate = 4800;
    config.serial.setRtsControl(3);
    config.enterMode = 7;  // no button: shown as 0
    config.loadCommand = std::string(40, 'x');
    // The block points at the config and its serial part, so ReadControls writes straight into the
    // local config.
    SerialDialogBlock block {&config, &config.serial, "Terminal Preferences", true};
    SerialSetupDialog dialog(block);
    EXPECT_TRUE(dialog.button(2005)->isChecked());
    EXPECT_TRUE(dialog.button(2036)->isChecked());
    EXPECT_TRUE(dialog.button(2019)->isChecked());
    // The edit holds at most 31 characters, so the 40 given are cut, and the shorter text is what
    // is read back at the end.
    EXPECT_EQ(dialog.loadCommandEdit()->text().size(), 31);

    // Clicks alone do not reach the config, so Defaults can reload the buttons from it and 4800 is
    // checked again.
    dialog.button(2014)->click();
    dialog.button(2029)->click();
    dialog.button(2052)->click();  // Defaults
    EXPECT_TRUE(dialog.button(2005)->isChecked());
    EXPECT_FALSE(dialog.button(2029)->isChecked());

    // One button from each group, paired with the value it must leave in the config.
    const struct {
        int id;
        std::function<bool(const TerminalConfig&)> holds;
    } groups[] = {
        {2014, [](const TerminalConfig& c) { return c.serial.baudRate == 256000; }},
        {2039, [](const TerminalConfig& c) { return c.serial.dataBits == 6; }},
        {2043, [](const TerminalConfig& c) { return c.serial.parity == 1; }},
        {2049, [](const TerminalConfig& c) { return c.serial.stopBits == 2; }},
        {2032, [](const TerminalConfig& c) { return c.serial.dtrControl() == 2; }},
        {2033, [](const TerminalConfig& c) { return c.serial.rtsControl() == 1; }},
        {2051, [](const TerminalConfig& c) { return c.serial.flowControl == FlowDsrOut; }},
        {2024, [](const TerminalConfig& c) { return c.receiveMode == 2; }},
        {2020, [](const TerminalConfig& c) { return c.enterMode == 1; }},
    };
    // The buttons are all clicked before a single read, so a group that disturbed another would
    // fail its check. The flow value is compared whole, so it also relies on Defaults having
    // unchecked 2029.
    for (const auto& g : groups)
        dialog.button(g.id)->click();
    dialog.ReadControls();
    for (const auto& g : groups)
        EXPECT_TRUE(g.holds(config)) << g.id;
    EXPECT_EQ(config.loadCommand, std::string(31, 'x'));
}

TEST_F(TerminalWindowTest, ABoardThatHangsUpStopsBeingReadAndTheTitleSaysSo)
{
    TerminalChild* t = open();
    ASSERT_NE(t, nullptr);
    board.hangUp();
    // Poll is not called here: the window has to notice the lost line by itself while the test
    // waits.
    EXPECT_TRUE(WaitUntil([t] { return !t->data().port->isOpen(); }));
    EXPECT_EQ(t->windowTitle().toStdString(), "(COM1:9600,N,8,1)  Disconnected");
    QTest::keyClick(t, Qt::Key_A);  // goes nowhere, as the title says
    EXPECT_TRUE(dialogs.boxes.empty());
    // A terminal whose port is already closed must still close in the normal way.
    EXPECT_TRUE(closeTerminal(t));
}

// Root opens a device past its lock file and exclusive flag when it comes under
// another name; the second terminal would take the line from the first.
TEST_F(TerminalWindowTest, TwoNamesOfOneDeviceAreOnePort)
{
    // realpath allocates the resolved name, and setenv copies it, so it can be freed as soon as
    // the variable is set.
    char* real = ::realpath(board.portPath().c_str(), nullptr);
    ASSERT_NE(real, nullptr);
    ::setenv("KORVANE_COM3", real, 1);
    std::free(real);
    // Both orders are tried, since the device may be held under either its own name or the other
    // one.
    for (const auto& [held, other] : {std::pair {0, 2}, std::pair {2, 0}}) {
        SCOPED_TRACE("COM" + std::to_string(held + 1) + " open");
        TerminalChild* t = open(held);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(ProbeComPort(other), 0);
        frame->UpdateComPortMenu(frame->terminalMenu());
        EXPECT_FALSE(frame->action(IDM_COM1 + other)->isEnabled());
        // Called directly, because open() would return the terminal already open instead of null.
        EXPECT_EQ(OpenTerminalWindow(other), nullptr);
        EXPECT_EQ(TerminalWindows().size(), 1u);
        EXPECT_TRUE(dialogs.boxes.empty()) << "passed over as a held port is";
        board.send("still mine\n");
        // The first terminal must still receive text after the refused probe and open.
        EXPECT_TRUE(shows(t, "still mine"));
        ASSERT_TRUE(closeTerminal(t));
        // Once the holder has closed, the other name is free too, so the refusal was tied to the
        // open terminal and not to the name.
        EXPECT_EQ(ProbeComPort(other), 1);
    }
    ::unsetenv("KORVANE_COM3");
}

}  // namespace
