#pragma once
// Where the driver hands a line whose operation is no directive to the
// instruction set, which defines these functions (InstructionCoder.cpp).

#include "assembler/Lexer.h"

namespace assembler {

struct AssemblerRunState;

// At the start of each line's processing: the instruction descriptor gets "no coder".
void BeginInstructionLine(AssemblerRunState& st);
// The mnemonic at the ScanCursor, its operation word already read: 1 with the
// descriptor filled and the cursor behind the mnemonic, 0 when the word is no
// mnemonic. Reports nothing.
int LookupInstruction(AssemblerRunState& st, const OperationWord& word);
// Codes the instruction found by LookupInstruction: -1 failed (reported),
// 0 coded, above 0 needs a later processor.
int CodeInstruction(AssemblerRunState& st);

}  // namespace assembler
