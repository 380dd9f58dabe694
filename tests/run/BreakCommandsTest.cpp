// The break commands of the simulator window's menus, and which resets keep
// the breakpoints.

#include "RunFixture.h"
#include "simulator/SimulatorCommands.h"

namespace {

using BreakCommandsTest = RunFixture;

TEST_F(BreakCommandsTest, BreakCommandsOfTheMenus)
{
    // The set command reports 1 as handled, whereas IDM_SIM_BREAKPOINTS at the end of this test
    // reports 0.
    EXPECT_EQ(BreakCommand(IDM_SIM_SETBREAK, 0x1000), 1);
    EXPECT_EQ(StateOf(0x1000), BreakpointEnabled);
    BreakCommand(IDM_SIM_DISABLEBREAK, 0x1000);
    EXPECT_EQ(StateOf(0x1000), BreakpointDisabled);
    BreakCommand(IDM_SIM_ENABLEBREAK, 0x1000);
    EXPECT_EQ(StateOf(0x1000), BreakpointEnabled);
    BreakCommand(IDM_SIM_REMOVEBREAK, 0x1000);
    EXPECT_FALSE(HasBreakpoint(0x1000));

    // The IO and IRQ flags belong to no line, so these commands are given address 0.
    BreakCommand(IDM_SIM_ENABLEIOBREAK, 0);
    BreakCommand(IDM_SIM_ENABLEIRQBREAK, 0);
    EXPECT_TRUE(SimulatorWindowState.breakOnIo && SimulatorWindowState.breakOnIrq);
    BreakCommand(IDM_SIM_DISABLEIOBREAK, 0);
    EXPECT_FALSE(SimulatorWindowState.breakOnIo);
    EXPECT_TRUE(SimulatorWindowState.breakOnIrq);

    // breakOnIrq is still on from the commands above, so with breakOnIo set again the clear
    // command has an entry and both flags to remove.
    SetBreakpoint(0x1000, false);
    SimulatorWindowState.breakOnIo = true;
    BreakCommand(IDM_SIM_CLEARBREAKS, 0);
    EXPECT_FALSE(HasBreakpoint(0x1000));
    EXPECT_FALSE(SimulatorWindowState.breakOnIo || SimulatorWindowState.breakOnIrq);

    EXPECT_EQ(BreakCommand(IDM_SIM_BREAKPOINTS, 0), 0);  // the window's dialog
}

TEST_F(BreakCommandsTest, ResetsKeepTheTableUnlessAskedToClearIt)
{
    SetBreakpoint(0x1000, false);
    SimulatorWindowState.breakOnIo = true;
    SimulatorWindowState.breakOnIrq = true;
    // The three resets run in a row and are checked once afterwards, so a failure here does not
    // tell which of them cleared something.
    RunControlCommand(IDM_SIM_RESET);
    SoftResetSimulator();
    RunControlCommand(IDM_SIM_RESETCPU);
    EXPECT_TRUE(HasBreakpoint(0x1000));
    EXPECT_TRUE(SimulatorWindowState.breakOnIo && SimulatorWindowState.breakOnIrq);
    // Passing true is what asks for the clearing; it takes the two break flags along with the
    // table.
    ResetSimulatorState(true);
    EXPECT_FALSE(HasBreakpoint(0x1000));
    EXPECT_FALSE(SimulatorWindowState.breakOnIo || SimulatorWindowState.breakOnIrq);
}

}  // namespace
