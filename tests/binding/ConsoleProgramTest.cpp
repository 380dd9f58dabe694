// A program that echoes what is typed into a console, run fast by run control,
// with keys typed faster than the run's ticks.
#include <QKeyEvent>
#include <string>

#include "DeviceProgram.h"

namespace {

constexpr int ConsoleKind = 10;

// Waits for a key on interface 1, acknowledges it, prints it and keeps it in
// the buffer at $2000.
const char* const Source = "\torg\t$1000\n"
                           "start\tlea\t$2000,a0\n"
                           "wait\tmove.b\t$3E0801,d0\n"
                           "\tbeq.s\twait\n"
                           "\tmove.b\t#0,$3E0801\n"
                           "\tmove.b\td0,$3E0803\n"
                           "\tmove.b\td0,(a0)+\n"
                           "\tbra.s\twait\n"
                           "\tend\tstart\n";

class ConsoleProgram : public DeviceProgram {
protected:
    void SetUp() override
    {
        DeviceProgram::SetUp();
        ASSERT_NO_FATAL_FAILURE(LoadWithDevice(Source, 0x3E0801, 1, ConsoleKind));
    }
    // A key typed into the console: the window system queues it for the window.
    void Type(char c)
    {
        QCoreApplication::postEvent(window,
            new QKeyEvent(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(c))));
    }
    std::string Echoed() const
    {
        std::string kept;
        for (uint32_t a = 0x2000; a < Cpu.A[0]; ++a)
            kept += static_cast<char>(Peek(a));
        return kept;
    }
};

TEST_F(ConsoleProgram, KeysTypedFasterThanTheRunTicksAllReachTheProgramInOrder)
{
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyz";
    RunControlCommand(IDM_SIM_RUNFAST);
    // Between two ticks the event loop hands three keys to the console; two
    // more wait in the queue while the tick runs, and the program's reads take them.
    size_t next = 0;
    while (next < alphabet.size()) {
        for (int i = 0; i < 3 && next < alphabet.size(); ++i)
            Type(alphabet[next++]);
        QCoreApplication::processEvents();
        for (int i = 0; i < 2 && next < alphabet.size(); ++i)
            Type(alphabet[next++]);
        RunTimerProc();
    }
    QCoreApplication::processEvents();
    RunTimerProc();
    EXPECT_EQ(SimulatorWindowState.runMode, RunModeRunFast);
    EXPECT_EQ(Echoed(), alphabet);
}

}  // namespace
