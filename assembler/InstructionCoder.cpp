/*
 * Turns a decoded instruction row and its operands into 68000 machine words. A driver hook fills
 * the shared descriptor, DispatchCoder picks a coder through the index table, and coders can use
 * the fetch and emit helpers here. The helpers hold to one rule across the two passes: pass 1
 * mostly just advances LocationCounter by the size pass 2 will emit, and a failing pass 2 step
 * still takes that space, so later addresses agree. Results pass upward as -1 for failure, 0 for
 * coded and above 0 for a later processor's form.
 */
#include "assembler/InstructionCoder.h"

#include "assembler/AssemblerState.h"
#include "assembler/Coders68000.h"
#include "assembler/Diagnostics.h"
#include "assembler/InstructionHook.h"
#include "assembler/LaterProcessors.h"
#include "assembler/Lexer.h"
#include "assembler/OperandParser.h"
#include "assembler/SRecordWriter.h"

#include <array>

namespace assembler {
namespace {

// Names the slot next to the function, so the order of the rows below carries no meaning.
struct CoderRow {
    Coder index;
    CoderFunction coder;
};

// Several indices share CodeRejectedAtOnce. An index without a row keeps a null slot, which
// DispatchCoder reports as (F1016).
const CoderRow CoderRows[] = {
    {Coder::ExtendedArithmetic, CodeExtendedArithmetic},
    {Coder::DataRegisterArithmetic, CodeDataRegisterArithmetic},
    {Coder::LogicToStatus, CodeLogicToStatus},
    {Coder::Trap, CodeTrap},
    {Coder::CompareMemory, CodeCompareMemory},
    {Coder::Exchange, CodeExchange},
    {Coder::Stop, CodeStop},
    {Coder::DecrementBranch, CodeDecrementBranch},
    {Coder::Link, CodeLink},
    {Coder::AddressArithmetic, CodeAddressArithmetic},
    {Coder::ShortBranch, CodeShortBranch},
    {Coder::WordBranch, CodeWordBranch},
    {Coder::Quick, CodeQuick},
    {Coder::ImmediateArithmetic, CodeImmediateArithmetic},
    {Coder::RegisterShift, CodeRegisterShift},
    {Coder::BitOperation, CodeBitOperation},
    {Coder::MoveMultiple, CodeMoveMultiple},
    {Coder::MovePeripheral, CodeMovePeripheral},
    {Coder::MoveQuick, CodeMoveQuick},
    {Coder::OneOperand, CodeOneOperand},
    {Coder::Move, CodeMove},
    {Coder::MoveSpecial, CodeMoveSpecial},
    {Coder::DataRegisterSource, CodeDataRegisterSource},
    {Coder::MoveControl, CodeRejectedAtOnce},
    {Coder::NoOperand, CodeNoOperand},
    {Coder::MemoryShift, CodeMemoryShift},
    {Coder::ReturnAndDeallocate, CodeRejectedAtOnce},
    {Coder::MoveAddressSpace, CodeRejectedAtOnce},
    {Coder::TrapCondition, CodeTrapCondition},
    {Coder::LongMultiply, CodeRejectedAtOnce},
    {Coder::BitField, CodeBitField},
    {Coder::CallModule, CodeCallModule},
    {Coder::CompareAndSwap, CodeCompareAndSwap},
    {Coder::CompareAndSwap2, CodeCompareAndSwap2},
    {Coder::BitFieldRegister, CodeBitFieldRegister},
    {Coder::CheckCompareBounds, CodeCheckCompareBounds},
    {Coder::LongDivide, CodeRejectedAtOnce},
    {Coder::TableLookup, CodeRejectedAtOnce},
    {Coder::LowPowerStop, CodeRejectedAtOnce},
    {Coder::UnsizedBranch, CodeUnsizedBranch},
};

// UnsizedBranch has to stay the highest index used in the rows: the table builder stores by index
// without a bounds check.
constexpr int CoderSlots = static_cast<int>(Coder::UnsizedBranch) + 1;

const std::array<CoderFunction, CoderSlots> Coders = [] {
    std::array<CoderFunction, CoderSlots> table {};
    for (const CoderRow& row : CoderRows)
        table[static_cast<size_t>(row.index)] = row.coder;
    return table;
}();

// Accepts a word written either signed or unsigned: -1 and 65535 both pass and both encode as
// $FFFF, while 65536 fails.
bool FitsWord(int32_t v) { return v >= -32768 && v <= 65535; }

uint16_t Low(int32_t v) { return static_cast<uint16_t>(v); }
uint16_t High(int32_t v) { return static_cast<uint16_t>(static_cast<uint32_t>(v) >> 16); }

// Distance from an address of this line, wrapping at 32 bits like the CPU.
int32_t Distance(int32_t target, uint32_t from)
{
    // A target of $1000 seen from $1002 gives -2. The subtraction is unsigned because signed
    // overflow would be undefined.
    return static_cast<int32_t>(static_cast<uint32_t>(target) - from);
}

// Bits 4 and 5 of the extension word choose the base displacement: 2 adds one word, 3 adds two,
// anything else adds none. With $0130 the field is 3, so six bytes go out in all. ExtensionSize
// computes the same count and must change together with this.
int EmitFullExtension(AssemblerRunState& st, OperandRecord& r)
{
    EmitWord(st, r.ExtensionWord);
    switch ((r.ExtensionWord >> 4) & 3) {
    case 2: EmitWord(st, Low(r.Value)); break;
    case 3:
        EmitWord(st, High(r.Value));
        EmitWord(st, Low(r.Value));
        break;
    default: break;
    }
    // Above zero, so EmitSourceThenDestination stops after a source of this form.
    return 4;
}

}  // namespace

void SkipCode(AssemblerRunState& st, int bytes)
{
    // On an odd address the counter does not move, so nothing is reserved.
    if (st.LocationCounter & 1) {
        ReportError(st, "(F1011) Bad Alignment, can't continue");
        return;
    }
    st.LocationCounter += static_cast<uint32_t>(bytes);
    if (st.SecondPass) {
        // Later bytes start a record of their own at their real address.
        FlushSRecord(st);
        StartSRecord(st, SRecordData, st.LocationCounter);
    }
}

int DispatchCoder(AssemblerRunState& st, InstructionDescriptor& d)
{
    int result;
    // An index beyond the table and an empty slot both end up as null and take the same error
    // path.
    CoderFunction coder = d.Coder < CoderSlots ? Coders[d.Coder] : nullptr;
    if (coder) {
        result = coder(st, d);
    } else {
        ReportError(st, "(F1016)");
        result = -1;
    }
    MarkEndOfStatement(st);
    // Only a failure drops the line's listed code; a positive result keeps it, like 0.
    if (result == -1)
        st.ListingCodeCount = 0;
    return result;
}

// The descriptor merely points into the run state, so the next instruction's operands overwrite
// these records.
void UseOperandRecords(AssemblerRunState& st, InstructionDescriptor& d)
{
    InstructionSet& set = st.Instruction;
    d.Source = &set.Operands[0];
    d.Destination = &set.Operands[1];
}

// Both operands are parsed before either class is checked, so bad destination syntax is reported
// ahead of an illegal source class.
int FetchOperands(AssemblerRunState& st, InstructionDescriptor& d)
{
    UseOperandRecords(st, d);
    if (ParseOperand(st, *d.Source) != 0) {
        ReportError(st, "Bad source operand syntax");
        return 0;
    }
    if (ExpectComma(st) != 0)
        return 0;
    if (ParseOperand(st, *d.Destination) != 0) {
        ReportError(st, "Bad destination operand syntax");
        return 0;
    }
    // One bit in common is enough: the mask lists all the classes the row accepts.
    if ((d.Source->Class & d.SourceMask) == 0) {
        ReportError(st, "Illegal source operand");
        return 0;
    }
    if ((d.Destination->Class & d.DestinationMask) == 0) {
        ReportError(st, "Illegal destination operand");
        return 0;
    }
    return 1;
}

// The destination pointer is set as well, but its record is not filled here and may hold an
// earlier operand.
int FetchOperand(AssemblerRunState& st, InstructionDescriptor& d)
{
    UseOperandRecords(st, d);
    if (ParseOperand(st, *d.Source) != 0) {
        ReportError(st, "Bad operand syntax");
        return 0;
    }
    if ((d.Source->Class & d.SourceMask) == 0) {
        ReportError(st, "Illegal operand");
        return 0;
    }
    return 1;
}

int ExtensionSize(const InstructionDescriptor& d, const OperandRecord& r)
{
    uint16_t ea = r.EaField;
    if (ea < EaDisplacement)
        return 0;
    if (ea == EaAbsoluteLong)
        return 4;
    // A byte immediate still fills a whole word, so only size $80 needs four bytes.
    if (ea == EaImmediate)
        return d.Size == 0x80 ? 4 : 2;
    if ((ea & EaModeMask) == EaIndex && r.Class == ClassMemoryIndirect) {
        int base = (r.ExtensionWord >> 4) & 3;
        return 2 + (base == 2 ? 2 : base == 3 ? 4 : 0);
    }
    return 2;
}

// Sizes 0 and $40 take one word and $80 takes two; any other size fails before space is taken.
int EmitImmediate(AssemblerRunState& st, InstructionDescriptor& d, OperandRecord& r)
{
    int bytes = (d.Size == 0 || d.Size == 0x40) ? 2 : d.Size == 0x80 ? 4 : 0;
    if (bytes == 0) {
        ReportError(st, "(F1033)");
        return -1;
    }
    if (!st.SecondPass) {
        SkipCode(st, bytes);
        return 0;
    }
    if (bytes == 4) {
        EmitWord(st, High(r.Value));
        EmitWord(st, Low(r.Value));
        return 0;
    }
    // A byte immediate is one word and is range-checked as one.
    EmitWord(st, Low(r.Value));
    // Checked after emitting, so the size matches pass 1 even on failure: 70000 is $11170, leaves
    // $1170 in the code and returns -1.
    if (!FitsWord(r.Value)) {
        ReportError(st, "Word sized operand/data truncated");
        return -1;
    }
    return 0;
}

int EmitOperandExtension(AssemblerRunState& st, InstructionDescriptor& d, OperandRecord& r)
{
    uint16_t ea = r.EaField;
    if (ea < EaDisplacement)
        return 0;
    if (ea == EaImmediate)
        return EmitImmediate(st, d, r);
    // Immediates and this form branch off before the pass test below, because their own functions
    // deal with both passes.
    if (r.Class == ClassMemoryIndirect)
        return EmitFullExtension(st, r);
    if (!st.SecondPass) {
        SkipCode(st, ExtensionSize(d, r));
        return 0;
    }
    switch (ea) {
    case EaAbsoluteShort:
        EmitWord(st, Low(r.Value));
        if (!FitsWord(r.Value)) {
            ReportError(st, "Word sized operand/data truncated");
            return -1;
        }
        return 0;
    case EaAbsoluteLong:
        EmitWord(st, High(r.Value));
        EmitWord(st, Low(r.Value));
        return 0;
    case EaPcDisplacement: {
        // The CPU reads a signed displacement: a wrapped one would run elsewhere.
        int32_t disp = Distance(r.Value, st.LocationCounter);
        // The distance counts from LocationCounter as it stands before this word is emitted. With
        // the counter at $2002, a target of $2010 gives $000E.
        EmitWord(st, Low(disp));
        if (disp < -32768 || disp > 32767) {
            ReportError(st, "Displacement (16-bits) truncated");
            return -1;
        }
        return 0;
    }
    case EaPcIndex: {
        int32_t disp = Distance(r.Value, st.LocationCounter);
        if (disp < -128 || disp > 127)
            ReportError(st, "Displacement (8-bits) truncated");
        // The mask keeps a negative displacement's sign bits out of the upper byte, which holds
        // the extension word's own fields: -2 contributes just $FE.
        EmitWord(st, static_cast<uint16_t>((disp & 0xFF) | r.ExtensionWord));
        return 0;
    }
    default: break;
    }
    if ((ea & EaModeMask) == EaIndex) {
        if (r.Value < -128 || r.Value > 255)
            ReportError(st, "Displacement (8-bits) truncated");
        EmitWord(st, static_cast<uint16_t>((r.Value & 0xFF) | r.ExtensionWord));
        return 0;
    }
    // (d,An) and the special-register fields.
    EmitWord(st, Low(r.Value));
    if (!FitsWord(r.Value)) {
        ReportError(st, "Displacement (16-bits) truncated");
        return -1;
    }
    return 0;
}

// The caller emits the source's extension words first and passes the result in; d.Destination must
// already point at a parsed record.
int EmitSourceThenDestination(AssemblerRunState& st, InstructionDescriptor& d, int sourceResult)
{
    // A later processor's source form is one in both passes: the destination
    // then takes no space. A failure in pass 2 only keeps pass 1's size.
    if (sourceResult > 0)
        return sourceResult;
    if (sourceResult != 0) {
        SkipCode(st, ExtensionSize(d, *d.Destination));
        return sourceResult;
    }
    return EmitOperandExtension(st, d, *d.Destination);
}

// Size is a byte count here, not the descriptor's 0, $40 or $80 code. Both misfit and unknown size
// are nonzero.
int FitsInSize(AssemblerRunState& st, int32_t value, int size)
{
    switch (size) {
    case 1: return value >= -128 && value <= 255 ? 0 : 1;
    case 2: return FitsWord(value) ? 0 : 1;
    case 4: return 0;
    default: ReportError(st, "(F1017)"); return -1;
    }
}

// Size is the displacement's width in bytes. The whole instruction takes 2, 4 or 6 bytes, since a
// short displacement sits inside the opcode word.
int EmitBranch(AssemblerRunState& st, InstructionDescriptor& d, OperandRecord& r, int size)
{
    if (size != 1 && size != 2 && size != 4) {
        ReportError(st, "Internal: 'make_rel' called with unreasonable size");
        return -1;
    }
    if (!st.SecondPass) {
        SkipCode(st, size == 1 ? 2 : size == 2 ? 4 : 6);
        return 0;
    }
    // The base is the address after the opcode word, whatever the displacement's width. A line at
    // $1000 branching to $1010 gives $0E.
    int32_t disp = Distance(r.Value, st.LineStartAddress + 2);
    if (size == 1) {
        if (disp < -128 || disp > 127)
            ReportError(st, "8-bit displacement truncated");
        // A zero byte in the opcode tells the CPU that a displacement word follows, so it cannot
        // encode a short branch to the next instruction. The two bytes are still taken to match
        // pass 1.
        if (disp == 0) {
            ReportError(st, "Short branch displacement is zero");
            SkipCode(st, 2);
            return -1;
        }
        // The displacement is ORed in, so the row's opcode must have its low byte clear.
        EmitWord(st, static_cast<uint16_t>(d.Opcode | (disp & 0xFF)));
        return 0;
    }
    EmitWord(st, d.Opcode);
    if (size == 4) {
        EmitWord(st, High(disp));
        EmitWord(st, Low(disp));
        return 12;
    }
    EmitWord(st, Low(disp));
    if (disp < -32768 || disp > 32767) {
        ReportError(st, "Displacement (16-bits) truncated");
        return -1;
    }
    return 0;
}

// The driver's hooks.

void BeginInstructionLine(AssemblerRunState& st) { st.Instruction.Descriptor.Coder = NoCoder; }

// Works on the same descriptor that CodeInstruction dispatches, so it has to run before it, and
// after BeginInstructionLine has reset the coder index.
int LookupInstruction(AssemblerRunState& st, const OperationWord& word)
{
    return LookupMnemonic(st, st.Instruction.Descriptor, word);
}

int CodeInstruction(AssemblerRunState& st) { return DispatchCoder(st, st.Instruction.Descriptor); }

}  // namespace assembler
