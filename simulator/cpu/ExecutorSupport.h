#pragma once
// What every executor shares: extension fetches and operand accesses that
// report a failed fetch, and the folding of the common flag classes.

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "simulator/MemoryMap.h"
#include "simulator/cpu/ConditionCodes.h"
#include "simulator/cpu/CpuMemory.h"
#include "simulator/cpu/CpuState.h"
#include "simulator/cpu/EffectiveAddress.h"
#include "simulator/cpu/StepContext.h"

constexpr unsigned FlagsNZVC = SrNegative | SrZero | SrOverflow | SrCarry;
constexpr unsigned FlagsAll = FlagsNZVC | SrExtend;

// The longest instruction (opcode, a long source and a long destination): the
// bytes the step's fast path may read from the host.
constexpr uint32_t InstructionSpan = 10;

// Executor variants: the executor table fixes some of an opcode's fields (its
// size, kind or operand mode) by template arguments, so that the variant
// carries no run-time switch on them. Dynamic leaves a field to run time; the
// executor the decoders call is the all-Dynamic variant.
constexpr int Dynamic = 1000;

template <int Value>
[[gnu::always_inline]] inline int FixedOr(int runTime)
{
    return Value == Dynamic ? runTime : Value;
}

// make(std::integral_constant<int, V>) for the V among Values that equals
// value, or make(...<Dynamic>) when none does.
template <int... Values, class Make>
ExecutorFunction PickVariant(int value, Make make)
{
    ExecutorFunction chosen = nullptr;
    ((chosen = chosen || value != Values ? chosen : make(std::integral_constant<int, Values> {})),
        ...);
    return chosen ? chosen : make(std::integral_constant<int, Dynamic> {});
}

// The instruction's extension bytes at the fetch cursor when the step holds
// them in host memory; null otherwise.
inline const uint8_t* HostExtension(const StepContext& step, uint32_t count)
{
    if (!step.instructionHost)
        return nullptr;
    const uint32_t offset = step.fetchCursor - step.instructionAddress;
    return offset + count <= InstructionSpan ? step.instructionHost + offset : nullptr;
}

inline uint32_t ComposeBigEndian(const uint8_t* bytes, int size)
{
    if (size == 1)
        return bytes[0];
    if (size == 2) {
        uint16_t word;
        std::memcpy(&word, bytes, 2);
        return __builtin_bswap16(word);
    }
    uint32_t value;
    std::memcpy(&value, bytes, 4);
    return __builtin_bswap32(value);
}

inline void StoreBigEndian(uint8_t* bytes, uint32_t value, int size)
{
    if (size == 1) {
        bytes[0] = uint8_t(value);
    } else if (size == 2) {
        const uint16_t word = __builtin_bswap16(uint16_t(value));
        std::memcpy(bytes, &word, 2);
    } else {
        value = __builtin_bswap32(value);
        std::memcpy(bytes, &value, 4);
    }
}

// count (2 or 4) bytes at the fetch cursor, a word sign-extended; false when
// the fetch failed (the bus error has been raised and the instruction must end).
inline bool FetchExtension(StepContext& step, int count, uint32_t* value)
{
    if (const uint8_t* bytes = HostExtension(step, uint32_t(count))) {
        *value =
            count == 2 ? ValueExtend(ComposeBigEndian(bytes, 2), 2) : ComposeBigEndian(bytes, 4);
        step.fetchCursor += uint32_t(count);
        return true;
    }
    const uint32_t before = step.fetchCursor;
    *value = FetchInstructionSigned(step, count);
    return step.fetchCursor != before;
}

// Operand access. Registers here; immediates and the common memory forms in
// plain RAM or ROM in ExecutorSupport.cpp; everything else (IO, bank edges,
// odd addresses, failed fetches, the rarer modes) goes through the
// effective-address operands, which raise what the access raises.
bool ReadMemoryOperand(StepContext& step, uint32_t mode, uint32_t reg, int size);
bool WriteMemoryOperand(StepContext& step, uint32_t mode, uint32_t reg, int size);

[[gnu::always_inline]] inline bool ReadOperand(
    StepContext& step, uint32_t mode, uint32_t reg, int size)
{
    if (mode == 0) {
        step.operandValue = ValueExtend(Cpu.D[reg], size);
        return true;
    }
    if (mode == 1) {
        step.operandValue = ValueExtend(Cpu.A[reg], size);
        return true;
    }
    return ReadMemoryOperand(step, mode, reg, size);
}

[[gnu::always_inline]] inline bool WriteOperand(
    StepContext& step, uint32_t mode, uint32_t reg, int size)
{
    if (mode == 0) {
        StoreDataRegister(reg, step.operandValue, size);
        return true;
    }
    if (mode == 1) {
        if (size != 1)
            Cpu.A[reg] = ValueExtend(step.operandValue, size);
        return true;
    }
    return WriteMemoryOperand(step, mode, reg, size);
}

// Copies the temporaries named by which (Sr* flag bits) into SR.
[[gnu::always_inline]] inline void StoreFlags(const ConditionFlags& flags, unsigned which)
{
    const unsigned bits = unsigned(flags.C) | unsigned(flags.V) << 1 | unsigned(flags.Z) << 2 |
        unsigned(flags.N) << 3 | unsigned(flags.X) << 4;
    Cpu.SR = uint16_t((Cpu.SR & ~which) | (bits & which));
}

// Data move and logic class: N, Z from the result, V = C = 0, X kept.
[[gnu::always_inline]] inline void FoldMoveFlags(StepContext& step, uint32_t result, int size)
{
    SetResultFlags(step.flags, result, size);
    step.flags.V = 0;
    step.flags.C = 0;
    StoreFlags(step.flags, FlagsNZVC);
}

inline uint32_t ExtendBit() { return (Cpu.SR & SrExtend) ? 1u : 0u; }

// Add class: N, Z, V, C and X = C.
[[gnu::always_inline]] inline void FoldAddFlags(
    StepContext& step, uint32_t source, uint32_t destination, uint32_t result, int size)
{
    SetResultFlags(step.flags, result, size);
    AddFlagsOf(step.flags, source, destination, result, size);
    StoreFlags(step.flags, FlagsAll);
}

// Subtract class (X = C) or, without setExtend, the compare class (X kept).
[[gnu::always_inline]] inline void FoldSubFlags(StepContext& step, uint32_t source,
    uint32_t destination, uint32_t result, int size, bool setExtend)
{
    SetResultFlags(step.flags, result, size);
    SubFlagsOf(step.flags, source, destination, result, size);
    step.flags.X = step.flags.C;
    StoreFlags(step.flags, setExtend ? FlagsAll : FlagsNZVC);
}

// The extended classes (ADDX, SUBX, NEGX): Z is only ever cleared, X = C.
[[gnu::always_inline]] inline void FoldExtendedFlags(StepContext& step, uint32_t result, int size)
{
    SetResultFlags(step.flags, result, size);
    step.flags.X = step.flags.C;
    unsigned which = SrNegative | SrOverflow | SrCarry | SrExtend;
    if ((result & ValueMask(size)) != 0)
        which |= SrZero;  // the temporary holds Z = 0 here
    StoreFlags(step.flags, which);
}

// A7 := A7 - 4 and the long pushed there; A7 stays decremented when it fails.
inline bool PushLong(StepContext& step, uint32_t value)
{
    Cpu.A[7] -= 4;
    return WriteMemorySized(step, Cpu.A[7], value, 4) != 0;
}

// MOVEM's numbering: 0-7 D0-D7, 8-15 A0-A7.
inline uint32_t& RegisterOfList(int index) { return index < 8 ? Cpu.D[index] : Cpu.A[index - 8]; }
