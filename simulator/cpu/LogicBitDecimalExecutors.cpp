/*
 * Carries out the one-operand logic, bit and packed-decimal instructions on the simulated CPU. The
 * executors work through the step: ReadOperand leaves the operand in operandValue, the result
 * replaces it there, and WriteOperand stores it. eaCached is raised before reading an operand that
 * is to be written back, so that the write uses the address already worked out. A failed read or
 * fetch ends the executor before it stores any flags.
 */
#include "simulator/cpu/LogicBitDecimalExecutors.h"

#include "simulator/cpu/ExecutorSupport.h"
#include "simulator/cpu/OpcodeDecoders.h"

void ExecuteNot(StepContext& step, uint16_t opcode, int)
{
    const int size = SizeFromOpcode(opcode);
    step.eaCached = 1;
    if (!ReadOperand(step, FieldMode(opcode), FieldY(opcode), size))
        return;
    // The complement fills all 32 bits, and the size limits what is written and tested: byte $0F
    // becomes $FFFFFFF0 and counts as $F0.
    step.operandValue = ~step.operandValue;
    if (!WriteOperand(step, FieldMode(opcode), FieldY(opcode), size))
        return;
    FoldMoveFlags(step, step.operandValue, size);
}

void ExecuteTst(StepContext& step, uint16_t opcode, int)
{
    const int size = SizeFromOpcode(opcode);
    if (ReadOperand(step, FieldMode(opcode), FieldY(opcode), size))
        FoldMoveFlags(step, step.operandValue, size);
}

void ExecuteTas(StepContext& step, uint16_t opcode, int)
{
    step.eaCached = 1;
    if (!ReadOperand(step, FieldMode(opcode), FieldY(opcode), 1))
        return;
    const uint32_t value = step.operandValue;
    // The flags describe the byte before bit 7 is set: $00 gives Z = 1 and is written back as $80.
    FoldMoveFlags(step, value, 1);
    step.operandValue = value | 0x80;
    WriteOperand(step, FieldMode(opcode), FieldY(opcode), 1);
}

void ExecuteBitOperation(StepContext& step, uint16_t opcode, int kind)
{
    uint32_t bit = 0;
    if (opcode & 0x0100)
        bit = Cpu.D[FieldX(opcode)];
    else if (!FetchExtension(step, 2, &bit))
        return;
    const uint32_t mode = FieldMode(opcode);
    const uint32_t y = FieldY(opcode);
    const int size = mode == ModeDataRegister ? 4 : 1;
    // The bit number wraps at the operand's width: 12 stays 12 in a data register but becomes 4 in
    // a memory byte.
    bit &= mode == ModeDataRegister ? 31 : 7;
    step.eaCached = 1;
    if (!ReadOperand(step, mode, y, size))
        return;
    const uint32_t mask = 1u << bit;
    uint32_t value = step.operandValue;
    // Z reports the bit as it was, so it is taken before the switch changes the value. The other
    // flags are kept.
    step.flags.Z = (value & mask) ? 0 : 1;
    StoreFlags(step.flags, SrZero);
    switch (kind) {
    case 2: value ^= mask; break;
    case 3: value &= ~mask; break;
    case 4: value |= mask; break;
    default: return;  // BTST writes nothing
    }
    step.operandValue = value;
    WriteOperand(step, mode, y, size);
}

namespace {

// C = X = the decimal carry; Z only ever cleared; N and V kept.
void FoldDecimalFlags(StepContext& step, uint32_t result, int carry)
{
    step.flags.C = step.flags.X = uint8_t(carry);
    // A zero result leaves Z alone, so if a chain of bytes starts with Z set, Z is still set at
    // the end only when every byte was zero.
    unsigned which = SrCarry | SrExtend;
    if (result & 0xFF) {
        step.flags.Z = 0;
        which |= SrZero;
    }
    StoreFlags(step.flags, which);
}

}  // namespace

void ExecuteDecimal(StepContext& step, uint16_t opcode, int)
{
    const uint32_t mode = (opcode & 0x08) ? 4 : 0;
    if (!ReadOperand(step, mode, FieldY(opcode), 1))
        return;
    const int s = int(step.operandValue & 0xFF);
    // Raised after the source read, because only the destination is written back.
    step.eaCached = 1;
    if (!ReadOperand(step, mode, FieldX(opcode), 1))
        return;
    const int d = int(step.operandValue & 0xFF);
    const int extend = int(ExtendBit());
    int carry = 0;
    int lo = 0;
    int hi = 0;
    if (opcode & 0x4000) {  // ABCD
        // $75 + $48 with X clear: lo is 13, so hi becomes 12 and lo 3; hi is over 9 too and
        // becomes 2 with the carry set, giving $23 for 123.
        lo = (d & 15) + (s & 15) + extend;
        hi = (d >> 4) + (s >> 4);
        if (lo > 9) {
            hi += 1;
            lo = (lo + 6) & 15;
        }
        if (hi > 9) {
            carry = 1;
            hi = (hi + 6) & 15;
        }
    } else {  // SBCD
        // $12 - $25 with X clear: lo is -3, so hi becomes -2 and lo 7; hi then wraps to 8 with the
        // borrow set, giving $87.
        lo = (d & 15) - (s & 15) - extend;
        hi = (d >> 4) - (s >> 4);
        if (lo < 0) {
            hi -= 1;
            lo = (lo - 6) & 15;
        }
        if (hi < 0) {
            carry = 1;
            hi = (hi - 6) & 15;
        }
    }
    const uint32_t result = uint32_t((hi << 4) | lo) & 0xFF;
    step.operandValue = result;
    if (!WriteOperand(step, mode, FieldX(opcode), 1))
        return;
    FoldDecimalFlags(step, result, carry);
}

// Subtracts the operand and X from zero: $25 with X clear gives $75 and a borrow, while $00 with X
// clear stays $00 without one.
void ExecuteNbcd(StepContext& step, uint16_t opcode, int)
{
    step.eaCached = 1;
    if (!ReadOperand(step, FieldMode(opcode), FieldY(opcode), 1))
        return;
    const int d = int(step.operandValue & 0xFF);
    int lo = -((d & 15) + int(ExtendBit()));
    int hi = -(d >> 4);
    int borrow = 0;
    if (lo < 0) {
        hi -= 1;
        lo = (lo - 6) & 15;
    }
    if (hi < 0) {
        borrow = 1;
        hi = (hi - 6) & 15;
    }
    const uint32_t result = uint32_t((hi << 4) | lo) & 0xFF;
    step.operandValue = result;
    if (!WriteOperand(step, FieldMode(opcode), FieldY(opcode), 1))
        return;
    FoldDecimalFlags(step, result, borrow);
}
