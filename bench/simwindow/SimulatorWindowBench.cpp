// The simulator window offscreen: one Run Fast tick (400 instructions) with the
// window's refresh and paint, one Step with its refresh and paint, and the
// window's creation. The same tick over the headless panel is the peer.

#include <benchmark/benchmark.h>

#include "platform/RecordingDialogs.h"
#include "shell/Frame.h"
#include "shell/FrameServices.h"
#include "shell/Program.h"
#include "shell/Startup.h"
#include "simulator/MemoryMap.h"
#include "simulator/RunControl.h"
#include "simulator/SimulatorCommands.h"
#include "simulator/SimulatorHooks.h"
#include "simulator/cpu/CpuState.h"
#include "simulator/window/SimulatorWindow.h"

#include <QApplication>
#include <QMdiSubWindow>

#include <memory>

namespace {

Frame* frame = nullptr;

// A loop that changes two data registers and a memory word each time round.
void PlaceLoop()
{
    const uint16_t words[] = {
        0x207C, 0x0000, 0x2000,  // MOVEA.L #$2000,A0
        0x5280,  // ADDQ.L  #1,D0
        0xD280,  // ADD.L   D0,D1
        0x3081,  // MOVE.W  D1,(A0)
        0x60F8,  // BRA.S   ADDQ
    };
    uint32_t at = 0x1000;
    for (uint16_t w : words) {
        WriteTargetByte(at++, uint8_t(w >> 8));
        WriteTargetByte(at++, uint8_t(w));
    }
    CpuSetRegister(RegisterPc, 0x1000);
}

SimulatorChild* OpenWindow()
{
    SimulatorPanel.viewsEnabled = true;
    QWidget* widget = CreateSimulatorWindow();
    auto* window = dynamic_cast<SimulatorChild*>(widget);
    PlaceLoop();
    window->RefreshDisassembly(false);
    QApplication::processEvents();
    return window;
}

void CloseWindow(SimulatorChild* window)
{
    QWidget* sub = window->parentWidget();
    delete (sub ? sub : window);
    QApplication::processEvents();
}

void BM_RunFastTickWithRefresh(benchmark::State& state)
{
    SimulatorChild* window = OpenWindow();
    window->command(IDM_SIM_RUNFAST, 0, false);
    for (auto _ : state) {
        window->RunTimerTick();
        QApplication::processEvents();  // the paint of what the tick invalidated
    }
    window->command(IDM_SIM_HALT, 0, false);
    state.SetItemsProcessed(state.iterations() * RunFastStepsPerTick);
    CloseWindow(window);
}
BENCHMARK(BM_RunFastTickWithRefresh)->Unit(benchmark::kMillisecond);

void BM_StepWithRefresh(benchmark::State& state)
{
    SimulatorChild* window = OpenWindow();
    for (auto _ : state) {
        window->command(IDM_SIM_STEP, 0, false);
        QApplication::processEvents();
    }
    CloseWindow(window);
}
BENCHMARK(BM_StepWithRefresh)->Unit(benchmark::kMicrosecond);

// The peer: the same tick with the headless panel as the window.
void BM_RunFastTickHeadlessPanel(benchmark::State& state)
{
    simulator::PanelView panel;
    platform::ScopedInstall<simulator::SimulatorView> install(panel);
    SimulatorPanel.viewsEnabled = true;
    InitTargetMemory();
    PlaceLoop();
    RunControlCommand(IDM_SIM_RUNFAST);
    for (auto _ : state)
        RunTimerProc();
    RunControlCommand(IDM_SIM_HALT);
    state.SetItemsProcessed(state.iterations() * RunFastStepsPerTick);
    FreeTargetMemory();
}
BENCHMARK(BM_RunFastTickHeadlessPanel)->Unit(benchmark::kMillisecond);

void BM_CreateWindow(benchmark::State& state)
{
    for (auto _ : state) {
        SimulatorChild* window = OpenWindow();
        CloseWindow(window);
    }
}
BENCHMARK(BM_CreateWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::RecordingDialogs dialogs;
    FrameServices services;
    platform::ScopedInstall<platform::ShellServices> installServices(services);
    {
        auto owned = std::make_unique<Frame>();
        frame = owned.get();
        frame->BuildMainMenu();
        InstallSubsystems();
        frame->resize(1000, 800);
        frame->show();
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        frame = nullptr;
    }
    return 0;
}
