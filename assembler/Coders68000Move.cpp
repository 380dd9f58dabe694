// Data movement of the MC68000: move and its special forms, movem, movep,
// moveq and exg.

#include "assembler/AssemblerState.h"
#include "assembler/Coders68000.h"
#include "assembler/Diagnostics.h"
#include "assembler/InstructionCoder.h"
#include "assembler/Lexer.h"
#include "assembler/OperandParser.h"
#include "assembler/SRecordWriter.h"

namespace assembler {
namespace {

// The class is compared too, since Register holds ordinary register numbers for other classes.
bool IsSpecial(const OperandRecord& r, uint16_t reg)
{
    return r.Class == ClassSpecialRegister && r.Register == reg;
}

// Mirrors the mask, bit 0 going to bit 15: 0x0003 becomes 0xC000.
uint16_t Reversed(uint16_t mask)
{
    uint16_t out = 0;
    for (int bit = 0; bit < 16; ++bit)
        if (mask & (1u << bit))
            out = static_cast<uint16_t>(out | (1u << (15 - bit)));
    return out;
}

}  // namespace

// EXG's opmode field (bits 7-3) for the three exchanges.
constexpr uint16_t ExchangeDataRegisters = 0x0040;
constexpr uint16_t ExchangeAddressRegisters = 0x0048;
constexpr uint16_t ExchangeDataAndAddress = 0x0088;

int CodeExchange(AssemblerRunState& st, InstructionDescriptor& d)
{
    if (!FetchOperands(st, d))
        return -1;
    OperandRecord& s = *d.Source;
    OperandRecord& t = *d.Destination;
    bool sData = s.Class == ClassDataRegister;
    bool tData = t.Class == ClassDataRegister;
    if (sData == tData) {
        OrOpcode(d,
            (sData ? ExchangeDataRegisters : ExchangeAddressRegisters) | ((s.Register & 7) << 9) |
                (t.Register & 7));
    } else {
        // The mixed form wants the data register in bits 9-11 whichever way the operands were
        // written, so exg d1,a2 and exg a2,d1 both add 0x028A.
        const OperandRecord& data = sData ? s : t;
        const OperandRecord& address = sData ? t : s;
        OrOpcode(d, ExchangeDataAndAddress | ((data.Register & 7) << 9) | (address.Register & 7));
    }
    EmitWord(st, d.Opcode);
    return 0;
}

// Finds the direction by trial: if a register list can be read first, registers are stored;
// otherwise the same text is read as a memory operand followed by a list. Both paths meet with the
// mask and the memory operand ready, and the code goes out as opcode, mask word, address
// extension.
int CodeMoveMultiple(AssemblerRunState& st, InstructionDescriptor& d)
{
    const char* start = st.ScanCursor;
    uint16_t mask = 0;
    OperandRecord* memory;
    if (ParseRegisterList(st, mask) == 0) {
        if (!FetchOperand(st, d))
            return -1;
        memory = d.Source;
        // Storing accepts neither (an)+ nor a PC-relative target; the load below accepts both but
        // refuses -(an).
        const uint32_t allowed = ClassIndirect | ClassPreDecrement | ClassDisplacement |
            ClassIndexed | ClassAbsoluteShort | ClassAbsoluteLong;
        if ((memory->Class & allowed) == 0) {
            ReportError(st, "Illegal destination operand");
            return -1;
        }
        // For -(an) the processor expects the mask in reverse order, with d0 in bit 15 and a7 in
        // bit 0.
        if (memory->Class == ClassPreDecrement)
            mask = Reversed(mask);
    } else {
        // The failed attempt may have moved the cursor and left bits in the mask, so both are
        // reset before the second reading.
        st.ScanCursor = start;
        if (!FetchOperand(st, d))
            return -1;
        if (ExpectComma(st) != 0)
            return -1;
        mask = 0;
        if (ParseRegisterList(st, mask) != 0) {
            ReportError(st, "Bad source register list");
            return -1;
        }
        memory = d.Source;
        const uint32_t allowed = ClassIndirect | ClassPostIncrement | ClassDisplacement |
            ClassPcDisplacement | ClassIndexed | ClassPcIndexed | ClassAbsoluteShort |
            ClassAbsoluteLong;
        if ((memory->Class & allowed) == 0) {
            ReportError(st, "Illegal source operand");
            return -1;
        }
        OrOpcode(d, 0x0400);
    }
    d.Size = (d.Opcode & 0x0040) ? 0x80 : 0x40;
    OrOpcode(d, memory->EaField);
    EmitWord(st, d.Opcode);
    EmitWord(st, mask);
    return EmitOperandExtension(st, d, *memory);
}

int CodeMovePeripheral(AssemblerRunState& st, InstructionDescriptor& d)
{
    if (!FetchOperands(st, d))
        return -1;
    OperandRecord& s = *d.Source;
    OperandRecord& t = *d.Destination;
    // One side has to be a data register and the other memory, so equal classes have no encoding.
    // Bit 7 then gives the direction, while the data register goes to bits 9-11 either way.
    if (s.Class == t.Class) {
        ReportError(st, "Bad combination");
        return -1;
    }
    d.Size = (d.Opcode & 0x0040) ? 0x80 : 0x40;
    if (s.Class == ClassDataRegister) {
        OrOpcode(d, 0x0080 | (s.Register << 9) | t.Register);
        EmitWord(st, d.Opcode);
        return EmitOperandExtension(st, d, t);
    }
    OrOpcode(d, (t.Register << 9) | s.Register);
    EmitWord(st, d.Opcode);
    return EmitOperandExtension(st, d, s);
}

int CodeMoveQuick(AssemblerRunState& st, InstructionDescriptor& d)
{
    if (!FetchOperands(st, d))
        return -1;
    if (!st.SecondPass) {
        SkipCode(st, 2);
        return 0;
    }
    OrOpcode(d, (d.Destination->Register & 7) << 9);
    int32_t v = d.Source->Value;
    // A value that does not fit only gets a warning, and its low byte is coded: 300 is 0x12C and
    // leaves 0x2C, which the processor extends to 44.
    if (FitsInSize(st, v, 1) != 0)
        ReportWarning(st, "Byte sized operand/data truncated");
    OrOpcode(d, v & 0xFF);
    EmitWord(st, d.Opcode);
    return 0;
}

int CodeMove(AssemblerRunState& st, InstructionDescriptor& d)
{
    // Bits 12-13 of a move hold a size code of its own: 1 byte, 3 word, 2 long. d.Size must be
    // known before the operands are fetched, because an immediate's length depends on it.
    switch (d.Opcode & 0x3000) {
    case 0x1000: d.Size = 0; break;
    case 0x3000: d.Size = 0x40; break;
    case 0x2000: d.Size = 0x80; break;
    default: ReportError(st, "(F1021)"); return -1;
    }
    if (!FetchOperands(st, d))
        return -1;
    OperandRecord& s = *d.Source;
    OperandRecord& t = *d.Destination;
    // The destination's two fields are swapped compared with the source's: register in bits 9-11,
    // mode in bits 6-8. For (a2) the field 0x12 gives 0x0080 from the mode and 0x0400 from the
    // register.
    OrOpcode(d, s.EaField | ((t.EaField & EaModeMask) << 3) | ((t.EaField & 7) << 9));
    EmitWord(st, d.Opcode);
    // The inner call runs first, so the source's extension words precede the destination's.
    int result = EmitSourceThenDestination(st, d, EmitOperandExtension(st, d, s));
    // A later processor's source form is reported as the instruction's.
    return result > 0 ? 1 : result;
}

// The special register decides the instruction, so the descriptor's opcode is replaced, not added
// to. USP is checked before the others, so a pair such as usp,sr ends there with an error.
int CodeMoveSpecial(AssemblerRunState& st, InstructionDescriptor& d)
{
    if (!FetchOperands(st, d))
        return -1;
    OperandRecord& s = *d.Source;
    OperandRecord& t = *d.Destination;
    // The user stack pointer moves only to and from an address register.
    if (IsSpecial(s, SpecialUSP)) {
        if (t.Class != ClassAddressRegister) {
            ReportError(st, "Illegal destination operand");
            return -1;
        }
        EmitWord(st, static_cast<uint16_t>(0x4E68 | (t.Register & 7)));
        return 0;
    }
    if (IsSpecial(t, SpecialUSP)) {
        if (s.Class != ClassAddressRegister) {
            ReportError(st, "Illegal source operand");
            return -1;
        }
        EmitWord(st, static_cast<uint16_t>(0x4E60 | (s.Register & 7)));
        return 0;
    }
    if (IsSpecial(s, SpecialCCR))
        return 4;
    if (IsSpecial(s, SpecialSR)) {
        if ((t.Class & DataAlterable) == 0) {
            ReportError(st, "Illegal destination operand");
            return -1;
        }
        d.Opcode = static_cast<uint16_t>(0x40C0 | t.EaField);
        d.Size = 0x40;
        EmitWord(st, d.Opcode);
        return EmitOperandExtension(st, d, t);
    }
    if (IsSpecial(t, SpecialCCR) || IsSpecial(t, SpecialSR)) {
        if ((s.Class & DataAddressing) == 0) {
            ReportError(st, "Illegal source operand");
            return -1;
        }
        // The source for CCR is a word as well, though the processor uses only its low byte: move
        // #5,ccr gives 0x44FC and then 0x0005.
        d.Opcode = static_cast<uint16_t>((t.Register == SpecialCCR ? 0x44C0 : 0x46C0) | s.EaField);
        d.Size = 0x40;
        EmitWord(st, d.Opcode);
        return EmitOperandExtension(st, d, s);
    }
    ReportError(st, "Illegal register for \"move\"");
    return -1;
}

}  // namespace assembler
