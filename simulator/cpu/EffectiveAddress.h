#pragma once
// Effective-address operands: the 6-bit mode/register field of an instruction,
// read into and written from step.operandValue.

#include <cstdint>

#include "simulator/cpu/ConditionCodes.h"
#include "simulator/cpu/CpuState.h"
#include "simulator/cpu/StepContext.h"

// The mode field (bits 5-3) of an effective address, and the register field
// (bits 2-0) under ModeSpecial.
enum : uint32_t {
    ModeDataRegister = 0,
    ModeAddressRegister = 1,
    ModeIndirect = 2,
    ModePostIncrement = 3,
    ModePreDecrement = 4,
    ModeDisplacement = 5,
    ModeIndexed = 6,
    ModeSpecial = 7,
};

enum : uint32_t {
    SpecialAbsoluteWord = 0,  // (xxx).W
    SpecialAbsoluteLong = 1,  // (xxx).L
    SpecialPcDisplacement = 2,  // (d16,PC)
    SpecialPcIndexed = 3,  // (d8,PC,Xn)
    SpecialImmediate = 4,  // #data
};

// How far (An)+ and -(An) move An: a byte on the stack pointer moves it by 2,
// so that A7 stays even.
inline uint32_t RegisterStep(uint32_t reg, int size)
{
    return size == 1 && reg == 7 ? 2u : uint32_t(size);
}

// A sized store to Dn: the bytes above the size are kept.
inline void StoreDataRegister(uint32_t reg, uint32_t value, int size)
{
    const uint32_t mask = ValueMask(size);
    Cpu.D[reg] = (Cpu.D[reg] & ~mask) | (value & mask);
}

// 1 when the operand was read (or, with step.addressOnly, its address put in
// step.effectiveAddress), 0 when the instruction must stop. The value is
// sign-extended from size to 32 bits.
int ReadEffectiveAddress(StepContext& step, uint32_t mode, uint32_t reg, int size);

// 1 when step.operandValue was stored, 0 when the instruction must stop. With
// step.eaCached the address of the preceding read is reused: nothing is
// fetched again and (An)+ / -(An) are not stepped again.
int WriteEffectiveAddress(StepContext& step, uint32_t mode, uint32_t reg, int size);
