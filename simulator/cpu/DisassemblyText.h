#pragma once
// Assembler text of one instruction, in the syntax of our own assembler:
// upper-case mnemonics, a size suffix, a tab, operands in hexadecimal. Every
// piece goes into the step's held-back text and only while produceText is 1;
// the operand formatter still reads its extension words with text off, so the
// decode cursor moves the same way.

#include <cstdint>

#include "simulator/cpu/StepContext.h"

// The sixteen conditions as Scc and DBcc name them.
extern const char* const ConditionNames[16];
// As Bcc names them: BRA and BSR stand where T and F would.
const char* BranchConditionName(uint32_t condition);

void AppendText(StepContext& step, const char* text);
void AppendTextChar(StepContext& step, char c);
void AppendHexDigit(StepContext& step, uint32_t n);
void AppendDataRegisterName(StepContext& step, uint32_t n);
void AppendAddressRegisterName(StepContext& step, uint32_t n);
// Upper-case hexadecimal without leading zeros, at least one digit.
void AppendHexLong(StepContext& step, uint32_t value);
void AppendHexWord(StepContext& step, uint32_t value);
void AppendHexByte(StepContext& step, uint32_t value);
// "$" only above 9, then the hexadecimal digits.
void AppendSmallNumber(StepContext& step, uint32_t value);
// ".B", ".W" or ".L" for a size of 1, 2 or 4.
void AppendSizeSuffix(StepContext& step, int size);

// Operand text of mode 0-7 and register 0-7, reading its extension words
// through the decode cursor. Size matters only for an immediate (4 reads a
// long). Clears valid for mode 7 registers 5-7 and full-format index words.
void FormatEffectiveAddress(StepContext& step, uint32_t mode, uint32_t reg, int size);

// MOVEM lists: bit 0 = D0 .. bit 15 = A7, or reversed for -(An).
void FormatRegisterList(StepContext& step, uint16_t mask);
void FormatReversedRegisterList(StepContext& step, uint16_t mask);
