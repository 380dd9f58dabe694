/*
 * Checks the flag arithmetic of the CPU against the same sums done in 64 bits, where no carry or
 * overflow is lost. Samples supplies operands for each size, Signed and Fits decide what the
 * overflow flag should be, and WithHighGarbage dirties the bits the operation must ignore. The
 * tests go from flags in a ConditionFlags, to folds straight into the global Cpu.SR, to the
 * conditions read back from SR. Tests that write Cpu.SR set it first, since it outlives a single
 * test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "simulator/cpu/ConditionCodes.h"
#include "simulator/cpu/CpuState.h"
#include "simulator/cpu/ExecutorSupport.h"

namespace {

// The operand size in bytes, as the CPU functions take it, beside its width in bits, as the
// helpers here take it.
struct SizeCase {
    int size;
    int bits;
};
constexpr SizeCase Sizes[] = {{1, 8}, {2, 16}, {4, 32}};

// Operands for one width: the edges around zero, the sign bit and the largest value, then 24
// scattered ones. For 8 bits the edges are 0, 1, 2, 0x7F, 0x80, 0x81, 0xFE and 0xFF. The 32 values
// are paired with each other, so a longer list costs its square in run time.
std::vector<uint32_t> Samples(int bits)
{
    // 64-bit, because for 32 bits the shift by 32 would be undefined on a 32-bit one.
    const uint64_t mask = (uint64_t(1) << bits) - 1;
    const uint64_t sign = uint64_t(1) << (bits - 1);
    std::vector<uint32_t> values = {0, 1, 2, uint32_t(sign - 1), uint32_t(sign), uint32_t(sign + 1),
        uint32_t(mask - 1), uint32_t(mask)};
    // A fixed seed gives the same operands on every run, so a failure can be repeated.
    uint32_t seed = 0x1234567;
    for (int i = 0; i < 24; ++i) {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods; the shifted copy mixes
        // higher ones into them before the mask cuts the value to size.
        values.push_back(uint32_t((seed ^ (seed >> 13)) & mask));
    }
    return values;
}

// Moves the operand's sign bit up to bit 63 and shifts back, which copies it down: Signed(0x80, 8)
// is -128 and Signed(0x7F, 8) is 127.
int64_t Signed(uint64_t value, int bits) { return int64_t(value << (64 - bits)) >> (64 - bits); }
bool Fits(int64_t value, int bits)
{
    // The two's complement range, -128 to 127 for 8 bits; a true result outside it is what the
    // overflow flag reports.
    return value >= -(int64_t(1) << (bits - 1)) && value < (int64_t(1) << (bits - 1));
}

// Garbage above the operation's size must not matter.
uint32_t WithHighGarbage(uint32_t value, int bits)
{
    // A 32-bit operand has no bits above it, and a shift by 32 would be undefined. For 8 bits,
    // 0x80 becomes 0xA5A5A580.
    return bits == 32 ? value : value | (0xA5A5A5A5u << bits);
}

// Runs each pair of operands with and without an incoming extend bit x. In 8 bits, 0xFF + 0x01
// gives 0x100: above the mask, so C and X are set, while -1 + 1 fits and V is clear. 0x7F + 0x01
// gives 0x80: no carry, but 128 does not fit, so V is set.
TEST(ConditionCodes, AddSubtractAndNegateAgreeWithWideArithmetic)
{
    for (const SizeCase& sc : Sizes) {
        const uint64_t mask = (uint64_t(1) << sc.bits) - 1;
        const std::vector<uint32_t> values = Samples(sc.bits);
        for (uint32_t d : values) {
            for (uint32_t s : values) {
                for (uint32_t x : {0u, 1u}) {
                    SCOPED_TRACE(testing::Message()
                        << "size " << sc.size << " d " << d << " s " << s << " x " << x);
                    ConditionFlags f;
                    // The carry out stays visible in the wide sum; the flag function gets just the
                    // masked result and has to find the carry from the operands.
                    const uint64_t sum = uint64_t(d) + s + x;
                    AddFlagsOf(f, WithHighGarbage(s, sc.bits), WithHighGarbage(d, sc.bits),
                        WithHighGarbage(uint32_t(sum & mask), sc.bits), sc.size);
                    EXPECT_EQ(f.C, sum > mask);
                    EXPECT_EQ(f.X, f.C);
                    EXPECT_EQ(f.V, !Fits(Signed(d, sc.bits) + Signed(s, sc.bits) + x, sc.bits));

                    ConditionFlags g;
                    g.X = 7;  // not written by subtraction
                    // The wide difference may wrap below zero; the mask brings it back to size, so
                    // 0 - 1 is 0xFF in 8 bits.
                    const uint64_t difference = (uint64_t(d) - s - x) & mask;
                    SubFlagsOf(g, WithHighGarbage(s, sc.bits), WithHighGarbage(d, sc.bits),
                        WithHighGarbage(uint32_t(difference), sc.bits), sc.size);
                    // Added in 64 bits: with s 0xFFFFFFFF and x 1 a 32-bit sum would wrap to 0 and
                    // hide the borrow.
                    EXPECT_EQ(g.C, uint64_t(s) + x > d);
                    EXPECT_EQ(g.V, !Fits(Signed(d, sc.bits) - Signed(s, sc.bits) - x, sc.bits));
                    EXPECT_EQ(g.X, 7);

                    ConditionFlags n;
                    // Negation is 0 - d - x. It borrows unless d and x are both 0. In 8 bits, d
                    // 0x80 overflows with x 0, as 128 does not fit, but not with x 1, which gives
                    // 127.
                    const uint64_t negated = (0 - uint64_t(d) - x) & mask;
                    NegFlagsOf(n, WithHighGarbage(d, sc.bits), uint32_t(negated), sc.size);
                    EXPECT_EQ(n.C, uint64_t(d) + x != 0);
                    EXPECT_EQ(n.V, !Fits(-Signed(d, sc.bits) - x, sc.bits));
                }
            }
        }
    }
}

// The folds of the add, subtract and compare classes straight into SR, with
// garbage above the size and in the SR bits they must keep.
TEST(ConditionCodes, AddSubtractAndCompareFoldsAgreeWithWideArithmetic)
{
    StepContext step;
    for (const SizeCase& sc : Sizes) {
        const uint64_t mask = (uint64_t(1) << sc.bits) - 1;
        const std::vector<uint32_t> values = Samples(sc.bits);
        for (uint32_t d : values) {
            for (uint32_t s : values) {
                // The first value has the five flag bits clear and the second has them set, so a
                // flag that is left alone when it should change shows in one of them.
                for (uint16_t before : {uint16_t(0x2700), uint16_t(0xA71F)}) {
                    SCOPED_TRACE(testing::Message()
                        << "size " << sc.size << " d " << d << " s " << s << " SR " << before);
                    const uint32_t garbageS = WithHighGarbage(s, sc.bits);
                    const uint32_t garbageD = WithHighGarbage(d, sc.bits);
                    // Builds the whole expected SR: the flags named by which come from the wide
                    // result, the other bits from before. With 8 bits, before 0xA71F and 1 - 1,
                    // only Z is set: 0xA704 when X is written, 0xA714 when X is kept.
                    const auto expect = [&](uint64_t wide, bool carry, int64_t signedResult,
                                            unsigned which) {
                        const uint64_t result = wide & mask;
                        unsigned bits = (carry ? SrCarry | SrExtend : 0) |
                            (Fits(signedResult, sc.bits) ? 0 : SrOverflow) |
                            (result == 0 ? SrZero : 0) |
                            ((result >> (sc.bits - 1)) ? SrNegative : 0);
                        return uint16_t((before & ~which) | (bits & which));
                    };
                    Cpu.SR = before;
                    FoldAddFlags(step, garbageS, garbageD, sc.size);
                    EXPECT_EQ(Cpu.SR,
                        expect(uint64_t(d) + s, uint64_t(d) + s > mask,
                            Signed(d, sc.bits) + Signed(s, sc.bits), FlagsAll));
                    // Without setExtend, X must keep its old value, as a compare leaves it.
                    for (bool setExtend : {true, false}) {
                        Cpu.SR = before;
                        FoldSubFlags(step, garbageS, garbageD, sc.size, setExtend);
                        EXPECT_EQ(Cpu.SR,
                            expect(uint64_t(d) - s, s > d, Signed(d, sc.bits) - Signed(s, sc.bits),
                                setExtend ? FlagsAll : FlagsNZVC));
                    }
                }
            }
        }
    }
    // Cpu is global, so the state is put back for whichever test runs next.
    Cpu = CpuState {};
}

TEST(ConditionCodes, NegativeAndZeroOfASizedResult)
{
    struct Case {
        uint32_t value;
        int size;
        uint8_t n, z;
    };
    // Some values have bits set above their size: 0x100 is zero as a byte, and 0xFFFF0000 is zero
    // and not negative as a word although bit 31 is set.
    const Case cases[] = {
        {0x00000100, 1, 0, 1},
        {0x00000080, 1, 1, 0},
        {0xFFFF0000, 2, 0, 1},
        {0x00008000, 2, 1, 0},
        {0x80000000, 4, 1, 0},
        {0x00000000, 4, 0, 1},
        {0x7FFFFFFF, 4, 0, 0},
        {0x0000007F, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.value << " size " << c.size);
        ConditionFlags f;
        SetResultFlags(f, c.value, c.size);
        EXPECT_EQ(f.N, c.n);
        EXPECT_EQ(f.Z, c.z);
    }
}

// Bits 7 and 6 choose the size: 00, 01 and 10 give 1, 2 and 4 bytes, and 11 gives -1. The 0xFF80
// case sets the higher bits too, which must not count.
TEST(ConditionCodes, SizeFromOpcodeBits)
{
    EXPECT_EQ(SizeFromOpcode(0x0000), 1);
    EXPECT_EQ(SizeFromOpcode(0x0040), 2);
    EXPECT_EQ(SizeFromOpcode(0xFF80), 4);
    EXPECT_EQ(SizeFromOpcode(0x00C0), -1);
}

// After CMP (destination - source) the conditions must give the comparisons
// they stand for.
TEST(ConditionCodes, ConditionsAfterCompareMatchTheComparisons)
{
    for (const SizeCase& sc : Sizes) {
        const std::vector<uint32_t> values = Samples(sc.bits);
        const uint32_t mask = MaskOfSize(sc.size);
        for (uint32_t d : values) {
            for (uint32_t s : values) {
                ConditionFlags f;
                const uint32_t result = (d - s) & mask;
                // C and V are taken from the operands and N and Z from the result, so both calls
                // must fill f before StoreFlags.
                SubFlagsOf(f, s, d, result, sc.size);
                SetResultFlags(f, result, sc.size);
                Cpu.SR = 0x2700;
                StoreFlags(f, FlagsNZVC);
                const int64_t sd = Signed(d, sc.bits), ss = Signed(s, sc.bits);
                // Indexed by condition number. Entries 8 to 11 only fill places: those conditions
                // test V or N alone, which is no comparison, and the loop skips them. With 8-bit d
                // 0x80 and s 0x01, condition 2 holds as 128 > 1, and 13 holds as -128 < 1.
                const bool expected[16] = {true, false, d > s, d <= s, d >= s, d < s, d != s,
                    d == s, true, true, true, true, sd >= ss, sd<ss, sd> ss, sd <= ss};
                for (int cc : {2, 3, 4, 5, 6, 7, 12, 13, 14, 15}) {
                    SCOPED_TRACE(testing::Message()
                        << "size " << sc.size << " d " << d << " s " << s << " cc " << cc);
                    EXPECT_EQ(TestCondition(cc), expected[cc]);
                }
            }
        }
    }
}

TEST(ConditionCodes, SixteenConditionsOverEveryFlagCombination)
{
    // The five flags are the low bits of SR, so counting to 31 gives every combination of them.
    for (unsigned ccr = 0; ccr < 32; ++ccr) {
        const uint16_t sr = uint16_t(0x2700 | ccr);
        const bool c = ccr & SrCarry, v = ccr & SrOverflow, z = ccr & SrZero, n = ccr & SrNegative;
        SCOPED_TRACE(ccr);
        EXPECT_TRUE(TestConditionOnSr(sr, 0));
        EXPECT_FALSE(TestConditionOnSr(sr, 1));
        // Each odd condition is the opposite of the even one before it.
        for (int cc = 2; cc < 16; cc += 2)
            EXPECT_NE(TestConditionOnSr(sr, cc), TestConditionOnSr(sr, cc + 1)) << cc;
        EXPECT_EQ(TestConditionOnSr(sr, 2), !c && !z);
        EXPECT_EQ(TestConditionOnSr(sr, 4), !c);
        EXPECT_EQ(TestConditionOnSr(sr, 6), !z);
        EXPECT_EQ(TestConditionOnSr(sr, 8), !v);
        EXPECT_EQ(TestConditionOnSr(sr, 10), !n);
        EXPECT_EQ(TestConditionOnSr(sr, 12), n == v);
        EXPECT_EQ(TestConditionOnSr(sr, 14), !z && n == v);
        // Numbers outside 0 to 15 are false whatever the flags are.
        for (int outside : {-1, 16, 255})
            EXPECT_FALSE(TestConditionOnSr(sr, outside));
    }
}

TEST(ConditionCodes, FoldingKeepsTheBitsNotNamed)
{
    ConditionFlags f;
    f.N = 1;
    f.Z = 0;
    f.V = 1;
    f.C = 0;
    f.X = 1;
    Cpu.SR = 0xA71F;
    StoreFlags(f, SrNegative | SrZero);
    // Just N and Z were named: N stays set and Z, bit 2, is cleared, so 0x1F becomes 0x1B. C stays
    // set although f.C is 0.
    EXPECT_EQ(Cpu.SR, 0xA71B);
    Cpu.SR = 0x0000;
    StoreFlags(f, FlagsAll);
    EXPECT_EQ(Cpu.SR, SrNegative | SrOverflow | SrExtend);
    Cpu = CpuState {};
}

}  // namespace
