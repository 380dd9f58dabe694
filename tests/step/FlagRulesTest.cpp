// The inline condition-code rules the executors call give the same flags as
// the named functions of ConditionCodes.h, at every size, on the values where
// carry and overflow change.

#include <gtest/gtest.h>

#include <cstdint>

#include "simulator/cpu/ConditionCodes.h"
#include "simulator/cpu/ExecutorSupport.h"

namespace {

// Runs two implementations of the condition-code rules on the same operands and requires equal
// flags, so neither is checked against fixed results. The values sit on both sides of the sign and
// carry limits of a byte, word and long; one test combines them in pairs, and the other compares
// how flags are merged into the status register.
constexpr uint32_t Values[] = {0, 1, 2, 0x7F, 0x80, 0x81, 0xFF, 0x7FFF, 0x8000, 0x8001, 0xFFFF,
    0x10000, 0x7FFFFFFF, 0x80000000, 0x80000001, 0xFFFFFFFE, 0xFFFFFFFF};

bool SameFlags(const ConditionFlags& a, const ConditionFlags& b)
{
    return a.N == b.N && a.Z == b.Z && a.V == b.V && a.C == b.C && a.X == b.X;
}

TEST(FlagRulesTest, InlineRulesMatchTheSharedOnes)
{
    for (int size : {1, 2, 4}) {
        for (uint32_t s : Values) {
            for (uint32_t d : Values) {
                // Stands for the incoming X of ADDX, SUBX and NEGX.
                for (uint32_t extend : {0u, 1u}) {
                    ConditionFlags shared, inlined;
                    // Wraps at 32 bits: $FFFFFFFF + $FFFFFFFF + 1 is $FFFFFFFF again, so a carry
                    // cannot be found by testing whether the sum is below an operand.
                    const uint32_t sum = d + s + extend;
                    AddCarryOverflow(shared, s, d, sum, size);
                    SetNZFlags(shared, sum, size);
                    AddFlagsOf(inlined, s, d, sum, size);
                    SetResultFlags(inlined, sum, size);
                    ASSERT_TRUE(SameFlags(shared, inlined))
                        << "add " << size << " " << s << " " << d;

                    // Cleared so that flags left by the addition cannot hide a difference.
                    shared = inlined = ConditionFlags {};
                    const uint32_t difference = d - s - extend;
                    SubCarryOverflow(shared, s, d, difference, size);
                    SubFlagsOf(inlined, s, d, difference, size);
                    ASSERT_TRUE(SameFlags(shared, inlined))
                        << "sub " << size << " " << s << " " << d;

                    shared = inlined = ConditionFlags {};
                    const uint32_t negated = 0u - d - extend;
                    NegCarryOverflow(shared, d, negated, size);
                    NegFlagsOf(inlined, d, negated, size);
                    ASSERT_TRUE(SameFlags(shared, inlined)) << "neg " << size << " " << d;
                }
            }
        }
    }
}

TEST(FlagRulesTest, StoreFlagsWritesOnlyTheNamedBits)
{
    ConditionFlags flags;
    flags.N = flags.Z = flags.V = flags.C = flags.X = 1;
    for (unsigned which :
        {0u, unsigned(SrCarry), unsigned(SrZero | SrExtend), unsigned(FlagsAll)}) {
        // Starts with the flags clear while the source flags are all 1, so a bit written outside
        // the mask shows.
        Cpu.SR = 0x2700;
        StoreFlags(flags, which);
        const uint16_t inlined = Cpu.SR;
        Cpu.SR = 0x2700;
        FoldFlagsIntoSr(flags, which);
        EXPECT_EQ(inlined, Cpu.SR) << which;
    }
    // Cpu is global, so later tests would otherwise inherit this status register.
    Cpu = CpuState {};
}

}  // namespace
