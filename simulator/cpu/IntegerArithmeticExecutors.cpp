/*
 * Carries out the integer arithmetic opcodes against the global Cpu. Each family of shared opcodes
 * has one template body: instantiated with Dynamic it is the general executor, and with fixed
 * fields it becomes a host step that the Variant functions hand to the dispatch table. The bodies
 * exchange operands through step.operandValue: a read leaves the value there, the result replaces
 * it, and a write stores it. A failed fetch, read or write returns at once, and the usual path
 * folds the flags last, so an instruction cut short by its operand keeps its old condition codes.
 */
#include "simulator/cpu/IntegerArithmeticExecutors.h"

#include <cstdint>

#include "simulator/cpu/Exceptions.h"
#include "simulator/cpu/ExecutorSupport.h"
#include "simulator/cpu/OpcodeDecoders.h"

namespace {

// Logic needs the result alone, while Add and Subtract hand both operands to helpers that work the
// flags out again from them.
enum class FlagClass { Logic, Add, Subtract };

// The flags of a two-operand result that was written.
[[gnu::always_inline]] inline void FoldResultFlags(StepContext& step, FlagClass flagClass,
    uint32_t source, uint32_t destination, uint32_t result, int size)
{
    // The true given to FoldSubFlags is false at the compares in these executors: on the 68000 SUB
    // sets X, and a compare leaves it alone.
    if (flagClass == FlagClass::Add)
        FoldAddFlags(step, source, destination, size);
    else if (flagClass == FlagClass::Subtract)
        FoldSubFlags(step, source, destination, size, true);
    else
        FoldMoveFlags(step, result, size);
}

// ADDA, SUBA, CMPA take the whole Ax at a size of bit 8.
int RegisterArithmeticSize(uint16_t opcode)
{
    // With bits 6 and 7 both set, bit 8 is the size and not a direction: $D0C0 (ADDA.W D0,A0)
    // gives 2 and $D1C0 (ADDA.L D0,A0) gives 4.
    return (opcode & 0xC0) == 0xC0 ? ((opcode & 0x0100) ? 4 : 2) : SizeFromOpcode(opcode);
}

template <int Kind, int Size, int Mode>
void RegisterArithmeticAs(StepContext& step, uint16_t opcode, int runTimeKind)
{
    // A fixed template argument takes the place of the run-time value, so the tests on kind, size
    // and mode below can fold away in a variant.
    const int kind = FixedOr<Kind>(runTimeKind);
    const int size = FixedOr<Size>(RegisterArithmeticSize(opcode));
    const uint32_t mode = uint32_t(FixedOr<Mode>(int(FieldMode(opcode))));
    const uint32_t x = FieldX(opcode);
    const uint32_t y = FieldY(opcode);
    // ADDA, SUBA, CMPA on the whole Ax; SUB shares its kind with SUBA.
    constexpr bool AddressOnly = Kind == KindAdda || Kind == KindCmpa;
    // A variant fixed to KindSub may still be SUBA, so it keeps the test of bits 6 and 7; for
    // kinds such as KindOr the whole branch is a constant false.
    constexpr bool AddressPossible = AddressOnly || Kind == KindSub || Kind == Dynamic;
    if (AddressOnly || (AddressPossible && (opcode & 0xC0) == 0xC0)) {
        if (!ReadOperandIn<Mode>(step, mode, y, size))
            return;
        // Nothing here extends the operand: a word source has to arrive sign-extended, $FFFF as
        // $FFFFFFFF, for ADDA.W to subtract one from the whole register.
        const uint32_t source = step.operandValue;
        const uint32_t destination = Cpu.A[x];
        // ADDA and SUBA leave the flags alone. CMPA falls to the last branch and compares at 4
        // bytes even when its source was a word.
        if (kind == KindAdda)
            Cpu.A[x] = destination + source;
        else if (kind == KindSub)
            Cpu.A[x] = destination - source;
        else
            FoldSubFlags(step, source, destination, 4, false);
        return;
    }
    // Bit 8 with a register operand is ADDX or SUBX, and CMP has no such
    // form: those variants always write Dx.
    constexpr bool ToRegisterOnly =
        Kind == KindCmp || ((Mode == 0 || Mode == 1) && (Kind == KindAdd || Kind == KindSub));
    // Bit 8 set means Dx is the source and the operand is rewritten, as in $D190 (ADD.L D0,(A0));
    // clear means the operand is the source and Dx the destination.
    const bool toOperand = !ToRegisterOnly && (opcode & 0x0100);
    uint32_t source = 0;
    uint32_t destination = 0;
    if (toOperand) {
        source = Cpu.D[x];
        // Set before the read because a write to the same operand follows: it must reuse the
        // address just worked out, or (An)+ would step twice and a displacement would be fetched
        // twice.
        step.eaCached = 1;
        if (!ReadOperandIn<Mode>(step, mode, y, size))
            return;
        destination = step.operandValue;
    } else {
        if (!ReadOperandIn<Mode>(step, mode, y, size))
            return;
        source = step.operandValue;
        destination = Cpu.D[x];
    }
    // The arithmetic is 32 bits wide at each size, so bits above the size are leftovers: ADD.B of
    // $FF and $01 gives $100, and the size passed on cuts it to $00.
    uint32_t result = 0;
    switch (kind) {
    case KindOr: result = destination | source; break;
    case KindEor: result = destination ^ source; break;
    case KindAnd: result = destination & source; break;
    case KindAdd: result = destination + source; break;
    default: result = destination - source; break;  // SUB, CMP
    }
    // Compares leave before the store, so neither Dx nor the operand changes.
    if (kind == KindCmp) {
        FoldSubFlags(step, source, destination, size, false);
        return;
    }
    if (toOperand) {
        step.operandValue = result;
        if (!WriteOperandIn<Mode>(step, mode, y, size))
            return;
    } else {
        StoreDataRegister(x, result, size);
    }
    // Comes after the store, so that a write that fails leaves the earlier flags in place.
    FoldResultFlags(step,
        kind == KindAdd       ? FlagClass::Add
            : kind == KindSub ? FlagClass::Subtract
                              : FlagClass::Logic,
        source, destination, result, size);
}

}  // namespace

// HostStepOf recognises this executor by its address and then asks RegisterArithmeticVariant for
// the step; the two must stay paired in VariantRules.
void ExecuteRegisterArithmetic(StepContext& step, uint16_t opcode, int kind)
{
    RegisterArithmeticAs<Dynamic, Dynamic, Dynamic>(step, opcode, kind);
}

HostStepFunction RegisterArithmeticVariant(uint16_t opcode, int kind)
{
    // Turns run-time fields into template arguments, 8 kinds by 3 sizes by 8 modes. For $D081
    // (ADD.L D1,D0) it picks KindAdd, 4 and 0. The search runs while the table is built, not at
    // each step.
    return PickVariant<KindOr, KindSub, KindAdda, KindEor, KindCmp, KindAnd, KindAdd, KindCmpa>(
        kind, [&](auto k) {
            return PickVariant<1, 2, 4>(RegisterArithmeticSize(opcode), [&](auto s) {
                return PickVariant<0, 1, 2, 3, 4, 5, 6, 7>(int(FieldMode(opcode)), [&](auto m) {
                    return &StepFromHost<&RegisterArithmeticAs<k.value, s.value, m.value>>;
                });
            });
        });
}

namespace {

template <int Kind, int Size, int Mode>
void ImmediateAs(StepContext& step, uint16_t opcode, int runTimeKind)
{
    const int kind = FixedOr<Kind>(runTimeKind);
    const int size = FixedOr<Size>(SizeFromOpcode(opcode));
    uint32_t immediate = 0;
    // The immediate comes before any extension words of the operand, so it has to be fetched
    // first. A byte immediate still takes a whole word, whose low half is kept below.
    if (!FetchExtension(step, size == 4 ? 4 : 2, &immediate))
        return;
    if (size == 1)
        immediate &= 0xFF;
    const auto compute = [kind](uint32_t destination, uint32_t source) {
        switch (kind) {
        case KindOri: return destination | source;
        case KindAndi: return destination & source;
        case KindEori: return destination ^ source;
        case KindAddi: return destination + source;
        default: return destination - source;  // SUBI, CMPI
        }
    };
    // CCR (byte) and SR (word) forms: mode 7, so no other variant has them.
    if ((Mode == Dynamic || Mode == 7) && (opcode & 0x3F) == 0x3C) {
        // The word form changes the system half of SR, so user mode gets the exception before
        // anything is altered. The byte form needs no privilege.
        if (size == 2 && !CpuIsSupervisor()) {
            PrivilegeViolation(step);
            return;
        }
        if (kind == KindCmpi)
            return;
        const uint32_t result = compute(Cpu.SR, immediate);
        // The byte form keeps the upper half: ANDI #0,CCR with SR at $2715 leaves $2700.
        Cpu.SR = size == 1 ? uint16_t((Cpu.SR & 0xFF00) | (result & 0xFF)) : uint16_t(result);
        return;
    }
    const uint32_t mode = uint32_t(FixedOr<Mode>(int(FieldMode(opcode))));
    const uint32_t y = FieldY(opcode);
    step.eaCached = 1;
    if (!ReadOperandIn<Mode>(step, mode, y, size))
        return;
    const uint32_t destination = step.operandValue;
    const uint32_t result = compute(destination, immediate);
    if (kind == KindCmpi) {
        FoldSubFlags(step, immediate, destination, size, false);
        return;
    }
    step.operandValue = result;
    if (!WriteOperandIn<Mode>(step, mode, y, size))
        return;
    FoldResultFlags(step,
        kind == KindAddi       ? FlagClass::Add
            : kind == KindSubi ? FlagClass::Subtract
                               : FlagClass::Logic,
        immediate, destination, result, size);
}

}  // namespace

void ExecuteImmediate(StepContext& step, uint16_t opcode, int kind)
{
    ImmediateAs<Dynamic, Dynamic, Dynamic>(step, opcode, kind);
}

HostStepFunction ImmediateVariant(uint16_t opcode, int kind)
{
    return PickVariant<KindOri, KindAndi, KindSubi, KindAddi, KindEori, KindCmpi>(
        kind, [&](auto k) {
            return PickVariant<1, 2, 4>(SizeFromOpcode(opcode), [&](auto s) {
                // Mode 1 is absent because the 68000 has no immediate operation on an address
                // register.
                return PickVariant<0, 2, 3, 4, 5, 6, 7>(int(FieldMode(opcode)),
                    [&](auto m) { return &StepFromHost<&ImmediateAs<k.value, s.value, m.value>>; });
            });
        });
}

namespace {

// Direction: 1 SUBQ, 0 ADDQ.
template <int Direction, int Size, int Mode> void QuickAs(StepContext& step, uint16_t opcode, int)
{
    // Three bits cannot hold 8, so a zero field stands for it: $5048 is ADDQ.W #8,A0.
    const uint32_t quick = FieldX(opcode) == 0 ? 8 : FieldX(opcode);
    const bool subtract = FixedOr<Direction>((opcode >> 8) & 1) != 0;
    const int size = FixedOr<Size>(SizeFromOpcode(opcode));
    const uint32_t mode = uint32_t(FixedOr<Mode>(int(FieldMode(opcode))));
    const uint32_t y = FieldY(opcode);
    uint32_t destination = 0;
    if (mode == ModeAddressRegister) {
        // The word size does not limit the sum: ADDQ.W #1 on an A0 of $0000FFFF gives $00010000.
        if (size != 1) {  // the whole An, no flags
            Cpu.A[y] = subtract ? Cpu.A[y] - quick : Cpu.A[y] + quick;
            return;
        }
        destination = Cpu.A[y];  // byte size: flags only, register kept
    } else {
        step.eaCached = 1;
        if (!ReadOperandIn<Mode>(step, mode, y, size))
            return;
        destination = step.operandValue;
    }
    const uint32_t result = subtract ? destination - quick : destination + quick;
    if (mode != ModeAddressRegister) {
        step.operandValue = result;
        if (!WriteOperandIn<Mode>(step, mode, y, size))
            return;
    }
    if (subtract)
        FoldSubFlags(step, quick, destination, size, true);
    else
        FoldAddFlags(step, quick, destination, size);
}

}  // namespace

void ExecuteQuick(StepContext& step, uint16_t opcode, int kind)
{
    QuickAs<Dynamic, Dynamic, Dynamic>(step, opcode, kind);
}

HostStepFunction QuickVariant(uint16_t opcode, int)
{
    // The kind is ignored, since bit 8 of the opcode already tells SUBQ from ADDQ.
    return PickVariant<0, 1>((opcode >> 8) & 1, [&](auto direction) {
        return PickVariant<1, 2, 4>(SizeFromOpcode(opcode), [&](auto s) {
            return PickVariant<0, 1, 2, 3, 4, 5, 6, 7>(int(FieldMode(opcode)),
                [&](auto m) { return &StepFromHost<&QuickAs<direction.value, s.value, m.value>>; });
        });
    });
}

void ExecuteExtendedArithmetic(StepContext& step, uint16_t opcode, int)
{
    const uint32_t line = opcode >> 12;
    const int size = SizeFromOpcode(opcode);
    // Bit 3 picks the memory form. CMPM walks upwards with (An)+, while ADDX and SUBX walk
    // downwards with -(An), from the low end of a multi-part number to the high end.
    const uint32_t mode =
        (opcode & 0x08) ? (line == 0xB ? ModePostIncrement : ModePreDecrement) : ModeDataRegister;
    if (!ReadOperand(step, mode, FieldY(opcode), size))
        return;
    // Must be copied before the second read replaces step.operandValue. The address is kept from
    // the second read on, because the destination is what gets written.
    const uint32_t source = step.operandValue;
    step.eaCached = 1;
    if (!ReadOperand(step, mode, FieldX(opcode), size))
        return;
    const uint32_t destination = step.operandValue;
    if (line == 0xB) {
        FoldSubFlags(step, source, destination, size, false);
        return;
    }
    // Read before the flags change, as it is the carry from the previous part: after $FFFFFFFF + 1
    // sets X, the next longs 0 + 0 + 1 give 1.
    const uint32_t extend = ExtendBit();
    const uint32_t result =
        line == 0xD ? source + destination + extend : destination - source - extend;
    step.operandValue = result;
    if (!WriteOperand(step, mode, FieldX(opcode), size))
        return;
    // These helpers take the finished result, because the two operands alone would miss the extend
    // bit.
    if (line == 0xD)
        AddFlagsOf(step.flags, source, destination, result, size);
    else
        SubFlagsOf(step.flags, source, destination, result, size);
    // On the 68000 the extended forms clear Z for a nonzero result and otherwise keep it, so after
    // a chain Z speaks for the whole number.
    FoldExtendedFlags(step, result, size);
}

namespace {

void Negate(StepContext& step, uint16_t opcode, bool withExtend)
{
    const uint32_t mode = FieldMode(opcode);
    const uint32_t y = FieldY(opcode);
    const int size = SizeFromOpcode(opcode);
    step.eaCached = 1;
    if (!ReadOperand(step, mode, y, size))
        return;
    const uint32_t destination = step.operandValue;
    // NEG and NEGX both subtract from zero: a byte of $01 becomes $FF, or $FE when NEGX finds X
    // set.
    const uint32_t result = 0u - destination - (withExtend ? ExtendBit() : 0u);
    step.operandValue = result;
    if (!WriteOperand(step, mode, y, size))
        return;
    NegFlagsOf(step.flags, destination, result, size);
    if (withExtend) {
        FoldExtendedFlags(step, result, size);
        return;
    }
    SetResultFlags(step.flags, result, size);
    // X copies the borrow, so NegFlagsOf has to have run by now.
    step.flags.X = step.flags.C;
    StoreFlags(step.flags, FlagsAll);
}

}  // namespace

void ExecuteNeg(StepContext& step, uint16_t opcode, int) { Negate(step, opcode, false); }
void ExecuteNegx(StepContext& step, uint16_t opcode, int) { Negate(step, opcode, true); }

void ExecuteMulDiv(StepContext& step, uint16_t opcode, int)
{
    if (!ReadOperand(step, FieldMode(opcode), FieldY(opcode), 2))
        return;
    const uint32_t source = step.operandValue & 0xFFFF;
    const bool isSigned = opcode & 0x0100;
    uint32_t& reg = Cpu.D[FieldX(opcode)];
    if (opcode & 0x4000) {
        // Just the low word of Dx is a factor, yet the product fills the register; the largest
        // unsigned one, $FFFF * $FFFF = $FFFE0001, still fits.
        const uint32_t product = isSigned
            ? uint32_t(int32_t(int16_t(reg)) * int32_t(int16_t(source)))
            : (reg & 0xFFFF) * source;
        reg = product;
        FoldMoveFlags(step, product, 4);
        return;
    }
    if (source == 0) {
        // The saved PC is the fetch cursor, past the operand's words, and Dx is left as it was.
        CpuExceptionWithPc(step, VectorDivideByZero, step.fetchCursor);
        return;
    }
    // 64-bit arithmetic: $80000000 / -1 is an overflow, not undefined behaviour.
    const int64_t dividend = isSigned ? int64_t(int32_t(reg)) : int64_t(reg);
    const int64_t divisor = isSigned ? int64_t(int16_t(source)) : int64_t(source);
    const int64_t quotient = dividend / divisor;
    const int64_t remainder = dividend % divisor;
    // The quotient must fit in a word: $00010000 / 1 unsigned is 65536, one too many. Dx then
    // keeps its dividend, and V and C are the flags stored.
    const bool overflow = isSigned ? quotient < -32768 || quotient > 32767 : quotient > 0xFFFF;
    if (overflow) {
        step.flags.V = 1;
        step.flags.C = 0;
        StoreFlags(step.flags, SrOverflow | SrCarry);
        return;
    }
    // Remainder above, quotient below. Division truncates toward zero, so the remainder takes the
    // dividend's sign: -7 / 2 gives -3 and -1, stored as $FFFFFFFD.
    reg = (uint32_t(remainder) << 16) | (uint32_t(quotient) & 0xFFFF);
    FoldMoveFlags(step, uint32_t(quotient), 2);
}
