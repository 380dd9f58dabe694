// Arithmetic, logic, shifts and one-operand instructions of the MC68000.

#include "assembler/AssemblerState.h"
#include "assembler/Coders68000.h"
#include "assembler/Diagnostics.h"
#include "assembler/InstructionCoder.h"
#include "assembler/OperandParser.h"
#include "assembler/SRecordWriter.h"

namespace assembler {
namespace {

void EmitOpcode(AssemblerRunState& st, const InstructionDescriptor& d) { EmitWord(st, d.Opcode); }

bool IsPcRelative(uint32_t cls) { return (cls & (ClassPcDisplacement | ClassPcIndexed)) != 0; }

}  // namespace

// Covers instructions that exist only as dn,dm or -(an),-(am). The source register goes to bits
// 0-2 and the destination register to bits 9-11, so registers 1 and 2 give 0x0001 | 0x0400. The
// mask 0xFFEF keeps bit 4 of a register number out of the opcode.
int CodeExtendedArithmetic(AssemblerRunState& st, InstructionDescriptor& d)
{
    if (!FetchOperands(st, d))
        return -1;
    OperandRecord& s = *d.Source;
    OperandRecord& t = *d.Destination;
    if (s.Class != t.Class) {
        ReportError(st, "Illegal combination, should be dn,dm or -(an),-(am)");
        return -1;
    }
    OrOpcode(d, (s.Register & 0xFFEF) | ((t.Register & 0xFFEF) << 9));
    // One bit selects the memory form for both operands; the classes are equal here, so looking at
    // the source is enough.
    if (s.Class == ClassPreDecrement)
        OrOpcode(d, 0x0008);
    EmitOpcode(st, d);
    return 0;
}

int CodeDataRegisterArithmetic(AssemblerRunState& st, InstructionDescriptor& d)
{
    if (!FetchOperands(st, d))
        return -1;
    OperandRecord& s = *d.Source;
    OperandRecord& t = *d.Destination;
    // The destination is tested first, so dn,dm takes the form that leaves bit 8 clear. With bit 8
    // set and a data register in the address field, an add would read as addx.
    if (t.Class == ClassDataRegister) {
        OrOpcode(d, ((t.Register & 7) << 9) | s.EaField);
        EmitOpcode(st, d);
        return EmitOperandExtension(st, d, s);
    }
    if (s.Class == ClassDataRegister) {
        OrOpcode(d, ((s.Register & 7) << 9) | t.EaField | 0x0100);
        EmitOpcode(st, d);
        return EmitOperandExtension(st, d, t);
    }
    ReportError(st, "At least one dataregister ");
    return -1;
}

// The destination sets the immediate's width: a byte for CCR, a word for SR, whose opcode also
// needs bit 6, as in 0x003C and 0x007C for ori. d.Size must be set before the extension is
// emitted.
int CodeLogicToStatus(AssemblerRunState& st, InstructionDescriptor& d)
{
    if (!FetchOperands(st, d))
        return -1;
    if (d.Destination->Register == SpecialCCR) {
        d.Size = 0;
    } else if (d.Destination->Register == SpecialSR) {
        OrOpcode(d, 0x0040);
        d.Size = 0x40;
    } else {
        ReportError(st, "Illegal destination register, should be CCR or SR");
        return -1;
    }
    EmitOpcode(st, d);
    return EmitOperandExtension(st, d, *d.Source);
}

int CodeCompareMemory(AssemblerRunState& st, InstructionDescriptor& d)
{
    if (!FetchOperands(st, d))
        return -1;
    OrOpcode(d, (d.Source->Register & 7) | ((d.Destination->Register & 7) << 9));
    EmitOpcode(st, d);
    return 0;
}

// Two encodings meet here. With bit 15 set, bits 6-8 hold the size: 0xD0C0 (adda.w) gives 0x40 and
// 0xD1C0 (adda.l) gives 0x80. Otherwise bits 12-13 hold it: 0x3040 (movea.w) gives 0x40 and 0x2040
// (movea.l) gives 0x80. This has to be done before FetchOperands runs.
int CodeAddressArithmetic(AssemblerRunState& st, InstructionDescriptor& d)
{
    // The size decides the length of an immediate source.
    if (d.Opcode & 0x8000)
        d.Size = (d.Opcode & 0x01C0) == 0x00C0 ? 0x40 : 0x80;
    else
        d.Size = (d.Opcode & 0x3000) == 0x3000 ? 0x40 : 0x80;
    if (!FetchOperands(st, d))
        return -1;
    OrOpcode(d, ((d.Destination->Register & 7) << 9) | d.Source->EaField);
    EmitOpcode(st, d);
    return EmitOperandExtension(st, d, *d.Source);
}

int CodeQuick(AssemblerRunState& st, InstructionDescriptor& d)
{
    if (!FetchOperands(st, d))
        return -1;
    int32_t v = d.Source->Value;
    if (v < 1 || v > 8) {
        // Any other value would code a different instruction.
        ReportError(st, "Quick/Immediate data too large");
        // The room is still taken, so that later addresses agree in both passes. In pass 1
        // ReportError only ends the statement, without counting an error.
        SkipCode(st, 2 + ExtensionSize(d, *d.Destination));
        return -1;
    }
    // Three bits hold 1 to 8: a 3 becomes 0x0600, and 8 masks to 0.
    OrOpcode(d, ((v & 7) << 9) | d.Destination->EaField);
    EmitOpcode(st, d);
    return EmitOperandExtension(st, d, *d.Destination);
}

int CodeImmediateArithmetic(AssemblerRunState& st, InstructionDescriptor& d)
{
    if (!FetchOperands(st, d))
        return -1;
    OrOpcode(d, d.Destination->EaField);
    EmitOpcode(st, d);
    // The argument is evaluated before the call, so the immediate is placed ahead of the
    // destination's extension words, the order in which the processor reads them.
    int result = EmitSourceThenDestination(st, d, EmitImmediate(st, d, *d.Source));
    // cmpi to a PC-relative destination first came with the 68020.
    if (result == 0 && IsPcRelative(d.Destination->Class))
        return 4;
    return result;
}

int CodeRegisterShift(AssemblerRunState& st, InstructionDescriptor& d)
{
    if (!FetchOperands(st, d))
        return -1;
    // Each form is one word long, so pass 1 only reserves it and leaves the count, which may be a
    // forward reference, to pass 2.
    if (!st.SecondPass) {
        SkipCode(st, 2);
        return 0;
    }
    OrOpcode(d, d.Destination->Register);
    OperandRecord& s = *d.Source;
    if (s.Class == ClassImmediate) {
        if (s.Value < 0 || s.Value > 8) {
            ReportError(st, "Illegal shift count");
            SkipCode(st, 2);
            return -1;
        }
        // A count of 8 is coded as 0; so is a count of 0, which stored sources
        // may rely on, but the user wrote no shift and gets one by 8. A count
        // left at 0 by the line's error (an undefined symbol) was not written so.
        if (s.Value == 0 && !st.LineErrorReported)
            ReportWarning(st, "Shift count 0 codes a shift by 8");
        OrOpcode(d, (s.Value & 7) << 9);
    } else {
        // Bit 5 says that bits 9-11 name a data register holding the count, not the count itself.
        OrOpcode(d, 0x0020 | (s.Register << 9));
    }
    EmitOpcode(st, d);
    return 0;
}

int CodeBitOperation(AssemblerRunState& st, InstructionDescriptor& d)
{
    if (!FetchOperands(st, d))
        return -1;
    OperandRecord& s = *d.Source;
    OperandRecord& t = *d.Destination;
    OrOpcode(d, t.EaField);
    if (s.Class == ClassDataRegister) {
        OrOpcode(d, (s.Register << 9) | 0x0100);
        EmitOpcode(st, d);
    } else {
        // The bit number gets its own word, which must come between the opcode and the
        // destination's extension. Number 33 becomes 1 for a data register, and 9 becomes 1 in
        // memory, without a warning.
        OrOpcode(d, 0x0800);
        EmitOpcode(st, d);
        // Static bit numbers are taken modulo the operand's width.
        EmitWord(st, static_cast<uint16_t>(s.Value & (t.Class == ClassDataRegister ? 31 : 7)));
    }
    return EmitOperandExtension(st, d, t);
}

int CodeOneOperand(AssemblerRunState& st, InstructionDescriptor& d)
{
    if (!FetchOperand(st, d))
        return -1;
    OperandRecord& s = *d.Source;
    OrOpcode(d, s.EaField);
    EmitOpcode(st, d);
    // Size bits 0x00C0 under 0x4A00 belong to tas, so they are kept out of the tst check.
    bool isTest = (d.Opcode & 0xFF00) == 0x4A00 && (d.Opcode & 0x00C0) != 0x00C0;
    bool later = (isTest &&
                     (s.Class == ClassAddressRegister || s.Class == ClassImmediate ||
                         IsPcRelative(s.Class))) ||
        (d.Opcode & 0xFFF8) == 0x49C0;  // extb.l
    int result = EmitOperandExtension(st, d, s);
    if (result == -1)
        return -1;
    // Bytes 0x21 to 0x7F count as extra text; blanks, control characters, the end of the line and
    // bytes from 0x80 up pass. The code is already emitted by now, so this error does not shift
    // later addresses.
    unsigned char c = static_cast<unsigned char>(*st.ScanCursor);
    if (c > 0x20 && c < 0x80) {
        ReportError(st, "Extra characters after operand");
        return -1;
    }
    if (result > 0)
        return result;
    return later ? 4 : 0;
}

int CodeDataRegisterSource(AssemblerRunState& st, InstructionDescriptor& d)
{
    if (!FetchOperands(st, d))
        return -1;
    OrOpcode(d, (d.Destination->Register << 9) | d.Source->EaField);
    d.Size = 0x40;
    EmitOpcode(st, d);
    int result = EmitOperandExtension(st, d, *d.Source);
    // chk.l first came with the 68020.
    if (result == 0 && (d.Opcode & 0xF1C0) == 0x4100)
        return 4;
    return result;
}

int CodeMemoryShift(AssemblerRunState& st, InstructionDescriptor& d)
{
    if (!FetchOperand(st, d))
        return -1;
    OrOpcode(d, d.Source->EaField);
    EmitOpcode(st, d);
    return EmitOperandExtension(st, d, *d.Source);
}

}  // namespace assembler
