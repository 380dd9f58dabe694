#pragma once
// The shared condition-code rules: operand size from an opcode, N and Z of a
// sized result, carry and overflow of add, subtract and negate, and the
// sixteen branch conditions.

#include <cstdint>

#include "simulator/cpu/CpuState.h"
#include "simulator/cpu/StepContext.h"

// The size helpers of the executors' inner paths, looked up rather than
// branched on: the size is known only at run time. Sizes 1, 2 and 4; 0 and
// the value unchanged for the other sizes below 8.
constexpr uint32_t ValueMasks[8] = {0, 0xFFu, 0xFFFFu, 0, 0xFFFFFFFFu, 0, 0, 0};
constexpr uint32_t ValueSigns[8] = {0, 0x80u, 0x8000u, 0, 0x80000000u, 0, 0, 0};
constexpr int ExtendShifts[8] = {0, 24, 16, 0, 0, 0, 0, 0};
inline uint32_t ValueMask(int size) { return ValueMasks[size & 7]; }
inline uint32_t ValueSign(int size) { return ValueSigns[size & 7]; }
inline uint32_t ValueExtend(uint32_t value, int size)
{
    const int shift = ExtendShifts[size & 7];
    return uint32_t(int32_t(value << shift) >> shift);
}

// Opcode bits 7-6: 1, 2 or 4 bytes, or -1 for 11.
inline int SizeFromOpcode(uint16_t opcode)
{
    constexpr int Sizes[4] = {1, 2, 4, -1};
    return Sizes[(opcode >> 6) & 3];
}

// The rules themselves, inline for the executors' inner paths. Sizes 1, 2
// and 4.
[[gnu::always_inline]] inline void SetResultFlags(ConditionFlags& flags, uint32_t result, int size)
{
    flags.N = (result & ValueSign(size)) ? 1 : 0;
    flags.Z = (result & ValueMask(size)) ? 0 : 1;
}

// destination + source = result: V when both signs agree and the result's
// differs; C out of the sign bit; X = C.
[[gnu::always_inline]] inline void AddFlagsOf(
    ConditionFlags& flags, uint32_t source, uint32_t destination, uint32_t result, int size)
{
    const uint32_t sign = ValueSign(size);
    flags.V = ((source ^ result) & (destination ^ result) & sign) ? 1 : 0;
    flags.C = (((source & destination) | (~result & (source | destination))) & sign) ? 1 : 0;
    flags.X = flags.C;
}

// destination - source = result: V and C (the borrow); X is left alone.
[[gnu::always_inline]] inline void SubFlagsOf(
    ConditionFlags& flags, uint32_t source, uint32_t destination, uint32_t result, int size)
{
    const uint32_t sign = ValueSign(size);
    flags.V = ((source ^ destination) & (result ^ destination) & sign) ? 1 : 0;
    flags.C = (((source & result) | (~destination & (source | result))) & sign) ? 1 : 0;
}

// 0 - destination (- X) = result.
[[gnu::always_inline]] inline void NegFlagsOf(
    ConditionFlags& flags, uint32_t destination, uint32_t result, int size)
{
    const uint32_t sign = ValueSign(size);
    flags.V = (destination & result & sign) ? 1 : 0;
    flags.C = ((destination | result) & sign) ? 1 : 0;
}

// Condition 0..15 (T, F, HI, LS, CC, CS, NE, EQ, VC, VS, PL, MI, GE, LT, GT, LE)
// on the flags in SR; any other value is false.
bool TestCondition(int condition);
// Inline: a branch variant with its condition fixed folds it to one test.
inline bool TestConditionOnSr(uint16_t sr, int condition)
{
    const bool c = sr & SrCarry, v = sr & SrOverflow, z = sr & SrZero, n = sr & SrNegative;
    switch (condition) {
    case 0: return true;  // T
    case 1: return false;  // F
    case 2: return !c && !z;  // HI
    case 3: return c || z;  // LS
    case 4: return !c;  // CC
    case 5: return c;  // CS
    case 6: return !z;  // NE
    case 7: return z;  // EQ
    case 8: return !v;  // VC
    case 9: return v;  // VS
    case 10: return !n;  // PL
    case 11: return n;  // MI
    case 12: return n == v;  // GE
    case 13: return n != v;  // LT
    case 14: return !z && n == v;  // GT
    case 15: return z || n != v;  // LE
    default: return false;
    }
}

// Value mask of a size of 1, 2 or 4 bytes (0 for other sizes).
uint32_t MaskOfSize(int size);
// The value sign-extended from size bytes to 32 bits (unchanged for size 4 or others).
uint32_t SignExtend(uint32_t value, int size);
