// The breakpoint table: entering, state changes, the free marker, a full
// table and the dialog's rows.

#include "SimulatorFixture.h"

namespace {

using BreakpointsTest = SimulatorFixture;

TEST_F(BreakpointsTest, SetKeepsAnExistingEntryAndItsState)
{
    // The second argument chooses a one-shot entry; false makes one that stays after a halt.
    SetBreakpoint(0x1000, false);
    DisableBreakpoint(0x1000);
    SetBreakpoint(0x1000, false);  // Set Break on a disabled line
    SetBreakpoint(0x1000, true);
    EXPECT_EQ(StateOf(0x1000), BreakpointDisabled);
    SetBreakpoint(0x2000, true);
    EXPECT_EQ(StateOf(0x2000), BreakpointOneShot);
    // An entry has one state value, so enabling a one-shot turns it into a lasting breakpoint.
    EnableBreakpoint(0x2000);
    EXPECT_EQ(StateOf(0x2000), BreakpointEnabled);

    // Changes on an address without an entry do nothing.
    EnableBreakpoint(0x3000);
    DisableBreakpoint(0x3000);
    RemoveBreakpoint(0x3000);
    // The rows are $1000, which counts although it is disabled, and $2000.
    EXPECT_EQ(BreakpointListRows().size(), 2u);

    RemoveBreakpoint(0x1000);
    EXPECT_FALSE(HasBreakpoint(0x1000));
    // The freed entry is taken again first.
    SetBreakpoint(0x4000, false);
    // $1000 held entry 0 and $2000 still holds entry 1, so the new address must fill the gap
    // instead of going in after the last entry.
    EXPECT_EQ(Breakpoints.entries[0].address, 0x4000u);
}

TEST_F(BreakpointsTest, FreeMarkerAddressNeverHoldsABreakpoint)
{
    EXPECT_FALSE(HasBreakpoint(FreeBreakpointAddress));
    // Free entries carry this address, so a plain search for it would find one of them and
    // enabling could change its state.
    SetBreakpoint(FreeBreakpointAddress, false);
    EnableBreakpoint(FreeBreakpointAddress);
    EXPECT_FALSE(HasBreakpoint(FreeBreakpointAddress));
    EXPECT_TRUE(BreakpointListRows().empty());
    // The raw entries are checked too, because a state changed on a free entry would not show up
    // in the rows.
    for (const Breakpoint& entry : Breakpoints.entries)
        ASSERT_EQ(entry.state, BreakpointDisabled);
}

TEST_F(BreakpointsTest, FullTableTakesNoMore)
{
    // The addresses are 0, 2, 4 and so on, which makes address 0 an ordinary breakpoint and 6 the
    // fourth one entered.
    for (uint32_t i = 0; i < MaxBreakpoints; ++i)
        SetBreakpoint(2 * i, false);
    SetBreakpoint(0x100000, false);
    EXPECT_FALSE(HasBreakpoint(0x100000));
    EXPECT_TRUE(HasBreakpoint(2 * (MaxBreakpoints - 1)));
    RemoveBreakpoint(6);
    SetBreakpoint(0x100000, false);
    EXPECT_TRUE(HasBreakpoint(0x100000));
}

TEST_F(BreakpointsTest, ClearingAllKeepsOrClearsTheBreakFlags)
{
    SetBreakpoint(0x1000, false);
    SimulatorWindowState.breakOnIo = true;
    SimulatorWindowState.breakOnIrq = true;
    ClearAllBreakpoints();
    EXPECT_FALSE(HasBreakpoint(0x1000));
    EXPECT_TRUE(SimulatorWindowState.breakOnIo && SimulatorWindowState.breakOnIrq);
    // The first clearing left both flags on, so they need no setting again before the call that
    // must drop them.
    SetBreakpoint(0x1000, false);
    ClearAllBreakpointsAndBreakFlags();
    EXPECT_FALSE(HasBreakpoint(0x1000));
    EXPECT_FALSE(SimulatorWindowState.breakOnIo || SimulatorWindowState.breakOnIrq);
}

TEST_F(BreakpointsTest, DialogRowsInTableOrder)
{
    SetBreakpoint(0x2000, false);
    SetBreakpoint(0x1000, false);
    DisableBreakpoint(0x1000);
    SetBreakpoint(0x10000, true);
    SetBreakpoint(0x12, false);
    // Rows follow the order of entry, not the address. Addresses are padded to four hex digits and
    // grow when needed, so 0x12 gives 0012 and 0x10000 gives 10000; a one-shot has no mark.
    const std::vector<std::string> expected = {"2000", "1000 (Disabled)", "10000", "0012"};
    EXPECT_EQ(BreakpointListRows(), expected);
}

}  // namespace
