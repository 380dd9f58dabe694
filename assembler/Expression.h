#pragma once
// Expressions: 32-bit integer arithmetic with two precedence levels.

#include "assembler/OperandRecord.h"

#include <cstdint>

namespace assembler {

struct AssemblerRunState;

// Reads the expression at the ScanCursor; 0 with record.Value and record.Forward
// set and the cursor at the character that ended it, nonzero on a syntax error
// (reported only with immediateMode set; the cursor is then back at the start).
int ParseExpression(AssemblerRunState& st, OperandRecord& record, int immediateMode);
// The value of an expression given as text; syntax errors are reported and give 0.
// The ScanCursor is unchanged.
int32_t EvaluateText(AssemblerRunState& st, const char* text);

}  // namespace assembler
