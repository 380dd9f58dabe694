#pragma once
// The source-file stack and the line reader.

#include <cstddef>

namespace assembler {

struct AssemblerRunState;

// Source files are read in blocks of this size and cut into lines.
constexpr size_t SourceReadBlockSize = 64 * 1024;

// Opens a source or include file and pushes it: 0 when it cannot be opened,
// else 1 (also when it is ignored as a recursion). nameLimit bounds the name's
// length ("(F1034)" beyond it); the command line's source path is not bound.
int OpenSourceFile(AssemblerRunState& st, const char* name, int nameLimit);
// Closes the top file: 0 when the stack is then empty.
int PopSourceFile(AssemblerRunState& st);
// Closes every open source file.
void ClearSourceStack(AssemblerRunState& st);
// 1 with the next line in LineBuffer, 0 at the end of the pass.
int ReadSourceLine(AssemblerRunState& st);
// Path of the file on top of the stack ("" when none).
const char* CurrentFileName(AssemblerRunState& st);

}  // namespace assembler
