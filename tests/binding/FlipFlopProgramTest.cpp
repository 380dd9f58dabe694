// A program with a level-1 interrupt handler, run by run control, woken by the
// Event buttons of an interrupt flip-flop connected through the binding.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QWidget>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "assembler/Assembler.h"
#include "simulator/DeviceBinding.h"
#include "simulator/SimulatorCommands.h"
#include "tests/run/RunFixture.h"
#include "tests/support/TempDirectory.h"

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

class FlipFlopProgram : public RunFixture {
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        Panelux = LibraryExports();
        LoadDeviceKindList();

        std::ofstream(dir.path + "/irq.s68") << Source;
        // The assembler writes its output into the current directory, as the
        // Assemble command makes the source's directory current first.
        char* previous = getcwd(nullptr, 0);
        ASSERT_EQ(chdir(dir.path.c_str()), 0);
        const int assembled = RunAssembler(" -w irq.s68");
        ASSERT_EQ(chdir(previous), 0);
        std::free(previous);
        ASSERT_EQ(assembled, 1) << shell.output;
        ASSERT_EQ(LoadSRecordFile((dir.path + "/irq.s19").c_str()), LoadedOk);
        RunControlCommand(IDM_SIM_RESET);

        ASSERT_GE(ConnectDevice(0x3E0901, 1, IrqFlipFlopKind), 0);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "plux" && w->windowTitle() == "$3E0901" && w->isVisible())
                window = w;
        ASSERT_NE(window, nullptr);
        RunControlCommand(IDM_SIM_RUNFAST);
        RunTimerProc();
        ASSERT_TRUE(Cpu.Stopped);
    }
    void TearDown() override
    {
        RunControlCommand(IDM_SIM_HALT);
        DisconnectAllDevices();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::Seam<simulator::DeviceAccess>::Install(nullptr);
        platform::Seam<simulator::DeviceIrqQuery>::Install(nullptr);
        RunFixture::TearDown();
    }
    void Press(int event) { window->findChild<QAbstractButton*>(QString::number(event))->click(); }
    void Choose(int item)
    {
        for (QAction* a : window->findChild<QMenuBar*>()->findChildren<QAction*>())
            if (a->data().toInt() == item && !a->menu())
                a->trigger();
    }
    TempDirectory dir;
    QWidget* window = nullptr;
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
