/*
 * Checks how registers are read and written by index, and how an unsupported instruction is
 * reported. The tests set fields of the global Cpu, go through the indexed functions, and compare
 * with the fields again; the fixture gives each test a fresh state.
 */
#include "tests/cpu/CpuFixture.h"
#include "tests/support/RecordingShellServices.h"

namespace {

using CpuStateTest = CpuTest;

TEST_F(CpuStateTest, RegisterNumberingRadixAndWidth)
{
    struct Case {
        int index;
        uint32_t* field;
        int radix, width;
    };
    Cpu.SR = 0x2000;
    const Case cases[] = {
        {0, &Cpu.PC, 16, 32},
        {3, &Cpu.D[0], 16, 32},
        {10, &Cpu.D[7], 16, 32},
        {11, &Cpu.A[0], 16, 32},
        {18, &Cpu.A[7], 16, 32},
        {19, &Cpu.USP, 16, 32},
        {20, &Cpu.VBR, 16, 32},
        {21, &Cpu.SFC, 2, 3},
        {22, &Cpu.DFC, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(CpuRegisterRadix(c.index), c.radix);
        EXPECT_EQ(CpuRegisterWidth(c.index), c.width);
        // The value has 33 bits and the top one must be dropped. The width does not limit what is
        // stored: SFC, with a width of 3, still takes all 32 bits.
        CpuSetRegister(c.index, 0x1'8765'4321ull);
        EXPECT_EQ(*c.field, 0x87654321u);
        EXPECT_EQ(CpuGetRegister(c.index), 0x87654321ull);
    }
    EXPECT_EQ(CpuRegisterRadix(2), 2);
    EXPECT_EQ(CpuRegisterWidth(2), 16);
    // An unknown index reads as 0, and a write to it must leave the whole state unchanged.
    for (int unknown : {-1, 23, 1024}) {
        EXPECT_EQ(CpuRegisterRadix(unknown), 0);
        EXPECT_EQ(CpuGetRegister(unknown), 0u);
        const CpuState before = Cpu;
        CpuSetRegister(unknown, 5);
        EXPECT_EQ(Cpu, before);
    }
}

TEST_F(CpuStateTest, StatusRegisterTakesSixteenBitsAndExchangesNothing)
{
    Cpu.A[7] = 0x3000;
    Cpu.USP = 0x8000;
    CpuSetRegister(RegisterSr, 0x12345);
    EXPECT_EQ(Cpu.SR, 0x2345);
    // Clears the supervisor bit that 0x2345 had set. A[7] and USP are not swapped, but SavedSsp
    // must then hold the value of A[7].
    CpuSetRegister(RegisterSr, 0x0000);
    EXPECT_EQ(Cpu.A[7], 0x3000u);
    EXPECT_EQ(Cpu.USP, 0x8000u);
    EXPECT_EQ(Cpu.SavedSsp, 0x3000u);
}

TEST_F(CpuStateTest, StackPointerIndexFollowsTheSupervisorBit)
{
    Cpu.A[7] = 0x2F00;
    Cpu.USP = 0x8000;
    Cpu.SR = 0x2700;
    EXPECT_EQ(CpuGetRegister(RegisterSp), 0x2F00u);
    CpuSetRegister(RegisterSp, 0x2E00);
    EXPECT_EQ(Cpu.A[7], 0x2E00u);
    Cpu.SR = 0x0000;
    EXPECT_EQ(CpuGetRegister(RegisterSp), 0x8000u);
    // RegisterA7 names A[7] in both modes, unlike RegisterSp, which is USP here.
    EXPECT_EQ(CpuGetRegister(RegisterA7), 0x2E00u);
    CpuSetRegister(RegisterSp, 0x7000);
    EXPECT_EQ(Cpu.USP, 0x7000u);
    EXPECT_EQ(Cpu.A[7], 0x2E00u);
}

TEST_F(CpuStateTest, UnsupportedInstructionHaltsThenWarnsWithTheMnemonic)
{
    RecordingShellServices shell;
    ReportUnsupportedInstruction("MOVEP");
    EXPECT_EQ(hooks.halts, 1);
    // The warning goes to the shell services and not to the hooks.
    EXPECT_TRUE(hooks.messages.empty());
    ASSERT_EQ(shell.warnings.size(), 1u);
    EXPECT_EQ(shell.warnings[0], "MOVEP");
}

}  // namespace
