#pragma once
// Assembler directives: include, listing control, location, symbols, data,
// storage, alignment, end and start address.

#include "assembler/Lexer.h"

#include <cstddef>

namespace assembler {

struct AssemblerRunState;

enum DirectiveCode : int {
    DirCodeUse = 1,
    DirCodeList = 2,
    DirCodeListCond = 3,
    DirCodeNolist = 4,
    DirCodeNolistCond = 5,
    DirCodeOrg = 6,
    DirCodeEqu = 7,
    DirCodeEnd = 9,
    DirCodeDcB = 10,
    DirCodeDcW = 11,
    DirCodeDcL = 12,
    DirCodeDsB = 15,
    DirCodeDsW = 16,
    DirCodeDsL = 17,
    DirCodeString = 19,
    DirCodeEntry = 21,
    DirCodeExit = 22,
    DirCodeFunction = 23,
    DirCodeFile = 24,
    DirCodeDefine = 25,
    DirCodeExtern = 26,
    DirCodeSegment = 28,
    DirCodeBss = 29,
    DirCodeData = 30,
    DirCodeText = 31,
    DirCodeModel = 34,
    DirCodeAlign = 35,
};

// 0 when the word at the ScanCursor is no directive (cursor back where it
// was), else the handler's nonzero result.
int TryDirective(AssemblerRunState& st);
// The same with the word at the ScanCursor already read.
int TryDirective(AssemblerRunState& st, const OperationWord& word);
// The code of the directive word of that length (letter case ignored), or -1.
int LookupDirective(const char* word, size_t length);
int ExecuteDirective(AssemblerRunState& st, int code);

}  // namespace assembler
