#pragma once
// Run control: Step, Run (one instruction with a full display update per
// tick), Run Fast (up to RunFastStepsPerTick instructions per tick) and Halt;
// the interrupt requests offered before each instruction; breakpoints, break
// on IO and break on IRQ; and the reset of the run state. The window hands
// its commands and timer ticks here; everything shown goes out through the
// SimulatorView.

#include <cstdint>

#include "simulator/SimulatorHooks.h"

// Carries out one of the run commands (reset, run, halt, step, counter,
// options, IRQ buttons). 1 when the id is one of them, else 0.
int RunControlCommand(int id);
// The break commands of the disassembly menus, on that line's address
// (Breakpoint Table, 806, is the window's dialog). 1 when handled.
int BreakCommand(int id, uint32_t lineAddress);

// One tick of the run timer.
void RunTimerProc();
// Interrupt injection, STOP idling or one instruction.
void SimulateOneStep(bool show);
// Executes the instruction at the PC and lets the view follow it.
void StepAndShow();
// The lowest latched IRQ level after clearing its latch; 0 for none.
int TakeRequestedIrqLevel();

// Every view redrawn from the CPU and memory as they now are.
void RefreshSimulatorViews();

void ResetSimulatorState(bool clearBreakpoints);
void SoftResetSimulator();

namespace simulator {
// Connected devices' interrupt requests, asked before every instruction (the
// device binding answers with IsDeviceIrqPending), installed through
// platform::Seam<DeviceIrqQuery>. The default: no device requests.
struct DeviceIrqQuery {
    virtual ~DeviceIrqQuery() = default;
    // Nonzero while some connected device requests an interrupt.
    virtual int IsDeviceIrqPending() { return 0; }
};

// The core's call-outs answered by run control and the installed view:
// halts, boxes, the service lamps, the exception handling option and break
// on IO. Install with platform::ScopedInstall<SimulatorHooks>.
SimulatorHooks& RunControlHooks();
}  // namespace simulator
