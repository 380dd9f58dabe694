/*
 * Records the chosen debug target as a command id and passes resets and loads on to the simulator.
 * A reset does nothing until SetDebugTarget has stored IDM_SIMULATOR, while LoadTargetImage goes
 * to the simulator's side whatever the target is.
 */
#include "shell/DebugTarget.h"

#include "platform/Seam.h"
#include "shell/Commands.h"
#include "simulator/MemoryMap.h"
#include "simulator/RunControl.h"

DebugTargetState& GetDebugTargetState()
{
    static DebugTargetState state;
    return state;
}

void SetDebugTarget(int command)
{
    DebugTargetState& state = GetDebugTargetState();
    state.DebugTarget = command;
    bool simulator = command == IDM_SIMULATOR;
    SetDebugTargetIsSimulator(simulator);
    // Choosing another id leaves the views as they are; nothing here disables them.
    if (simulator)
        platform::Seam<DebugTargetSimulator>::Get().SetSimulatorViewsEnabled(1);
}

bool IsSimulatorTarget() { return GetDebugTargetState().DebugTarget == IDM_SIMULATOR; }

void ResetDebugTarget()
{
    if (IsSimulatorTarget())
        SoftResetSimulator();
}

int LoadTargetImage(const char* path)
{
    DebugTargetShell& shell = platform::Seam<DebugTargetShell>::Get();
    shell.SetWaitCursor(true);
    shell.SetStatusText("Loading to Target");
    const int loaded = platform::Seam<DebugTargetSimulator>::Get().LoadFileIntoSimulator(path);
    // The cursor is restored before the result is looked at, so a failed load cannot leave it
    // busy.
    shell.SetWaitCursor(false);
    // A failed load is never reported as done.
    shell.SetStatusText(loaded ? "Load Done" : "Load Failed");
    return loaded;
}

int DebugTargetReadByte(uint32_t address, uint8_t* byte)
{
    (void)address, (void)byte;
    return 0;
}
