// Execution tables per family against hand-computed results, flags included.
// Each case runs its code at $1000 with A0 = $2000 pointing at one long of RAM.

#include <cstdint>
#include <vector>

#include "tests/step/StepFixture.h"

namespace {

// Checks single 68000 instructions by loading registers, flags and RAM, executing one instruction
// and comparing the state it leaves. The table tests pass their rows to RunTable, which loads a
// row, steps once and compares both data registers, A0, the flags, one long of RAM, the length and
// the PC. Rows of a table share the fixture's CPU and RAM, so RunTable reloads the compared state
// before each step. The two MOVEM tests at the end set up their state by hand, because they need
// registers and addresses a row has no fields for.
constexpr uint32_t Memory = 0x2000;
// CCR bits.
constexpr uint8_t X = 0x10, N = 0x08, Z = 0x04, V = 0x02, C = 0x01;

// One table row: the state before the instruction, then the state expected after it. Rows are
// filled by position, so a new field in the middle would shift the values of existing rows. The
// memory long is big-endian: a byte operand at $2000 is its top byte, which is why CMPI.B #1,(A0)
// starts from 0x01000000.
struct Case {
    const char* what;
    // The opcode followed by its extension words. The word count also sets the expected length, so
    // a surplus word here makes the row fail.
    std::vector<uint16_t> code;
    uint32_t d0, d1, a0;
    // ORed into the status register, so only the five flag bits may be set.
    uint8_t ccr;
    uint32_t memory;  // the long at $2000
    uint32_t d0Out, d1Out, a0Out;
    uint8_t ccrOut;
    uint32_t memoryOut;
};

class ExecutionTest : public StepTest {
protected:
    // Uses EXPECT rather than ASSERT, so a failing row is reported under its name and the rows
    // after it still run.
    void RunTable(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            Cpu.PC = 0x1000;
            Cpu.D[0] = c.d0;
            Cpu.D[1] = c.d1;
            Cpu.A[0] = c.a0;
            // 0x2700 is supervisor state with interrupt mask 7 and trace off; the row supplies the
            // low five bits.
            Cpu.SR = uint16_t(0x2700 | c.ccr);
            PokeLong(Memory, c.memory);
            uint32_t address = 0x1000;
            // After this loop the address is the first byte behind the code, which is also the PC
            // expected at the end.
            for (uint16_t word : c.code) {
                PokeWord(address, word);
                address += 2;
            }
            const Executed executed = Execute();
            EXPECT_EQ(Cpu.D[0], c.d0Out) << c.what;
            EXPECT_EQ(Cpu.D[1], c.d1Out) << c.what;
            EXPECT_EQ(Cpu.A[0], c.a0Out) << c.what;
            // The mask drops the system byte, so only X, N, Z, V and C are compared.
            EXPECT_EQ(Cpu.SR & 0x1F, c.ccrOut) << c.what;
            // Comparing the whole long also catches byte and word writes that spill into
            // neighbouring bytes.
            EXPECT_EQ(PeekLong(Memory), c.memoryOut) << c.what;
            // Rows must be straight-line code: a taken branch or an exception would fail here.
            EXPECT_EQ(executed.flowChanged, 0u) << c.what;
            EXPECT_EQ(executed.length, 2 * c.code.size()) << c.what;
            EXPECT_EQ(Cpu.PC, address) << c.what;
        }
    }
};

// Byte and word rows put bits above the operand to show they survive: $1FF + 1 as a byte gives
// $100 with Z, C and X. ADDX, SUBX and NEGX only ever clear Z, so a zero result keeps the old Z,
// and multi-precision chains can test the whole number. Operations on An work on 32 bits and leave
// the flags alone, except the ADDQ.B row, which expects flags but no change to A0.
TEST_F(ExecutionTest, IntegerArithmetic)
{
    // In the SUBX.B -(A0),-(A0) row A0 starts at $2004. The source is read first, $10 from $2003,
    // then the destination, $05 from $2002. $05 - $10 is $F5 with a borrow, so the long turns from
    // $0510 into $F510 and A0 ends at $2002.
    RunTable({
        {"ADD.B overflow", {0xD001}, 0x7F, 0x01, Memory, 0, 0, 0x80, 0x01, Memory, N | V, 0},
        {"ADD.B carry", {0xD001}, 0x1FF, 0x01, Memory, 0, 0, 0x100, 0x01, Memory, Z | C | X, 0},
        {"SUB.W borrow", {0x9041}, 0x1, 0x2, Memory, 0, 0, 0xFFFF, 0x2, Memory, N | C | X, 0},
        {"CMP.W keeps X", {0xB041}, 0x1, 0x2, Memory, X, 0, 0x1, 0x2, Memory, X | N | C, 0},
        {"CMP.W equal", {0xB041}, 0x5, 0x5, Memory, C, 0, 0x5, 0x5, Memory, Z, 0},
        {"ADDX.L zero keeps Z", {0xD181}, 0xFFFFFFFF, 0, Memory, X | Z, 0, 0, 0, Memory, X | Z | C,
            0},
        {"ADDX.L zero, Z clear stays", {0xD181}, 0xFFFFFFFF, 0, Memory, X, 0, 0, 0, Memory, X | C,
            0},
        {"ADDX.L nonzero clears Z", {0xD181}, 1, 1, Memory, Z, 0, 2, 1, Memory, 0, 0},
        {"SUBX.B with X", {0x9101}, 0, 0, Memory, X, 0, 0xFF, 0, Memory, X | N | C, 0},
        {"SUBX.B -(A0),-(A0)", {0x9108}, 0, 0, Memory + 4, 0, 0x0510, 0, 0, Memory + 2, X | N | C,
            0xF510},
        {"NEG.B $80", {0x4400}, 0x80, 0, Memory, 0, 0, 0x80, 0, Memory, X | N | V | C, 0},
        {"NEG.L 0", {0x4480}, 0, 0, Memory, X | C, 0, 0, 0, Memory, Z, 0},
        {"NEGX.B 0 with X", {0x4000}, 0, 0, Memory, X | Z, 0, 0xFF, 0, Memory, X | N | C, 0},
        {"ADDQ.W to zero", {0x5240}, 0xFFFF, 0, Memory, 0, 0, 0, 0, Memory, X | Z | C, 0},
        {"ADDQ.W to An, no flags", {0x5048}, 0, 0, 0xFFFF, N, 0, 0, 0, 0x10007, N, 0},
        {"ADDQ.B to An: flags only", {0x5208}, 0, 0, 0x12FF, 0, 0, 0, 0, 0x12FF, X | Z | C, 0},
        {"SUBQ.B below zero", {0x5300}, 0x100, 0, Memory, 0, 0, 0x1FF, 0, Memory, X | N | C, 0},
        {"SUBQ.L #8,(A0)", {0x5190}, 0, 0, Memory, 0, 10, 0, 0, Memory, 0, 2},
        {"ADDA.W sign-extends", {0xD0C1}, 0, 0xFFFF, 0x10000, Z, 0, 0, 0xFFFF, 0xFFFF, Z, 0},
        {"SUBA.W", {0x90C1}, 0, 1, 0x10000, 0, 0, 0, 1, 0xFFFF, 0, 0},
        {"CMPA.W compares 32 bits", {0xB0C1}, 0, 0xFFFF, 0xFFFFFFFF, 0, 0, 0, 0xFFFF, 0xFFFFFFFF, Z,
            0},
        {"ADDI.W #1,(A0)", {0x0650, 0x0001}, 0, 0, Memory, 0, 0x7FFF0000, 0, 0, Memory, N | V,
            0x80000000},
        {"SUBI.L #1,D0", {0x0480, 0x0000, 0x0001}, 0, 0, Memory, 0, 0, 0xFFFFFFFF, 0, Memory,
            X | N | C, 0},
        {"CMPI.B #1,(A0)", {0x0C10, 0x0001}, 0, 0, Memory, X, 0x01000000, 0, 0, Memory, X | Z,
            0x01000000},
        {"ORI to CCR sets X", {0x003C, 0x0010}, 0, 0, Memory, 0, 0, 0, 0, Memory, X, 0},
        {"ANDI to CCR", {0x023C, 0x00FA}, 0, 0, Memory, 0x1F, 0, 0, 0, Memory, X | N | V, 0},
        {"EORI.B #$FF,D0", {0x0A00, 0x00FF}, 0x0F, 0, Memory, C, 0, 0xF0, 0, Memory, N, 0},
        {"OR.B D1,D0", {0x8001}, 0x0F, 0xF0, Memory, V | C, 0, 0xFF, 0xF0, Memory, N, 0},
        {"AND.W D0,(A0)", {0xC150}, 0x0F0F, 0, Memory, 0, 0xFFFF1234, 0x0F0F, 0, Memory, 0,
            0x0F0F1234},
        {"EOR.W D1,D0", {0xB340}, 0xFFFF, 0x00FF, Memory, 0, 0, 0xFF00, 0x00FF, Memory, N, 0},
    });
}

TEST_F(ExecutionTest, DataMovement)
{
    RunTable({
        {"MOVE.W #$8000,D0", {0x303C, 0x8000}, 0x12340000, 0, Memory, X | V | C, 0, 0x12348000, 0,
            Memory, X | N, 0},
        {"MOVEA.W #$8000,A0", {0x307C, 0x8000}, 0, 0, Memory, Z, 0, 0, 0, 0xFFFF8000, Z, 0},
        {"MOVEA.B changes nothing", {0x1040}, 0x55, 0, Memory, 0, 0, 0x55, 0, Memory, 0, 0},
        {"MOVE.L D0,(A0)+", {0x20C0}, 0x80000001, 0, Memory, 0, 0, 0x80000001, 0, Memory + 4, N,
            0x80000001},
        {"MOVE.B -(A0),D1", {0x1220}, 0, 0xFFFFFFFF, Memory + 1, 0, 0x00AA0000, 0, 0xFFFFFF00,
            Memory, Z, 0x00AA0000},
        {"MOVEQ #-1", {0x70FF}, 0, 0, Memory, 0, 0, 0xFFFFFFFF, 0, Memory, N, 0},
        {"CLR.B keeps the rest", {0x4200}, 0x12345678, 0, Memory, X | N | C, 0, 0x12345600, 0,
            Memory, X | Z, 0},
        {"EXT.W negative", {0x4880}, 0x123456F0, 0, Memory, 0, 0, 0x1234FFF0, 0, Memory, N, 0},
        {"EXT.W positive", {0x4880}, 0x12345678, 0, Memory, 0, 0, 0x12340078, 0, Memory, 0, 0},
        {"EXT.L", {0x48C0}, 0x00008000, 0, Memory, 0, 0, 0xFFFF8000, 0, Memory, N, 0},
        {"SWAP", {0x4840}, 0x12345678, 0, Memory, 0, 0, 0x56781234, 0, Memory, 0, 0},
        {"EXG D0,D1", {0xC141}, 1, 2, Memory, 0, 0, 2, 1, Memory, 0, 0},
        {"EXG D0,A0", {0xC188}, 1, 2, Memory, 0, 0, Memory, 2, 1, 0, 0},
        {"LEA 4(A0),A0", {0x41E8, 0x0004}, 0, 0, Memory, 0, 0, 0, 0, Memory + 4, 0, 0},
        {"SEQ D0 taken", {0x57C0}, 0x1200, 0, Memory, Z, 0, 0x12FF, 0, Memory, Z, 0},
        {"SEQ D0 not taken", {0x57C0}, 0x12FF, 0, Memory, 0, 0, 0x1200, 0, Memory, 0, 0},
    });
}

// Division leaves the quotient in the low word and the remainder in the high word: $80000000 /
// $FFFF is $8000 remainder $8000. Signed division truncates towards zero, so -7 / 2 gives -3
// remainder -1, or $FFFFFFFD. A quotient that does not fit 16 bits sets V and leaves D0 as it was;
// the rows expect N with it for DIVU and V alone for DIVS.
TEST_F(ExecutionTest, MultiplyAndDivide)
{
    RunTable({
        {"MULU", {0xC0C1}, 0xFFFF, 0xFFFF, Memory, 0, 0, 0xFFFE0001, 0xFFFF, Memory, N, 0},
        {"MULS by -1", {0xC1C1}, 2, 0xFFFF, Memory, V | C, 0, 0xFFFFFFFE, 0xFFFF, Memory, N, 0},
        {"MULU by zero", {0xC0C1}, 0x1234, 0x10000, Memory, 0, 0, 0, 0x10000, Memory, Z, 0},
        {"DIVU overflow", {0x80C1}, 0x80000000, 2, Memory, N | C, 0, 0x80000000, 2, Memory, N | V,
            0},
        {"DIVU by $FFFF", {0x80C1}, 0x80000000, 0xFFFF, Memory, 0, 0, 0x80008000, 0xFFFF, Memory, N,
            0},
        {"DIVU exact", {0x80C1}, 100, 10, Memory, 0, 0, 10, 10, Memory, 0, 0},
        {"DIVU zero quotient", {0x80C1}, 3, 10, Memory, 0, 0, 0x00030000, 10, Memory, Z, 0},
        {"DIVS $80000000 by -1", {0x81C1}, 0x80000000, 0xFFFF, Memory, 0, 0, 0x80000000, 0xFFFF,
            Memory, V, 0},
        {"DIVS negative", {0x81C1}, 0xFFFFFFF9, 2, Memory, 0, 0, 0xFFFFFFFD, 2, Memory, N, 0},
        {"DIVS -32768 fits", {0x81C1}, 0xFFFF0000, 2, Memory, 0, 0, 0x00008000, 2, Memory, N, 0},
    });
}

// Bit numbers wrap at 32 on a data register and at 8 in memory, so #33 tests bit 1 and 15 sets bit
// 7 of the byte. Z reports the bit as it was before the change. The BCHG row checks that (A0)+
// advances once although the byte is both read and written.
TEST_F(ExecutionTest, LogicBitAndDecimal)
{
    // The decimal rows expect N clear even for $83 and $99, and a zero result keeps the old Z. An
    // invalid digit is still adjusted: $0F + $00 has a low digit above 9, so 6 is added and $15
    // comes out.
    RunTable({
        {"NOT.W", {0x4640}, 0x12340000, 0, Memory, 0, 0, 0x1234FFFF, 0, Memory, N, 0},
        {"TST.L negative", {0x4A80}, 0x80000000, 0, Memory, X | V | C, 0, 0x80000000, 0, Memory,
            X | N, 0},
        {"TAS $05", {0x4AC0}, 0x05, 0, Memory, Z, 0, 0x85, 0, Memory, 0, 0},
        {"TAS $00", {0x4AC0}, 0x00, 0, Memory, 0, 0, 0x80, 0, Memory, Z, 0},
        {"BTST #33,D0 set", {0x0800, 0x0021}, 2, 0, Memory, Z | C, 0, 2, 0, Memory, C, 0},
        {"BTST #33,D0 clear", {0x0800, 0x0021}, 1, 0, Memory, 0, 0, 1, 0, Memory, Z, 0},
        {"BTST #9,(A0)", {0x0810, 0x0009}, 0, 0, Memory, 0, 0x02000000, 0, 0, Memory, 0,
            0x02000000},
        {"BSET D1,(A0) bit 15 mod 8", {0x03D0}, 0, 15, Memory, 0, 0, 0, 15, Memory, Z, 0x80000000},
        {"BCHG #0,(A0)+ once", {0x0858, 0x0000}, 0, 0, Memory, 0, 0x01000000, 0, 0, Memory + 1, 0,
            0},
        {"BCLR D1,D0 bit 31", {0x0380}, 0x80000001, 31, Memory, 0, 0, 1, 31, Memory, 0, 0},
        {"ABCD", {0xC101}, 0x38, 0x45, Memory, Z, 0, 0x83, 0x45, Memory, 0, 0},
        {"ABCD carry keeps Z", {0xC101}, 0x50, 0x50, Memory, Z, 0, 0x00, 0x50, Memory, X | Z | C,
            0},
        {"ABCD digits above 9", {0xC101}, 0x0F, 0x00, Memory, 0, 0, 0x15, 0, Memory, 0, 0},
        {"ABCD with X", {0xC101}, 0x09, 0x00, Memory, X, 0, 0x10, 0, Memory, 0, 0},
        {"SBCD borrow", {0x8101}, 0x00, 0x01, Memory, 0, 0, 0x99, 0x01, Memory, X | C, 0},
        {"NBCD 0", {0x4800}, 0x00, 0, Memory, Z, 0, 0x00, 0, Memory, Z, 0},
        {"NBCD 1", {0x4800}, 0x01, 0, Memory, 0, 0, 0x99, 0, Memory, X | C, 0},
    });
}

// A register count is taken modulo 64, not modulo the operand size. LSL.L by 32 therefore empties
// the register with bit 0 as the last bit out, by 33 the last bit out is 0, and by 64 nothing
// moves: C is cleared and X kept.
TEST_F(ExecutionTest, ShiftsAndRotatesAtEveryCountBoundary)
{
    // LSL.L D1,D0 / ASR.L D1,D0 / ROL.B D1,D0 / ROXR.W D1,D0 with D1 the count.
    constexpr uint16_t LslL = 0xE3A8, AsrL = 0xE2A0, RolB = 0xE338, RoxrW = 0xE270;
    // ROL and ROR leave X alone, while ROXR.W turns 17 bits, the word plus X, so a count of 17
    // restores both. ASL sets V when the sign bit changes; LSL on the same $40 clears it. The
    // memory forms shift one word by one bit, here the upper half of the long.
    RunTable({
        {"LSL.L 0", {LslL}, 1, 0, Memory, X | V | C, 0, 1, 0, Memory, X, 0},
        {"LSL.L 1", {LslL}, 1, 1, Memory, 0, 0, 2, 1, Memory, 0, 0},
        {"LSL.L 8", {LslL}, 1, 8, Memory, 0, 0, 0x100, 8, Memory, 0, 0},
        {"LSL.L 9", {LslL}, 0x00800001, 9, Memory, 0, 0, 0x00000200, 9, Memory, X | C, 0},
        {"LSL.L 31", {LslL}, 1, 31, Memory, 0, 0, 0x80000000, 31, Memory, N, 0},
        {"LSL.L 32", {LslL}, 1, 32, Memory, 0, 0, 0, 32, Memory, X | Z | C, 0},
        {"LSL.L 33", {LslL}, 1, 33, Memory, X, 0, 0, 33, Memory, Z, 0},
        {"LSL.L 63", {LslL}, 0xFFFFFFFF, 63, Memory, 0, 0, 0, 63, Memory, Z, 0},
        {"LSL.L 64 is 0", {LslL}, 1, 64, Memory, C, 0, 1, 64, Memory, 0, 0},
        {"ASR.L 8", {AsrL}, 0x80000000, 8, Memory, 0, 0, 0xFF800000, 8, Memory, N, 0},
        {"ASR.L 31", {AsrL}, 0x80000000, 31, Memory, X, 0, 0xFFFFFFFF, 31, Memory, N, 0},
        {"ASR.L 32", {AsrL}, 0x80000000, 32, Memory, 0, 0, 0xFFFFFFFF, 32, Memory, X | N | C, 0},
        {"ASR.L 63", {AsrL}, 0x40000000, 63, Memory, 0, 0, 0, 63, Memory, Z, 0},
        {"ROL.B 1", {RolB}, 0x81, 1, Memory, X, 0, 0x03, 1, Memory, X | C, 0},
        {"ROL.B 8", {RolB}, 0x181, 8, Memory, 0, 0, 0x181, 8, Memory, N | C, 0},
        {"ROL.B 9", {RolB}, 0x81, 9, Memory, 0, 0, 0x03, 9, Memory, C, 0},
        {"ROL.B 0 clears C", {RolB}, 0x80, 0, Memory, X | C, 0, 0x80, 0, Memory, X | N, 0},
        {"ROXR.W 1", {RoxrW}, 0x0001, 1, Memory, 0, 0, 0, 1, Memory, X | Z | C, 0},
        {"ROXR.W 17 is a full turn", {RoxrW}, 0x0001, 17, Memory, 0, 0, 0x0001, 17, Memory, 0, 0},
        {"ROXR.W 0 copies X to C", {RoxrW}, 0x0001, 0, Memory, X, 0, 0x0001, 0, Memory, X | C, 0},
        {"ASL.B #1 overflow", {0xE300}, 0x40, 0, Memory, 0, 0, 0x80, 0, Memory, N | V, 0},
        {"LSL.B #1 no overflow", {0xE308}, 0x40, 0, Memory, 0, 0, 0x80, 0, Memory, N, 0},
        {"LSL.B #8", {0xE108}, 0xFF, 0, Memory, 0, 0, 0, 0, Memory, X | Z | C, 0},
        {"ASR.W #1 keeps upper word", {0xE240}, 0x00018001, 0, Memory, 0, 0, 0x0001C000, 0, Memory,
            X | N | C, 0},
        {"ASL.W (A0) overflow", {0xE1D0}, 0, 0, Memory, 0, 0x40000000, 0, 0, Memory, N | V,
            0x80000000},
        {"ASL.W (A0) carry", {0xE1D0}, 0, 0, Memory, 0, 0xC0000000, 0, 0, Memory, X | N | C,
            0x80000000},
        {"ROR.W (A0) keeps X", {0xE6D0}, 0, 0, Memory, 0, 0x00010000, 0, 0, Memory, N | C,
            0x80000000},
        {"ROL.W (A0)+", {0xE7D8}, 0, 0, Memory, X, 0x80000000, 0, 0, Memory + 2, X | C, 0x00010000},
    });
}

// Stores and reloads registers through the stack, then covers word loads and a displacement
// address. The later steps build on the registers left by the earlier ones, so their order
// matters.
TEST_F(ExecutionTest, MovemBothDirections)
{
    // MOVEM.L D0/D1/A6,-(A7): A6 highest, D0 lowest, A7 at the lowest.
    Cpu.A[7] = 0x1000 + 0x100;
    Cpu.D[0] = 0xD0;
    Cpu.D[1] = 0xD1;
    Cpu.A[6] = 0xA6;
    Cpu.PC = 0x3000;
    // With predecrement the mask is reversed: bit 15 is D0, bit 14 is D1 and bit 1 is A6.
    EXPECT_EQ(Run({0x48E7, 0xC002}).length, 4u);
    // Three longs take 12 bytes: $1100 - 12 = $10F4.
    EXPECT_EQ(Cpu.A[7], 0x10F4u);
    EXPECT_EQ(PeekLong(0x10FC), 0xA6u);
    EXPECT_EQ(PeekLong(0x10F8), 0xD1u);
    EXPECT_EQ(PeekLong(0x10F4), 0xD0u);
    // Back with MOVEM.L (A7)+,D0/D1/A6 into cleared registers.
    Cpu.D[0] = Cpu.D[1] = Cpu.A[6] = 0;
    // Here the mask has its normal order, D0 in bit 0 up to A7 in bit 15, so the same registers
    // read $4003 instead of $C002.
    EXPECT_EQ(Run({0x4CDF, 0x4003}).length, 4u);
    EXPECT_EQ(Cpu.D[0], 0xD0u);
    EXPECT_EQ(Cpu.D[1], 0xD1u);
    EXPECT_EQ(Cpu.A[6], 0xA6u);
    EXPECT_EQ(Cpu.A[7], 0x1100u);
    // Words load sign-extended, data registers too; a control mode keeps An.
    PokeWord(0x2000, 0x8000);
    PokeWord(0x2002, 0x0001);
    Cpu.A[0] = 0x2000;
    EXPECT_EQ(Run({0x4C90, 0x0201}).length, 4u);  // MOVEM.W (A0),D0/A1
    EXPECT_EQ(Cpu.D[0], 0xFFFF8000u);
    EXPECT_EQ(Cpu.A[1], 1u);
    EXPECT_EQ(Cpu.A[0], 0x2000u);
    // Registers to a displacement address, in order D0 first.
    Cpu.D[2] = 0x2222;
    Cpu.D[3] = 0x3333;
    // The register mask comes before the displacement word, and $000C selects D2 and D3.
    EXPECT_EQ(Run({0x48A8, 0x000C, 0x0010}).length, 6u);  // MOVEM.W D2/D3,($10,A0)
    EXPECT_EQ(PeekLong(0x2010), 0x22223333u);
    EXPECT_EQ(Cpu.A[0], 0x2000u);
}

TEST_F(ExecutionTest, MovemStopsAtTheFirstFailingAccess)
{
    // Turned off so that the failing access ends the instruction instead of entering an exception.
    // The object must stay in scope across the run.
    RecordingHooks off;
    off.exceptionHandling = false;
    // D0 fills the last four bytes, $FFFC to $FFFF, and D1 would go to $10000.
    Cpu.A[0] = 0xFFFC;  // the second long runs off the end of RAM
    Cpu.D[0] = 0x11111111;
    Cpu.D[1] = 0x22222222;
    Run({0x48D0, 0x0003});  // MOVEM.L D0/D1,(A0)
    EXPECT_EQ(PeekLong(0xFFFC), 0x11111111u);
    // The PC stands behind the opcode and mask words although the second store failed.
    EXPECT_EQ(Cpu.PC, 0x1004u);
}

}  // namespace
