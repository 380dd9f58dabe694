/*
 * Carries out the instructions that move, exchange, extend or clear data, on the live Cpu
 * registers and the step's operand fields. MOVE, MOVEM and LEA each have one template body: the
 * Execute function runs it with all fields taken from the opcode, the Variant function picks a
 * copy with fields fixed in advance, so both give the same results. Operand helpers pass values
 * through step.operandValue and addresses through step.effectiveAddress. When a helper reports
 * failure the executor returns at once, leaving earlier effects in place and the later ones, flags
 * included, undone.
 */
#include "simulator/cpu/DataMovementExecutors.h"

#include <array>
#include <cstdint>

#include "simulator/cpu/ExecutorSupport.h"
#include "simulator/cpu/OpcodeDecoders.h"

namespace {

// A parameter given as Dynamic is read from the opcode or the argument at run time; any other
// value is fixed in the copy.
template <int Size, int SourceMode, int DestinationMode>
void MoveAs(StepContext& step, uint16_t opcode, int runTimeSize)
{
    const int size = FixedOr<Size>(runTimeSize);
    if (!ReadOperandIn<SourceMode>(step, FieldMode(opcode), FieldY(opcode), size))
        return;
    const uint32_t value = step.operandValue;
    // The destination has its mode in bits 8-6 and its register in bits 11-9, the reverse of the
    // source's layout.
    const uint32_t destinationMode = uint32_t(FixedOr<DestinationMode>((opcode >> 6) & 7));
    // An address register takes all 32 bits and leaves the flags alone: a word 0x8000 arrives as
    // FFFF8000. A byte size writes nothing.
    if (destinationMode == 1) {
        if (size != 1)
            Cpu.A[FieldX(opcode)] = ValueExtend(value, size);
        return;
    }
    if (!WriteOperandIn<DestinationMode>(step, destinationMode, FieldX(opcode), size))
        return;
    // Reached only after the write succeeded, so a failed MOVE keeps the old flags.
    FoldMoveFlags(step, value, size);
}

}  // namespace

void ExecuteMove(StepContext& step, uint16_t opcode, int size)
{
    MoveAs<Dynamic, Dynamic, Dynamic>(step, opcode, size);
}

HostStepFunction MoveVariant(uint16_t opcode, int size)
{
    // Turns the run-time numbers into template arguments: 3 sizes by 8 source and 8 destination
    // modes make 192 copies of MoveAs.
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
    // The byte is signed: 0x72FF loads FFFFFFFF into D1.
    const uint32_t value = ValueExtend(opcode & 0xFF, 1);
    Cpu.D[FieldX(opcode)] = value;
    FoldMoveFlags(step, value, 4);
}

namespace {

// The number of set bits of each byte value.
constexpr auto BitsOfByte = [] {
    std::array<uint8_t, 256> bits {};
    // Half the value is already counted when its turn comes: 13 takes the 2 bits of 6 and adds 1
    // for its low bit. Zero stays 0.
    for (int value = 1; value < 256; ++value)
        bits[value] = uint8_t(bits[value >> 1] + (value & 1));
    return bits;
}();

inline uint32_t CountBits(uint32_t word)
{
    // Only the low 16 bits are counted, which is all a register mask has.
    return BitsOfByte[word & 0xFF] + BitsOfByte[(word >> 8) & 0xFF];
}

// visit(n) for every bit n set in bits, the lowest first.
template <class Visit> [[gnu::always_inline]] inline void ForEachBit(uint32_t bits, Visit visit)
{
    // Each round clears the lowest set bit, so 0x0A visits 1 and then 3. The loop ends at zero,
    // for which __builtin_ctz is undefined.
    for (; bits; bits &= bits - 1)
        visit(uint32_t(__builtin_ctz(bits)));
}

// MOVEM over plain RAM or ROM in one host span, with the same results as the
// register-by-register accesses. False when the block needs the faithful path
// (IO, bank or page edges, odd addresses, write-protected ROM). The mask's
// two bytes are walked apart, one register bank each.
[[gnu::always_inline]] inline bool MovemThroughHost(
    uint16_t mask, int size, uint32_t mode, uint32_t y, bool toRegisters, uint32_t address)
{
    // Each false below is returned before any register or memory changes, so the caller can start
    // the transfer again the slow way.
    const uint32_t bytes = CountBits(mask) * uint32_t(size);
    if (!toRegisters && mode == ModePreDecrement) {
        const uint32_t top = Cpu.A[y];
        // The block lies just below Ay. Its length is even, so the parity of top holds for every
        // transfer.
        uint8_t* host = (top & 1) ? nullptr : DirectWriteSpan(top - bytes, bytes);
        if (!host)
            return false;
        // Bits 0 to 7 are A7 to A0, bits 8 to 15 D7 to D0, stored downwards.
        // Ay goes as it stands before its own step down: less the registers
        // above it (bits 0 to 6 - y), which go first.
        const uint32_t ownValue = top - CountBits(mask & ((1u << (7 - y)) - 1)) * uint32_t(size);
        uint8_t* at = host + bytes;
        // For MOVEM.L A5-A7,-(A5) with A5 = 0x1000, A7 goes to 0xFFC and A6 to 0xFF8; A5 then goes
        // to 0xFF4 with the value 0xFF8, as in the slow loop.
        ForEachBit(mask & 0xFFu, [&](uint32_t bit) {
            at -= size;
            StoreBigEndian(at, 7 - bit == y ? ownValue : Cpu.A[7 - bit], size);
        });
        ForEachBit(uint32_t(mask) >> 8, [&](uint32_t bit) {
            at -= size;
            StoreBigEndian(at, Cpu.D[7 - bit], size);
        });
        // Written after the stores, which still read the address registers.
        Cpu.A[y] = top - bytes;
        return true;
    }
    const bool postIncrement = toRegisters && mode == ModePostIncrement;
    if (postIncrement && (mask & (1u << (8 + y))))
        return false;  // Ay itself loaded: later transfers follow the new value
    // Left to the slow path, where the access raises the address error.
    if (address & 1)
        return false;
    // Bits 0 to 7 are D0 to D7, bits 8 to 15 A0 to A7, from the lowest address.
    uint32_t* const banks[2] = {Cpu.D, Cpu.A};
    if (toRegisters) {
        const uint8_t* host = DirectReadSpan(address, bytes);
        if (!host)
            return false;
        for (int half = 0; half < 2; ++half) {
            ForEachBit((mask >> (8 * half)) & 0xFFu, [&](uint32_t bit) {
                // Words are sign-extended to 32 bits, in data registers as well as address
                // registers.
                banks[half][bit] = ValueExtend(ComposeBigEndian(host, size), size);
                host += size;
            });
        }
        // Ay is not in the list here, so the step cannot overwrite a loaded value.
        if (postIncrement)
            Cpu.A[y] += bytes;
        return true;
    }
    uint8_t* host = DirectWriteSpan(address, bytes);
    if (!host)
        return false;
    for (int half = 0; half < 2; ++half) {
        ForEachBit((mask >> (8 * half)) & 0xFFu, [&](uint32_t bit) {
            StoreBigEndian(host, banks[half][bit], size);
            host += size;
        });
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
    // The mask word comes before the operand's own extension words and must be fetched first.
    if (!FetchExtension(step, 2, &mask))
        return;
    mask &= 0xFFFF;
    const int size = FixedOr<Size>(MovemSize(opcode));
    const uint32_t mode = uint32_t(FixedOr<Mode>(int(FieldMode(opcode))));
    const uint32_t y = FieldY(opcode);
    const bool toRegisters = FixedOr<Direction>((opcode >> 10) & 1) != 0;
    // In these two modes Ay itself is the address, so the host path can be tried without resolving
    // an operand.
    if ((!toRegisters && mode == ModePreDecrement) || (toRegisters && mode == ModePostIncrement)) {
        if (MovemThroughHost(uint16_t(mask), size, mode, y, toRegisters, Cpu.A[y]))
            return;
    }
    if (!toRegisters && mode == ModePreDecrement) {
        // Bit 0 is A7, bit 15 is D0: the highest register goes highest.
        for (int k = 0; k < 16; ++k) {
            if (!(mask & (1u << k)))
                continue;
            // Read before the write steps Ay down, so a listed Ay is stored as it stands at its
            // turn.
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
            // Each read steps Ay up. If Ay is in the list, the value loaded into it replaces the
            // stepped address and later reads follow it.
            if (!ReadEffectiveAddress(step, 3, y, size))
                return;
            RegisterOfList(r) = ValueExtend(step.operandValue, size);
        }
        return;
    }
    // Asks for the address only; the operand is not read as data.
    step.addressOnly = 1;
    if (!ReadOperandIn<Mode>(step, mode, y, 4))
        return;
    // Held in a local, so loading the base register from the list does not move the rest of the
    // block.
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
    // Modes 0 and 1 are not offered, since MOVEM has no register operand.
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
    // LEA takes the address without reading memory there, and leaves the flags alone.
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
    // Only the modes that name an address without stepping a register: LEA has no -(An) or (An)+
    // form.
    return PickVariant<2, 5, 6, 7>(
        int(FieldMode(opcode)), [&](auto m) { return &StepFromHost<&LeaAs<m.value>>; });
}

void ExecutePea(StepContext& step, uint16_t opcode, int)
{
    step.addressOnly = 1;
    // The address is worked out before the push, so one based on A7 uses the stack pointer as it
    // was.
    if (!ReadOperand(step, FieldMode(opcode), FieldY(opcode), 4))
        return;
    PushLong(step, step.effectiveAddress);
}

void ExecuteExg(StepContext&, uint16_t opcode, int kind)
{
    // The X register is an address register only when both are, the Y register a data register
    // only when both are; the mixed kind thus pairs Dx with Ay. Flags stay as they are.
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
    // 12345678 becomes 56781234, and the flags follow all 32 bits.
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
        // Byte to word keeps the upper half: 12340080 becomes 1234FF80, with the flags taken from
        // the word FF80.
        reg = (reg & 0xFFFF0000u) | (ValueExtend(reg, 1) & 0xFFFF);
        FoldMoveFlags(step, reg, 2);
    }
}

void ExecuteClr(StepContext& step, uint16_t opcode, int)
{
    step.operandValue = 0;
    if (!WriteOperand(step, FieldMode(opcode), FieldY(opcode), SizeFromOpcode(opcode)))
        return;
    // Zero gives the same N and Z at each size, so the fixed 4 serves bytes and words too.
    FoldMoveFlags(step, 0, 4);
}
