// "Goto here": a one-shot entry only where the line holds none, and Run Fast
// at once, whatever the table holds.

#include "RunFixture.h"
#include "simulator/SimulatorCommands.h"

namespace {

// Drives "Goto here" over a small endless loop, with the test playing the timer. The command
// itself executes the instruction at the PC, and TicksUntilHalt then calls the timer procedure
// until the run mode turns to halted. One test goes through the states the table can be in; the
// other lets a different breakpoint stop the run before the one-shot is reached.
constexpr uint16_t Nop = 0x4E71;

class GotoHereTest : public RunFixture {
protected:
    void SetUp() override
    {
        // The base reset sets the PC, so it has to come before the program's own start address.
        RunFixture::SetUp();
        // $1000: three NOPs, then BRA.S back to $1000.
        Poke(0x1000, {Nop, Nop, Nop, 0x60F8});
        Cpu.PC = 0x1000;
    }

    static int TicksUntilHalt(int limit)
    {
        // The mode is read only after a tick, so the result is at least 1 or, at the limit, -1.
        for (int tick = 1; tick <= limit; ++tick) {
            RunTimerProc();
            if (SimulatorState.runMode == RunModeHalted)
                return tick;
        }
        return -1;
    }
};

TEST_F(GotoHereTest, OneShotOnlyWhereNoEntryIsAndRunFastAtOnce)
{
    enum Table { Empty, EnabledThere, DisabledThere, Full };
    struct Case {
        const char* name;
        Table table;
        uint32_t line;
        bool halts;  // within five ticks, at the line
        int stateAfter;  // of the line's entry; -1: none
    };
    const Case cases[] = {
        {"a free line halts once and is freed", Empty, 0x1006, true, -1},
        {"an enabled entry halts and stays", EnabledThere, 0x1006, true, BreakpointEnabled},
        {"a disabled entry is passed", DisabledThere, 0x1006, false, BreakpointDisabled},
        {"a full table takes nothing, the run still starts", Full, 0x1006, false, -1},
        {"the PC line halts only when the PC comes back", Empty, 0x1000, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilt by hand for each case, or entries of one case would still be in the table for
        // the next.
        TearDown();
        SetUp();
        if (c.table == EnabledThere || c.table == DisabledThere)
            SetBreakpoint(c.line, false);
        if (c.table == DisabledThere)
            DisableBreakpoint(c.line);
        if (c.table == Full)
            for (uint32_t a = 0; a < MaxBreakpoints; ++a)
                SetBreakpoint(0x100000 + 2 * a, false);

        BreakCommand(IDM_SIM_GOTOHERE, c.line);
        EXPECT_EQ(SimulatorState.runMode, RunModeRunFast);
        EXPECT_EQ(Cpu.PC, 0x1002u);  // the PC's instruction ran at once
        const int ticks = TicksUntilHalt(5);
        EXPECT_EQ(ticks > 0, c.halts);
        if (c.halts) {
            EXPECT_EQ(Cpu.PC, c.line);
        }
        EXPECT_EQ(StateOf(c.line), c.stateAfter);
    }
}

TEST_F(GotoHereTest, AnotherBreakpointFirstLeavesTheOneShotForALaterRun)
{
    SetBreakpoint(0x1002, false);
    BreakCommand(IDM_SIM_GOTOHERE, 0x1006);
    EXPECT_EQ(TicksUntilHalt(2), 1);
    EXPECT_EQ(Cpu.PC, 0x1002u);
    EXPECT_EQ(StateOf(0x1006), BreakpointOneShot);

    // Starting again executes the NOP at $1002 without stopping at its breakpoint, so the tick
    // gets on to $1006.
    RunControlCommand(IDM_SIM_RUNFAST);
    EXPECT_EQ(TicksUntilHalt(2), 1);
    EXPECT_EQ(Cpu.PC, 0x1006u);
    EXPECT_FALSE(HasBreakpoint(0x1006));
}

}  // namespace
