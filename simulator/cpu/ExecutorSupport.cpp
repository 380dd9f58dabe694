#include "simulator/cpu/ExecutorSupport.h"

namespace {

// The address of a memory operand of the common forms ((An), (An)+, -(An),
// (d16,An), absolute) and the extension bytes it takes, without touching
// anything. False for the other forms, or when the extension word is not at
// hand; the caller then takes the full operand path.
bool PeekOperandAddress(const StepContext& step, uint32_t mode, uint32_t reg, int size,
    uint32_t* address, uint32_t* extension)
{
    *extension = 0;
    switch (mode) {
    case 2:
    case 3: *address = Cpu.A[reg]; return true;
    case 4:
        *address = step.addressOnly ? Cpu.A[reg] : Cpu.A[reg] - RegisterStep(reg, size);
        return true;
    case 5:
    case 7: {
        if (mode == 7 && reg > 1)
            return false;
        const uint32_t count = mode == 7 && reg == 1 ? 4 : 2;
        const uint8_t* bytes = HostExtension(step, count);
        if (!bytes)
            return false;
        *extension = count;
        if (count == 4)
            *address = ComposeBigEndian(bytes, 4);
        else
            *address = (mode == 5 ? Cpu.A[reg] : 0) + ValueExtend(ComposeBigEndian(bytes, 2), 2);
        return true;
    }
    default: return false;
    }
}

// The effects of a resolved common-form operand once its access succeeded:
// the extension words count as fetched, (An)+ and -(An) step.
void CommitOperandAddress(
    StepContext& step, uint32_t mode, uint32_t reg, int size, uint32_t address, uint32_t extension)
{
    step.fetchCursor += extension;
    if (mode == 3)
        Cpu.A[reg] += RegisterStep(reg, size);
    else if (mode == 4)
        Cpu.A[reg] = address;
    step.effectiveAddress = address;
}

}  // namespace

bool ReadMemoryOperand(StepContext& step, uint32_t mode, uint32_t reg, int size)
{
    if (mode == 7 && reg == 4) {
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

bool WriteMemoryOperand(StepContext& step, uint32_t mode, uint32_t reg, int size)
{
    if (mode == 7 && reg >= 2)
        return WriteEffectiveAddress(step, mode, reg, size) != 0;  // refused
    uint32_t address = step.effectiveAddress;
    uint32_t extension = 0;
    if (step.eaCached || PeekOperandAddress(step, mode, reg, size, &address, &extension)) {
        uint8_t* host =
            (size == 1 || !(address & 1)) ? DirectWriteSpan(address, uint32_t(size)) : nullptr;
        if (host) {
            StoreBigEndian(host, step.operandValue, size);
            if (!step.eaCached)
                CommitOperandAddress(step, mode, reg, size, address, extension);
            return true;
        }
    }
    return WriteEffectiveAddress(step, mode, reg, size) != 0;
}
