// Program control of the MC68000: branches, DBcc, trap, stop, link and the
// instructions without operands.

#include "assembler/AssemblerState.h"
#include "assembler/Coders68000.h"
#include "assembler/Diagnostics.h"
#include "assembler/InstructionCoder.h"
#include "assembler/OperandParser.h"
#include "assembler/SRecordWriter.h"

namespace assembler {
namespace {

constexpr uint16_t OpcodeBkpt = 0x4848;
constexpr uint16_t OpcodeBgnd = 0x4AFA;

// The target of a branch: a plain expression, no class mask applied.
bool ParseBranchTarget(AssemblerRunState& st, InstructionDescriptor& d)
{
    UseOperandRecords(st, d);
    if (ParseOperand(st, *d.Source) != 0 || (d.Source->Class & ClassExpression) == 0) {
        ReportError(st, "Bad operand, expression expected");
        return false;
    }
    return true;
}

}  // namespace

int CodeTrap(AssemblerRunState& st, InstructionDescriptor& d)
{
    if (!FetchOperand(st, d))
        return -1;
    if (!st.SecondPass) {
        SkipCode(st, 2);
        return 0;
    }
    if (d.Opcode == OpcodeBkpt) {
        SkipCode(st, 2);
        return 4;
    }
    int32_t v = d.Source->Value;
    if (v > 15 || v < 0) {
        ReportError(st, v > 15 ? "Trap vector out of range, should be 0-15" : "Illegal vector");
        SkipCode(st, 2);
        return -1;
    }
    OrOpcode(d, static_cast<unsigned>(v));
    EmitWord(st, d.Opcode);
    return 0;
}

int CodeStop(AssemblerRunState& st, InstructionDescriptor& d)
{
    if (!FetchOperand(st, d))
        return -1;
    if (!st.SecondPass) {
        SkipCode(st, 4);
        return 0;
    }
    EmitWord(st, d.Opcode);
    int32_t v = d.Source->Value;
    if (FitsInSize(st, v, 2) != 0)
        ReportWarning(st, "Word sized operand/data truncated");
    EmitWord(st, static_cast<uint16_t>(v));
    return 0;
}

int CodeDecrementBranch(AssemblerRunState& st, InstructionDescriptor& d)
{
    if (!FetchOperands(st, d))
        return -1;
    if (!st.SecondPass) {
        SkipCode(st, 4);
        return 0;
    }
    if ((d.Destination->Class & ClassExpression) == 0) {
        ReportError(st, "Bad operand, expression expected");
        SkipCode(st, 4);
        return -1;
    }
    OrOpcode(d, d.Source->Register);
    return EmitBranch(st, d, *d.Destination, 2);
}

int CodeLink(AssemblerRunState& st, InstructionDescriptor& d)
{
    if (!FetchOperands(st, d))
        return -1;
    bool wordForm = (d.Opcode & 0x0600) == 0x0600;
    OrOpcode(d, d.Source->Register & 7);
    EmitWord(st, d.Opcode);
    int32_t v = d.Destination->Value;
    if (!wordForm) {
        // link.l: the 68020's 32-bit displacement.
        if (!st.SecondPass)
            SkipCode(st, 4);
        else
            EmitLong(st, static_cast<uint32_t>(v));
        return 4;
    }
    if (!st.SecondPass) {
        SkipCode(st, 2);
        return 0;
    }
    if (FitsInSize(st, v, 2) != 0)
        ReportWarning(st, "Word sized operand/data truncated");
    EmitWord(st, static_cast<uint16_t>(v));
    return 0;
}

int CodeShortBranch(AssemblerRunState& st, InstructionDescriptor& d)
{
    if (!ParseBranchTarget(st, d))
        return -1;
    return EmitBranch(st, d, *d.Source, 1);
}

int CodeWordBranch(AssemblerRunState& st, InstructionDescriptor& d)
{
    if (!ParseBranchTarget(st, d))
        return -1;
    // The .l rows carry 0xFF in the low byte: the 68020's 32-bit form.
    return EmitBranch(st, d, *d.Source, (d.Opcode & 0xFF) == 0xFF ? 4 : 2);
}

int CodeUnsizedBranch(AssemblerRunState& st, InstructionDescriptor& d)
{
    if (!ParseBranchTarget(st, d))
        return -1;
    OperandRecord& s = *d.Source;
    int k = s.Forward ? 4 : ChooseDisplacementSize(st, s.Value, 0, 1);
    // A target right behind the opcode word has no one-word form: the short
    // branch's error says so, and both passes take its two bytes.
    if (k == 0 || k == 1)
        return EmitBranch(st, d, s, 1);
    return EmitBranch(st, d, s, 2);
}

int CodeNoOperand(AssemblerRunState& st, InstructionDescriptor& d)
{
    EmitWord(st, d.Opcode);
    return d.Opcode == OpcodeBgnd ? 2 : 0;
}

}  // namespace assembler
