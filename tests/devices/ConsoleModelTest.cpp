// What the console and the flip-flop keep that their registers do not show: the
// cursor and the circular screen, the Event buttons' release on the virtual
// clock, and the characters that wait while a register is read.
#include <gtest/gtest.h>

#include <random>

#include "FakeDeviceHost.h"
#include "devices/ConsoleDevice.h"
#include "devices/FlipFlopDevice.h"
#include "platform/Seam.h"

namespace panelux::test {
namespace {

// LibraryFixture is the first base, so the library exists before the constructor body opens the
// console in it. The tests start with a valid handle and an empty screen.
struct ConsoleFixture : LibraryFixture, testing::Test {
    ConsoleFixture() { handle = library.OpenSim(Console, "$3E0801", 0); }
    ConsoleScreen& Screen() { return *ScreenOf(*library.Find(handle)); }
    void Print(const std::string& bytes)
    {
        // Taking each byte as unsigned char keeps 0x80 and above positive; a signed char would
        // reach OutputSim sign-extended. Register 1 is the one that prints.
        for (unsigned char c : bytes)
            library.OutputSim(handle, c, 1);
    }
    int handle = -1;
};

// Cursor after the bytes: column, buffer row, screen row, top, scrolling.
struct CursorCase {
    const char* what;
    std::string printed;
    int column, row, screenRow, top, scrolling;
};

std::string Times(const std::string& piece, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

// The rows form a ring of 20. Line feed 19 reaches row 19; the 20th wraps row to 0, sets scrolling
// and moves top to 1, while screenRow stays at 19. After 27 the row is 27 % 20 = 7 and top is 8;
// after 40 they are back at 0 and 1. Column 80 is a pending wrap: the next printed character takes
// it, and a line feed there counts as one new line, not two.
const CursorCase CursorCases[] = {
    {"fresh", "", 0, 0, 0, 0, 0},
    {"the 80th character leaves the cursor at 80", Times("a", 80), 80, 0, 0, 0, 0},
    {"the 81st wraps", Times("a", 81), 1, 1, 1, 0, 0},
    {"LF at 80 is one line down at column 0", Times("a", 80) + "\n", 0, 1, 1, 0, 0},
    {"TAB at 78 wraps", Times("a", 78) + "\t", 0, 1, 1, 0, 0},
    {"19 line feeds reach the last row", Times("\r\n", 19), 0, 19, 19, 0, 0},
    {"the 20th scrolls: the cursor stays on the last line", Times("\r\n", 20), 0, 0, 19, 1, 1},
    {"each further line moves top on", Times("\r\n", 27), 0, 7, 19, 8, 1},
    {"round the buffer, top wraps", Times("\r\n", 40), 0, 0, 19, 1, 1},
    {"a wrap while scrolling", Times("\r\n", 20) + Times("b", 81), 1, 1, 19, 2, 1},
    {"LF at 80 on the last row scrolls once", Times("\r\n", 19) + Times("c", 80) + "\n", 0, 0, 19,
        1, 1},
};

// ConsoleFixture is already a testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ConsoleCursor : public ConsoleFixture, public testing::WithParamInterface<CursorCase> { };

TEST_P(ConsoleCursor, CursorAndScroll)
{
    const CursorCase& c = GetParam();
    Print(c.printed);
    const ConsoleScreen& s = Screen();
    EXPECT_EQ(s.column, c.column) << c.what;
    EXPECT_EQ(s.row, c.row) << c.what;
    EXPECT_EQ(s.screenRow, c.screenRow) << c.what;
    EXPECT_EQ(s.top, c.top) << c.what;
    EXPECT_EQ(s.scrolling, c.scrolling) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsoleCursor, testing::ValuesIn(CursorCases));

// Whatever the program prints, the cursor and the top stay inside the screen and
// the screen holds only what can be shown.
TEST_F(ConsoleFixture, NoByteStreamLeavesTheScreen)
{
    const unsigned char common[] = {'\r', '\n', '\b', '\t', 'x', 'y', 0x80, 0x00};
    std::mt19937 random(27);
    for (int i = 0; i < 20000; ++i) {
        const unsigned c = random() % 3 ? common[random() % 8] : random() % 256;
        library.OutputSim(handle, c, 1);
        const ConsoleScreen& s = Screen();
        ASSERT_GE(s.column, 0);
        ASSERT_LE(s.column, ConsoleColumns);
        ASSERT_GE(s.row, 0);
        ASSERT_LT(s.row, ConsoleRows);
        ASSERT_GE(s.screenRow, 0);
        ASSERT_LT(s.screenRow, ConsoleRows);
        ASSERT_GE(s.top, 0);
        ASSERT_LT(s.top, ConsoleRows);
        if (s.scrolling) {
            ASSERT_EQ((s.top + ConsoleRows - 1) % ConsoleRows, s.row) << i;
        }
    }
    for (const auto& row : Screen().chars)
        for (unsigned char c : row)
            ASSERT_TRUE(c >= 32 && c < 128) << int(c);
}

TEST_F(ConsoleFixture, EveryWriteRepaintsErasedAtOnce)
{
    FakeView& view = ViewOf(handle);
    // Opening the window may already have counted updates, so the test compares against this
    // starting value.
    const int updates = view.updates;
    library.OutputSim(handle, 'A', 1);
    library.OutputSim(handle, 0, 2);  // prints nothing, still repaints
    EXPECT_EQ(view.updates, updates + 2);
    ASSERT_FALSE(view.marks.empty());
    EXPECT_TRUE(view.marks.back().whole);
    EXPECT_TRUE(view.marks.back().erase);
}

// A host whose window system holds keys typed into the console.
struct QueuedKeys final : WaitingCharacters {
    void DeliverWaitingCharacters() override
    {
        // The question is counted even when no key is waiting. At most one key is handed over per
        // call, and it goes back into the library through Character while InputSim is still
        // running.
        ++asked;
        if (keys.empty())
            return;
        library->Character(handle, static_cast<unsigned char>(keys[0]));
        keys.erase(0, 1);
    }
    // Not owned; the test must set library and handle before a read can reach this object.
    DeviceLibrary* library = nullptr;
    int handle = -1;
    std::string keys;
    int asked = 0;
};

TEST_F(ConsoleFixture, ReadTakesTheWaitingKeysFirst)
{
    QueuedKeys queue;
    queue.library = &library;
    queue.handle = handle;
    // Declared after queue, so it is destroyed first and the installed object outlives its
    // installation.
    platform::ScopedInstall<WaitingCharacters> install(queue);
    queue.keys = "pq";
    EXPECT_EQ(library.InputSim(handle, 0), 'p');
    EXPECT_EQ(queue.asked, 1);
    // Writing register 0 gives up the character just read. After the second such write the queue
    // is empty too, and the read returns 0.
    library.OutputSim(handle, 0, 0);
    EXPECT_EQ(library.InputSim(handle, 0), 'q');
    library.OutputSim(handle, 0, 0);
    EXPECT_EQ(library.InputSim(handle, 0), 0);
}

// Keys typed faster than the program takes them all reach it, in their order, as
// long as no more than ConsoleTypeAhead wait behind the one in the register;
// the keys beyond are dropped.
TEST_F(ConsoleFixture, TypedAheadKeysReachTheProgramInOrder)
{
    struct Interface {
        int option;
        unsigned resetValue;  // written to register 0 first
        unsigned statusReg;  // -1u: no status, the data register reads 0 when empty
        unsigned dataReg;
    };
    const Interface interfaces[] = {{1, 0, ~0u, 0}, {2, 3, 0, 1}, {3, 0, 1, 3}};
    std::string typed;
    for (size_t i = 0; i < ConsoleTypeAhead + 3; ++i)
        typed += static_cast<char>('!' + i);
    for (const Interface& in : interfaces) {
        SCOPED_TRACE(in.option);
        const int console = library.OpenSim(Console, "$3E0901", 0);
        library.SetOptionSim(console, in.option);
        library.OutputSim(console, in.resetValue, 0);
        for (char c : typed)
            library.Character(console, static_cast<unsigned char>(c));
        std::string taken;
        for (size_t i = 0; i <= typed.size(); ++i) {
            if (in.statusReg == ~0u) {
                const char c = library.InputSim(console, in.dataReg);
                if (c == 0)
                    break;
                taken += c;
                library.OutputSim(console, 0, 0);  // the acknowledge takes it
            } else {
                if ((library.InputSim(console, in.statusReg) & 1) == 0)
                    break;
                taken += library.InputSim(console, in.dataReg);
            }
        }
        EXPECT_EQ(taken, typed.substr(0, ConsoleTypeAhead + 1));
        library.CloseSim(console);
    }
}

TEST_F(ConsoleFixture, OnlyAConsoleTakesTypedCharacters)
{
    const int ports = library.OpenSim(IoPort, "$3E0901", 0);
    // Character answers 1 when the device takes the key and 0 when its kind does not or the handle
    // is bad. The port's input also has to stay 0.
    EXPECT_EQ(library.Character(ports, 'a'), 0);
    EXPECT_EQ(library.InputSim(ports, 0), 0);
    EXPECT_EQ(library.Character(handle, 'a'), 1);
    EXPECT_EQ(library.Character(-1, 'a'), 0);
}

struct FlipFlopFixture : LibraryFixture, testing::Test {
    FlipFlopFixture() { handle = library.OpenSim(IrqFlipFlop, "$3E0901", 0); }
    SimDevice& Device() { return *library.Find(handle); }
    int handle = -1;
};

// A clicked button is shown pressed for half a second of its own timer; the
// latched event outlives it.
TEST_F(FlipFlopFixture, EventButtonsReleaseOnTheirOwnTimers)
{
    FakeView& view = ViewOf(handle);
    EXPECT_EQ(library.Command(handle, 1), 1);
    EXPECT_EQ(library.Command(handle, 2), 1);
    EXPECT_EQ(Device().state, 3u);
    // Command 1 sets state bit 0 and starts timer 50, command 2 sets bit 1 and starts timer 60, so
    // state is 3. No real time passes: the test fires the timers itself through Timer.
    EXPECT_EQ(view.timers, (std::map<int, int> {{50, 500}, {60, 500}}));
    EXPECT_FALSE(view.marks.back().erase);

    // Firing 60 first shows that each timer clears just its own bit, 3 to 1, and stops itself.
    // Unlike the press, the release repaints with erase.
    library.Timer(handle, 60);
    EXPECT_EQ(Device().state, 1u);
    EXPECT_EQ(view.timers, (std::map<int, int> {{50, 500}}));
    EXPECT_TRUE(view.marks.back().whole && view.marks.back().erase);
    library.Timer(handle, 50);
    EXPECT_EQ(Device().state, 0u);
    EXPECT_TRUE(view.timers.empty());
    // The register still holds bit 7 and the bits 0 and 1 of the two events after both buttons are
    // up.
    EXPECT_EQ(Device().in[0], 0x83);

    library.Timer(handle, 1);  // not one of its timers
    EXPECT_EQ(Device().in[0], 0x83);
    EXPECT_EQ(library.Command(handle, 3), 0);
}

TEST_F(FlipFlopFixture, MenuSetsTheOptionAndItsCheckMarks)
{
    FakeView& view = ViewOf(handle);
    library.Command(handle, 5000);
    EXPECT_EQ(library.GetOptionSim(handle), 1);
    // The two items behave as a pair: 5000 sets option 1, 5001 sets option 0, and each choice
    // ticks one and unticks the other.
    EXPECT_EQ(view.checks, (std::map<int, bool> {{5000, true}, {5001, false}}));
    library.Command(handle, 5001);
    EXPECT_EQ(library.GetOptionSim(handle), 0);
    EXPECT_EQ(view.checks, (std::map<int, bool> {{5000, false}, {5001, true}}));
}

}  // namespace
}  // namespace panelux::test
