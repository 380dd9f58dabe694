// The front panel's model: the disassembly line buffer and its address table,
// register texts, numbers typed into edits, the stack view, the lamps and the
// rectangles each change repaints.

#include "PanelFixture.h"

#include "simulator/SimulatorCommands.h"
#include "simulator/cpu/CpuState.h"

#include <cstring>
#include <string>

namespace {

// Reads from the global SimulatorPanel, which the fixture resets around a test. Tests that build a
// SimulatorPanelState of their own call LineText on that object instead.
std::string Line(int k) { return SimulatorPanel.LineText(k); }

TEST(DisassemblyLineBuffer, ColumnsTabAndCut)
{
    struct Case {
        const char* name;
        bool wide;
        uint32_t address;
        std::vector<const char*> texts;
        const char* expectedStart;
        int column;  // before the line is finished
    };
    // A tab inside a text works like a tab on its own. In the MOVEM case the operands reach column
    // 28, so the second tab adds nothing and the X makes it 29. In the last case 17 plus the 23
    // characters through "$DEF0" make 40, and the comma after them is already cut.
    const Case cases[] = {
        {"nop", true, 0x1000, {"NOP"}, "001000 NOP", 10},
        {"tab to operands", true, 0x1234, {"MOVE.L", "\t", "D0,D1"}, "001234 MOVE.L    D0,D1", 22},
        {"tab past 17 dropped", true, 0, {"MOVEM.L\tD0-D7/A0-A6", "\t", "X"},
            "000000 MOVEM.L   D0-D7/A0-A6X", 29},
        {"narrow address", false, 0x1234, {"NOP"}, "  1234 NOP", 10},
        {"cut at 40", true, 0, {"DC.W\t$1234,$5678,$9ABC,$DEF0,$1111,$2222"},
            "000000 DC.W      $1234,$5678,$9ABC,$DEF0", 40},
    };
    for (const Case& c : cases) {
        SimulatorPanelState panel;
        panel.wideAddresses = c.wide;
        panel.SelectDisassemblyLine(3);
        panel.BeginDisassemblyLine(c.address);
        for (const char* text : c.texts)
            panel.AppendDisassemblyText(text);
        EXPECT_EQ(panel.column, c.column) << c.name;
        panel.FinishDisassemblyLine();
        const std::string line = panel.LineText(3);
        EXPECT_EQ(line.size(), 40u) << c.name;
        EXPECT_EQ(line.substr(0, std::strlen(c.expectedStart)), c.expectedStart) << c.name;
        // Together with the size of 40 and the matching start, this proves that the rest is
        // blanks.
        EXPECT_EQ(line.find_last_not_of(' ') + 1, std::strlen(c.expectedStart)) << c.name;
    }
}

// Binary and hexadecimal keep the low bits that the width allows and pad with zeros: $1FF at 8
// bits gives eight ones, $ABCDE at 16 bits gives BCDE. Decimal is signed and isn't cut to the
// width, so 1234567 passes whole at width 3. A width that doesn't suit the radix, such as 24 in
// hexadecimal, or radix 8, gives an empty text.
TEST(FormatRegisterValue, RadixAndWidth)
{
    struct Case {
        int radix, width;
        uint64_t value;
        const char* text;
    };
    const Case cases[] = {
        {2, 16, 0x2704, "0010011100000100"},
        {2, 3, 5, "101"},
        {2, 8, 0x1FF, "11111111"},
        {2, 12, 5, ""},
        {16, 32, 0x1F, "0000001F"},
        {16, 32, 0x123456789AULL, "3456789A"},
        {16, 16, 0xABCDE, "BCDE"},
        {16, 8, 0x7, "07"},
        {16, 64, 0xFEDCBA9876543210ULL, "FEDCBA9876543210"},
        {16, 24, 1, ""},
        {10, 3, 1234567, "1234567"},
        {10, 32, ~0ULL, "-1"},
        {8, 32, 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatRegisterValue(c.radix, c.width, c.value), c.text)
            << c.radix << "/" << c.width;
}

// Result 0 means accepted and 1 refused. The value has to fit the bits, not the text: "101" is 5
// and fits 3 bits, "1101" is 13 and doesn't, while leading zeros do no harm. 2 to the 64th is
// tried in both radixes because it would wrap to 0 and then seem to fit. An empty text counts as
// 0.
TEST(ParseNumber, DigitsOfTheRadixAndValuesThatFit)
{
    struct Case {
        const char* text;
        int radix, bits;
        int result;
        uint64_t value;  // when accepted
    };
    const Case cases[] = {
        {"1F", 16, 64, 0, 0x1F},
        {"1f", 16, 64, 0, 0x1F},
        {"1f", 10, 64, 1, 0},
        {"", 16, 32, 0, 0},
        {"102", 2, 64, 1, 0},
        {"101", 2, 3, 0, 5},
        {"1101", 2, 3, 1, 0},
        {"FFFFFFFF", 16, 32, 0, 0xFFFFFFFF},
        {"100000000", 16, 32, 1, 0},
        {"0000000012345678", 16, 32, 0, 0x12345678},
        {"FFFFFFFFFFFFFFFF", 16, 64, 0, ~0ULL},
        {"10000000000000000", 16, 64, 1, 0},
        {"18446744073709551616", 10, 64, 1, 0},
        {"$10", 16, 32, 1, 0},
        {" 10", 16, 32, 1, 0},
        {"-1", 10, 32, 1, 0},
    };
    for (const Case& c : cases) {
        // A mark to show whether the output was written: a refused text has to leave the caller's
        // variable as it was.
        uint64_t out = 0xDEAD;
        EXPECT_EQ(ParseNumber(c.text, &out, c.radix, c.bits), c.result) << c.text;
        EXPECT_EQ(out, c.result == 0 ? c.value : 0xDEAD) << c.text;
    }
}

// The count is shown modulo 10,000,000, which keeps the text at seven columns: 10000001 appears as
// 0000001, and $FFFFFFFF, which is 4294967295, as 4967295.
TEST(ByteCounterText, SevenDigitsWhateverTheCount)
{
    EXPECT_EQ(ByteCounterText(0), "0000000");
    EXPECT_EQ(ByteCounterText(1234), "0001234");
    EXPECT_EQ(ByteCounterText(9999999), "9999999");
    EXPECT_EQ(ByteCounterText(10000001), "0000001");
    EXPECT_EQ(ByteCounterText(0xFFFFFFFF), "4967295");
}

// A rectangle is left, top, right, bottom. The disassembly runs from 7 to 327, 40 columns of 8,
// and from 164 to 320, 12 rows of 13. A point's line works out as (y - 164) / 13, so y = 319 gives
// 11 and 320 is outside. The x of 327 still counts as inside.
TEST(PanelRects, FromTheViewFontMetrics)
{
    SimulatorPanelState panel;
    EXPECT_EQ(panel.TargetNameRect(), (PanelRect {7, 51, 223, 64}));
    EXPECT_EQ(panel.ByteCounterRect(), (PanelRect {55, 422, 111, 435}));
    EXPECT_EQ(panel.DisassemblyRect(), (PanelRect {7, 164, 327, 320}));
    // The top row of line 0, the last row of line 11, and just below it.
    EXPECT_EQ(panel.DisassemblyLineAt(7, 164), 0);
    EXPECT_EQ(panel.DisassemblyLineAt(327, 164 + 12 * 13 - 1), 11);
    EXPECT_EQ(panel.DisassemblyLineAt(100, 164 + 12 * 13), -1);
    EXPECT_EQ(panel.DisassemblyLineAt(6, 200), -1);
    EXPECT_EQ(panel.DisassemblyLineAt(100, 163), -1);
}

using DisassemblyView = PanelFixture;

TEST_F(DisassemblyView, RefreshBuildsTwelveLinesFromThePc)
{
    Nops(0x1000, 14);
    CpuSetRegister(RegisterPc, 0x1000);
    panel.RefreshDisassembly(true);
    std::vector<uint32_t> expected;
    for (uint32_t a = 0x1000; a <= 0x1018; a += 2)
        expected.push_back(a);
    EXPECT_EQ(Entries(), expected);
    EXPECT_EQ(Line(0).substr(0, 10), "001000 NOP");
    EXPECT_EQ(Line(11).substr(0, 10), "001016 NOP");
    EXPECT_EQ(PcLine(), 0);
    // The disassembly area and the byte counter are repainted.
    ASSERT_EQ(panel.invalidated.size(), 2u);
    EXPECT_EQ(panel.invalidated[0], SimulatorPanel.DisassemblyRect());
    EXPECT_EQ(panel.invalidated[1], SimulatorPanel.ByteCounterRect());
}

TEST_F(DisassemblyView, StraightSteppingKeepsThePcLineAtNine)
{
    Nops(0x1000, 40);
    CpuSetRegister(RegisterPc, 0x1000);
    panel.RefreshDisassembly(false);
    std::vector<int> pcLines;
    for (int i = 0; i < 14; ++i) {
        RunControlCommand(IDM_SIM_STEP);
        pcLines.push_back(PcLine());
    }
    EXPECT_EQ(pcLines, (std::vector<int> {1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9, 9, 9, 9}));
    // The lines scrolled by rotating buffers: text and addresses still agree.
    EXPECT_EQ(SimulatorPanel.lineAddress[0], 0x100A);
    for (int k = 0; k < DisassemblyLineCount; ++k) {
        char address[8];
        std::snprintf(address, sizeof address, "%6.6X", unsigned(SimulatorPanel.lineAddress[k]));
        EXPECT_EQ(Line(k).substr(0, 6), address) << k;
    }
    EXPECT_EQ(SimulatorPanel.lineAddress[12], SimulatorPanel.lineAddress[11] + 2);
    EXPECT_EQ(SimulatorWindowState.byteCounter, 28u);
}

TEST_F(DisassemblyView, BranchesMoveThePcLineOrRebuild)
{
    struct Case {
        const char* name;
        uint16_t displacement;  // BRA.S from $1000
        uint32_t firstLine;  // after the branch
        int pcLine;
    };
    const Case cases[] = {
        {"to line 5: only the PC line moves", 0x6008, 0x1000, 5},
        {"to line 10: only the PC line moves", 0x6012, 0x1000, 10},
        {"to line 11: rebuilt from there", 0x6014, 0x1016, 0},
        {"backwards out of view: rebuilt", 0x60F0, 0x0FF2, 0},
    };
    for (const Case& c : cases) {
        Nops(0x0FF0, 40);
        Poke(0x1000, {c.displacement});
        CpuSetRegister(RegisterPc, 0x1000);
        // The table left by the case before may still list $1000. With that entry gone the refresh
        // can't find the PC in the old display and has to build a new one.
        SimulatorPanel.lineAddress[0] = 0;
        panel.RefreshDisassembly(false);
        RunControlCommand(IDM_SIM_STEP);
        EXPECT_EQ(SimulatorPanel.lineAddress[0], c.firstLine) << c.name;
        EXPECT_EQ(PcLine(), c.pcLine) << c.name;
        EXPECT_EQ(SimulatorPanel.pcLineAddress, CpuGetPc()) << c.name;
    }
}

TEST_F(DisassemblyView, NothingHappensWhileTheViewsAreOff)
{
    SimulatorPanel.viewsEnabled = false;
    Nops(0x1000, 4);
    CpuSetRegister(RegisterPc, 0x1000);
    panel.RefreshDisassembly(true);
    panel.ShowRegisters();
    panel.InvalidateViews();
    EXPECT_EQ(Line(0), "");
    EXPECT_TRUE(panel.invalidated.empty());
    EXPECT_TRUE(panel.registersChanged.empty());
}

using RegisterView = PanelFixture;

// A fresh panel holds empty texts, so the first call reports a change for each edit. Later calls
// compare with the text held, and a write to D3 reports that index alone.
TEST_F(RegisterView, OnlyChangedTextsReachTheEdits)
{
    CpuSetRegister(RegisterSr, 0x2704);
    panel.ShowRegisters();
    EXPECT_EQ(panel.registersChanged.size(), size_t(RegisterEditCount));
    EXPECT_EQ(SimulatorPanel.registerText[RegisterSr], "0010011100000100");
    EXPECT_EQ(SimulatorPanel.registerText[RegisterD0], "00000000");
    panel.registersChanged.clear();
    CpuSetRegister(RegisterD0 + 3, 0xCAFE);
    panel.ShowRegisters();
    EXPECT_EQ(panel.registersChanged, (std::vector<int> {RegisterD0 + 3}));
    EXPECT_EQ(SimulatorPanel.registerText[RegisterD0 + 3], "0000CAFE");
}

TEST_F(RegisterView, RefreshesNeverEnableApplyChanges)
{
    Nops(0x1000, 4);
    CpuSetRegister(RegisterPc, 0x1000);
    RunControlCommand(IDM_SIM_STEP);
    RunControlCommand(IDM_SIM_RUN);
    RunControlCommand(IDM_SIM_HALT);
    EXPECT_FALSE(SimulatorPanel.applyEnabled);
    // A user's edit enabled it; a halt leaves it so, a reset disables it.
    panel.EnableApplyChanges(true);
    RunControlCommand(IDM_SIM_RUN);
    RunControlCommand(IDM_SIM_HALT);
    EXPECT_TRUE(SimulatorPanel.applyEnabled);
    RunControlCommand(IDM_SIM_RESET);
    EXPECT_FALSE(SimulatorPanel.applyEnabled);
}

using MemoryDumpView = PanelFixture;

// A row is 16 bytes, so row 3 starts at $FFF8 + $30 = $10028. The start address is chosen to let
// the end of RAM fall inside the first row, between cells 7 and 8.
TEST_F(MemoryDumpView, CellsShowBytesOrXXAndAreReadOnlyWhereUnwritable)
{
    Poke(0xFFF8, {0x1234, 0x5678});
    panel.ShowMemoryDumpAt(0xFFF8);
    EXPECT_EQ(SimulatorPanel.rowAddress[0], "0000FFF8");
    EXPECT_EQ(SimulatorPanel.rowAddress[3], "00010028");
    EXPECT_EQ(SimulatorPanel.cell[0], "12");
    EXPECT_EQ(SimulatorPanel.cell[3], "78");
    EXPECT_FALSE(SimulatorPanel.cellReadOnly[7]);  // $FFFF, the last RAM byte
    EXPECT_EQ(SimulatorPanel.cell[8], "XX");  // $10000, unmapped
    EXPECT_TRUE(SimulatorPanel.cellReadOnly[8]);
    EXPECT_FALSE(SimulatorPanel.refreshing);

    // ROM reads its bytes and is read-only while the ROM write option is off.
    SetRomWriteEnabled(false);
    panel.ShowMemoryDumpAt(0x300000);
    EXPECT_EQ(SimulatorPanel.cell[0], "FF");
    EXPECT_TRUE(SimulatorPanel.cellReadOnly[0]);
    panel.cellsChanged = 0;
    panel.ShowMemoryDumpAt(0x300000);
    EXPECT_EQ(panel.cellsChanged, 0);  // nothing changed, nothing redrawn
}

using StackView = PanelFixture;

TEST_F(StackView, RecentresOnlyWhenTheSpLeavesTheWindow)
{
    // The moves depend on their order, since the base is kept from one paint to the next. A new
    // base is the SP less 12: $3000 gives $2FF4. At $2FFC the offset of 8 is accepted; at $2FF8 it
    // would be 4, so the base becomes $2FEC and the offset 12 again.
    struct Move {
        uint32_t sp;
        uint32_t base;
        int offset;  // of the SP from the base, in bytes
        bool moved;
    };
    const Move moves[] = {
        {0x3000, 0x2FF4, 12, true},
        {0x3000, 0x2FF4, 12, false},
        {0x2FFC, 0x2FF4, 8, true},  // a push inside the window
        {0x2FF8, 0x2FEC, 12, true},  // too near the base: re-centred
        {0x2FF8, 0x2FEC, 12, false},
    };
    for (const Move& m : moves) {
        CpuSetRegister(RegisterSp, m.sp);
        const StackViewPicture picture = SimulatorPanel.PaintStackView();
        EXPECT_EQ(picture.base, m.base) << std::hex << m.sp;
        // Two bytes make a row of 13 pixels. An offset of 12 gives 343 + 78 + 19 = 440, an offset
        // of 8 gives 414.
        EXPECT_EQ(picture.markerY, 343 + m.offset * 13 / 2 + 19) << std::hex << m.sp;
        EXPECT_EQ(picture.markerMoved, m.moved) << std::hex << m.sp;
    }
    Poke(0x2FEC, {0xBEEF});
    const StackViewPicture picture = SimulatorPanel.PaintStackView();
    EXPECT_EQ(picture.rows[0], "00002FEC BEEF");
    EXPECT_EQ(picture.rows[7], "00002FFA 0000");
}

TEST_F(StackView, UnmappedBytesReadFF)
{
    CpuSetRegister(RegisterSp, 0x20000);
    const StackViewPicture picture = SimulatorPanel.PaintStackView();
    EXPECT_EQ(picture.rows[0], "0001FFF4 FFFF");
}

using LampView = PanelFixture;

TEST_F(LampView, OnlyChangedLampsAreRepainted)
{
    SetRomWriteEnabled(true);
    panel.InvalidateChangedLamps();
    // After a reset the exception handling and ROM write lamps are on.
    ASSERT_EQ(panel.invalidated.size(), 2u);
    EXPECT_EQ(panel.invalidated[0], (PanelRect {28, 364, 42, 378}));
    EXPECT_EQ(panel.invalidated[1], (PanelRect {28, 381, 42, 395}));
    panel.invalidated.clear();
    panel.InvalidateChangedLamps();
    EXPECT_TRUE(panel.invalidated.empty());

    SimulatorWindowState.breakOnIo = true;
    SimulatorWindowState.serviceLamp[3] = true;
    SimulatorWindowState.runMode = RunModeRunFast;
    panel.InvalidateChangedLamps();
    EXPECT_EQ(panel.invalidated,
        (std::vector<PanelRect> {{235, 76, 249, 90}, {235, 110, 249, 124}, {122, 112, 136, 153}}));
    EXPECT_EQ(LampPlaceOf(LampService1 + 6).x, 209);
    EXPECT_EQ(LampPlaceOf(LampBreakOnIrq).y, 100);
}

using HaltInsideStep = PanelFixture;

TEST_F(HaltInsideStep, StopsTheTimerAtOnceAndShowsTheFinishedInstruction)
{
    // MOVE.B D0,$3E0000 (an IO bank) with break on IO, after two NOPs.
    Nops(0x1000, 2);
    Poke(0x1004, {0x13C0, 0x003E, 0x0000, 0x4E71});
    CpuSetRegister(RegisterPc, 0x1000);
    panel.RefreshDisassembly(false);
    SimulatorWindowState.breakOnIo = true;
    RunControlCommand(IDM_SIM_RUNFAST);
    RunTimerProc();
    EXPECT_EQ(SimulatorWindowState.runMode, RunModeHalted);
    EXPECT_EQ(panel.timersStopped, (std::vector<int> {RunFastTimerId}));
    // The views show the PC after the instruction, not half way through it.
    EXPECT_EQ(CpuGetPc(), 0x100Au);
    EXPECT_EQ(SimulatorPanel.registerText[RegisterPc], "0000100A");
    EXPECT_EQ(SimulatorPanel.pcLineAddress, 0x100Au);
    EXPECT_TRUE(SimulatorPanel.stepEnabled);
}

TEST_F(HaltInsideStep, ABoxFromInsideAStepComesAfterTheRunStopped)
{
    // ILLEGAL with exception handling off: the core halts with a message.
    Nops(0x1000, 2);
    Poke(0x1004, {0x4AFC});
    CpuSetRegister(RegisterPc, 0x1000);
    RunControlCommand(IDM_SIM_EXCEPTIONS);
    RunControlCommand(IDM_SIM_RUNFAST);
    RunTimerProc();
    ASSERT_EQ(panel.boxes.size(), 1u);
    EXPECT_EQ(panel.boxes[0].timersStopped, 1u);
    EXPECT_EQ(panel.boxes[0].runMode, RunModeHalted);
    EXPECT_EQ(SimulatorWindowState.runMode, RunModeHalted);
}

TEST_F(HaltInsideStep, ResetSimulatorWhileRunningHaltsFirst)
{
    Nops(0x1000, 8);
    CpuSetRegister(RegisterPc, 0x1000);
    RunControlCommand(IDM_SIM_RUNFAST);
    RunControlCommand(IDM_SIM_RESET);
    EXPECT_EQ(SimulatorWindowState.runMode, RunModeHalted);
    EXPECT_EQ(panel.timersStopped, (std::vector<int> {RunFastTimerId}));
    EXPECT_TRUE(SimulatorPanel.stepEnabled);
}

}  // namespace
