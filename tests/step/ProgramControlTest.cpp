// Branches, DBcc, calls and returns, stack frames, status moves, CHK, TRAP,
// STOP, and how each leaves the PC and the flow-changed flag.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "simulator/cpu/Exceptions.h"
#include "tests/step/StepFixture.h"
#include "tests/support/RecordingShellServices.h"

namespace {

constexpr uint32_t Handler = 0x3800;

class ProgramControlTest : public StepTest {
protected:
    void SetUp() override
    {
        StepTest::SetUp();
        for (int vector = 2; vector < 48; ++vector)
            PokeLong(4 * uint32_t(vector), Handler + 4 * uint32_t(vector));
    }
    static uint32_t HandlerOf(int vector) { return Handler + 4 * uint32_t(vector); }
    // The PC of the frame on top of the supervisor stack.
    static uint32_t StackedPc() { return PeekLong(Cpu.A[7] + 2); }
};

struct FlowCase {
    const char* what;
    std::vector<uint16_t> code;  // at $1000
    uint8_t ccr;
    uint32_t d0;
    uint32_t pcOut;
    uint32_t d0Out;
    uint32_t length;
    uint32_t flowChanged;
};

TEST_F(ProgramControlTest, BranchesAndDbcc)
{
    const FlowCase cases[] = {
        {"BRA.S to itself", {0x60FE}, 0, 0, 0x1000, 0, 2, 1},
        {"BRA.S $FF goes odd, fetches nothing", {0x60FF}, 0, 0, 0x1001, 0, 2, 1},
        {"BRA word", {0x6000, 0x0010}, 0, 0, 0x1012, 0, 4, 1},
        {"BRA word backwards", {0x6000, 0xFFFC}, 0, 0, 0x0FFE, 0, 4, 1},
        {"BNE not taken", {0x6606}, 0x04, 0, 0x1002, 0, 2, 0},
        {"BNE word not taken", {0x6600, 0x0100}, 0x04, 0, 0x1004, 0, 4, 0},
        {"BGT taken", {0x6E10}, 0x0A, 0, 0x1012, 0, 2, 1},
        {"DBF at 0 falls through", {0x51C8, 0xFFFE}, 0, 0x00010000, 0x1004, 0x0001FFFF, 4, 0},
        {"DBF counts and branches", {0x51C8, 0xFFFA}, 0, 0x00000002, 0x0FFC, 0x00000001, 4, 1},
        {"DBNE true: no decrement", {0x56C8, 0xFFFE}, 0, 5, 0x1004, 5, 4, 0},
        {"DBEQ false: decrement", {0x57C8, 0x0010}, 0, 5, 0x1012, 4, 4, 1},
    };
    for (const FlowCase& c : cases) {
        Cpu.PC = 0x1000;
        Cpu.SR = uint16_t(0x2700 | c.ccr);
        Cpu.D[0] = c.d0;
        Place(0x1000, c.code);
        const Executed executed = Execute();
        EXPECT_EQ(Cpu.PC, c.pcOut) << c.what;
        EXPECT_EQ(Cpu.D[0], c.d0Out) << c.what;
        EXPECT_EQ(executed.length, c.length) << c.what;
        EXPECT_EQ(executed.flowChanged, c.flowChanged) << c.what;
    }
}

TEST_F(ProgramControlTest, CallsPushTheFollowingAddress)
{
    Cpu.A[7] = 0x2800;
    EXPECT_EQ(Run({0x6100, 0x0100}).flowChanged, 1u);  // BSR at $1000
    EXPECT_EQ(Cpu.PC, 0x1102u);
    EXPECT_EQ(Cpu.A[7], 0x27FCu);
    EXPECT_EQ(PeekLong(0x27FC), 0x1004u);
    Run({0x4E75});  // RTS
    EXPECT_EQ(Cpu.PC, 0x1004u);
    EXPECT_EQ(Cpu.A[7], 0x2800u);

    Cpu.PC = 0x1000;
    Cpu.A[0] = 0x1800;
    Run({0x4E90});  // JSR (A0)
    EXPECT_EQ(Cpu.PC, 0x1800u);
    EXPECT_EQ(PeekLong(Cpu.A[7]), 0x1002u);
    Cpu.PC = 0x1000;
    Run({0x4EB9, 0x0000, 0x1234});  // JSR $1234.L
    EXPECT_EQ(Cpu.PC, 0x1234u);
    EXPECT_EQ(PeekLong(Cpu.A[7]), 0x1006u);
    Cpu.PC = 0x1000;
    const Executed jump = Run({0x4EF8, 0x2000});  // JMP $2000.W
    EXPECT_EQ(Cpu.PC, 0x2000u);
    EXPECT_EQ(jump.length, 4u);
    EXPECT_EQ(jump.flowChanged, 1u);
}

TEST_F(ProgramControlTest, AFailedPushLeavesTheCallUnmade)
{
    Cpu.A[7] = 0x00200000;  // unmapped: the long write fails
    const Executed executed = Run({0x6110});  // BSR.S
    EXPECT_EQ(executed.flowChanged, 0u);
    EXPECT_EQ(Cpu.PC, 0x1002u);
    EXPECT_EQ(Cpu.A[7], 0x001FFFFCu);
}

TEST_F(ProgramControlTest, RteReturnsWithoutTrace)
{
    Cpu.A[7] = 0x2800;
    PokeWord(0x2800, 0x8000);  // user state with the trace bit
    PokeLong(0x2802, 0x2000);
    const Executed executed = Run({0x4E73});
    EXPECT_EQ(executed.flowChanged, 1u);
    EXPECT_EQ(Cpu.PC, 0x2000u);  // no trace exception after an RTE
    EXPECT_EQ(Cpu.SR, 0x8000);
    EXPECT_EQ(Cpu.A[7], 0x2806u);
    EXPECT_EQ(hooks.endedLevels, std::vector<int> {7});
    // In the user state RTE is a privilege violation.
    Cpu.SR = 0;
    Cpu.PC = 0x1000;
    Run({0x4E73});
    EXPECT_EQ(Cpu.PC, HandlerOf(VectorPrivilegeViolation));
}

TEST_F(ProgramControlTest, TraceFollowsTheInstructionThatLeavesT1Set)
{
    Cpu.SR = 0x2700;
    const Executed executed = Run({0x46FC, 0xA700});  // MOVE #$A700,SR
    EXPECT_EQ(executed.flowChanged, 1u);
    EXPECT_EQ(Cpu.PC, HandlerOf(VectorTrace));
    EXPECT_EQ(StackedPc(), 0x1004u);
    // With exception handling off the simulator halts with the trace message.
    RecordingHooks off;
    off.exceptionHandling = false;
    Cpu.SR = 0xA700;
    Cpu.PC = 0x1000;
    Run({0x4E71});
    EXPECT_EQ(off.messages.size(), 1u);
    EXPECT_EQ(Cpu.PC, 0x1002u);
}

TEST_F(ProgramControlTest, LinkAndUnlink)
{
    Cpu.A[7] = 0x2800;
    Cpu.A[6] = 0x12345678;
    EXPECT_EQ(Run({0x4E56, 0xFFF8}).length, 4u);  // LINK A6,#-8
    EXPECT_EQ(PeekLong(0x27FC), 0x12345678u);
    EXPECT_EQ(Cpu.A[6], 0x27FCu);
    EXPECT_EQ(Cpu.A[7], 0x27F4u);
    Run({0x4E5E});  // UNLK A6
    EXPECT_EQ(Cpu.A[6], 0x12345678u);
    EXPECT_EQ(Cpu.A[7], 0x2800u);
    // LINK A7 pushes the decremented A7.
    Cpu.PC = 0x1000;
    Run({0x4E57, 0x0000});
    EXPECT_EQ(PeekLong(0x27FC), 0x27FCu);
}

TEST_F(ProgramControlTest, ChkBounds)
{
    struct {
        uint32_t d0;
        bool traps;
        uint8_t n;
    } const cases[] = {{0x00010005, false, 0}, {0x0000FFFF, true, 1}, {11, true, 0}, {10, false, 0},
        {0, false, 0}};
    for (const auto& c : cases) {
        Cpu.PC = 0x1000;
        Cpu.A[7] = 0x2800;
        Cpu.SR = 0x2700 | 0x08 * (1 - c.n);  // N starts opposite to the expected
        Cpu.D[0] = c.d0;
        Run({0x41BC, 0x000A});  // CHK #10,D0
        if (c.traps) {
            EXPECT_EQ(Cpu.PC, HandlerOf(VectorChk)) << c.d0;
            EXPECT_EQ(StackedPc(), 0x1004u) << c.d0;
            EXPECT_EQ((PeekWord(Cpu.A[7]) >> 3) & 1, c.n) << c.d0;
        } else {
            EXPECT_EQ(Cpu.PC, 0x1004u) << c.d0;
        }
    }
    Cpu.PC = 0x1000;
    Run({0x4100});  // CHK.L is illegal here
    EXPECT_EQ(Cpu.PC, HandlerOf(VectorIllegalInstruction));
    // A data-register bound on D4 is a CHK too.
    Cpu.PC = 0x1000;
    Cpu.D[0] = 10;
    Cpu.D[4] = 11;
    Run({0x4980});  // CHK.W D0,D4
    EXPECT_EQ(Cpu.PC, HandlerOf(VectorChk));
    EXPECT_EQ(StackedPc(), 0x1002u);
}

TEST_F(ProgramControlTest, TrapsStackTheNextInstruction)
{
    Run({0x4E43});  // TRAP #3
    EXPECT_EQ(Cpu.PC, HandlerOf(VectorTrapBase + 3));
    EXPECT_EQ(StackedPc(), 0x1002u);
    Cpu.PC = 0x1000;
    Cpu.SR = 0x2702;
    Run({0x4E76});  // TRAPV with V set
    EXPECT_EQ(Cpu.PC, HandlerOf(VectorTrapv));
    EXPECT_EQ(StackedPc(), 0x1002u);
    Cpu.PC = 0x1000;
    Cpu.D[1] = 0;
    Run({0x80C1});  // DIVU D1,D0 by zero
    EXPECT_EQ(Cpu.PC, HandlerOf(VectorDivideByZero));
    EXPECT_EQ(StackedPc(), 0x1002u);
    Cpu.PC = 0x1000;
    Run({0xA123});  // line A stacks its own address
    EXPECT_EQ(Cpu.PC, HandlerOf(VectorLineA));
    EXPECT_EQ(StackedPc(), 0x1000u);
}

TEST_F(ProgramControlTest, WithHandlingOffTrapsAdvanceThePcOnce)
{
    RecordingHooks off;
    off.exceptionHandling = false;
    struct {
        const char* what;
        std::vector<uint16_t> code;
        uint16_t sr;
        uint32_t pcOut;
    } const cases[] = {
        {"TRAP #3", {0x4E43}, 0x2700, 0x1002},
        {"TRAPV", {0x4E76}, 0x2702, 0x1002},
        {"DIVU #0,D0", {0x80FC, 0x0000}, 0x2700, 0x1004},
        {"CHK #10,D0 with D0 = 11", {0x41BC, 0x000A}, 0x2700, 0x1004},
        {"ILLEGAL", {0x4AFC}, 0x2700, 0x1002},
    };
    for (const auto& c : cases) {
        Cpu.PC = 0x1000;
        Cpu.SR = c.sr;
        Cpu.D[0] = 11;
        Place(0x1000, c.code);
        const size_t before = off.messages.size();
        const Executed executed = Execute();
        EXPECT_EQ(Cpu.PC, c.pcOut) << c.what;
        EXPECT_EQ(executed.flowChanged, 0u) << c.what;
        EXPECT_EQ(off.messages.size(), before + 1) << c.what;
    }
}

TEST_F(ProgramControlTest, AnExtensionWordThatCannotBeFetchedEndsTheInstruction)
{
    // Each starts in the last word of RAM; its extension lies beyond.
    struct {
        const char* what;
        uint16_t opcode;
    } const cases[] = {
        {"JMP abs.L", 0x4EF9},
        {"JSR abs.L", 0x4EB9},
        {"BRA word", 0x6000},
        {"ORI.W #,D0", 0x0040},
        {"MOVE.W #,D0", 0x303C},
        {"LEA abs.W", 0x41F8},
    };
    for (const auto& c : cases) {
        Cpu.PC = 0xFFFE;
        Cpu.A[7] = 0x2800;
        Cpu.A[0] = 0x5555;
        Cpu.D[0] = 0x1234;
        PokeWord(0xFFFE, c.opcode);
        const Executed executed = Execute();
        EXPECT_EQ(Cpu.PC, HandlerOf(VectorBusError)) << c.what;
        EXPECT_EQ(executed.flowChanged, 1u) << c.what;
        EXPECT_EQ(Cpu.D[0], 0x1234u) << c.what;
        EXPECT_EQ(Cpu.A[0], 0x5555u) << c.what;
        EXPECT_EQ(Cpu.A[7], 0x2800u - 6) << c.what;  // only the bus error's frame
    }
    // With handling off the PC moves by the bytes fetched: the opcode only.
    RecordingHooks off;
    off.exceptionHandling = false;
    Cpu.PC = 0xFFFE;
    PokeWord(0xFFFE, 0x4EF9);
    EXPECT_EQ(Execute().length, 2u);
    EXPECT_EQ(Cpu.PC, 0x10000u);
    EXPECT_EQ(off.messages.size(), 1u);
}

TEST_F(ProgramControlTest, MonitorCallWithAnUnreadableFunctionWord)
{
    // TRAP #14 at an odd address: the function word read raises the address
    // error, whose handler runs; 4 is not added to its PC.
    Cpu.PC = 0x1001;
    Poke(0x1001, {0x4E, 0x4E, 0x00, 0x01});
    const Executed executed = Execute();
    EXPECT_EQ(executed.flowChanged, 1u);
    EXPECT_EQ(Cpu.PC, HandlerOf(VectorAddressError));
}

TEST_F(ProgramControlTest, StatusRegisterMovesAndStop)
{
    Cpu.A[0] = 0x2000;
    PokeWord(0x2000, 0x1234);
    Run({0x44D0});  // MOVE (A0),CCR
    EXPECT_EQ(Cpu.SR, 0x2734);
    Cpu.PC = 0x1000;
    Cpu.D[0] = 0xFFFFFFFF;
    Run({0x40C0});  // MOVE SR,D0
    EXPECT_EQ(Cpu.D[0], 0xFFFF2734u);

    Cpu.PC = 0x1000;
    const Executed stop = Run({0x4E72, 0x2000});  // STOP #$2000
    EXPECT_EQ(stop.length, 4u);
    EXPECT_EQ(Cpu.PC, 0x1004u);
    EXPECT_EQ(Cpu.SR, 0x2000);
    EXPECT_TRUE(Cpu.Stopped);

    // In the user state MOVE to SR, STOP and MOVE USP are privileged.
    for (const uint16_t opcode : {0x46FC, 0x4E72, 0x4E60}) {
        Cpu.SR = 0x0000;
        Cpu.PC = 0x1000;
        Cpu.Stopped = false;
        Cpu.SavedSsp = 0x2800;
        Run({opcode, 0x2700});
        EXPECT_EQ(Cpu.PC, HandlerOf(VectorPrivilegeViolation)) << std::hex << opcode;
        EXPECT_FALSE(Cpu.Stopped);
    }
    // ORI to CCR is not privileged.
    Cpu.SR = 0x0000;
    Cpu.PC = 0x1000;
    Run({0x003C, 0x0010});
    EXPECT_EQ(Cpu.SR, 0x0010);
}

TEST_F(ProgramControlTest, RejectedAndUnsupportedWords)
{
    Cpu.D[3] = 0x33;
    const CpuState before = Cpu;
    const Executed rejected = Run({0x0E00});
    EXPECT_EQ(rejected.length, 2u);
    EXPECT_EQ(rejected.flowChanged, 0u);
    EXPECT_EQ(Cpu.PC, 0x1002u);
    EXPECT_EQ(std::memcmp(Cpu.D, before.D, sizeof Cpu.D), 0);
    EXPECT_EQ(Cpu.SR, before.SR);

    RecordingShellServices shell;
    Cpu.PC = 0x1000;
    Run({0x0308, 0x0010});  // MOVEP.W ($10,A0),D1
    EXPECT_EQ(Cpu.PC, 0x1002u);
    EXPECT_EQ(shell.warnings, std::vector<std::string> {"MOVEP"});
    EXPECT_EQ(hooks.halts, 1);
    Cpu.PC = 0x1000;
    Run({0x4E74, 0x0010});  // RTD
    EXPECT_EQ(Cpu.PC, 0x1002u);
    EXPECT_EQ(shell.warnings.back(), "RTD");
}

TEST_F(ProgramControlTest, TheOpcodeWordItselfNeverFaults)
{
    // At an odd address the word there runs without an address error.
    Cpu.PC = 0x1001;
    Poke(0x1001, {0x4E, 0x71});
    EXPECT_EQ(Execute().flowChanged, 0u);
    EXPECT_EQ(Cpu.PC, 0x1003u);
    // A register move in the last word of RAM fetches nothing beyond it.
    Cpu.PC = 0xFFFE;
    Cpu.D[0] = 7;
    PokeWord(0xFFFE, 0x3200);  // MOVE.W D0,D1
    EXPECT_EQ(Execute().flowChanged, 0u);
    EXPECT_EQ(Cpu.D[1], 7u);
    EXPECT_EQ(Cpu.PC, 0x10000u);
}

}  // namespace
