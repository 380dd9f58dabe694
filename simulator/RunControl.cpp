#include "simulator/RunControl.h"

#include "simulator/Breakpoints.h"
#include "simulator/MemoryMap.h"
#include "simulator/SRecordLoader.h"
#include "simulator/SimulatorCommands.h"
#include "simulator/SimulatorPanel.h"
#include "simulator/SimulatorState.h"
#include "simulator/SimulatorView.h"
#include "simulator/cpu/CpuState.h"
#include "simulator/cpu/Exceptions.h"
#include "simulator/cpu/InstructionStep.h"

using simulator::View;

namespace {

bool IsRunning() { return SimulatorWindowState.runMode != RunModeHalted; }

// A halt raised inside an instruction (break on IO, a core's stop request)
// stops the run at once; the views follow once the instruction has finished,
// so they never show it half done.
int stepDepth = 0;
bool haltViewsPending = false;
// Break on IO halted the run inside the step under way: the step's later IO
// accesses are skipped too, so no part of the instruction reaches a device.
bool ioBrokeInStep = false;

void ShowHaltedViews()
{
    View().SetProgramCounterLine(CpuGetPc());
    View().InvalidateDisassembly();
    RefreshSimulatorViews();
}

// The lamps, the toolbar and the Step button show the halt at once, also when
// it comes from inside an instruction: a box that the halt brings must find
// them halted.
void Halt()
{
    SimulatorRunState& s = SimulatorWindowState;
    ++s.haltCount;
    View().StopRunTimer(s.runTimer);
    s.runMode = RunModeHalted;
    View().InvalidateChangedLamps();
    View().UpdateToolbarButtons();
    View().EnableStepButton(true);
    if (stepDepth > 0)
        haltViewsPending = true;
    else
        ShowHaltedViews();
}

template <class Work> auto InsideStep(Work work)
{
    ++stepDepth;
    auto result = work();
    if (--stepDepth == 0) {
        ioBrokeInStep = false;
        if (haltViewsPending) {
            haltViewsPending = false;
            ShowHaltedViews();
        }
    }
    return result;
}

// Returns the instruction's length, which the callers add to the byte counter. The arguments 1 and
// 0 execute without producing text; PanelView::BuildLine passes 0 and 1 for the reverse.
uint32_t ExecuteInstruction(uint32_t* flowChanged)
{
    return InsideStep([flowChanged] { return CpuStep(CpuGetPc(), 1, 0, flowChanged); });
}

void RefreshAfterReset()
{
    RefreshSimulatorViews();
    View().EnableApplyChanges(false);
}

void StartRun(int mode)
{
    SimulatorRunState& s = SimulatorWindowState;
    // A run already going keeps one timer, not two.
    if (IsRunning())
        View().StopRunTimer(s.runTimer);
    // The run's first instruction goes at once, without the breakpoint test
    // (a run started on a breakpoint leaves it) and without the STOP test: on a
    // stopped CPU it runs, and the run then idles until an interrupt.
    const int halts = s.haltCount;
    StepAndShow();
    if (s.haltCount != halts)
        return;  // the instruction itself halted the simulator
    s.runMode = mode;
    View().EnableStepButton(false);
    View().InvalidateViews();
    View().UpdateToolbarButtons();
    s.runTimer = mode == RunModeRun ? RunTimerId : RunFastTimerId;
    View().StartRunTimer(s.runTimer);
    if (mode == RunModeRun)
        View().FocusSimulatorWindow();
}

void ResetSimulatorCommand()
{
    ResetSimulatorState(false);
    // Written after the reset, so the loaded program's entry address replaces whatever PC the
    // reset left.
    CpuSetRegister(RegisterPc, SRecordLoad.LoadEntryAddress);
    RefreshAfterReset();
}

void ResetCpuCommand()
{
    // Bypasses ResetSimulatorState, so nothing here halts a run or clears the byte counter, the
    // lamps or the latched requests.
    CpuReset(true);
    RefreshAfterReset();
}

void StepCommand()
{
    View().SetRefreshing(true);
    // May take a pending interrupt instead of executing an instruction. Breakpoints are not
    // tested, so a step leaves one freely.
    SimulateOneStep(true);
    View().FocusSimulatorWindow();
    View().SetRefreshing(false);
}

void ClearByteCounter()
{
    SimulatorWindowState.byteCounter = 0;
    View().InvalidateDisassembly();
    View().FocusSimulatorWindow();
}

void FlipRomWrite()
{
    SetRomWriteEnabled(!IsRomWriteEnabled());
    View().InvalidateChangedLamps();
    // A cell's read-only state follows IsWritableAddress, so the dump is compared again even
    // though no byte has changed.
    View().ShowMemoryDump();
}

void FlipExceptionHandling()
{
    SimulatorWindowState.exceptionHandling = !SimulatorWindowState.exceptionHandling;
    View().InvalidateChangedLamps();
}

struct RunCommandEntry {
    int id;
    void (*run)();
};
const RunCommandEntry RunCommands[] = {
    {IDM_SIM_RESET, ResetSimulatorCommand},
    {IDM_SIM_RESETCPU, ResetCpuCommand},
    {IDM_SIM_RUN, [] { StartRun(RunModeRun); }},
    {IDM_SIM_RUNFAST, [] { StartRun(RunModeRunFast); }},
    {IDM_SIM_HALT, Halt},
    {IDM_SIM_STEP, StepCommand},
    {IDM_SIM_CLEARCOUNTER, ClearByteCounter},
    {IDM_SIM_ROMWRITE, FlipRomWrite},
    {IDM_SIM_EXCEPTIONS, FlipExceptionHandling},
};

struct BreakCommandEntry {
    int id;
    void (*run)(uint32_t address);
};
const BreakCommandEntry BreakCommands[] = {
    {IDM_SIM_SETBREAK, [](uint32_t a) { SetBreakpoint(a, false); }},
    {IDM_SIM_REMOVEBREAK, [](uint32_t a) { RemoveBreakpoint(a); }},
    {IDM_SIM_CLEARBREAKS, [](uint32_t) { ClearAllBreakpointsAndBreakFlags(); }},
    {IDM_SIM_ENABLEBREAK, [](uint32_t a) { EnableBreakpoint(a); }},
    {IDM_SIM_DISABLEBREAK, [](uint32_t a) { DisableBreakpoint(a); }},
    {IDM_SIM_ENABLEIOBREAK, [](uint32_t) { SimulatorWindowState.breakOnIo = true; }},
    {IDM_SIM_DISABLEIOBREAK, [](uint32_t) { SimulatorWindowState.breakOnIo = false; }},
    {IDM_SIM_ENABLEIRQBREAK, [](uint32_t) { SimulatorWindowState.breakOnIrq = true; }},
    {IDM_SIM_DISABLEIRQBREAK, [](uint32_t) { SimulatorWindowState.breakOnIrq = false; }},
    {IDM_SIM_GOTOHERE,
        [](uint32_t a) {
            SetBreakpoint(a, true);
            StartRun(RunModeRunFast);
        }},
};

struct RunControlHooksImpl : simulator::SimulatorHooks {
    void HaltSimulator() override { Halt(); }
    void HaltSimulatorWithMessage(const char* text) override
    {
        Halt();
        View().MessageBox(text, simulator::SimulatorCaption, simulator::BoxExclamation);
    }
    void EndInterruptService(int level) override
    {
        if (level >= 1 && level <= IrqLevels)
            SimulatorWindowState.serviceLamp[level] = false;
        View().InvalidateChangedLamps();
    }
    bool IsExceptionHandlingEnabled() override { return SimulatorWindowState.exceptionHandling; }
    bool BreakOnIoAccess() override
    {
        if (ioBrokeInStep)
            return true;
        if (!SimulatorWindowState.breakOnIo || !IsRunning())
            return false;
        Halt();
        ioBrokeInStep = stepDepth > 0;
        return true;
    }
    // The text goes into the panel's line being built, while the panel is shown.
    void AppendDisassemblyText(const char* text) override
    {
        if (SimulatorPanel.viewsEnabled)
            SimulatorPanel.AppendDisassemblyText(text);
    }
};
RunControlHooksImpl runControlHooks;

}  // namespace

void RefreshSimulatorViews()
{
    View().ShowRegisters();
    // No repaint is asked for here because InvalidateViews below covers the disassembly.
    View().RefreshDisassembly(false);
    View().ShowMemoryDump();
    View().InvalidateViews();
}

int RunControlCommand(int id)
{
    if (id >= IDM_SIM_IRQ1 && id <= IDM_SIM_IRQ7) {
        SimulatorWindowState.irqRequest[id - IDM_SIM_IRQ1 + 1] = true;
        View().InvalidateChangedLamps();
        return 1;
    }
    for (const RunCommandEntry& entry : RunCommands) {
        if (entry.id == id) {
            entry.run();
            return 1;
        }
    }
    return 0;
}

int BreakCommand(int id, uint32_t lineAddress)
{
    for (const BreakCommandEntry& entry : BreakCommands) {
        if (entry.id == id) {
            entry.run(lineAddress);
            return 1;
        }
    }
    return 0;
}

void RunTimerProc()
{
    SimulatorRunState& s = SimulatorWindowState;
    int count = 0;
    while (IsRunning()) {
        if (Breakpoint* entry = FindBreakpoint(CpuGetPc())) {
            if (entry->state == BreakpointOneShot) {
                *entry = Breakpoint {};
                Halt();
                return;
            }
            if (entry->state == BreakpointEnabled) {
                Halt();
                return;
            }
        }
        s.stepped = true;
        if (s.runMode == RunModeRun) {
            SimulateOneStep(true);
            break;
        }
        SimulateOneStep(false);
        if (++count >= RunFastStepsPerTick)
            break;
    }
    // A halt inside a step left the views as they were during the run.
    if (!IsRunning() && s.stepped) {
        View().ShowRegisters();
        View().ShowMemoryDump();
        View().InvalidateStackView();
        s.stepped = false;
    }
}

int TakeRequestedIrqLevel()
{
    for (int level = 1; level <= IrqLevels; ++level) {
        if (SimulatorWindowState.irqRequest[level]) {
            SimulatorWindowState.irqRequest[level] = false;
            return level;
        }
    }
    return 0;
}

void SimulateOneStep(bool show)
{
    SimulatorRunState& s = SimulatorWindowState;
    int level = TakeRequestedIrqLevel();
    // A device's request is level 1; a button press taken above is consumed.
    if (platform::Seam<simulator::DeviceIrqQuery>::Get().IsDeviceIrqPending())
        level = 1;
    if (level != 0) {
        if (!s.exceptionHandling) {
            Halt();
            View().MessageBox(
                "IRQ-pending but exception handling is disabled", "Message", simulator::BoxNoIcon);
            return;
        }
        const int halts = s.haltCount;
        if (InsideStep([level] { return CpuRequestInterrupt(level); })) {
            s.serviceLamp[level] = true;
            if (show)
                RefreshSimulatorViews();
            if (s.breakOnIrq)
                Halt();
            return;
        }
        // Entering the handler failed and halted the simulator (a double
        // fault): no instruction follows, the registers stay as they were.
        if (s.haltCount != halts)
            return;
    }
    if (Cpu.Stopped) {
        View().InvalidateByteCounter();
        return;
    }
    if (show) {
        StepAndShow();
        View().ShowRegisters();
        View().ShowMemoryDump();
        View().InvalidateStackView();
        View().InvalidateChangedLamps();
        return;
    }
    s.byteCounter += ExecuteInstruction(nullptr);
    View().InvalidateByteCounter();
    View().ShowRegisters();
    View().InvalidateChangedLamps();
}

void StepAndShow()
{
    const uint32_t pc = CpuGetPc();
    uint32_t flowChanged = 0;
    const uint32_t length = ExecuteInstruction(&flowChanged);
    SimulatorWindowState.byteCounter += length;
    View().ShowSteppedInstruction(pc, length, flowChanged != 0);
}

void ResetSimulatorState(bool clearBreakpoints)
{
    SimulatorRunState& s = SimulatorWindowState;
    // Only its halt stops a run's timer.
    if (IsRunning())
        Halt();
    SetRomWriteEnabled(true);
    s.exceptionHandling = true;
    s.runMode = RunModeHalted;
    s.byteCounter = 0;
    Cpu.Stopped = false;
    for (int level = 1; level <= IrqLevels; ++level) {
        s.serviceLamp[level] = false;
        s.irqRequest[level] = false;
    }
    if (clearBreakpoints) {
        View().ClearSelectedLine();
        ClearAllBreakpointsAndBreakFlags();
    }
    CpuReset(false);
    View().UpdateToolbarButtons();
}

void SoftResetSimulator() { ResetSimulatorState(false); }

namespace simulator {
SimulatorHooks& RunControlHooks() { return runControlHooks; }
}  // namespace simulator
