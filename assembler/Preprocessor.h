#pragma once
// The '#' preprocessor: #define, #error and conditional blocks.

#include "assembler/AssemblerState.h"

namespace assembler {

constexpr int PreprocessorLineSize = 512;

// The rest of a line after '#' and its blanks: 1 when the keyword is known
// (the line is done), 0 when it is not.
int ProcessPreprocessorLine(AssemblerRunState& st, const char* text);
// True while no conditional block is being skipped.
inline bool ConditionalLinesActive(const AssemblerRunState& st)
{
    return st.Conditionals.SkipLevel == 0;
}
bool IsPreprocSymbolDefined(AssemblerRunState& st, const char* name);
void ResetConditionalStack(AssemblerRunState& st);

}  // namespace assembler
