#pragma once
// Which target the Debug menu last started (only the simulator here), and the
// loading, resetting and byte reads routed to it. No Qt: the steps that reach
// the simulator window and the frame go through the two interfaces below,
// installed with platform::Seam.

#include <cstdint>

// The simulator window's side; without a window nothing loads.
struct DebugTargetSimulator {
    virtual ~DebugTargetSimulator() = default;
    virtual void SetSimulatorViewsEnabled(int enabled) { (void)enabled; }
    // Nonzero when the file loaded.
    virtual int LoadFileIntoSimulator(const char* path)
    {
        (void)path;
        return 0;
    }
};

// The frame's side: the status bar's text and the wait cursor.
struct DebugTargetShell {
    virtual ~DebugTargetShell() = default;
    virtual void SetStatusText(const char* text) { (void)text; }
    virtual void SetWaitCursor(bool busy) { (void)busy; }
};

struct DebugTargetState {
    int DebugTarget = 0;  // 0 until Debug > Simulator, then IDM_SIMULATOR
};

// The shell's one instance.
DebugTargetState& GetDebugTargetState();

void SetDebugTarget(int command);
bool IsSimulatorTarget();
void ResetDebugTarget();
int LoadTargetImage(const char* path);
// Reads nothing and answers 0: asked only while the target is not the simulator.
int DebugTargetReadByte(uint32_t address, uint8_t* byte);
