#pragma once
// How run control and the loader reach the simulator window: its run timer,
// its views, its buttons and its message boxes. The program installs the
// window with platform::Seam<SimulatorView>::Install; a test installs a
// recorder with platform::ScopedInstall and calls the tick itself. With none
// installed every call does nothing (a headless run).

#include <cstdint>

#include "platform/Seam.h"

namespace simulator {

// The window's title, and the caption of its boxes.
constexpr char SimulatorCaption[] = "Kaltu Visual Simulator";

// Icons of the window's message boxes.
constexpr int BoxNoIcon = 0;
constexpr int BoxExclamation = 48;

struct SimulatorView {
    virtual ~SimulatorView() = default;

    // The run timer: every RunTimerPeriodMs the window calls RunTimerProc.
    // Starting an identifier that runs restarts it.
    virtual void StartRunTimer(int id) { (void)id; }
    virtual void StopRunTimer(int id) { (void)id; }

    // The views, refreshed from the CPU and target memory.
    virtual void ShowRegisters() { }
    virtual void RefreshDisassembly(bool repaint) { (void)repaint; }
    virtual void ShowMemoryDump() { }  // at the window's dump address
    // The view half of a shown step: the instruction at pc ran (length bytes);
    // scroll or rebuild the disassembly and move the PC line.
    virtual void ShowSteppedInstruction(uint32_t pc, uint32_t length, bool flowChanged)
    {
        (void)pc;
        (void)length;
        (void)flowChanged;
    }
    virtual void SetProgramCounterLine(uint32_t pc) { (void)pc; }
    virtual void ClearSelectedLine() { }

    // Repaints (invalidation).
    virtual void InvalidateViews() { }
    virtual void InvalidateDisassembly() { }  // with the byte counter
    virtual void InvalidateByteCounter() { }
    virtual void InvalidateStackView() { }
    virtual void InvalidateChangedLamps() { }

    // Toolbar and buttons.
    virtual void UpdateToolbarButtons() { }
    virtual void EnableStepButton(bool enabled) { (void)enabled; }
    virtual bool IsApplyChangesEnabled() { return false; }
    virtual void EnableApplyChanges(bool enabled) { (void)enabled; }
    // While set the window ignores its edits' change notifications.
    virtual void SetRefreshing(bool refreshing) { (void)refreshing; }
    virtual void FocusSimulatorWindow() { }

    // A box without owner and with an OK button; returns when it is closed.
    virtual void MessageBox(const char* text, const char* caption, int icon)
    {
        (void)text;
        (void)caption;
        (void)icon;
    }
};

// The installed window, or one that does nothing.
inline SimulatorView& View() { return platform::Seam<SimulatorView>::Get(); }

}  // namespace simulator
