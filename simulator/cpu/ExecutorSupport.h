#pragma once
// What every executor shares: extension fetches and operand accesses that
// report a failed fetch, and the folding of the common flag classes.

#include <cstdint>

#include "simulator/MemoryMap.h"
#include "simulator/cpu/ConditionCodes.h"
#include "simulator/cpu/CpuMemory.h"
#include "simulator/cpu/CpuState.h"
#include "simulator/cpu/EffectiveAddress.h"
#include "simulator/cpu/StepContext.h"

constexpr unsigned FlagsNZVC = SrNegative | SrZero | SrOverflow | SrCarry;
constexpr unsigned FlagsAll = FlagsNZVC | SrExtend;

// count bytes at the fetch cursor; false when the fetch failed (the bus
// error has been raised and the instruction must end).
inline bool FetchExtension(StepContext& step, int count, uint32_t* value)
{
    const uint32_t before = step.fetchCursor;
    *value = FetchInstructionSigned(step, count);
    return step.fetchCursor != before;
}

// Extension bytes an operand fetches (the brief index format; the full format
// fetches at least its index word).
inline uint32_t OperandExtensionBytes(uint32_t mode, uint32_t reg, int size)
{
    if (mode == 5 || mode == 6)
        return 2;
    if (mode != 7)
        return 0;
    switch (reg) {
    case 1: return 4;
    case 4: return size == 4 ? 4 : 2;
    case 0: case 2: case 3: return 2;
    default: return 0;
    }
}

// The operand's extension words must be fetchable before the operand is
// resolved: a failed fetch raises the bus error and ends the instruction
// instead of resolving the operand with 0 in place of the word.
inline bool OperandExtensionFetchable(StepContext& step, uint32_t mode, uint32_t reg, int size)
{
    const uint32_t count = OperandExtensionBytes(mode & 7, reg & 7, size);
    if (count == 0 || DirectReadSpan(step.fetchCursor, count))
        return true;
    for (uint32_t i = 0; i < count; ++i) {
        if (!IsMappedAddress(step.fetchCursor + i)) {
            FetchInstructionBytes(step, int(count));  // raises the bus error
            return false;
        }
    }
    return true;
}

inline bool ReadOperand(StepContext& step, uint32_t mode, uint32_t reg, int size)
{
    return OperandExtensionFetchable(step, mode, reg, size) && ReadEffectiveAddress(step, mode, reg, size);
}

inline bool WriteOperand(StepContext& step, uint32_t mode, uint32_t reg, int size)
{
    const bool pcRelative = (mode & 7) == 7 && (reg & 7) >= 2;  // refused without a fetch
    return (step.eaCached || pcRelative || OperandExtensionFetchable(step, mode, reg, size)) &&
           WriteEffectiveAddress(step, mode, reg, size);
}

// Data move and logic class: N, Z from the result, V = C = 0, X kept.
inline void FoldMoveFlags(StepContext& step, uint32_t result, int size)
{
    SetNZFlags(step.flags, result, size);
    step.flags.V = 0;
    step.flags.C = 0;
    FoldFlagsIntoSr(step.flags, FlagsNZVC);
}

inline uint32_t ExtendBit() { return (Cpu.SR & SrExtend) ? 1u : 0u; }

// Add class: N, Z, V, C and X = C.
inline void FoldAddFlags(StepContext& step, uint32_t source, uint32_t destination, uint32_t result, int size)
{
    SetNZFlags(step.flags, result, size);
    AddCarryOverflow(step.flags, source, destination, result, size);
    FoldFlagsIntoSr(step.flags, FlagsAll);
}

// Subtract class (X = C) or, without setExtend, the compare class (X kept).
inline void FoldSubFlags(StepContext& step, uint32_t source, uint32_t destination, uint32_t result, int size,
                         bool setExtend)
{
    SetNZFlags(step.flags, result, size);
    SubCarryOverflow(step.flags, source, destination, result, size);
    step.flags.X = step.flags.C;
    FoldFlagsIntoSr(step.flags, setExtend ? FlagsAll : FlagsNZVC);
}

// The extended classes (ADDX, SUBX, NEGX): Z is only ever cleared, X = C.
inline void FoldExtendedFlags(StepContext& step, uint32_t result, int size)
{
    SetNZFlags(step.flags, result, size);
    step.flags.X = step.flags.C;
    unsigned which = SrNegative | SrOverflow | SrCarry | SrExtend;
    if ((result & MaskOfSize(size)) != 0)
        which |= SrZero;  // N/Z temporaries hold Z = 0 here
    FoldFlagsIntoSr(step.flags, which);
}

inline uint32_t& RegisterOfList(int index) { return index < 8 ? Cpu.D[index] : Cpu.A[index - 8]; }
