/*
 * Reads and writes an instruction's operand through step.operandValue. Registers and immediates
 * are handled directly; memory forms first go through OperandAddress, which consumes extension
 * words at fetchCursor and leaves the address for step.effectiveAddress. A read followed by a
 * write to the same operand can set eaCached, and the write then goes to that saved address. A
 * failed fetch or access returns 0 at once, before operandValue is replaced.
 */
#include "simulator/cpu/EffectiveAddress.h"

#include "simulator/cpu/ConditionCodes.h"
#include "simulator/cpu/CpuMemory.h"
#include "simulator/cpu/CpuState.h"

namespace {

// A word index uses the low half of the register, signed: 0x0001FFFE counts as -2.
uint32_t IndexRegisterValue(uint32_t word)
{
    const uint32_t number = (word >> 12) & 7;
    const uint32_t value = (word & 0x8000) ? Cpu.A[number] : Cpu.D[number];
    return (word & 0x0800) ? value : SignExtend(value, 2);
}

// An extension fetch; false when it failed (the bus error has been raised), so
// the operand is not resolved with 0 in place of the word.
bool Fetch(StepContext& step, int count, uint32_t* value)
{
    // The cursor is compared because the value cannot show a failure: 0 is also a valid extension
    // word.
    const uint32_t before = step.fetchCursor;
    *value = FetchInstructionSigned(step, count);
    return step.fetchCursor != before;
}

// Base + index word (and, in the full format of the larger processors, its
// base displacement words).
bool IndexedAddress(StepContext& step, uint32_t base, uint32_t* address)
{
    uint32_t word = 0;
    if (!Fetch(step, 2, &word))
        return false;
    // In the brief format, base 0x2000 with word 0x10FC and D1 = 0x10 gives 0x2000 - 4 + 0x10 =
    // 0x200C.
    word &= 0xFFFF;
    if (!(word & 0x0100)) {
        *address = base + SignExtend(word & 0xFF, 1) + IndexRegisterValue(word);
        return true;
    }
    // Bit 6 leaves out the index; bit 7, tested at the end, leaves out the base.
    const uint32_t index = (word & 0x0040) ? 0 : IndexRegisterValue(word);
    uint32_t displacement = 0;
    switch ((word >> 4) & 3) {
    case 0: displacement = word; break;
    case 1: displacement = 0; break;
    case 2:
        if (!Fetch(step, 2, &displacement))
            return false;
        break;
    case 3:
        if (!Fetch(step, 4, &displacement))
            return false;
        break;
    }
    *address = (word & 0x0080) ? index + displacement : base + index + displacement;
    return true;
}

// Address of a memory form, fetching its extension words. With stepRegister,
// -(An) decrements first; the caller increments (An)+ after the access.
// False for a form without an address and when an extension fetch failed.
bool OperandAddress(
    StepContext& step, uint32_t mode, uint32_t reg, int size, bool stepRegister, uint32_t* address)
{
    // A reference, so that the predecrement lands in the register itself. Callers mask reg to 0-7,
    // which keeps the index in range even under ModeSpecial, where reg is not an address register.
    uint32_t& an = Cpu.A[reg];
    uint32_t extension = 0;
    switch (mode) {
    case ModeIndirect:
    case ModePostIncrement: *address = an; return true;
    case ModePreDecrement:
        // This step happens before the access, while (An)+ moves only after a successful one.
        // Without stepRegister the address is An as it stands.
        if (stepRegister)
            an -= RegisterStep(reg, size);
        *address = an;
        return true;
    case ModeDisplacement:
        if (!Fetch(step, 2, &extension))
            return false;
        *address = an + extension;
        return true;
    case ModeIndexed: return IndexedAddress(step, an, address);
    case ModeSpecial:
        switch (reg) {
        case SpecialAbsoluteWord: return Fetch(step, 2, address);
        case SpecialAbsoluteLong: return Fetch(step, 4, address);
        case SpecialPcDisplacement: {
            // The displacement counts from its own extension word, so the base is taken before the
            // fetch moves the cursor.
            const uint32_t base = step.fetchCursor;
            if (!Fetch(step, 2, &extension))
                return false;
            *address = base + extension;
            return true;
        }
        case SpecialPcIndexed: return IndexedAddress(step, step.fetchCursor, address);
        default: return false;
        }
    default: return false;
    }
}

}  // namespace

int ReadEffectiveAddress(StepContext& step, uint32_t mode, uint32_t reg, int size)
{
    mode &= 7;
    reg &= 7;
    if (mode == ModeDataRegister || mode == ModeAddressRegister) {
        const uint32_t value = mode == ModeDataRegister ? Cpu.D[reg] : Cpu.A[reg];
        step.operandValue = SignExtend(value, size);
        return 1;
    }
    if (mode == ModeSpecial && reg == SpecialImmediate) {
        uint32_t value = 0;
        // A byte immediate takes a whole word, of which SignExtend then uses the low byte: 0x00FF
        // becomes -1.
        if (!Fetch(step, size == 4 ? 4 : 2, &value))
            return 0;
        step.operandValue = SignExtend(value, size);
        return 1;
    }
    uint32_t address = 0;
    if (!OperandAddress(step, mode, reg, size, !step.addressOnly, &address))
        return 0;
    step.effectiveAddress = address;
    if (step.addressOnly)
        return 1;
    uint32_t value = step.operandValue;
    if (!ReadMemorySized(step, address, &value, size))
        return 0;
    if (mode == ModePostIncrement)
        Cpu.A[reg] += RegisterStep(reg, size);
    step.operandValue = SignExtend(value, size);
    return 1;
}

int WriteEffectiveAddress(StepContext& step, uint32_t mode, uint32_t reg, int size)
{
    mode &= 7;
    reg &= 7;
    const uint32_t value = step.operandValue;
    if (mode == ModeDataRegister) {
        StoreDataRegister(reg, value, size);
        return 1;
    }
    if (mode == ModeAddressRegister) {
        // An address register is always written in full, so the word 0x8000 stores 0xFFFF8000. A
        // byte store changes nothing but still reports success.
        if (size == 2 || size == 4)
            Cpu.A[reg] = SignExtend(value, size);
        return 1;
    }
    // PC-relative and immediate operands cannot be destinations; they are refused before any
    // extension word is fetched.
    if (mode == ModeSpecial && reg >= SpecialPcDisplacement)
        return 0;
    uint32_t address = step.effectiveAddress;
    if (!step.eaCached) {
        if (!OperandAddress(step, mode, reg, size, true, &address))
            return 0;
        step.effectiveAddress = address;
    }
    if (!WriteMemorySized(step, address, value, size))
        return 0;
    // With a cached address the preceding read has already moved An.
    if (mode == ModePostIncrement && !step.eaCached)
        Cpu.A[reg] += RegisterStep(reg, size);
    return 1;
}
