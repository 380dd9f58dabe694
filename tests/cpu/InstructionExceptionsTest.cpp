// The stack model and the exceptions as whole instructions raise them.

#include <string>
#include <vector>

#include "simulator/cpu/InstructionStep.h"
#include "tests/cpu/CpuFixture.h"

namespace {

// These tests put opcodes in memory and run them through CpuStep, so that fetching, decoding and
// the step's own PC advance all take part in the result.
class InstructionExceptionsTest : public CpuTest {
protected:
    void SetUp() override
    {
        CpuTest::SetUp();
        InstallVectors();
    }
    void Place(uint32_t address, std::initializer_list<uint16_t> words)
    {
        for (uint16_t word : words) {
            PokeWord(address, word);
            address += 2;
        }
    }
    // Runs the instruction at Cpu.PC and returns the flow change count that CpuStep stores; an
    // entered exception gives 1.
    uint32_t Step()
    {
        uint32_t flow = 0;
        CpuStep(Cpu.PC, 1, 0, &flow);
        return flow;
    }
};

// Writing SR from supervisor state records A7 in SavedSsp, and in USP too when the new SR is user
// state; A7 itself is not switched. With MOVE (A7)+,SR the two differ: SavedSsp holds 0x2F00 from
// before the pop and USP holds 0x2F02 from after it. The moves to and from USP leave SavedSsp
// alone.
TEST_F(InstructionExceptionsTest, StackModelOfStatusAndUspMoves)
{
    struct Case {
        const char* what;
        std::initializer_list<uint16_t> code;
        uint16_t sr;
        uint32_t a0;
        uint32_t a7After, uspAfter, savedSspAfter, a1After;
    };
    // Before each: A7 = $2F00, USP = $1111, SavedSsp = $3000, A1 = 0.
    const Case cases[] = {
        {"MOVE #$0000,SR", {0x46FC, 0x0000}, 0x2700, 0, 0x2F00, 0x2F00, 0x2F00, 0},
        {"MOVE #$2000,SR", {0x46FC, 0x2000}, 0x2700, 0, 0x2F00, 0x1111, 0x2F00, 0},
        {"MOVE (A7)+,SR to user", {0x46DF}, 0x2700, 0, 0x2F02, 0x2F02, 0x2F00, 0},
        {"MOVE A0,USP", {0x4E60}, 0x2700, 0x5000, 0x2F00, 0x5000, 0x3000, 0},
        {"MOVE USP,A1", {0x4E69}, 0x2700, 0, 0x2F00, 0x1111, 0x3000, 0x1111},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CpuReset(false);
        Cpu.PC = 0x1000;
        Cpu.SR = c.sr;
        Cpu.A[0] = c.a0;
        Cpu.A[7] = 0x2F00;
        Cpu.USP = 0x1111;
        // This is the word that MOVE (A7)+,SR pops: an SR of 0, which means user state.
        PokeWord(0x2F00, 0x0000);
        Place(0x1000, c.code);
        Step();
        EXPECT_EQ(Cpu.A[7], c.a7After);
        EXPECT_EQ(Cpu.USP, c.uspAfter);
        EXPECT_EQ(Cpu.SavedSsp, c.savedSspAfter);
        EXPECT_EQ(Cpu.A[1], c.a1After);
    }
}

TEST_F(InstructionExceptionsTest, UserStateKeepsTheStackUntilTheNextException)
{
    // RTE into user state: A7 stays on the supervisor stack above the frame.
    Cpu.SR = 0x2700;
    Cpu.A[7] = 0x2F00;
    Cpu.USP = 0x1111;
    PokeWord(0x2F00, 0x0000);
    PokeLong(0x2F02, 0x2000);
    Place(0x1000, {0x4E73});
    Step();
    EXPECT_EQ(Cpu.PC, 0x2000u);
    // RTE removes six bytes, 0x2F00 + 6 = 0x2F06, and loads neither USP into A7 nor A7 into USP.
    EXPECT_EQ(Cpu.A[7], 0x2F06u);
    EXPECT_EQ(Cpu.USP, 0x1111u);
    // A push in user state moves A7, not what the SP index shows.
    Place(0x2000, {0x2F00});  // MOVE.L D0,-(A7)
    Step();
    // The push takes four bytes, 0x2F06 - 4 = 0x2F02, while the SP index goes on showing USP in
    // user state.
    EXPECT_EQ(CpuGetRegister(RegisterA7), 0x2F02u);
    EXPECT_EQ(CpuGetRegister(RegisterSp), 0x1111u);
    // The next exception saves that A7 in USP and switches to SavedSsp.
    Place(0x2002, {0x4E41});
    Step();
    EXPECT_EQ(Cpu.USP, 0x2F02u);
    // RTE did not record A7 in SavedSsp as a write to SR does, so the frame starts from 0x3000 and
    // not from the stack that RTE used.
    EXPECT_EQ(Cpu.A[7], 0x2FFAu);
    EXPECT_EQ(PeekLong(0x2FFC), 0x2004u);
}

TEST_F(InstructionExceptionsTest, EachVectorFromTheInstructionThatRaisesIt)
{
    struct Case {
        const char* what;
        uint32_t at;
        std::initializer_list<uint16_t> code;
        uint16_t sr;
        int vector;
        uint32_t stackedPc;
        uint32_t nextPc;  // where the PC goes with exception handling off (0: not checked)
        const char* name;
    };
    // Faults and refused instructions stack their own address; DIVU, CHK, TRAPV, TRAP and trace
    // stack the next one. DIVU with its immediate word is four bytes long, so it stacks 0x1004.
    // With handling off the PC moves on in the checked cases, so ILLEGAL stacks 0x1000 but halts
    // at 0x1002.
    const Case cases[] = {
        {"ILLEGAL", 0x1000, {0x4AFC}, 0x2700, 4, 0x1000, 0x1002, "Illegal Instruction"},
        {"DIVU #0,D0", 0x1000, {0x80FC, 0x0000}, 0x2700, 5, 0x1004, 0x1004,
            "Divide by Zero Exception"},
        {"CHK #10,D0 with 11", 0x1000, {0x41BC, 0x000A}, 0x2700, 6, 0x1004, 0x1004,
            "CHK/CHK2 instruction trap"},
        {"TRAPV with V", 0x1000, {0x4E76}, 0x2702, 7, 0x1002, 0x1002, "Unsupported Exception"},
        {"MOVE #$2700,SR in user state", 0x1000, {0x46FC, 0x2700}, 0x0000, 8, 0x1000, 0,
            "Privilege Violation"},
        {"NOP with trace", 0x1000, {0x4E71}, 0xA700, 9, 0x1002, 0x1002, "Trace trap"},
        {"A-line", 0x1000, {0xA123}, 0x2700, 10, 0x1000, 0x1002, "A-Line Trap"},
        {"F-line", 0x1000, {0xF123}, 0x2700, 11, 0x1000, 0x1002, "F-Line Trap"},
        {"TRAP #5", 0x1000, {0x4E45}, 0x2700, 37, 0x1002, 0x1002, "TRAP 5 instruction"},
        {"MOVE.W #1,D1 fetching past RAM", 0xFFFE, {0x323C}, 0x2700, 2, 0xFFFE, 0x10000,
            "Bus Error"},
        {"MOVE.W (A0),D0 at an odd A0", 0x1000, {0x3010}, 0x2700, 3, 0x1000, 0x1002,
            "Address Error"},
    };
    for (bool handling : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (handling ? " handled" : " halted"));
            CpuReset(false);
            hooks.exceptionHandling = handling;
            hooks.messages.clear();
            Cpu.PC = c.at;
            Cpu.SR = c.sr;
            // 11 is just above the CHK bound of 10. The odd A0 on the next line matters only to
            // the row that reads through it.
            Cpu.D[0] = 11;
            Cpu.A[0] = 0x2001;
            Place(c.at, c.code);
            const uint32_t flow = Step();
            if (handling) {
                EXPECT_EQ(flow, 1u);
                EXPECT_EQ(Cpu.PC, HandlerOf(c.vector));
                EXPECT_EQ(Cpu.A[7], 0x2FFAu);
                EXPECT_EQ(PeekLong(0x2FFC), c.stackedPc);
                EXPECT_TRUE(hooks.messages.empty());
            } else {
                ASSERT_EQ(hooks.messages.size(), 1u);
                EXPECT_EQ(hooks.messages[0], c.name);
                if (c.nextPc) {
                    EXPECT_EQ(Cpu.PC, c.nextPc);
                }
                // With handling off nothing is pushed, so A7 keeps its reset value.
                EXPECT_EQ(Cpu.A[7], 0x3000u);
            }
        }
    }
}

}  // namespace
