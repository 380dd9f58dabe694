/*
 * Coders for instructions beyond the 68000. Most parse and check their operands completely, then
 * emit the opcode, a second word packed with register or field numbers, and last the extension
 * words of the effective address. They end with a positive result instead of 0, which
 * DispatchCoder passes on without clearing the listing; a bad operand gives -1. Records 0 and 1 of
 * st.Instruction are claimed by the fetch functions, so extra operands go into record 2.
 */
#include "assembler/LaterProcessors.h"

#include "assembler/AssemblerState.h"
#include "assembler/Diagnostics.h"
#include "assembler/InstructionCoder.h"
#include "assembler/Lexer.h"
#include "assembler/OperandParser.h"
#include "assembler/SRecordWriter.h"

namespace assembler {
namespace {

// Both values have to stay above 0: they are returned as coder results, where 0 would mean coded
// and -1 would drop the listed words.
constexpr int LaterCpu32 = 4;
constexpr int Later68020 = 8;

uint16_t Word(unsigned bits) { return static_cast<uint16_t>(bits); }

// An operand into a record of its own; "Bad operand syntax" when it does not parse.
bool ParseInto(AssemblerRunState& st, OperandRecord& r)
{
    if (ParseOperand(st, r) != 0) {
        ReportError(st, "Bad operand syntax");
        return false;
    }
    return true;
}

bool ParseDataRegister(AssemblerRunState& st, OperandRecord& r, const char* wrongClass)
{
    if (!ParseInto(st, r))
        return false;
    if (r.Class != ClassDataRegister) {
        ReportError(st, wrongClass);
        return false;
    }
    return true;
}

bool ParseBitFieldOperand(AssemblerRunState& st, OperandRecord& r)
{
    if (!ParseInto(st, r))
        return false;
    if (r.Class != ClassBitField) {
        ReportError(st, "Bitfield expected");
        return false;
    }
    return true;
}

// The cursor moves only on a match, whereas ExpectComma also steps over a wrong character.
bool Expect(AssemblerRunState& st, char c, const char* message)
{
    if (*st.ScanCursor != c) {
        ReportError(st, message);
        return false;
    }
    ++st.ScanCursor;
    return true;
}

bool Cas2DataRegister(AssemblerRunState& st, unsigned& n)
{
    if (NextToken(st, PlainMode) != TokenDataRegister) {
        ReportError(st, "Data register expected");
        return false;
    }
    // Data registers carry the token values 8 to 15, so the mask leaves the number: d3 is 11, and
    // 11 & 7 = 3.
    n = static_cast<unsigned>(st.TokenValue & 7);
    return true;
}

// (Rn) of cas2 as the field of its extension word.
bool Cas2AddressField(AssemblerRunState& st, unsigned& field)
{
    if (!Expect(st, '(', "'(' expected"))
        return false;
    int kind = NextToken(st, PlainMode);
    if (kind != TokenDataRegister && kind != TokenAddressRegister) {
        ReportError(st, "Data or Adress register expected");
        return false;
    }
    // The register number goes to bits 12 to 14, and bit 15 marks an address register. For (a2)
    // the token value is 18, so the field is 0x2000 | 0x8000 = 0xA000.
    field = static_cast<unsigned>(
        ((st.TokenValue & 7) << 12) | (kind == TokenAddressRegister ? 0x8000 : 0));
    return Expect(st, ')', "')' expected");
}

}  // namespace

int CodeRejectedAtOnce(AssemblerRunState&, InstructionDescriptor&) { return LaterCpu32; }

int CodeTrapCondition(AssemblerRunState& st, InstructionDescriptor& d)
{
    // The low opcode byte selects the form: 0xFC has no operand, 0xFA a word and the rest a long.
    // Size must be set before the extension is emitted, since it decides whether the immediate
    // takes 2 or 4 bytes.
    unsigned form = d.Opcode & 0xFF;
    EmitWord(st, d.Opcode);
    if (form == 0xFC)
        return LaterCpu32;
    d.Size = form == 0xFA ? 0x40 : 0x80;
    if (!FetchOperand(st, d))
        return -1;
    // An extension's error is the line's message; the rejected line keeps its words
    // in the listing (here and in the coders below).
    EmitOperandExtension(st, d, *d.Source);
    return LaterCpu32;
}

int CodeBitField(AssemblerRunState& st, InstructionDescriptor& d)
{
    if (!FetchOperand(st, d))
        return -1;
    // The bit field is read as an operand of its own directly behind the first, with no comma
    // between them.
    OperandRecord& field = st.Instruction.Operands[2];
    if (!ParseBitFieldOperand(st, field))
        return -1;
    EmitWord(st, Word(d.Opcode | d.Source->EaField));
    EmitWord(st, field.BitFieldWord);
    EmitOperandExtension(st, d, *d.Source);
    return Later68020;
}

int CodeCallModule(AssemblerRunState& st, InstructionDescriptor& d)
{
    if (!FetchOperands(st, d))
        return -1;
    EmitWord(st, Word(d.Opcode | d.Destination->EaField));
    // The source gets no extension words; its low byte is the second word, and the destination's
    // extension follows.
    EmitWord(st, Word(d.Source->Value & 0xFF));
    EmitOperandExtension(st, d, *d.Destination);
    return Later68020;
}

int CodeCompareAndSwap(AssemblerRunState& st, InstructionDescriptor& d)
{
    OperandRecord& spare = st.Instruction.Operands[2];
    unsigned compare = 0;
    unsigned update = 0;
    // Both registers are parsed into the same spare record, so each number is copied out before
    // the next round overwrites it. For d1,d2 the second word becomes (2 << 6) | 1 = 0x81.
    for (unsigned* reg : {&compare, &update}) {
        if (!ParseDataRegister(st, spare, "Illegal Register"))
            return -1;
        *reg = spare.Register & 7;
        if (ExpectComma(st) != 0)
            return -1;
    }
    if (!FetchOperand(st, d))
        return -1;
    EmitWord(st, Word(d.Opcode | d.Source->EaField));
    EmitWord(st, Word((update << 6) | compare));
    EmitOperandExtension(st, d, *d.Source);
    return Later68020;
}

int CodeCompareAndSwap2(AssemblerRunState& st, InstructionDescriptor& d)
{
    unsigned dc1, dc2, du1, du2, rn1, rn2;
    // The chain stops at the first failing helper, which has already reported; past it, all six
    // numbers are set.
    if (!Cas2DataRegister(st, dc1) || !Expect(st, ':', "Delimiter ':' expected") ||
        !Cas2DataRegister(st, dc2) || !Expect(st, ',', "Delimiter ',' expected") ||
        !Cas2DataRegister(st, du1) || !Expect(st, ':', "Delimiter ':' expected") ||
        !Cas2DataRegister(st, du2) || !Expect(st, ',', "Delimiter ',' expected") ||
        !Cas2AddressField(st, rn1) || !Expect(st, ':', "Delimiter ':' expected") ||
        !Cas2AddressField(st, rn2))
        return -1;
    if (IsWordCharacter(*st.ScanCursor)) {
        ReportError(st, "Bad operand syntax");
        return -1;
    }
    EmitWord(st, d.Opcode);
    // Each word takes one half of every pair: d0:d1,d2:d3,(a0):(a1) gives 0x8080 and then 0x90C1.
    EmitWord(st, Word((du1 << 6) | rn1 | dc1));
    EmitWord(st, Word((du2 << 6) | rn2 | dc2));
    return Later68020;
}

int CodeBitFieldRegister(AssemblerRunState& st, InstructionDescriptor& d)
{
    // The records are assigned by hand because record 1 holds the bit field here, not a
    // destination. Whichever side the register stands on, it ends up in record 2, so the emitting
    // code below serves both orders.
    InstructionSet& set = st.Instruction;
    d.Source = &set.Operands[0];
    OperandRecord& field = set.Operands[1];
    OperandRecord& reg = set.Operands[2];
    bool insert = d.Opcode == 0xEFC0;  // bfins Dn,ea{o:w}; the others ea{o:w},Dn
    if (insert && (!ParseDataRegister(st, reg, "Data register expected") || ExpectComma(st) != 0))
        return -1;
    if (!ParseInto(st, *d.Source))
        return -1;
    if ((d.Source->Class & d.SourceMask) == 0) {
        ReportError(st, "Illegal operand");
        return -1;
    }
    if (!ParseBitFieldOperand(st, field))
        return -1;
    if (!insert && (ExpectComma(st) != 0 || !ParseDataRegister(st, reg, "Data register expected")))
        return -1;
    EmitWord(st, Word(d.Opcode | d.Source->EaField));
    EmitWord(st, Word(((reg.Register & 7) << 12) | field.BitFieldWord));
    EmitOperandExtension(st, d, *d.Source);
    return Later68020;
}

int CodeCheckCompareBounds(AssemblerRunState& st, InstructionDescriptor& d)
{
    // Bit 15 of the chk2 rows becomes bit 11 of the second word.
    bool check = (d.Opcode & 0x8000) != 0;
    // The marker bit has to go before the opcode is emitted, or it would become part of the
    // instruction word.
    d.Opcode = static_cast<uint16_t>(d.Opcode & 0x7FFF);
    if (!FetchOperands(st, d))
        return -1;
    OperandRecord& t = *d.Destination;
    EmitWord(st, Word(d.Opcode | d.Source->EaField));
    // Bit 15 marks an address register and bits 12 to 14 hold its number: chk2 with a3 gives
    // 0x0800 | 0x8000 | 0x3000 = 0xB800.
    EmitWord(st,
        Word((check ? 0x0800 : 0) | (t.Class == ClassAddressRegister ? 0x8000 : 0) |
            ((t.Register & 7) << 12)));
    EmitOperandExtension(st, d, *d.Source);
    return LaterCpu32;
}

}  // namespace assembler
