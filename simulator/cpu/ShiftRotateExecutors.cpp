/*
 * Works out shifts and rotates one bit per turn of a loop, each routine leaving its carry, extend
 * and overflow results in the flags it is given. For an instruction, PrepareShiftFlags sets the
 * starting flags, a table entry chosen by type and direction does the work, the result is stored,
 * and FoldShiftFlags writes the flags to SR. The starting flags count because a routine called
 * with a count of 0 leaves them as they are. ExecuteShift and the variants from ShiftVariant share
 * the one template body.
 */
#include "simulator/cpu/ShiftRotateExecutors.h"

#include "simulator/cpu/ExecutorSupport.h"
#include "simulator/cpu/OpcodeDecoders.h"

// The routines step one bit at a time: any count up to 63 is defined and
// counts beyond the operand size come out as the bit-by-bit result.

uint32_t ShiftLeftArithmetic(ConditionFlags& flags, uint32_t value, int size, uint32_t count)
{
    const uint32_t sign = ValueSign(size);
    const uint32_t mask = ValueMask(size);
    value &= mask;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t out = value & sign;
        value = (value << 1) & mask;
        // V is set when the sign changes at any step and isn't cleared later. Byte $40 shifted by
        // 2 becomes $80, which sets V, then $00 with C = X = 1; V stays 1 although the sign is
        // back to 0.
        if ((value & sign) != out)
            flags.V = 1;
        flags.C = flags.X = out ? 1 : 0;
    }
    return value;
}

uint32_t ShiftRightArithmetic(ConditionFlags& flags, uint32_t value, int size, uint32_t count)
{
    const uint32_t sign = ValueSign(size);
    value &= ValueMask(size);
    for (uint32_t i = 0; i < count; ++i) {
        flags.C = flags.X = uint8_t(value & 1);
        // The sign is taken from the value before the shift and put back, so the top bit repeats:
        // byte $81 becomes $C0 with C = X = 1.
        value = (value >> 1) | (value & sign);
    }
    return value;
}

// Zeros come in at the top, so a count beyond the operand size gives 0 and also clears C and X,
// the last bit out being one of those zeros.
uint32_t ShiftRightLogical(ConditionFlags& flags, uint32_t value, int size, uint32_t count)
{
    value &= ValueMask(size);
    for (uint32_t i = 0; i < count; ++i) {
        flags.C = flags.X = uint8_t(value & 1);
        value >>= 1;
    }
    return value;
}

uint32_t RotateLeft(ConditionFlags& flags, uint32_t value, int size, uint32_t count)
{
    const uint32_t sign = ValueSign(size);
    const uint32_t mask = ValueMask(size);
    value &= mask;
    for (uint32_t i = 0; i < count; ++i) {
        // The bit that leaves at the top is both the carry and the new bit 0: byte $81 becomes $03
        // with C = 1. X isn't touched, unlike in the shifts.
        flags.C = (value & sign) ? 1 : 0;
        value = ((value << 1) & mask) | flags.C;
    }
    return value;
}

uint32_t RotateRight(ConditionFlags& flags, uint32_t value, int size, uint32_t count)
{
    const uint32_t sign = ValueSign(size);
    value &= ValueMask(size);
    for (uint32_t i = 0; i < count; ++i) {
        flags.C = uint8_t(value & 1);
        // The carry comes back in as the top bit, so byte $01 becomes $80 with C = 1. X again
        // keeps its value.
        value = (value >> 1) | (flags.C ? sign : 0);
    }
    return value;
}

// X acts as one more bit of the operand, so a byte rotates through 9 places and a count of 9
// restores both the value and X.
uint32_t RotateLeftExtended(ConditionFlags& flags, uint32_t value, int size, uint32_t count)
{
    const uint32_t sign = ValueSign(size);
    const uint32_t mask = ValueMask(size);
    value &= mask;
    for (uint32_t i = 0; i < count; ++i) {
        // Saved first because the old X has to enter at bit 0 before the outgoing bit replaces it.
        // Byte $80 with X = 0 gives $00 with X = 1, then $01 with X = 0.
        const uint8_t out = (value & sign) ? 1 : 0;
        value = ((value << 1) & mask) | flags.X;
        flags.C = flags.X = out;
    }
    return value;
}

uint32_t RotateRightExtended(ConditionFlags& flags, uint32_t value, int size, uint32_t count)
{
    const uint32_t sign = ValueSign(size);
    value &= ValueMask(size);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t out = uint8_t(value & 1);
        // The old X enters at the top. Byte $01 with X = 0 gives $00 with X = 1, then $80 with X =
        // 0.
        value = (value >> 1) | (flags.X ? sign : 0);
        flags.C = flags.X = out;
    }
    return value;
}

namespace {

uint32_t ShiftLeftLogical(ConditionFlags& flags, uint32_t value, int size, uint32_t count)
{
    value = ShiftLeftArithmetic(flags, value, size, count);
    // The bits and the carry are those of the arithmetic shift; only overflow differs, as a
    // logical shift has none.
    flags.V = 0;
    return value;
}

using ShiftRoutine = uint32_t (*)(ConditionFlags&, uint32_t, int, uint32_t);

// By type (AS, LS, ROX, RO) and direction (right, left).
constexpr ShiftRoutine ShiftRoutines[4][2] = {
    {ShiftRightArithmetic, ShiftLeftArithmetic},
    {ShiftRightLogical, ShiftLeftLogical},
    {RotateRightExtended, RotateLeftExtended},
    {RotateRight, RotateLeft},
};

// Must match the row of the rotates through X in ShiftRoutines.
constexpr uint32_t TypeRotateExtended = 2;

// X from SR; C = X for the rotates through X, else 0; V = 0.
void PrepareShiftFlags(StepContext& step, uint32_t type)
{
    // Loaded even for types that don't use X, because all flags are written back at the end:
    // without it a plain rotate or a count of 0 would lose the X in SR.
    step.flags.X = uint8_t(ExtendBit());
    step.flags.C = type == TypeRotateExtended ? step.flags.X : 0;
    step.flags.V = 0;
}

void FoldShiftFlags(StepContext& step, uint32_t result, int size)
{
    SetResultFlags(step.flags, result, size);
    StoreFlags(step.flags, FlagsAll);
}

}  // namespace

namespace {

// Size field 11 is no operand size, so it marks the memory form.
bool IsMemoryShift(uint16_t opcode) { return (opcode & 0xC0) == 0xC0; }

// AS, LS, ROX or RO: bits 10-9 in the memory form, bits 4-3 in the register form.
uint32_t ShiftType(uint16_t opcode)
{
    // The memory form needs its low bits for the operand. $E2D0 has 1 in bits 10-9 and $E248 has 1
    // in bits 4-3, and both are LSR.
    return IsMemoryShift(opcode) ? (opcode >> 9) & 3 : (opcode >> 3) & 3;
}

template <int Type, int Direction, int Size> void ShiftAs(StepContext& step, uint16_t opcode, int)
{
    const uint32_t left = uint32_t(FixedOr<Direction>((opcode >> 8) & 1));
    const uint32_t type = uint32_t(FixedOr<Type>(int(ShiftType(opcode))));
    // Memory: one bit of a word. Its size field is 11, so a variant of a
    // fixed size is a register form.
    if (Size == Dynamic && IsMemoryShift(opcode)) {
        const uint32_t mode = FieldMode(opcode);
        const uint32_t y = FieldY(opcode);
        step.eaCached = 1;
        if (!ReadOperand(step, mode, y, 2))
            return;
        PrepareShiftFlags(step, type);
        const uint32_t result = ShiftRoutines[type][left](step.flags, step.operandValue, 2, 1);
        step.operandValue = result;
        if (!WriteOperand(step, mode, y, 2))
            return;
        // SR changes only after the write has succeeded, so a failed access leaves the old
        // condition codes.
        FoldShiftFlags(step, result, 2);
        return;
    }
    const int size = FixedOr<Size>(SizeFromOpcode(opcode));
    const uint32_t x = FieldX(opcode);
    // A count from a register is taken modulo 64, so 65 shifts by 1 and 64 by 0. In the immediate
    // form a field of 0 means 8. The count is read before the result is stored, so a register can
    // shift itself.
    const uint32_t count = (opcode & 0x20) ? Cpu.D[x] % 64 : (x == 0 ? 8 : x);
    const uint32_t y = FieldY(opcode);
    PrepareShiftFlags(step, type);
    const uint32_t result = ShiftRoutines[type][left](step.flags, Cpu.D[y], size, count);
    StoreDataRegister(y, result, size);
    FoldShiftFlags(step, result, size);
}

}  // namespace

void ExecuteShift(StepContext& step, uint16_t opcode, int kind)
{
    ShiftAs<Dynamic, Dynamic, Dynamic>(step, opcode, kind);
}

HostStepFunction ShiftVariant(uint16_t opcode, int)
{
    // The memory form has no size to fix, and a variant of a fixed size would treat it as a
    // register shift, so it gets the general executor.
    if (IsMemoryShift(opcode))
        return &StepFromHost<ExecuteShift>;
    // Each level turns one opcode field into a compile-time constant for the next, which gives 4 x
    // 2 x 3 = 24 register variants.
    return PickVariant<0, 1, 2, 3>(int(ShiftType(opcode)), [&](auto type) {
        return PickVariant<0, 1>((opcode >> 8) & 1, [&](auto direction) {
            return PickVariant<1, 2, 4>(SizeFromOpcode(opcode), [&](auto s) {
                return &StepFromHost<&ShiftAs<type.value, direction.value, s.value>>;
            });
        });
    });
}

void ExecuteMovep(StepContext&, uint16_t, int) { ReportUnsupportedInstruction("MOVEP"); }
void ExecuteRtd(StepContext&, uint16_t, int) { ReportUnsupportedInstruction("RTD"); }
