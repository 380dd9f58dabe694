// Interrupt requests before each step: the IRQ buttons' latches, a connected
// device's request, the interrupt mask, exception handling off, STOP and the
// service lamps.

#include "RunFixture.h"
#include "simulator/SimulatorCommands.h"

namespace {

constexpr uint16_t Nop = 0x4E71;
constexpr uint16_t Rte = 0x4E73;
constexpr uint32_t Handler = 0x2000;

struct DeviceRequest : simulator::DeviceIrqQuery {
    int pending = 0;
    int IsDeviceIrqPending() override { return pending; }
};

class InterruptsTest : public RunFixture {
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        // Every autovector leads to an RTE; the program is a row of NOPs.
        for (int level = 1; level <= IrqLevels; ++level)
            Poke(uint32_t(4 * (24 + level)), {0x0000, uint16_t(Handler)});
        Poke(Handler, {Rte});
        Poke(0x1000, {Nop, Nop, Nop, Nop});
        Cpu.PC = 0x1000;
        Cpu.SR = 0x2000;  // supervisor, mask 0
    }

    static void PressIrq(int level) { RunControlCommand(IDM_SIM_IRQ1 + level - 1); }
    static void Step() { RunControlCommand(IDM_SIM_STEP); }
    static bool Lamp(int level) { return SimulatorWindowState.serviceLamp[level]; }
};

TEST_F(InterruptsTest, LowestLatchIsOfferedFirstAndTheOthersWait)
{
    PressIrq(5);
    PressIrq(3);
    Step();
    EXPECT_EQ(Cpu.PC, Handler);
    EXPECT_EQ(CpuInterruptMask(), 3);
    EXPECT_TRUE(Lamp(3));
    EXPECT_TRUE(SimulatorWindowState.irqRequest[5]);
    Step();  // 5 is above mask 3
    EXPECT_EQ(CpuInterruptMask(), 5);
    EXPECT_TRUE(Lamp(5));
    EXPECT_EQ(TakeRequestedIrqLevel(), 0);
}

TEST_F(InterruptsTest, RequestRefusedByTheMaskIsDropped)
{
    Cpu.SR = 0x2300;
    PressIrq(3);
    Step();
    EXPECT_EQ(Cpu.PC, 0x1002u);  // the step executed the NOP instead
    EXPECT_FALSE(Lamp(3));
    Cpu.SR = 0x2000;
    Step();
    EXPECT_EQ(Cpu.PC, 0x1004u);
    EXPECT_FALSE(Lamp(3));
}

TEST_F(InterruptsTest, LevelSevenIsTakenWhateverTheMask)
{
    Cpu.SR = 0x2700;
    PressIrq(7);
    Step();
    EXPECT_EQ(Cpu.PC, Handler);
    EXPECT_TRUE(Lamp(7));
}

TEST_F(InterruptsTest, DeviceRequestIsLevelOneAndConsumesTheButtonPress)
{
    DeviceRequest device;
    platform::ScopedInstall<simulator::DeviceIrqQuery> install(device);
    device.pending = 1;
    PressIrq(5);
    Step();
    EXPECT_EQ(CpuInterruptMask(), 1);
    EXPECT_TRUE(Lamp(1));
    EXPECT_FALSE(Lamp(5));
    EXPECT_FALSE(SimulatorWindowState.irqRequest[5]);
}

TEST_F(InterruptsTest, RequestWithExceptionHandlingOffHaltsWithoutAnInstruction)
{
    RunControlCommand(IDM_SIM_EXCEPTIONS);
    RunControlCommand(IDM_SIM_RUNFAST);  // the first NOP runs at once
    PressIrq(2);
    RunTimerProc();
    EXPECT_EQ(SimulatorWindowState.runMode, RunModeHalted);
    EXPECT_EQ(Cpu.PC, 0x1002u);
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].text, "IRQ-pending but exception handling is disabled");
    EXPECT_EQ(view.boxes[0].caption, "Message");
    EXPECT_FALSE(SimulatorWindowState.irqRequest[2]);
    EXPECT_FALSE(Lamp(2));
}

TEST_F(InterruptsTest, InterruptThatCannotBeEnteredHaltsWithoutAnInstruction)
{
    Cpu.A[7] = 0x2FFF;  // an odd supervisor stack: the frame faults twice
    for (int command : {IDM_SIM_STEP, IDM_SIM_RUNFAST}) {
        SCOPED_TRACE(command);
        view.boxes.clear();
        Cpu.PC = 0x1000;
        const uint32_t bytes = SimulatorWindowState.byteCounter;
        if (command == IDM_SIM_RUNFAST) {
            RunControlCommand(command);  // its first NOP runs at once
            Cpu.PC = 0x1000;
        }
        PressIrq(2);
        if (command == IDM_SIM_STEP)
            Step();
        else
            RunTimerProc();
        EXPECT_EQ(SimulatorWindowState.runMode, RunModeHalted);
        EXPECT_EQ(Cpu.PC, 0x1000u);
        EXPECT_EQ(Cpu.A[7], 0x2FFFu);
        EXPECT_FALSE(Lamp(2));
        ASSERT_EQ(view.boxes.size(), 1u);
        EXPECT_EQ(view.boxes[0].text, "Address Error");
        EXPECT_EQ(SimulatorWindowState.byteCounter, bytes + (command == IDM_SIM_RUNFAST ? 2 : 0));
    }
}

TEST_F(InterruptsTest, StopIdlesUntilAnInterruptAndRteSwitchesItsLampOff)
{
    Poke(0x1000, {0x4E72, 0x2000, Nop, Nop});  // STOP #$2000
    Step();
    ASSERT_TRUE(Cpu.Stopped);
    EXPECT_EQ(Cpu.PC, 0x1004u);
    const uint32_t bytes = SimulatorWindowState.byteCounter;
    Step();
    EXPECT_EQ(Cpu.PC, 0x1004u);
    // A run's first instruction goes without the STOP test; then the run idles.
    for (int command : {IDM_SIM_RUNFAST, IDM_SIM_RUN}) {
        SCOPED_TRACE(command);
        Cpu.PC = 0x1004;
        RunControlCommand(command);
        EXPECT_EQ(Cpu.PC, 0x1006u);
        RunTimerProc();
        EXPECT_EQ(Cpu.PC, 0x1006u);
        EXPECT_TRUE(Cpu.Stopped);
        RunControlCommand(IDM_SIM_HALT);
    }
    EXPECT_EQ(SimulatorWindowState.byteCounter, bytes + 4);
    RunControlCommand(IDM_SIM_RUNFAST);

    PressIrq(4);
    RunTimerProc();  // takes the interrupt, runs the RTE, then the NOP
    EXPECT_FALSE(Cpu.Stopped);
    EXPECT_FALSE(Lamp(4));
    EXPECT_EQ(CpuInterruptMask(), 0);
    EXPECT_EQ(SimulatorWindowState.runMode, RunModeRunFast);
    EXPECT_GT(Cpu.PC, 0x1004u);
}

TEST_F(InterruptsTest, ServiceLampLitUntilRteAtItsLevel)
{
    PressIrq(4);
    Step();
    EXPECT_TRUE(Lamp(4));
    // An RTE at mask 0 (lamp 3 lit by hand) switches no lamp.
    Cpu.SR = 0x2000;
    SimulatorWindowState.serviceLamp[3] = true;
    Cpu.A[7] -= 6;
    Poke(Cpu.A[7], {0x2400, 0x0000, 0x1000});  // frame: SR mask 4, PC $1000
    Step();
    EXPECT_TRUE(Lamp(3));
    EXPECT_TRUE(Lamp(4));
    EXPECT_EQ(CpuInterruptMask(), 4);
    Cpu.PC = Handler;
    Step();  // the handler's RTE, at mask 4
    EXPECT_FALSE(Lamp(4));
    EXPECT_TRUE(Lamp(3));
}

TEST_F(InterruptsTest, BreakOnIrqHaltsTheRunAfterAcceptance)
{
    SimulatorWindowState.breakOnIrq = true;
    RunControlCommand(IDM_SIM_RUNFAST);
    PressIrq(6);
    RunTimerProc();
    EXPECT_EQ(SimulatorWindowState.runMode, RunModeHalted);
    EXPECT_EQ(Cpu.PC, Handler);
    EXPECT_TRUE(Lamp(6));
}

}  // namespace
