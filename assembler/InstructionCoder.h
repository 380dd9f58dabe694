#pragma once
// The coder framework: dispatch by coder index, operand fetch with the row's
// class masks, extension words, immediates and PC-relative branches.
// Coder results: -1 failed (reported), 0 coded, above 0 a later processor's form.

#include "assembler/MnemonicTable.h"
#include "assembler/OperandRecord.h"

#include <cstdint>

namespace assembler {

struct AssemblerRunState;

using CoderFunction = int (*)(AssemblerRunState&, InstructionDescriptor&);

int DispatchCoder(AssemblerRunState& st, InstructionDescriptor& d);
// Source, comma, destination, each checked against the row's mask; 1 or 0 (reported).
int FetchOperands(AssemblerRunState& st, InstructionDescriptor& d);
// One operand into the source record; 1 or 0 (reported).
int FetchOperand(AssemblerRunState& st, InstructionDescriptor& d);
int EmitOperandExtension(AssemblerRunState& st, InstructionDescriptor& d, OperandRecord& r);
int EmitImmediate(AssemblerRunState& st, InstructionDescriptor& d, OperandRecord& r);
// 0 fits (as a signed or an unsigned number), 1 does not, -1 an unknown size.
int FitsInSize(AssemblerRunState& st, int32_t value, int size);
int EmitBranch(AssemblerRunState& st, InstructionDescriptor& d, OperandRecord& r, int size);

// The source's extension words, then the destination's. When the source's
// fail, the destination's space is still taken, so the size agrees between
// the passes; a later processor's source form ends the instruction there.
// The source's result, or the destination's.
int EmitSourceThenDestination(AssemblerRunState& st, InstructionDescriptor& d, int sourceResult);

// Points the descriptor's source and destination at the first two records.
void UseOperandRecords(AssemblerRunState& st, InstructionDescriptor& d);
// ORs fields into the descriptor's opcode.
inline void OrOpcode(InstructionDescriptor& d, unsigned bits)
{
    d.Opcode = static_cast<uint16_t>(d.Opcode | bits);
}

// Bytes of the extension words of an operand, as EmitOperandExtension takes them.
int ExtensionSize(const InstructionDescriptor& d, const OperandRecord& r);
// Takes bytes of space without code, where the instruction's size is known but
// nothing is emitted; refused at an odd address as EmitWord refuses.
void SkipCode(AssemblerRunState& st, int bytes);

}  // namespace assembler
