// The halted panel's editing without a screen: the Breakpoints dialog's rows
// and buttons, the dump's byte cells, arrows, scroll bars and address entry,
// and the register texts of Apply Changes.

#include "PanelFixture.h"

#include "simulator/PanelEditing.h"

#include <optional>

namespace {

using PanelEditingTest = PanelFixture;

// An address typed by the user, whether it is taken, and where it leads.
struct AddressCase {
    const char* text;
    bool accepted;
    // For a refused text the dump address test expects the earlier address here; the Add test does
    // not look at it.
    uint32_t address;
};

TEST_F(PanelEditingTest, DialogRowsAreSortedAsTextAndShowOnlyDisabled)
{
    // Added out of order, so the expected order can only come from the sort.
    SetBreakpoint(0x2000, false);
    SetBreakpoint(0x10000, false);
    SetBreakpoint(0x1000, false);
    DisableBreakpoint(0x1000);
    SetBreakpoint(0x1234, true);
    // " (Disabled)" sorts before a fifth digit.
    EXPECT_EQ(SortedBreakpointRows(),
        (std::vector<std::string> {"1000 (Disabled)", "10000", "1234", "2000"}));
}

TEST_F(PanelEditingTest, ButtonsFollowTheSelectedRowsEntry)
{
    SetBreakpoint(0x1000, false);
    SetBreakpoint(0x2000, true);
    SetBreakpoint(0x3000, false);
    DisableBreakpoint(0x3000);
    struct Case {
        const char* row;  // null: nothing selected
        BreakpointButtons expected;
    };
    const Case cases[] = {
        {nullptr, {false, "&Disable"}},
        {"1000", {true, "&Disable"}},
        {"2000", {true, "&Disable"}},  // one-shot reads as enabled
        {"3000 (Disabled)", {true, "&Enable"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row ? c.row : "none");
        const std::string row = c.row ? c.row : "";
        // A null pointer, not an empty string, stands for no selection.
        EXPECT_EQ(BreakpointButtonsFor(c.row ? &row : nullptr), c.expected);
    }
}

TEST_F(PanelEditingTest, AddTakesHexAddressesOfThirtyTwoBitsOnly)
{
    const AddressCase cases[] = {
        {"1f00", true, 0x1F00},
        {"", true, 0},
        {"FFFFFFFE", true, 0xFFFFFFFE},
        {"100000000", false, 0},  // would be 0 if cut to 32 bits
        {"$1000", false, 0},
        {"10 00", false, 0},
    };
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Emptied for each case, so the row count of 1 or 0 speaks for this text alone.
        Breakpoints = BreakpointTable {};
        EXPECT_EQ(AddBreakpointText(c.text), c.accepted);
        EXPECT_EQ(SortedBreakpointRows().size(), c.accepted ? 1u : 0u);
        if (c.accepted) {
            EXPECT_EQ(StateOf(c.address), BreakpointEnabled);
        }
    }
    // An address already held keeps its entry and state.
    SetBreakpoint(0x500, false);
    // Disabled first, because adding 500 again would show up as enabled if it replaced the entry.
    DisableBreakpoint(0x500);
    AddBreakpointText("500");
    EXPECT_EQ(StateOf(0x500), BreakpointDisabled);
}

TEST_F(PanelEditingTest, ToggleAndRemoveActOnTheRowsAddress)
{
    SetBreakpoint(0x1000, true);
    // Rows with and without the " (Disabled)" mark lead to the same entry: only the address in
    // front counts.
    ToggleBreakpointRow("1000");
    EXPECT_EQ(StateOf(0x1000), BreakpointDisabled);
    ToggleBreakpointRow("1000 (Disabled)");
    EXPECT_EQ(StateOf(0x1000), BreakpointEnabled);  // a one-shot comes back enabled
    ToggleBreakpointRow("2000");  // no entry holds it
    EXPECT_FALSE(HasBreakpoint(0x2000));
    RemoveBreakpointRow("1000");
    EXPECT_TRUE(SortedBreakpointRows().empty());
}

TEST_F(PanelEditingTest, CellWriterWritesEveryChangeAndRestoresBadText)
{
    SimulatorPanel.dumpAddress = 0x1000;
    Poke(0x1004, {0x7700});
    struct Step {
        const char* text;
        uint8_t memory;
        // Empty when the cell may keep the text as typed.
        std::optional<std::string> shown;  // what the cell must show instead
    };
    // The steps share one byte and build on each other. 123 is 0x123, of which 0x23 is stored; the
    // empty text then stores 0, and that is the 00 the refused 7g brings back. Cell 4 of a dump at
    // 0x1000 is address 0x1004, and its neighbour 0x1005 must stay untouched.
    const Step steps[] = {
        {"5", 0x05, std::nullopt},
        {"5a", 0x5A, std::nullopt},
        {"123", 0x23, std::nullopt},  // the low byte
        {"", 0x00, std::nullopt},
        {"7g", 0x00, "00"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text);
        EXPECT_EQ(ApplyMemoryCellEdit(4, s.text), s.shown);
        EXPECT_EQ(Peek(0x1004), s.memory);
        EXPECT_EQ(Peek(0x1005), 0x00);
    }
    // A bad text puts back what memory holds, not what the cell showed.
    Poke(0x1004, {0xAB00});
    EXPECT_EQ(ApplyMemoryCellEdit(4, "x"), std::optional<std::string>("AB"));
    EXPECT_EQ(Peek(0x1004), 0xAB);
}

TEST_F(PanelEditingTest, CellWriterShowsWhatUnwritableMemoryKeepsAndHonoursTheGuard)
{
    SimulatorPanel.dumpAddress = 0x300000;  // ROM, ROM write off
    // The text is valid but the write does not take, so the cell is given the byte memory still
    // holds.
    EXPECT_EQ(ApplyMemoryCellEdit(0, "12"), std::optional<std::string>("FF"));
    EXPECT_EQ(Peek(0x300000), 0xFF);

    SimulatorPanel.dumpAddress = 0x1000;
    // With the guard set, even a valid text is neither written nor answered. It is cleared again
    // before viewsEnabled is turned off, so that each condition is seen to block the write by
    // itself.
    SimulatorPanel.cellEditGuard = 1;
    EXPECT_EQ(ApplyMemoryCellEdit(0, "12"), std::nullopt);
    EXPECT_EQ(Peek(0x1000), 0x00);
    SimulatorPanel.cellEditGuard = 0;
    SimulatorPanel.viewsEnabled = false;
    ApplyMemoryCellEdit(0, "12");
    EXPECT_EQ(Peek(0x1000), 0x00);
}

TEST_F(PanelEditingTest, ArrowsMoveBetweenCellsModulo64)
{
    struct Case {
        int cell;
        CellArrow arrow;
        int expected;
    };
    const Case cases[] = {
        {0, CellArrow::Left, 63},
        {63, CellArrow::Right, 0},
        {5, CellArrow::Up, 53},
        {50, CellArrow::Down, 2},
        {17, CellArrow::Right, 18},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CellAfterArrow(c.cell, c.arrow), c.expected) << c.cell << " " << int(c.arrow);
}

TEST_F(PanelEditingTest, ScrollBarsMoveTheDumpByRowsAndPages)
{
    struct Case {
        int bar;
        // Counts rows of 16 bytes within a 64 KB block: 7 is offset 0x70.
        int startLow;
        // Counts 64 KB blocks, the upper 16 bits of the address: 0x30 is 0x300000.
        int startHigh;
        ScrollRequest request;
        int thumb;
        bool moved;
        uint32_t address;
    };
    // The low bar stops at its ends: its last position is 4092, offset 0xFFC0, where the 64 bytes
    // shown still fit in the block, so a thumb at 4096 is cut to it. The high bar wraps instead: a
    // page of 16 from 65530 gives 65546, which is 10 modulo 65536. The low bar follows the thumb
    // during a drag, while the high bar ignores ThumbTrack and moves on ThumbPosition.
    const Case cases[] = {
        {DumpScrollLowId, 0, 0, ScrollRequest::LineDown, 0, true, 0x10},
        {DumpScrollLowId, 0, 0, ScrollRequest::LineUp, 0, true, 0x0},
        {DumpScrollLowId, 4090, 0, ScrollRequest::PageDown, 0, true, 0xFFC0},
        {DumpScrollLowId, 10, 0, ScrollRequest::PageUp, 0, true, 0x0},
        {DumpScrollLowId, 0, 2, ScrollRequest::ThumbTrack, 4096, true, 0x2FFC0},
        {DumpScrollLowId, 7, 0, ScrollRequest::Top, 0, true, 0x0},
        {DumpScrollLowId, 7, 1, ScrollRequest::Bottom, 0, true, 0x1FFC0},
        {DumpScrollLowId, 7, 0, ScrollRequest::EndScroll, 0, false, 0x70},
        {DumpScrollHighId, 0, 65535, ScrollRequest::LineDown, 0, true, 0x0},
        {DumpScrollHighId, 1, 0, ScrollRequest::LineUp, 0, true, 0xFFFF0010},
        {DumpScrollHighId, 0, 0, ScrollRequest::Bottom, 0, true, 0xFFFB0000},
        {DumpScrollHighId, 0, 65530, ScrollRequest::PageDown, 0, true, 0x000A0000},
        {DumpScrollHighId, 0, 3, ScrollRequest::ThumbPosition, 0x30, true, 0x300000},
        {DumpScrollHighId, 0, 3, ScrollRequest::ThumbTrack, 0x30, false, 0x30000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bar << " request " << int(c.request));
        SimulatorPanel.lowScroll = c.startLow;
        SimulatorPanel.highScroll = c.startHigh;
        EXPECT_EQ(ScrollDump(c.bar, c.request, c.thumb), c.moved);
        EXPECT_EQ(DumpScrollAddress(), c.address);
    }
}

// An accepted address is cut down to its row, so 27 gives 0x20. 1FFF5 would give 0x1FFF0, but the
// low bar ends at offset 0xFFC0, so the dump starts at 0x1FFC0.
TEST_F(PanelEditingTest, AddressEntryRoundsToARowAndRefusesBadText)
{
    // One after another, as a user types them; the address is where the dump starts.
    const AddressCase cases[] = {
        {"300000", true, 0x300000}, {"20", true, 0x20}, {"1FFF5", true, 0x1FFC0},
        {"27", true, 0x20}, {"12345678", true, 0x12345670}, {"1 0", false, 0x12345670},
        {"100000020", false, 0x12345670},  // not cut to $20
    };
    // Nothing is reset between the cases, so the refused texts must leave the 0x12345670 entered
    // before them.
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EnterDumpAddress(c.text), c.accepted);
        EXPECT_EQ(DumpScrollAddress(), c.address);
    }
    EnterDumpAddress("300000");
    EXPECT_EQ(SimulatorPanel.highScroll, 0x30);
}

TEST_F(PanelEditingTest, ApplyWritesTextsThatParseInRegisterOrder)
{
    Cpu.SR = 0x2700;
    Cpu.D[1] = 0x11;
    std::string texts[RegisterEditCount];
    // Filled from the present values in each register's own radix and width, so applying them
    // changes nothing except where a text is replaced below.
    for (int i = 0; i < RegisterEditCount; ++i)
        texts[i] = FormatRegisterValue(CpuRegisterRadix(i), CpuRegisterWidth(i), CpuGetRegister(i));
    texts[RegisterSr] = "0010000000000002";  // a 2 in a binary text
    texts[RegisterD0] = "CAFE";
    texts[RegisterD0 + 1] = "100000000";  // too wide for 32 bits
    texts[RegisterA0 + 2] = "12 34";
    texts[RegisterA7] = "8000";  // typed over an unchanged SP
    // A text that does not parse skips only its own register: D0 is written although the SR text
    // is bad, and the unchanged SP text must not undo what was typed for A7.
    ApplyRegisterTexts(texts);
    EXPECT_EQ(Cpu.SR, 0x2700);
    EXPECT_EQ(Cpu.D[0], 0xCAFEu);
    EXPECT_EQ(Cpu.D[1], 0x11u);
    EXPECT_EQ(Cpu.A[2], 0u);
    EXPECT_EQ(Cpu.A[7], 0x8000u);

    // Binary 10101 is 0x15. The bad texts for D1 and A2 are still in the array and must not keep
    // SR from being written.
    texts[RegisterSr] = "0000000000010101";
    ApplyRegisterTexts(texts);
    EXPECT_EQ(Cpu.SR, 0x0015);
}

}  // namespace
