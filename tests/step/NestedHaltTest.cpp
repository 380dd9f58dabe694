// A halt requested inside an instruction runs the Halt command nested in the
// step, and the Halt command's disassembly refresh steps the CPU again (decode
// with text). The running instruction must finish as if nothing happened.

#include <cstdint>
#include <string>
#include <vector>

#include "simulator/RunControl.h"
#include "simulator/SimulatorCommands.h"
#include "simulator/SimulatorState.h"
#include "simulator/SimulatorView.h"
#include "simulator/cpu/InstructionStep.h"
#include "tests/step/StepFixture.h"

namespace {

constexpr uint32_t Io = 0x3E0000;

// A disassembly view that rebuilds twelve lines the way the window does.
struct DisassemblyView : simulator::SimulatorView {
    std::vector<std::string> lines;
    int refreshes = 0;
    void RefreshDisassembly(bool) override
    {
        ++refreshes;
        lines.clear();
        uint32_t address = CpuGetPc();
        for (int k = 0; k < 12; ++k) {
            lines.emplace_back();
            address += CpuStep(address, 0, 1, nullptr);
        }
    }
};

// Run control's own hooks, with the step's text caught for the view's lines.
struct TextCatchingHooks : simulator::SimulatorHooks {
    explicit TextCatchingHooks(DisassemblyView& view) : view(view) { }
    simulator::SimulatorHooks& run = simulator::RunControlHooks();
    DisassemblyView& view;
    void HaltSimulator() override { run.HaltSimulator(); }
    void HaltSimulatorWithMessage(const char* text) override { run.HaltSimulatorWithMessage(text); }
    void EndInterruptService(int level) override { run.EndInterruptService(level); }
    bool IsExceptionHandlingEnabled() override { return run.IsExceptionHandlingEnabled(); }
    bool BreakOnIoAccess() override { return run.BreakOnIoAccess(); }
    void AppendDisassemblyText(const char* text) override { view.lines.back() += text; }
};

class NestedHaltTest : public StepTest {
protected:
    void SetUp() override
    {
        StepTest::SetUp();
        devices.Connect(Io, 4);
    }
    void RunFastWithBreakOnIo()
    {
        SimulatorWindowState.breakOnIo = true;
        RunControlCommand(IDM_SIM_RUNFAST);
        RunTimerProc();
    }

    DisassemblyView view;
    platform::ScopedInstall<simulator::SimulatorView> installView {view};
    TextCatchingHooks hooks {view};
    platform::ScopedInstall<simulator::SimulatorHooks> installHooks {hooks};
};

TEST_F(NestedHaltTest, RunFastBreaksOnIoAndNoPartOfTheInstructionReachesADevice)
{
    // Run Fast carries out its first instruction before the run starts, so a
    // NOP leads each instruction that is to break.
    Place(0x1000,
        {
            0x4E71,  // NOP
            0x5239, 0x003E, 0x0000,  // ADDQ.B #1,($3E0000).L
            0x4E71,  // NOP
            0x33C0, 0x003E, 0x0000,  // MOVE.W D0,($3E0000).L
            0x4E71,  // NOP
            0x23F9, 0x003E, 0x0000, 0x003E, 0x0000,  // MOVE.L ($3E0000).L,($3E0000).L
            0x60FE,  // BRA.S *
        });
    Cpu.D[0] = 0x1234;
    const struct {
        const char* what;
        uint32_t pcAfter;
        uint32_t length;
    } breaks[] = {
        {"the read breaks; the write computed from it is dropped", 0x1008, 6},
        {"the first byte breaks; the second is dropped", 0x1010, 6},
        {"four reads and four writes, none performed", 0x101C, 10},
    };
    uint32_t bytes = 0;
    for (const auto& b : breaks) {
        RunFastWithBreakOnIo();
        bytes += 2 + b.length;
        EXPECT_EQ(SimulatorWindowState.runMode, RunModeHalted) << b.what;
        EXPECT_EQ(Cpu.PC, b.pcAfter) << b.what;  // the instruction finished
        EXPECT_EQ(SimulatorWindowState.byteCounter, bytes) << b.what;
        EXPECT_TRUE(devices.calls.empty()) << b.what;
        if (b.pcAfter == 0x1008) {
            // The halt's refresh waited for the ADDQ to finish: the view starts at the PC after it.
            ASSERT_EQ(view.lines.size(), 12u);
            EXPECT_EQ(view.lines[0], "NOP");
            EXPECT_EQ(view.lines[1], "MOVE.W\tD0,($3E0000).L");
        }
    }
    EXPECT_EQ(view.lines[0], "BRA.S\t$101C");

    // The next run breaks again; a Step is no run, and its accesses are made.
    Cpu.PC = 0x1008;
    RunFastWithBreakOnIo();
    EXPECT_EQ(Cpu.PC, 0x1010u);
    EXPECT_TRUE(devices.calls.empty());
    Cpu.PC = 0x1002;
    RunControlCommand(IDM_SIM_STEP);
    EXPECT_EQ(Cpu.PC, 0x1008u);
    ASSERT_EQ(devices.calls.size(), 2u);
    EXPECT_FALSE(devices.calls[0].write);
    EXPECT_TRUE(devices.calls[1].write);
}

// At the level of the step: a halt hook that disassembles from inside the
// instruction, as the Halt command's refresh does.
struct RefreshingHalt : RecordingHooks {
    std::vector<std::string> texts;
    std::string current;
    void HaltSimulator() override
    {
        ++halts;
        for (uint32_t address = 0x1000; address < 0x1010;) {
            current.clear();
            address += CpuStep(address, 0, 1, nullptr);
            texts.push_back(current);
        }
    }
    void AppendDisassemblyText(const char* text) override { current += text; }
};

TEST_F(NestedHaltTest, ARefreshInsideTheInstructionLeavesItsContextAlone)
{
    RefreshingHalt refreshing;
    Place(0x1000,
        {0x0308, 0x0010,  // MOVEP: halts inside the step
            0x4E74, 0x0004,  // RTD: likewise
            0x203C, 0x1234, 0x5678});  // MOVE.L #$12345678,D0
    uint32_t flow = 9;
    EXPECT_EQ(CpuStep(0x1000, 1, 0, &flow), 2u);
    EXPECT_EQ(flow, 0u);
    EXPECT_EQ(Cpu.PC, 0x1002u);
    ASSERT_GE(refreshing.texts.size(), 3u);
    EXPECT_EQ(refreshing.texts[0], "MOVEP.W\t($10,A0),D1");
    EXPECT_EQ(refreshing.texts[1], "RTD\t#4");
    EXPECT_EQ(refreshing.texts[2], "MOVE.L\t#$12345678,D0");
    Cpu.PC = 0x1004;
    EXPECT_EQ(CpuStep(0x1004, 1, 0, &flow), 2u);
    EXPECT_EQ(Cpu.PC, 0x1006u);
    EXPECT_EQ(refreshing.halts, 2);
}

}  // namespace
