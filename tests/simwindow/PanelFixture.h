#pragma once
// A fresh simulator and panel for each test: run control's hooks, the panel
// view installed as the window, and every rectangle it invalidates recorded.

#include "tests/run/SimulatorFixture.h"

#include "simulator/RunControl.h"
#include "simulator/SimulatorHooks.h"
#include "simulator/SimulatorPanel.h"

#include <string>
#include <vector>

struct RecordingPanelView : simulator::PanelView {
    std::vector<PanelRect> invalidated;
    std::vector<int> registersChanged;
    int cellsChanged = 0;
    std::vector<int> timersStopped;
    // Each box's text, with the run state the user sees under it.
    struct Box {
        std::string text;
        size_t timersStopped;
        int runMode;
    };
    std::vector<Box> boxes;

    void MessageBox(const char* text, const char*, int) override
    {
        boxes.push_back({text, timersStopped.size(), SimulatorWindowState.runMode});
    }

    void StopRunTimer(int id) override { timersStopped.push_back(id); }
    void InvalidatePanel(const PanelRect& rect) override { invalidated.push_back(rect); }
    void RegisterTextChanged(int index) override { registersChanged.push_back(index); }
    void CellChanged(int) override { ++cellsChanged; }
};

class PanelFixture : public SimulatorFixture {
protected:
    RecordingPanelView panel;

    void SetUp() override
    {
        SimulatorFixture::SetUp();
        SimulatorPanel = SimulatorPanelState {};
        SimulatorPanel.viewsEnabled = true;
    }
    void TearDown() override
    {
        SimulatorPanel = SimulatorPanelState {};
        SimulatorFixture::TearDown();
    }

    // count NOPs from address on.
    static void Nops(uint32_t address, int count)
    {
        for (int i = 0; i < count; ++i)
            Poke(address + 2 * uint32_t(i), {0x4E71});
    }
    static std::vector<uint32_t> Entries()
    {
        return {std::begin(SimulatorPanel.lineAddress), std::end(SimulatorPanel.lineAddress)};
    }
    // The display line that the PC line is drawn on, or -1.
    static int PcLine()
    {
        for (int k = 0; k < DisassemblyLineCount; ++k)
            if (SimulatorPanel.lineAddress[k] == SimulatorPanel.pcLineAddress)
                return k;
        return -1;
    }

private:
    // Over the fixture's recording view.
    platform::ScopedInstall<simulator::SimulatorView> installPanel {panel};
    platform::ScopedInstall<simulator::SimulatorHooks> installHooks {simulator::RunControlHooks()};
};
