#pragma once
// A fresh simulator for each test: the default memory map, a fresh CPU, an
// empty breakpoint table and run state, no load recorded, and a recording
// window and shell.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "simulator/Simulator.h"
#include "simulator/SimulatorView.h"
#include "tests/support/RecordingShellServices.h"

// The state of the breakpoint entry holding the address, or -1 for none.
inline int StateOf(uint32_t address)
{
    const Breakpoint* entry = FindBreakpoint(address);
    return entry ? entry->state : -1;
}

// Records what run control asks of the window.
struct RecordingView : simulator::SimulatorView {
    struct Box {
        std::string text;
        std::string caption;
        int icon;
        bool controlsHalted;  // the toolbar and the Step button, as the box opened
    };
    std::vector<Box> boxes;
    std::vector<int> timersStarted;
    std::vector<int> timersStopped;
    int registerRefreshes = 0;
    int disassemblyRebuilds = 0;
    int memoryDumps = 0;
    int steppedShown = 0;
    bool stepButtonEnabled = true;
    bool toolbarRunning = false;  // the run mode at the toolbar's last update
    bool applyChangesEnabled = false;

    void StartRunTimer(int id) override { timersStarted.push_back(id); }
    void StopRunTimer(int id) override { timersStopped.push_back(id); }
    void ShowRegisters() override { ++registerRefreshes; }
    void RefreshDisassembly(bool) override { ++disassemblyRebuilds; }
    void ShowMemoryDump() override { ++memoryDumps; }
    void ShowSteppedInstruction(uint32_t, uint32_t, bool) override { ++steppedShown; }
    void EnableStepButton(bool enabled) override { stepButtonEnabled = enabled; }
    void UpdateToolbarButtons() override
    {
        toolbarRunning = SimulatorWindowState.runMode != RunModeHalted;
    }
    bool IsApplyChangesEnabled() override { return applyChangesEnabled; }
    void EnableApplyChanges(bool enabled) override { applyChangesEnabled = enabled; }
    void MessageBox(const char* text, const char* caption, int icon) override
    {
        boxes.push_back({text, caption, icon, stepButtonEnabled && !toolbarRunning});
    }
};

class SimulatorFixture : public ::testing::Test {
protected:
    RecordingView view;
    RecordingShellServices shell;

    void SetUp() override
    {
        view = RecordingView {};
        shell.output.clear();
        simulator::TheSimulator() = simulator::Simulator {};
        SetDefaultMemoryMap();
        ASSERT_EQ(InitTargetMemory(), 1);
    }

    void TearDown() override { FreeTargetMemory(); }

    // Writes big-endian words into target memory from address on.
    static void Poke(uint32_t address, std::initializer_list<uint16_t> words)
    {
        for (uint16_t word : words) {
            WriteTargetByte(address++, uint8_t(word >> 8));
            WriteTargetByte(address++, uint8_t(word));
        }
    }

    static uint8_t Peek(uint32_t address)
    {
        uint8_t value = 0;
        ReadTargetByte(address, &value);
        return value;
    }

private:
    platform::ScopedInstall<simulator::SimulatorView> installView_ {view};
};
