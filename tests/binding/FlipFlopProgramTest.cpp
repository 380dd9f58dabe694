// A program with a level-1 interrupt handler, run by run control, woken by the
// Event buttons of an interrupt flip-flop connected through the binding.
#include <QAbstractButton>
#include <QAction>
#include <QMenuBar>

#include "DeviceProgram.h"

namespace {

constexpr int IrqFlipFlopKind = 4;

// The handler counts its calls in D2, keeps the last event register in D3 and
// every event seen in D5, then clears both flip-flops.
const char* const Source = "\torg\t$64\n"
                           "\tdc.l\thandler\n"
                           "\torg\t$1000\n"
                           "start\tmoveq\t#0,d2\n"
                           "wait\tstop\t#$2000\n"
                           "\tbra.s\twait\n"
                           "handler\taddq.l\t#1,d2\n"
                           "\tmove.b\t$3E0901,d3\n"
                           "\tor.b\td3,d5\n"
                           "\tmove.b\t#0,$3E0905\n"
                           "\tmove.b\t#0,$3E0907\n"
                           "\trte\n"
                           "\tend\tstart\n";

class FlipFlopProgram : public DeviceProgram {
protected:
    void SetUp() override
    {
        DeviceProgram::SetUp();
        ASSERT_NO_FATAL_FAILURE(LoadWithDevice(Source, 0x3E0901, 1, IrqFlipFlopKind));
        RunControlCommand(IDM_SIM_RUNFAST);
        RunTimerProc();
        ASSERT_TRUE(Cpu.Stopped);
    }
    void Press(int event) { window->findChild<QAbstractButton*>(QString::number(event))->click(); }
    void Choose(int item)
    {
        for (QAction* a : window->findChild<QMenuBar*>()->findChildren<QAction*>())
            if (a->data().toInt() == item && !a->menu())
                a->trigger();
    }
};

TEST_F(FlipFlopProgram, EachPressWakesTheHandlerOnce)
{
    Press(1);
    RunTimerProc();
    EXPECT_EQ(Cpu.D[2], 1u);
    EXPECT_EQ(Cpu.D[3] & 0xFF, 0x81u);
    EXPECT_TRUE(Cpu.Stopped);  // back in STOP with the request withdrawn

    Press(2);
    RunTimerProc();
    EXPECT_EQ(Cpu.D[2], 2u);
    EXPECT_EQ(Cpu.D[3] & 0xFF, 0x82u);

    // Two presses before the program runs are one request, both events latched.
    Press(1);
    Press(2);
    RunTimerProc();
    RunTimerProc();
    EXPECT_EQ(Cpu.D[2], 3u);
    EXPECT_EQ(Cpu.D[3] & 0xFF, 0x83u);
    EXPECT_EQ(Cpu.D[5] & 0xFF, 0x83u);
    EXPECT_FALSE(SimulatorWindowState.irqRequest[1]);
}

TEST_F(FlipFlopProgram, DisabledInterruptsLeaveTheProgramAsleep)
{
    Choose(5001);
    Press(1);
    RunTimerProc();
    RunTimerProc();
    EXPECT_EQ(Cpu.D[2], 0u);
    EXPECT_TRUE(Cpu.Stopped);

    // Enabling clears the latched event; the next press is taken.
    Choose(5000);
    RunTimerProc();
    EXPECT_EQ(Cpu.D[2], 0u);
    Press(2);
    RunTimerProc();
    EXPECT_EQ(Cpu.D[2], 1u);
    EXPECT_EQ(Cpu.D[3] & 0xFF, 0x82u);
}

}  // namespace
