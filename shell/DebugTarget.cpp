#include "shell/DebugTarget.h"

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
    if (simulator && state.services.SetSimulatorViewsEnabled)
        state.services.SetSimulatorViewsEnabled(1);
}

bool IsSimulatorTarget() { return GetDebugTargetState().DebugTarget == IDM_SIMULATOR; }

void ResetDebugTarget()
{
    if (IsSimulatorTarget())
        SoftResetSimulator();
}

int LoadTargetImage(const char* path)
{
    const DebugTargetServices& services = GetDebugTargetState().services;
    if (services.SetWaitCursor)
        services.SetWaitCursor(true);
    if (services.SetStatusText)
        services.SetStatusText("Loading to Target");
    int loaded = services.LoadFileIntoSimulator ? services.LoadFileIntoSimulator(path) : 0;
    if (services.SetWaitCursor)
        services.SetWaitCursor(false);
    // A failed load is never reported as done.
    if (services.SetStatusText)
        services.SetStatusText(loaded ? "Load Done" : "Load Failed");
    return loaded;
}

int DebugTargetReadByte(uint32_t address, uint8_t* byte)
{
    (void)address, (void)byte;
    return 0;
}
