#include "simulator/cpu/DataMovementExecutors.h"

#include <cstdint>

#include "simulator/cpu/ExecutorSupport.h"
#include "simulator/cpu/OpcodeDecoders.h"

namespace {

template <int Size, int SourceMode, int DestinationMode>
void MoveAs(StepContext& step, uint16_t opcode, int runTimeSize)
{
    const int size = FixedOr<Size>(runTimeSize);
    if (!ReadOperandIn<SourceMode>(step, FieldMode(opcode), FieldY(opcode), size))
        return;
    const uint32_t value = step.operandValue;
    const uint32_t destinationMode = uint32_t(FixedOr<DestinationMode>((opcode >> 6) & 7));
    if (destinationMode == 1) {
        if (size != 1)
            Cpu.A[FieldX(opcode)] = ValueExtend(value, size);
        return;
    }
    if (!WriteOperandIn<DestinationMode>(step, destinationMode, FieldX(opcode), size))
        return;
    FoldMoveFlags(step, value, size);
}

}  // namespace

void ExecuteMove(StepContext& step, uint16_t opcode, int size)
{
    MoveAs<Dynamic, Dynamic, Dynamic>(step, opcode, size);
}

HostStepFunction MoveVariant(uint16_t opcode, int size)
{
    return PickVariant<1, 2, 4>(size, [&](auto s) {
        return PickVariant<0, 1, 2, 3, 4, 5, 6, 7>(int(FieldMode(opcode)), [&](auto source) {
            return PickVariant<0, 1, 2, 3, 4, 5, 6, 7>((opcode >> 6) & 7, [&](auto destination) {
                return &StepFromHost<&MoveAs<s.value, source.value, destination.value>>;
            });
        });
    });
}

void ExecuteMoveq(StepContext& step, uint16_t opcode, int)
{
    const uint32_t value = ValueExtend(opcode & 0xFF, 1);
    Cpu.D[FieldX(opcode)] = value;
    FoldMoveFlags(step, value, 4);
}

namespace {

// MOVEM over plain RAM or ROM in one host span, with the same results as the
// register-by-register accesses. False when the block needs the faithful path
// (IO, bank or page edges, odd addresses, write-protected ROM).
[[gnu::always_inline]] inline bool MovemThroughHost(
    uint16_t mask, int size, uint32_t mode, uint32_t y, bool toRegisters, uint32_t address)
{
    // The number of registers: bits counted in parallel within the word.
    uint32_t bitCount = mask - ((mask >> 1) & 0x5555u);
    bitCount = (bitCount & 0x3333u) + ((bitCount >> 2) & 0x3333u);
    bitCount = (bitCount + (bitCount >> 4)) & 0x0F0Fu;
    const uint32_t count = (bitCount + (bitCount >> 8)) & 0x1Fu;
    const uint32_t bytes = count * uint32_t(size);
    if (!toRegisters && mode == ModePreDecrement) {
        const uint32_t lowest = Cpu.A[y] - bytes;
        uint8_t* host = (Cpu.A[y] & 1) ? nullptr : DirectWriteSpan(lowest, bytes);
        if (!host)
            return false;
        uint32_t at = Cpu.A[y];
        for (uint32_t bits = mask; bits; bits &= bits - 1) {
            // Ay in the list is written as it stands before its own step down.
            const int r = 15 - __builtin_ctz(bits);
            const uint32_t value = r == int(8 + y) ? at : RegisterOfList(r);
            at -= uint32_t(size);
            StoreBigEndian(host + (at - lowest), value, size);
        }
        Cpu.A[y] = lowest;
        return true;
    }
    const bool postIncrement = toRegisters && mode == ModePostIncrement;
    if (postIncrement && (mask & (1u << (8 + y))))
        return false;  // Ay itself loaded: later transfers follow the new value
    if (address & 1)
        return false;
    if (toRegisters) {
        const uint8_t* host = DirectReadSpan(address, bytes);
        if (!host)
            return false;
        for (uint32_t bits = mask; bits; bits &= bits - 1) {
            RegisterOfList(__builtin_ctz(bits)) = ValueExtend(ComposeBigEndian(host, size), size);
            host += size;
        }
        if (postIncrement)
            Cpu.A[y] += bytes;
        return true;
    }
    uint8_t* host = DirectWriteSpan(address, bytes);
    if (!host)
        return false;
    for (uint32_t bits = mask; bits; bits &= bits - 1) {
        StoreBigEndian(host, RegisterOfList(__builtin_ctz(bits)), size);
        host += size;
    }
    return true;
}

}  // namespace

namespace {

int MovemSize(uint16_t opcode) { return (opcode & 0x40) ? 4 : 2; }

// Direction: 1 memory to registers, 0 registers to memory.
template <int Size, int Direction, int Mode> void MovemAs(StepContext& step, uint16_t opcode, int)
{
    uint32_t mask = 0;
    if (!FetchExtension(step, 2, &mask))
        return;
    mask &= 0xFFFF;
    const int size = FixedOr<Size>(MovemSize(opcode));
    const uint32_t mode = uint32_t(FixedOr<Mode>(int(FieldMode(opcode))));
    const uint32_t y = FieldY(opcode);
    const bool toRegisters = FixedOr<Direction>((opcode >> 10) & 1) != 0;
    if ((!toRegisters && mode == ModePreDecrement) || (toRegisters && mode == ModePostIncrement)) {
        if (MovemThroughHost(uint16_t(mask), size, mode, y, toRegisters, Cpu.A[y]))
            return;
    }
    if (!toRegisters && mode == ModePreDecrement) {
        // Bit 0 is A7, bit 15 is D0: the highest register goes highest.
        for (int k = 0; k < 16; ++k) {
            if (!(mask & (1u << k)))
                continue;
            step.operandValue = RegisterOfList(15 - k);
            if (!WriteEffectiveAddress(step, 4, y, size))
                return;
        }
        return;
    }
    if (toRegisters && mode == ModePostIncrement) {
        for (int r = 0; r < 16; ++r) {
            if (!(mask & (1u << r)))
                continue;
            if (!ReadEffectiveAddress(step, 3, y, size))
                return;
            RegisterOfList(r) = ValueExtend(step.operandValue, size);
        }
        return;
    }
    step.addressOnly = 1;
    if (!ReadOperandIn<Mode>(step, mode, y, 4))
        return;
    uint32_t address = step.effectiveAddress;
    if (MovemThroughHost(uint16_t(mask), size, mode, y, toRegisters, address))
        return;
    for (int r = 0; r < 16; ++r) {
        if (!(mask & (1u << r)))
            continue;
        if (toRegisters) {
            uint32_t value = 0;
            if (!ReadMemorySized(step, address, &value, size))
                return;
            RegisterOfList(r) = ValueExtend(value, size);
        } else if (!WriteMemorySized(step, address, RegisterOfList(r), size)) {
            return;
        }
        address += uint32_t(size);
    }
}

}  // namespace

void ExecuteMovem(StepContext& step, uint16_t opcode, int kind)
{
    MovemAs<Dynamic, Dynamic, Dynamic>(step, opcode, kind);
}

HostStepFunction MovemVariant(uint16_t opcode, int)
{
    return PickVariant<2, 4>(MovemSize(opcode), [&](auto s) {
        return PickVariant<0, 1>((opcode >> 10) & 1, [&](auto direction) {
            return PickVariant<2, 3, 4, 5, 6, 7>(int(FieldMode(opcode)),
                [&](auto m) { return &StepFromHost<&MovemAs<s.value, direction.value, m.value>>; });
        });
    });
}

namespace {

template <int Mode> void LeaAs(StepContext& step, uint16_t opcode, int)
{
    step.addressOnly = 1;
    if (ReadOperandIn<Mode>(step, FieldMode(opcode), FieldY(opcode), 4))
        Cpu.A[FieldX(opcode)] = step.effectiveAddress;
}

}  // namespace

void ExecuteLea(StepContext& step, uint16_t opcode, int kind)
{
    LeaAs<Dynamic>(step, opcode, kind);
}

HostStepFunction LeaVariant(uint16_t opcode, int)
{
    return PickVariant<2, 5, 6, 7>(
        int(FieldMode(opcode)), [&](auto m) { return &StepFromHost<&LeaAs<m.value>>; });
}

void ExecutePea(StepContext& step, uint16_t opcode, int)
{
    step.addressOnly = 1;
    if (!ReadOperand(step, FieldMode(opcode), FieldY(opcode), 4))
        return;
    PushLong(step, step.effectiveAddress);
}

void ExecuteExg(StepContext&, uint16_t opcode, int kind)
{
    uint32_t& first =
        kind == ExchangeAddressRegisters ? Cpu.A[FieldX(opcode)] : Cpu.D[FieldX(opcode)];
    uint32_t& second =
        kind == ExchangeDataRegisters ? Cpu.D[FieldY(opcode)] : Cpu.A[FieldY(opcode)];
    const uint32_t held = first;
    first = second;
    second = held;
}

void ExecuteSwap(StepContext& step, uint16_t opcode, int)
{
    uint32_t& reg = Cpu.D[FieldY(opcode)];
    reg = (reg << 16) | (reg >> 16);
    FoldMoveFlags(step, reg, 4);
}

void ExecuteExt(StepContext& step, uint16_t opcode, int kind)
{
    uint32_t& reg = Cpu.D[FieldY(opcode)];
    if (kind == 2) {
        reg = ValueExtend(reg, 2);
        FoldMoveFlags(step, reg, 4);
    } else {
        reg = (reg & 0xFFFF0000u) | (ValueExtend(reg, 1) & 0xFFFF);
        FoldMoveFlags(step, reg, 2);
    }
}

void ExecuteClr(StepContext& step, uint16_t opcode, int)
{
    step.operandValue = 0;
    if (!WriteOperand(step, FieldMode(opcode), FieldY(opcode), SizeFromOpcode(opcode)))
        return;
    FoldMoveFlags(step, 0, 4);
}
