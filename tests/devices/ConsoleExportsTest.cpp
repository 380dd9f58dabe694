// The console and the interrupt flip-flop as the simulator drives them: the
// exports of libpanelux.so, with keys typed, buttons clicked and menu items
// chosen in their windows.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTimer>
#include <QWidget>
#include <string>
#include <vector>

#include "AccessibleText.h"
#include "ExportsFixture.h"
#include "devices/panelux.h"

namespace {

// Each kind number is the first argument a test gives Open, and it picks the device the exports
// then act on.
constexpr int IrqFlipFlopKind = 4;
constexpr int ConsoleKind = 10;
constexpr const char* Name = "$3E0801";

// Adds console and register helpers to the shared fixture. A test must call Open before any
// helper, since they all work on the handle or the window of the opened device.
class DeviceExports : public panelux::test::ExportsFixture {
protected:
    int Open(int kind, int option = 0) { return ExportsFixture::Open(kind, Name, option); }
    // The default register is 1 because that is where a console on interface 1 or 2 prints;
    // interface 3 prints through register 3, so its cases write there themselves.
    void Print(const std::string& bytes, unsigned reg = 1)
    {
        // Taking the bytes as unsigned char keeps those from 0x80 up at 128 to 255; a signed char
        // would turn 0x80 into -128 before the call.
        for (unsigned char c : bytes)
            OutputSim(handle, c, reg);
    }
    // The twenty screen lines, top to bottom, without their trailing spaces.
    std::vector<std::string> Screen() const
    {
        std::vector<std::string> lines;
        // QString's split keeps empty parts, so a blank screen line stays in the list as an empty
        // string and the index is the row: "A\n\nB" gives "A", "" and "B". Nothing is trimmed
        // here.
        for (const QString& line : panelux::test::AccessibleDescription(window).split('\n'))
            lines.push_back(line.toStdString());
        return lines;
    }
    void Type(char c)
    {
        // The event carries the character as text with key code 0. sendEvent delivers it at once,
        // so the window has handled the key before Type returns and the next register read can
        // expect it.
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(c)));
        QCoreApplication::sendEvent(window, &key);
    }
};

// What the program prints, and the screen lines it leaves (all others blank).
struct ScreenCase {
    const char* what;
    std::string printed;
    std::vector<std::pair<int, std::string>> lines;
};

// One full row of 80 columns. It has to stay defined above ScreenCases, whose initialiser copies
// it: globals of one source file are built in the order they are written.
const std::string Full(80, '=');

// Both ends are included and each line ends in CR LF, so the cursor is left at column 0 of the row
// after the last one. Lines(0, 19) sends 20 line feeds, one more than a 20-line screen takes
// without scrolling.
std::string Lines(int from, int to)
{
    std::string text;
    for (int i = from; i <= to; ++i)
        text += "L" + std::to_string(i) + "\r\n";
    return text;
}

std::string CrLfs(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "\r\n";
    return text;
}

// Screen lines first to first + count - 1 holding "L<number>", numbers from number.
std::vector<std::pair<int, std::string>> Numbered(
    int first, int number, int count, std::vector<std::pair<int, std::string>> more)
{
    std::vector<std::pair<int, std::string>> lines;
    // Numbered(0, 1, 19, {{19, "X"}}) gives rows 0 to 18 the texts L1 to L19 and then row 19 the
    // text X.
    for (int i = 0; i < count; ++i)
        lines.emplace_back(first + i, "L" + std::to_string(number + i));
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// Rows after scrolling follow from the line feeds sent. Lines(0, 44) sends 45, which is 26 more
// than the 19 that reach the last row, so L26 is on top, L44 on row 18 and X on row 19. Tab stops
// are 8 columns apart; from column 78 the next would be 80, past the row, hence the new line. In
// the last case Full moves up to row 18 and row 19 must hold z alone, with nothing left of older
// text.
const ScreenCase ScreenCases[] = {
    {"a character at the cursor", "A", {{0, "A"}}},
    {"CR LF starts the next line at column 0", "abc\r\nX", {{0, "abc"}, {1, "X"}}},
    {"LF alone keeps the column", "abc\nX", {{0, "abc"}, {1, "   X"}}},
    {"CR alone returns to column 0", "abc\rX", {{0, "Xbc"}}},
    {"BS blanks the character before the cursor", "abc\bX", {{0, "abX"}}},
    {"BS at column 0 does nothing", "\bA", {{0, "A"}}},
    {"TAB at column 5 goes to 8", "abcde\tX", {{0, "abcde   X"}}},
    {"TAB at a stop goes to the next", "abcd\tX", {{0, "abcd    X"}}},
    {"TAB at column 78 goes to the next line", std::string(78, '-') + "\tX",
        {{0, std::string(78, '-')}, {1, "X"}}},
    {"the 81st character goes to column 0 of the next line", Full + "X", {{0, Full}, {1, "X"}}},
    {"LF at column 80 is the wrap's new line, not a second", Full + "\nX", {{0, Full}, {1, "X"}}},
    {"CR LF at column 80 is one new line", Full + "\r\nX", {{0, Full}, {1, "X"}}},
    {"control characters and bytes from 0x80 are not shown",
        std::string("a\x01\x1b\x7f") + "\x80\xA0\xFF" + "b",
        {{0,
            "a\x7f"
            "b"}}},
    {"after 20 line feeds the first line has scrolled off", Lines(0, 19) + "X",
        Numbered(0, 1, 19, {{19, "X"}})},
    {"the screen keeps scrolling round its buffer", Lines(0, 44) + "X",
        Numbered(0, 26, 19, {{19, "X"}})},
    {"LF on the last line scrolls, keeping the column", Lines(0, 18) + "abc\nX",
        Numbered(0, 1, 18, {{18, "abc"}, {19, "   X"}})},
    {"the wrap on the last line opens a blank line", "OLDTEXT" + CrLfs(19) + Full + "z",
        {{0, ""}, {18, Full}, {19, "z"}}},
};

class ConsoleScreen : public DeviceExports, public testing::WithParamInterface<ScreenCase> { };

TEST_P(ConsoleScreen, PrintedBytesLandWhereATerminalPutsThem)
{
    const ScreenCase& c = GetParam();
    Open(ConsoleKind);
    Print(c.printed);
    // Starts as twenty blank rows and is compared whole, so a stray character on a row the case
    // does not name fails too. Row numbers in a case must stay within 0 to 19, as the index is not
    // checked.
    std::vector<std::string> expected(20);
    for (const auto& [line, text] : c.lines)
        expected[line] = text;
    EXPECT_EQ(Screen(), expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsoleScreen, testing::ValuesIn(ScreenCases));

TEST_F(DeviceExports, ConsoleOpensCleanOnInterfaceOneAndClearWindowEmptiesIt)
{
    Open(ConsoleKind);
    EXPECT_EQ(GetOptionSim(handle), 1);
    EXPECT_EQ(Screen(), std::vector<std::string>(20));
    // Scrolls the screen and leaves the cursor on the last row at column 3, so the X printed later
    // shows that clearing also moves the cursor, not just that it blanks the text.
    Print(Lines(0, 24) + "abc");
    QAction* clear = nullptr;
    for (QAction* a : window->findChild<QMenuBar*>()->findChildren<QAction*>())
        if (a->text() == "Clear Window")
            clear = a;
    ASSERT_NE(clear, nullptr);
    clear->trigger();
    EXPECT_EQ(Screen(), std::vector<std::string>(20));
    Print("X");  // the cursor is back at the top left
    EXPECT_EQ(Screen()[0], "X");
}

// One step of a register sequence: write, read (expecting), or a typed key.
struct Step {
    // A Key step does not use its register; the tables put 0 there.
    enum { Write, Read, Key } op;
    unsigned reg;
    unsigned value;  // written, expected, or typed
};

struct InterfaceCase {
    const char* what;
    int option;
    std::vector<Step> steps;
    // Only the top row is compared, so the printing steps of a case must stay on that row.
    std::string shown;  // screen line 0 afterwards
};

// Interface 1 has the key in register 0 until that register is written. Interface 2 has its status
// in register 0 and its data in register 1: 2 is transmitter ready and 1 receiver full, so a
// waiting key after the reset reads 3, and before it 1. Writing 1 is no reset, writing 3 is.
// Interface 3 has its status in register 1 and its data in register 3, with 4 when idle and 5 with
// a key. On 2 and 3 the data register goes on returning the last key taken, even after a reset on
// 3.
const InterfaceCase InterfaceCases[] = {
    {"1: a typed key reads back until register 0 is written", 1,
        {{Step::Read, 0, 0}, {Step::Key, 0, 'x'}, {Step::Read, 0, 0x78}, {Step::Read, 0, 0x78},
            {Step::Write, 0, 0}, {Step::Read, 0, 0}, {Step::Write, 1, 'A'}},
        "A"},
    {"1: a key typed ahead waits for the acknowledge of the one before", 1,
        {{Step::Key, 0, 'a'}, {Step::Key, 0, 'b'}, {Step::Read, 0, 'a'}, {Step::Read, 0, 'a'},
            {Step::Write, 0, 0}, {Step::Read, 0, 'b'}, {Step::Write, 0, 0}, {Step::Read, 0, 0}},
        ""},
    {"1: registers 2 and 3 print nothing", 1, {{Step::Write, 2, 'A'}, {Step::Write, 3, 'B'}}, ""},
    {"2: status 0 until the master reset, then transmitter ready", 2,
        {{Step::Read, 0, 0}, {Step::Write, 0, 1}, {Step::Read, 0, 0}, {Step::Write, 0, 3},
            {Step::Read, 0, 2}},
        ""},
    {"2: a key sets receiver full; reading the data clears it", 2,
        {{Step::Write, 0, 3}, {Step::Key, 0, 'k'}, {Step::Read, 0, 3}, {Step::Read, 1, 'k'},
            {Step::Read, 0, 2}},
        ""},
    {"2: keys typed ahead come one at each data read", 2,
        {{Step::Write, 0, 3}, {Step::Key, 0, 'x'}, {Step::Key, 0, 'y'}, {Step::Read, 0, 3},
            {Step::Read, 1, 'x'}, {Step::Read, 0, 3}, {Step::Read, 1, 'y'}, {Step::Read, 0, 2},
            {Step::Read, 1, 'y'}},
        ""},
    {"2: the master reset drops the keys typed before it", 2,
        {{Step::Key, 0, 'a'}, {Step::Key, 0, 'b'}, {Step::Read, 0, 1}, {Step::Write, 0, 3},
            {Step::Read, 0, 2}, {Step::Key, 0, 'c'}, {Step::Read, 0, 3}, {Step::Read, 1, 'c'},
            {Step::Read, 0, 2}},
        ""},
    {"2: register 1 prints, registers 2 and 3 do not", 2,
        {{Step::Write, 1, 'P'}, {Step::Write, 2, 'Q'}, {Step::Write, 3, 'R'}}, "P"},
    {"3: the reset makes the status read 4; a key makes it 5", 3,
        {{Step::Read, 1, 0}, {Step::Write, 0, 0}, {Step::Read, 1, 4}, {Step::Key, 0, 'q'},
            {Step::Read, 1, 5}, {Step::Read, 3, 'q'}, {Step::Read, 1, 4}},
        ""},
    {"3: keys typed ahead come one at each data read; the reset drops the rest", 3,
        {{Step::Write, 0, 0}, {Step::Key, 0, 'e'}, {Step::Key, 0, 'f'}, {Step::Key, 0, 'g'},
            {Step::Read, 3, 'e'}, {Step::Read, 1, 5}, {Step::Read, 3, 'f'}, {Step::Write, 0, 0},
            {Step::Read, 1, 4}, {Step::Read, 3, 'f'}, {Step::Read, 1, 4}},
        ""},
    {"3: register 3 prints, register 1 does not", 3, {{Step::Write, 1, 'N'}, {Step::Write, 3, 'Y'}},
        "Y"},
};

class ConsoleInterface : public DeviceExports,
                         public testing::WithParamInterface<InterfaceCase> { };

TEST_P(ConsoleInterface, RegisterSequence)
{
    const InterfaceCase& c = GetParam();
    Open(ConsoleKind, c.option);
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const Step& s = c.steps[i];
        // The state carries over from step to step, so after a failure the first step reported is
        // the one to look at; the later ones may only follow from it.
        SCOPED_TRACE(testing::Message() << c.what << ", step " << i);
        switch (s.op) {
        // A write is expected to return 1 on every register used, also on those that print
        // nothing.
        case Step::Write: EXPECT_EQ(OutputSim(handle, s.value, s.reg), 1); break;
        case Step::Read: EXPECT_EQ(uint8_t(InputSim(handle, s.reg)), s.value); break;
        case Step::Key: Type(char(s.value)); break;
        }
    }
    EXPECT_EQ(Screen()[0], c.shown) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsoleInterface, testing::ValuesIn(InterfaceCases));

// A key already waiting for the console reaches the program's read; nothing else
// that waits runs inside it: no timer, no other window's event.
TEST_F(DeviceExports, ReadTakesAWaitingKeyAndRunsNothingElse)
{
    Open(ConsoleKind);
    QWidget other;
    int otherEvents = 0;
    // Counts the user events that reach it, which shows whether the read delivered events meant
    // for another object.
    struct Counter : QObject {
        int* count;
        bool event(QEvent* e) override
        {
            if (e->type() == QEvent::User)
                ++*count;
            return QObject::event(e);
        }
    } counter;
    // The pointer has no initial value, so it must be set before any event can be delivered.
    counter.count = &otherEvents;
    bool timerRan = false;
    QTimer::singleShot(0, [&] { timerRan = true; });
    QCoreApplication::postEvent(&counter, new QEvent(QEvent::User));
    QCoreApplication::postEvent(
        &other, new QKeyEvent(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, "z"));
    // The console's key is posted last, so the read has to find it behind the events already
    // queued for other objects.
    QCoreApplication::postEvent(
        window, new QKeyEvent(QEvent::KeyPress, Qt::Key_G, Qt::NoModifier, "g"));

    // The test never runs the event loop itself, so the key can only have been delivered from
    // inside this call.
    EXPECT_EQ(InputSim(handle, 0), 'g');
    EXPECT_EQ(otherEvents, 0);
    EXPECT_FALSE(timerRan);
    // Drops what is still queued for the two local objects, so that nothing is delivered to them
    // later.
    QCoreApplication::removePostedEvents(&counter);
    QCoreApplication::removePostedEvents(&other);
}

// Keys typed faster than the program reads wait their turn: each read takes one,
// so none is overwritten before the program has seen it.
TEST_F(DeviceExports, EachReadTakesOneWaitingKey)
{
    Open(ConsoleKind);
    for (const char* key : {"a", "b", "c"})
        QCoreApplication::postEvent(
            window, new QKeyEvent(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key));
    std::string read;
    // One read more than there are keys: the fourth must give 0, which shows that no key is
    // returned twice.
    for (int i = 0; i < 4; ++i) {
        read += InputSim(handle, 0);
        // Without this write interface 1 would return the first key again on each read.
        OutputSim(handle, 0, 0);  // acknowledge
    }
    // The zero byte is added as a character because a string built from a literal ends at its
    // first zero.
    EXPECT_EQ(read, std::string("abc") + '\0');
}

// Flip-flop: one action in its window or on its registers, then what it holds.
struct FlipAction {
    enum { Click, Menu, Write, Option } op;
    int arg;  // button id, menu item id, register, option word
    // Button 1 sets bit 0 and button 2 sets bit 1, and bit 7 is set while either is: 0x81, 0x82,
    // or 0x83 for both.
    uint8_t in0;  // register 0 afterwards
    int pending;  // IsPluxPendingIrq afterwards
};

struct FlipCase {
    const char* what;
    std::vector<FlipAction> actions;
};

// Writing register 2 clears the first event and register 3 the second, so 0x83 becomes 0x82 and
// then 0x00, and the request stands until the last one is gone. Menu items 5000 and 5001 enable
// and disable the request and both empty the register, while a change of the option word leaves it
// alone: option 0 hides the request at 0x81 and option 1 brings it back.
const FlipCase FlipCases[] = {
    {"disabled: the event latches, no request; enabling clears it",
        {{FlipAction::Click, 1, 0x81, 0}, {FlipAction::Menu, 5000, 0x00, 0}}},
    {"enabled: two events, each cleared by its own register",
        {{FlipAction::Menu, 5000, 0x00, 0}, {FlipAction::Click, 1, 0x81, 1},
            {FlipAction::Click, 2, 0x83, 1}, {FlipAction::Write, 2, 0x82, 1},
            {FlipAction::Write, 3, 0x00, 0}}},
    {"register 0 clears nothing and re-raises the request",
        {{FlipAction::Option, 1, 0x00, 0}, {FlipAction::Click, 2, 0x82, 1},
            {FlipAction::Write, 3, 0x00, 0}, {FlipAction::Click, 1, 0x81, 1},
            {FlipAction::Write, 0, 0x81, 1}, {FlipAction::Write, 1, 0x81, 1}}},
    {"clearing an event that is not set keeps the other",
        {{FlipAction::Option, 1, 0x00, 0}, {FlipAction::Click, 1, 0x81, 1},
            {FlipAction::Write, 3, 0x81, 1}}},
    {"disabling masks a standing request; the irq byte itself stays",
        {{FlipAction::Option, 1, 0x00, 0}, {FlipAction::Click, 1, 0x81, 1},
            {FlipAction::Option, 0, 0x81, 0}, {FlipAction::Option, 1, 0x81, 1}}},
    {"the Disable item clears the register and masks the request",
        {{FlipAction::Option, 1, 0x00, 0}, {FlipAction::Click, 1, 0x81, 1},
            {FlipAction::Menu, 5001, 0x00, 0}, {FlipAction::Click, 2, 0x82, 0},
            {FlipAction::Write, 3, 0x00, 0}}},
    {"an option of 2 enables the request",
        {{FlipAction::Option, 2, 0, 0}, {FlipAction::Click, 2, 0x82, 1}}},
};

class FlipFlop : public DeviceExports, public testing::WithParamInterface<FlipCase> { };

TEST_P(FlipFlop, EventsRequestsAndClears)
{
    const FlipCase& c = GetParam();
    Open(IrqFlipFlopKind);
    EXPECT_EQ(GetOptionSim(handle), 0);
    for (size_t i = 0; i < c.actions.size(); ++i) {
        const FlipAction& a = c.actions[i];
        SCOPED_TRACE(testing::Message() << c.what << ", action " << i);
        switch (a.op) {
        case FlipAction::Click:
            // Buttons are looked up by object name, which is their id in decimal.
            window->findChild<QAbstractButton*>(QString::number(a.arg))->click();
            break;
        case FlipAction::Menu: panelux::test::MenuItem(window, a.arg)->trigger(); break;
        // The byte written is the same in every case; only the register chosen makes the
        // difference.
        case FlipAction::Write: EXPECT_EQ(OutputSim(handle, 0x5A, a.arg), 1); break;
        case FlipAction::Option: SetOptionSim(handle, a.arg); break;
        }
        // These reads run after every action and must leave the state as it is: the second click
        // of a case expects 0x83, which needs the 0x81 read before it to be still latched.
        EXPECT_EQ(uint8_t(InputSim(handle, 0)), a.in0);
        EXPECT_EQ(IsPluxPendingIrq(handle), a.pending);
        for (unsigned reg = 1; reg <= 3; ++reg)
            EXPECT_EQ(InputSim(handle, reg), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FlipFlop, testing::ValuesIn(FlipCases));

TEST_F(DeviceExports, FlipFlopMenuChecksFollowTheOptionWord)
{
    Open(IrqFlipFlopKind);
    auto* menu = window->findChild<QMenuBar*>()->actions().at(0)->menu();
    const auto checked = [&](const char* label) {
        return panelux::test::MenuItemChecked(window, label);
    };
    SetOptionSim(handle, 2);  // enables the request, yet bit 0 is clear
    // Qt emits this signal just before a menu opens. Emitting it by hand lets the checks be
    // brought up to date without a popup on the screen, so it has to be repeated after each change
    // of the option word.
    emit menu->aboutToShow();
    // The check marks follow bit 0 alone, so option 2 shows Disable although the last flip-flop
    // case gets a request with it.
    EXPECT_TRUE(checked("&Disable"));
    EXPECT_FALSE(checked("&Enable"));
    SetOptionSim(handle, 1);
    emit menu->aboutToShow();
    EXPECT_TRUE(checked("&Enable"));
    EXPECT_FALSE(checked("&Disable"));
}

}  // namespace
