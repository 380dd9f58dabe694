// Run, Run Fast and Halt: one tick at a time against the breakpoint table,
// the 400-instruction cap, halts from inside an instruction and the resets.

#include "RunFixture.h"
#include "simulator/SimulatorCommands.h"
#include "tests/support/SimulatorFakes.h"

namespace {

constexpr uint16_t Nop = 0x4E71;
constexpr uint16_t Illegal = 0x4AFC;

class RunTickTest : public RunFixture {
protected:
    void SetUp() override
    {
        // The base set-up resets the simulator, so the program and the PC are put in place after
        // it. The branch at $1006 counts from $1008, and its displacement of -8 leads back to
        // $1000.
        RunFixture::SetUp();
        // $1000: three NOPs, then BRA.S back to $1000.
        Poke(0x1000, {Nop, Nop, Nop, 0x60F8});
        Cpu.PC = 0x1000;
    }

    // Ticks until the run halts; the number of ticks, or -1 when it still runs.
    static int TicksUntilHalt(int limit)
    {
        // The instruction that the run command executes itself is not counted, since it is over
        // before the first tick. A result of -1 leaves the run going.
        for (int tick = 1; tick <= limit; ++tick) {
            RunTimerProc();
            if (SimulatorWindowState.runMode == RunModeHalted)
                return tick;
        }
        return -1;
    }
};

TEST_F(RunTickTest, BreakpointStateAgainstWhereTheRunStarts)
{
    struct Case {
        const char* name;
        int command;
        uint32_t address;
        bool oneShot;
        bool disabled;
        int ticks;  // -1: still running after 5 ticks
        uint32_t pc;  // where the run halted
        bool kept;  // the entry is still in the table
    };
    // A run command executes one instruction without looking at the table, and each later
    // instruction is preceded by the test. With Run from $1000 the command reaches $1002, three
    // ticks reach $1004, $1006 and $1000, and the fourth halts there. Run Fast gets round the four
    // instructions within one tick.
    const Case cases[] = {
        {"Run on an enabled one leaves it, halts when back", IDM_SIM_RUN, 0x1000, false, false, 4,
            0x1000, true},
        {"Run Fast on an enabled one halts in the first tick", IDM_SIM_RUNFAST, 0x1000, false,
            false, 1, 0x1000, true},
        {"Run to a one-shot removes it", IDM_SIM_RUN, 0x1004, true, false, 2, 0x1004, false},
        {"Run Fast to a one-shot removes it", IDM_SIM_RUNFAST, 0x1004, true, false, 1, 0x1004,
            false},
        {"Run Fast started on a one-shot halts when back", IDM_SIM_RUNFAST, 0x1000, true, false, 1,
            0x1000, false},
        {"a disabled one is passed", IDM_SIM_RUNFAST, 0x1004, false, true, -1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest makes a fresh fixture per test, not per row, so each row renews the table, PC
        // and view by hand. The hooks are a member of the fixture and stay installed throughout.
        TearDown();
        SetUp();
        SetBreakpoint(c.address, c.oneShot);
        if (c.disabled)
            DisableBreakpoint(c.address);
        RunControlCommand(c.command);
        const int ticks = TicksUntilHalt(5);
        EXPECT_EQ(ticks, c.ticks);
        // The row that keeps running has 0 as a filler for its PC, so the comparison is made for
        // halting rows.
        if (c.ticks > 0) {
            EXPECT_EQ(Cpu.PC, c.pc);
        }
        EXPECT_EQ(HasBreakpoint(c.address), c.kept);
    }
}

TEST_F(RunTickTest, OneShotStopsOnceAndTheNextRunGoesOn)
{
    BreakCommand(IDM_SIM_GOTOHERE, 0x1006);  // sets it and starts Run Fast
    EXPECT_EQ(TicksUntilHalt(2), 1);
    EXPECT_EQ(Cpu.PC, 0x1006u);
    RunControlCommand(IDM_SIM_RUNFAST);
    // The loop passes $1006 again and again in these three ticks, so an entry left behind would
    // halt the run.
    EXPECT_EQ(TicksUntilHalt(3), -1);
}

// "Goto here": a one-shot entry only where the line holds none, and Run Fast
// at once, whatever the table holds.
TEST_F(RunTickTest, OneShotOnlyWhereNoEntryIsAndRunFastAtOnce)
{
    enum Table { Empty, EnabledThere, DisabledThere, Full };
    struct Case {
        const char* name;
        Table table;
        uint32_t line;
        bool halts;  // within five ticks, at the line
        // StateOf gives -1 for an address without an entry, which is how a one-shot that was used
        // up, or never entered, shows here.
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
        TearDown();
        SetUp();
        if (c.table == EnabledThere || c.table == DisabledThere)
            SetBreakpoint(c.line, false);
        if (c.table == DisabledThere)
            DisableBreakpoint(c.line);
        // The filling addresses start at $100000, far from the program, so none of them can halt
        // the run.
        if (c.table == Full)
            for (uint32_t a = 0; a < MaxBreakpoints; ++a)
                SetBreakpoint(0x100000 + 2 * a, false);

        BreakCommand(IDM_SIM_GOTOHERE, c.line);
        EXPECT_EQ(SimulatorWindowState.runMode, RunModeRunFast);
        // This holds for the row whose line is the PC itself as well: the breakpoint there is met
        // only after the branch returns to $1000.
        EXPECT_EQ(Cpu.PC, 0x1002u);  // the PC's instruction ran at once
        const int ticks = TicksUntilHalt(5);
        EXPECT_EQ(ticks > 0, c.halts);
        if (c.halts) {
            EXPECT_EQ(Cpu.PC, c.line);
        }
        EXPECT_EQ(StateOf(c.line), c.stateAfter);
    }
}

TEST_F(RunTickTest, AnotherBreakpointFirstLeavesTheOneShotForALaterRun)
{
    // The command's own instruction ends at $1002, so the tick halts before executing anything and
    // never gets to the one-shot.
    SetBreakpoint(0x1002, false);
    BreakCommand(IDM_SIM_GOTOHERE, 0x1006);
    EXPECT_EQ(TicksUntilHalt(2), 1);
    EXPECT_EQ(Cpu.PC, 0x1002u);
    EXPECT_EQ(StateOf(0x1006), BreakpointOneShot);

    // Starting on the enabled entry at $1002 does not halt again, because the first instruction
    // goes untested; the tick then runs from $1004 to the one-shot.
    RunControlCommand(IDM_SIM_RUNFAST);
    EXPECT_EQ(TicksUntilHalt(2), 1);
    EXPECT_EQ(Cpu.PC, 0x1006u);
    EXPECT_FALSE(HasBreakpoint(0x1006));
}

TEST_F(RunTickTest, RunFastTickStopsAfter400InstructionsAndShowsOnlyTheFirst)
{
    // The reset in SetUp has already been recorded, and its refreshes would spoil the counts
    // below. The view must be emptied before the run starts.
    view = RecordingView {};  // forget the fixture's reset
    RunControlCommand(IDM_SIM_RUNFAST);
    EXPECT_EQ(view.timersStarted, std::vector<int> {RunFastTimerId});
    EXPECT_FALSE(view.stepButtonEnabled);
    RunTimerProc();
    EXPECT_EQ(SimulatorWindowState.runMode, RunModeRunFast);
    // Each instruction of the loop is one word, so the command's own instruction and a tick of 400
    // give 2 * 401 = 802 bytes.
    EXPECT_EQ(SimulatorWindowState.byteCounter, 2u * (1 + RunFastStepsPerTick));
    EXPECT_EQ(view.steppedShown, 1);  // the run's first instruction
    // Neither the disassembly nor the memory dump is rebuilt while running fast.
    EXPECT_EQ(view.disassemblyRebuilds, 0);
    EXPECT_EQ(view.memoryDumps, 0);
    EXPECT_GE(view.registerRefreshes, RunFastStepsPerTick);
    RunControlCommand(IDM_SIM_HALT);
    EXPECT_EQ(view.timersStopped, std::vector<int> {RunFastTimerId});
    EXPECT_TRUE(view.stepButtonEnabled);
    // Halting makes up for what the fast run left out, with one rebuild of the disassembly and one
    // memory dump.
    EXPECT_EQ(view.disassemblyRebuilds, 1);
    EXPECT_EQ(view.memoryDumps, 1);
}

TEST_F(RunTickTest, HaltBoxOpensWithTheToolbarAndStepButtonHalted)
{
    // TRAP #14 with exception handling off halts from inside the instruction.
    Poke(0x1002, {0x4E4E, 0x0001});
    // The command toggles, and handling is on after the reset. It stays outside the loop, since a
    // second toggle would switch handling on again.
    RunControlCommand(IDM_SIM_EXCEPTIONS);
    for (int command : {IDM_SIM_RUNFAST, IDM_SIM_RUN}) {
        SCOPED_TRACE(command);
        view.boxes.clear();
        // The trap sits at $1002, so the command's own NOP passes and the halt falls in the first
        // tick, with the timer already running.
        Cpu.PC = 0x1000;
        RunControlCommand(command);
        EXPECT_EQ(TicksUntilHalt(2), 1);
        ASSERT_EQ(view.boxes.size(), 1u);
        EXPECT_EQ(view.boxes[0].text, "Trap Instruction Encountered");
        // The view notes the state of the controls at the moment the box opens, so halting them
        // after the box has closed would fail here.
        EXPECT_TRUE(view.boxes[0].controlsHalted);
    }
}

TEST_F(RunTickTest, RunTickExecutesOneInstructionWithTheDisplay)
{
    RunControlCommand(IDM_SIM_RUN);
    EXPECT_EQ(view.timersStarted, std::vector<int> {RunTimerId});
    RunTimerProc();
    RunTimerProc();
    // One instruction from the command and one from each tick make three NOPs, hence six bytes and
    // three displayed steps.
    EXPECT_EQ(Cpu.PC, 0x1006u);
    EXPECT_EQ(view.steppedShown, 3);
    EXPECT_EQ(SimulatorWindowState.byteCounter, 6u);
}

TEST_F(RunTickTest, StartingARunWhileOneRunsKeepsOneTimer)
{
    RunControlCommand(IDM_SIM_RUNFAST);
    RunControlCommand(IDM_SIM_RUN);
    // The second start has to stop the first timer, otherwise both would go on ticking and the
    // halt would end only one.
    EXPECT_EQ(view.timersStopped, std::vector<int> {RunFastTimerId});
    RunControlCommand(IDM_SIM_HALT);
    EXPECT_EQ(view.timersStopped, (std::vector<int> {RunFastTimerId, RunTimerId}));
}

TEST_F(RunTickTest, BreakOnIoHaltsARunBeforeTheAccessButNotAStep)
{
    FakeDevices devices;
    const int led = devices.Connect(0x3E0000, 1);
    // $1000: NOP; MOVE.B D0,$3E0000; NOP
    Poke(0x1000, {Nop, 0x13C0, 0x003E, 0x0000, Nop});
    // The value differs from what the device register should hold, so the register tells whether
    // the write took place.
    Cpu.D[0] = 0x5A;
    SimulatorWindowState.breakOnIo = true;

    RunControlCommand(IDM_SIM_RUNFAST);
    EXPECT_EQ(TicksUntilHalt(1), 1);
    EXPECT_EQ(Cpu.PC, 0x1008u);  // the instruction completed without its access
    EXPECT_NE(devices.devices[size_t(led)].registers[0], 0x5A);
    EXPECT_FALSE(SimulatorWindowState.stepped);  // the tick refreshed the views
    EXPECT_GT(view.registerRefreshes, 0);

    // The PC goes back to the MOVE with breakOnIo still set, and this time the write reaches the
    // device.
    Cpu.PC = 0x1002;
    RunControlCommand(IDM_SIM_STEP);
    EXPECT_EQ(devices.devices[size_t(led)].registers[0], 0x5A);
    EXPECT_EQ(Cpu.PC, 0x1008u);
}

TEST_F(RunTickTest, HaltInsideTheRunsFirstInstructionKeepsTheSimulatorHalted)
{
    Poke(0x1000, {Illegal, Nop});
    RunControlCommand(IDM_SIM_EXCEPTIONS);  // handling off: the exception halts
    RunControlCommand(IDM_SIM_RUNFAST);
    EXPECT_EQ(SimulatorWindowState.runMode, RunModeHalted);
    // The command executes the illegal instruction before it would start a timer, so it must
    // notice the halt; starting the timer regardless would revive the run.
    EXPECT_TRUE(view.timersStarted.empty());
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].text, "Illegal Instruction");
    EXPECT_EQ(view.boxes[0].caption, "Kaltu Visual Simulator");
}

TEST_F(RunTickTest, ResetSimulatorRestoresTheRunStateAndStopsARun)
{
    // The reset takes the PC from here, so $1004 is told apart from the $1000 that SetUp stored.
    SRecordLoad.LoadEntryAddress = 0x1004;
    SetBreakpoint(0x2000, false);
    SimulatorWindowState.breakOnIo = true;
    RunControlCommand(IDM_SIM_EXCEPTIONS);
    RunControlCommand(IDM_SIM_ROMWRITE);
    RunControlCommand(IDM_SIM_IRQ1 + 2);
    SimulatorWindowState.serviceLamp[4] = true;
    RunControlCommand(IDM_SIM_RUNFAST);
    RunTimerProc();
    // Without this check the zero expected after the reset could be a counter that never moved.
    ASSERT_NE(SimulatorWindowState.byteCounter, 0u);

    view.applyChangesEnabled = true;
    RunControlCommand(IDM_SIM_RESET);
    EXPECT_EQ(SimulatorWindowState.runMode, RunModeHalted);
    EXPECT_EQ(view.timersStopped, std::vector<int> {RunFastTimerId});
    EXPECT_EQ(Cpu.PC, 0x1004u);
    EXPECT_EQ(Cpu.A[7], 0x3000u);
    EXPECT_EQ(Cpu.SR, 0x2700);
    EXPECT_TRUE(SimulatorWindowState.exceptionHandling);
    EXPECT_TRUE(IsRomWriteEnabled());
    EXPECT_EQ(SimulatorWindowState.byteCounter, 0u);
    for (int level = 1; level <= IrqLevels; ++level) {
        EXPECT_FALSE(SimulatorWindowState.irqRequest[level]);
        EXPECT_FALSE(SimulatorWindowState.serviceLamp[level]);
    }
    // The breakpoint and the IO flag are not part of what this reset restores.
    EXPECT_TRUE(HasBreakpoint(0x2000));
    EXPECT_TRUE(SimulatorWindowState.breakOnIo);
    EXPECT_FALSE(view.applyChangesEnabled);
}

TEST_F(RunTickTest, ResetCpuLoadsTheVectorsAndLeavesTheRunState)
{
    // The first long word is loaded into A7 and the second into the PC, so these words give $8000
    // and $1004.
    Poke(0, {0x0000, 0x8000, 0x0000, 0x1004});
    // The count is set by hand, as no instruction runs here; it and the switched-off exception
    // handling must outlast the CPU reset.
    SimulatorWindowState.byteCounter = 12;
    RunControlCommand(IDM_SIM_EXCEPTIONS);
    RunControlCommand(IDM_SIM_RESETCPU);
    EXPECT_EQ(Cpu.A[7], 0x8000u);
    EXPECT_EQ(Cpu.PC, 0x1004u);
    EXPECT_EQ(SimulatorWindowState.byteCounter, 12u);
    EXPECT_FALSE(SimulatorWindowState.exceptionHandling);
}

TEST_F(RunTickTest, LampsFollowTheRunState)
{
    const auto lit = [] {
        std::vector<int> on;
        // The scan begins one number below LampBreakOnIo, and that number is in none of the
        // expected lists, so it must read as unlit.
        for (int lamp = LampBreakOnIo - 1; lamp <= LampCount; ++lamp) {
            if (IsLampOn(lamp))
                on.push_back(lamp);
        }
        return on;
    };
    EXPECT_EQ(lit(), (std::vector<int> {LampExceptionHandling, LampRomWrite}));  // after the reset
    BreakCommand(IDM_SIM_ENABLEIRQBREAK, 0);
    RunControlCommand(IDM_SIM_ROMWRITE);
    RunControlCommand(IDM_SIM_EXCEPTIONS);
    RunControlCommand(IDM_SIM_RUNFAST);
    SimulatorWindowState.serviceLamp[7] = true;
    // Service lamps are numbered from level 1, so level 7 is LampService1 + 6. The two toggles
    // have put out the lamps lit after the reset.
    EXPECT_EQ(lit(), (std::vector<int> {LampBreakOnIrq, LampRunning, LampService1 + 6}));
    BreakCommand(IDM_SIM_ENABLEIOBREAK, 0);
    RunControlCommand(IDM_SIM_HALT);
    // Halting puts out the running lamp and leaves the service lamp lit, as no RTE has ended that
    // level.
    EXPECT_EQ(lit(), (std::vector<int> {LampBreakOnIo, LampBreakOnIrq, LampService1 + 6}));
}

TEST_F(RunTickTest, ClearByteCounter)
{
    RunControlCommand(IDM_SIM_STEP);
    // One step over the NOP counts its two bytes, so the zero below comes from the clear command.
    EXPECT_EQ(SimulatorWindowState.byteCounter, 2u);
    RunControlCommand(IDM_SIM_CLEARCOUNTER);
    EXPECT_EQ(SimulatorWindowState.byteCounter, 0u);
}

}  // namespace
