#pragma once
// Which target the Debug menu last started (only the simulator here), and the
// loading, resetting and byte reads routed to it. No Qt: the steps that reach
// the simulator window and the status bar go through DebugTargetServices.

#include <cstdint>
#include <functional>

struct DebugTargetServices {
    std::function<void(int enabled)> SetSimulatorViewsEnabled;
    std::function<int(const char* path)> LoadFileIntoSimulator;  // nonzero: loaded
    std::function<void(const char* text)> SetStatusText;
    std::function<void(bool busy)> SetWaitCursor;
};

struct DebugTargetState {
    int DebugTarget = 0;  // 0 until Debug > Simulator, then IDM_SIMULATOR
    DebugTargetServices services;
};

// The shell's one instance.
DebugTargetState& GetDebugTargetState();

void SetDebugTarget(int command);
bool IsSimulatorTarget();
void ResetDebugTarget();
int LoadTargetImage(const char* path);
// Reads nothing and answers 0: asked only while the target is not the simulator.
int DebugTargetReadByte(uint32_t address, uint8_t* byte);
