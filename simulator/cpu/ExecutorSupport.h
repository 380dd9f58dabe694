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
#include "simulator/cpu/Exceptions.h"
#include "simulator/cpu/StepContext.h"

constexpr unsigned FlagsNZVC = SrNegative | SrZero | SrOverflow | SrCarry;
constexpr unsigned FlagsAll = FlagsNZVC | SrExtend;

// Executor variants: the executor table fixes some of an opcode's fields (its
// size, kind or operand mode) by template arguments, so that the variant
// carries no run-time switch on them. Dynamic leaves a field to run time; the
// executor the decoders call is the all-Dynamic variant.
constexpr int Dynamic = 1000;

template <int Value> [[gnu::always_inline]] inline int FixedOr(int runTime)
{
    return Value == Dynamic ? runTime : Value;
}

// make(std::integral_constant<int, V>) for the V among Values that equals
// value, or make(...<Dynamic>) when none does.
template <int... Values, class Make> auto PickVariant(int value, Make make)
{
    decltype(make(std::integral_constant<int, Dynamic> {})) chosen = nullptr;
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
    return offset + count <= InstructionSpanBytes ? step.instructionHost + offset : nullptr;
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

// Operand access. Registers, immediates and the common memory forms in plain
// RAM or ROM here; everything else (IO, bank edges, odd addresses, failed
// fetches, the rarer modes) goes through the effective-address operands,
// which raise what the access raises.

// The address of a memory operand of the common forms ((An), (An)+, -(An),
// (d16,An), absolute) and the extension bytes it takes, without touching
// anything. False for the other forms, or when the extension word is not at
// hand; the caller then takes the full operand path.
[[gnu::always_inline]] inline bool PeekOperandAddress(const StepContext& step, uint32_t mode,
    uint32_t reg, int size, uint32_t* address, uint32_t* extension)
{
    *extension = 0;
    switch (mode) {
    case ModeIndirect:
    case ModePostIncrement: *address = Cpu.A[reg]; return true;
    case ModePreDecrement:
        *address = step.addressOnly ? Cpu.A[reg] : Cpu.A[reg] - RegisterStep(reg, size);
        return true;
    case ModeDisplacement:
    case ModeSpecial: {
        if (mode == ModeSpecial && reg > SpecialAbsoluteLong)
            return false;
        const uint32_t count = mode == ModeSpecial && reg == SpecialAbsoluteLong ? 4 : 2;
        const uint8_t* bytes = HostExtension(step, count);
        if (!bytes)
            return false;
        *extension = count;
        if (count == 4)
            *address = ComposeBigEndian(bytes, 4);
        else
            *address = (mode == ModeDisplacement ? Cpu.A[reg] : 0) +
                ValueExtend(ComposeBigEndian(bytes, 2), 2);
        return true;
    }
    default: return false;
    }
}

// The effects of a resolved common-form operand once its access succeeded:
// the extension words count as fetched, (An)+ and -(An) step.
[[gnu::always_inline]] inline void CommitOperandAddress(
    StepContext& step, uint32_t mode, uint32_t reg, int size, uint32_t address, uint32_t extension)
{
    step.fetchCursor += extension;
    if (mode == ModePostIncrement)
        Cpu.A[reg] += RegisterStep(reg, size);
    else if (mode == ModePreDecrement)
        Cpu.A[reg] = address;
    step.effectiveAddress = address;
}

[[gnu::always_inline]] inline bool ReadMemoryOperandInline(
    StepContext& step, uint32_t mode, uint32_t reg, int size)
{
    if (mode == ModeSpecial && reg == SpecialImmediate) {
        uint32_t value = 0;
        if (!FetchExtension(step, size == 4 ? 4 : 2, &value))
            return false;
        step.operandValue = ValueExtend(value, size);
        return true;
    }
    uint32_t address = 0;
    uint32_t extension = 0;
    if (PeekOperandAddress(step, mode, reg, size, &address, &extension)) {
        if (step.addressOnly) {
            step.fetchCursor += extension;
            step.effectiveAddress = address;
            return true;
        }
        const uint8_t* host =
            (size == 1 || !(address & 1)) ? DirectReadSpan(address, uint32_t(size)) : nullptr;
        if (host) {
            CommitOperandAddress(step, mode, reg, size, address, extension);
            step.operandValue = ValueExtend(ComposeBigEndian(host, size), size);
            return true;
        }
    }
    return ReadEffectiveAddress(step, mode, reg, size) != 0;
}

[[gnu::always_inline]] inline bool WriteMemoryOperandInline(
    StepContext& step, uint32_t mode, uint32_t reg, int size)
{
    if (mode == ModeSpecial && reg >= SpecialPcDisplacement)
        return WriteEffectiveAddress(step, mode, reg, size) != 0;  // refused
    uint32_t address = step.effectiveAddress;
    uint32_t extension = 0;
    if (step.eaCached || PeekOperandAddress(step, mode, reg, size, &address, &extension)) {
        uint8_t* host =
            (size == 1 || !(address & 1)) ? DirectWriteSpan(address, uint32_t(size)) : nullptr;
        if (host) {
            // The record is read before the store, after which the compiler
            // would read it again (a byte store may alias anything).
            const uint32_t value = step.operandValue;
            if (!step.eaCached)
                CommitOperandAddress(step, mode, reg, size, address, extension);
            StoreBigEndian(host, value, size);
            return true;
        }
    }
    return WriteEffectiveAddress(step, mode, reg, size) != 0;
}

// The same out of line, for executors whose mode is known only at run time.
bool ReadMemoryOperand(StepContext& step, uint32_t mode, uint32_t reg, int size);
bool WriteMemoryOperand(StepContext& step, uint32_t mode, uint32_t reg, int size);

[[gnu::always_inline]] inline bool ReadOperand(
    StepContext& step, uint32_t mode, uint32_t reg, int size)
{
    if (mode == ModeDataRegister) {
        step.operandValue = ValueExtend(Cpu.D[reg], size);
        return true;
    }
    if (mode == ModeAddressRegister) {
        step.operandValue = ValueExtend(Cpu.A[reg], size);
        return true;
    }
    return ReadMemoryOperand(step, mode, reg, size);
}

[[gnu::always_inline]] inline bool WriteOperand(
    StepContext& step, uint32_t mode, uint32_t reg, int size)
{
    if (mode == ModeDataRegister) {
        StoreDataRegister(reg, step.operandValue, size);
        return true;
    }
    if (mode == ModeAddressRegister) {
        if (size != 1)
            Cpu.A[reg] = ValueExtend(step.operandValue, size);
        return true;
    }
    return WriteMemoryOperand(step, mode, reg, size);
}

// Operand access with the mode fixed by a variant (Mode 0-7) or left to run
// time (Dynamic, then mode decides). A fixed memory mode is inlined whole.
template <int Mode, bool Write>
[[gnu::always_inline]] inline bool OperandIn(
    StepContext& step, uint32_t mode, uint32_t reg, int size)
{
    const uint32_t fixed = uint32_t(FixedOr<Mode>(int(mode)));
    if constexpr (Mode != Dynamic && Mode > 1) {
        return Write ? WriteMemoryOperandInline(step, fixed, reg, size)
                     : ReadMemoryOperandInline(step, fixed, reg, size);
    }
    return Write ? WriteOperand(step, fixed, reg, size) : ReadOperand(step, fixed, reg, size);
}

template <int Mode>
[[gnu::always_inline]] inline bool ReadOperandIn(
    StepContext& step, uint32_t mode, uint32_t reg, int size)
{
    return OperandIn<Mode, false>(step, mode, reg, size);
}

template <int Mode>
[[gnu::always_inline]] inline bool WriteOperandIn(
    StepContext& step, uint32_t mode, uint32_t reg, int size)
{
    return OperandIn<Mode, true>(step, mode, reg, size);
}

// Copies the temporaries named by which (Sr* flag bits) into SR.
[[gnu::always_inline]] inline void StoreFlags(const ConditionFlags& flags, unsigned which)
{
    const unsigned bits = unsigned(flags.C) | unsigned(flags.V) << 1 | unsigned(flags.Z) << 2 |
        unsigned(flags.N) << 3 | unsigned(flags.X) << 4;
    Cpu.SR = uint16_t((Cpu.SR & ~which) | (bits & which));
}

// The folds below define every flag they fold and end the instruction's flag
// work, so they keep their flags in locals: nothing reads them later, and
// storing them in the step would cost more than the fold itself.

// Data move and logic class: N, Z from the result, V = C = 0, X kept.
[[gnu::always_inline]] inline void FoldMoveFlags(StepContext&, uint32_t result, int size)
{
    ConditionFlags flags;
    SetResultFlags(flags, result, size);
    StoreFlags(flags, FlagsNZVC);
}

inline uint32_t ExtendBit() { return (Cpu.SR & SrExtend) ? 1u : 0u; }

// N, Z, V and C of an add or subtract at a size, worked out on the operands
// moved to the top of the word, where the host's carry and overflow out of
// bit 31 are the 68000's out of the size's sign bit (the sign-bit rules of
// AddFlagsOf and SubFlagsOf give the same). C is also returned in X.
[[gnu::always_inline]] inline unsigned ArithmeticFlagBits(
    uint32_t source, uint32_t destination, int size, bool subtract)
{
    const int shift = (32 - 8 * size) & 31;  // sizes 1, 2 and 4
    const uint32_t s = source << shift;
    const uint32_t d = destination << shift;
    uint32_t result = 0;
    int32_t signedResult = 0;
    const bool carry =
        subtract ? __builtin_sub_overflow(d, s, &result) : __builtin_add_overflow(d, s, &result);
    const bool overflow = subtract ? __builtin_sub_overflow(int32_t(d), int32_t(s), &signedResult)
                                   : __builtin_add_overflow(int32_t(d), int32_t(s), &signedResult);
    return ((result >> 28) & SrNegative) | (result == 0 ? SrZero : 0u) |
        (overflow ? SrOverflow : 0u) | (carry ? SrCarry | SrExtend : 0u);
}

// Add class: N, Z, V, C and X = C, of destination + source.
[[gnu::always_inline]] inline void FoldAddFlags(
    StepContext&, uint32_t source, uint32_t destination, int size)
{
    const unsigned bits = ArithmeticFlagBits(source, destination, size, false);
    Cpu.SR = uint16_t((Cpu.SR & ~FlagsAll) | bits);
}

// Subtract class (X = C) or, without setExtend, the compare class (X kept),
// of destination - source.
[[gnu::always_inline]] inline void FoldSubFlags(
    StepContext&, uint32_t source, uint32_t destination, int size, bool setExtend)
{
    const unsigned which = setExtend ? FlagsAll : FlagsNZVC;
    const unsigned bits = ArithmeticFlagBits(source, destination, size, true);
    Cpu.SR = uint16_t((Cpu.SR & ~which) | (bits & which));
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

// The end of an executing step: the PC advance, the flow-changed flag and the
// trace exception.
[[gnu::always_inline]] inline uint32_t FinishExecution(
    StepContext& step, uint32_t address, uint32_t* outFlowChanged)
{
    const uint32_t length = step.fetchCursor - address;
    uint32_t flowChanged = 0;
    if (step.flowChangeCount == 0)
        Cpu.PC += length;
    else
        flowChanged = 1;
    if ((Cpu.SR & SrTrace) && step.traceAllowed) [[unlikely]] {
        // The exception counts only in a record of its own: the flag tells
        // the caller, and the step's record then stays local to the step.
        StepContext trace {ForExecutor {}};
        CpuException(trace, VectorTrace);
        flowChanged = 1;
    }
    if (outFlowChanged)
        *outFlowChanged = flowChanged;
    return length;
}

// The decoders' executor of every first word, once the step's table is built
// (before any step runs from host bytes).
extern const ExecutorEntry* ExecutorEntries;

// The HostStepFunction of an executor variant, which is inlined into it, so
// that the whole step is one function; for nullptr, the one that calls the
// decoders' executor.
template <ExecutorFunction Executor>
uint32_t StepFromHost(
    uint32_t address, const uint8_t* host, uint16_t opcode, uint32_t* outFlowChanged)
{
    if (!host)
        __builtin_unreachable();  // the table's steps run from host bytes only
    StepContext step {ForExecutor {}};  // this call's own: a nested step cannot disturb it
    step.fetchCursor = address + 2;
    step.instructionHost = host;
    step.instructionAddress = address;
    const ExecutorEntry& entry = ExecutorEntries[opcode];
    if constexpr (Executor == nullptr)
        entry.function(step, opcode, entry.kind);
    else
        Executor(step, opcode, entry.kind);
    return FinishExecution(step, address, outFlowChanged);
}
