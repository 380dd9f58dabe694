#pragma once
// Assembler directives: include, listing control, location, symbols, data,
// storage, alignment, end and start address.

#include "assembler/AssemblerState.h"
#include "assembler/Lexer.h"

#include <array>
#include <cstddef>
#include <cstdint>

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

// The word at the ScanCursor, its operation word already read: 0 when it is
// no directive (cursor back where it was), else the handler's nonzero result.
int TryDirectiveWord(AssemblerRunState& st, const OperationWord& word);

constexpr size_t LongestDirective = 15;
// Per first letter, bit n set when a directive name of that letter has n characters.
extern const std::array<uint16_t, 26> DirectiveLengthsByLetter;

// False when no directive has the word's first letter and length.
inline bool MayBeDirective(const char* word, size_t length)
{
    const unsigned letter = (static_cast<unsigned char>(word[0]) | 0x20u) - 'a';
    return length > 0 && length <= LongestDirective && letter < DirectiveLengthsByLetter.size() &&
        (DirectiveLengthsByLetter[letter] & (1u << length));
}

// TryDirectiveWord, with the words that no directive can be (most of them)
// ruled out in the caller.
inline int TryDirective(AssemblerRunState& st, const OperationWord& word)
{
    if (word.length > 0 && !MayBeDirective(st.ScanCursor, static_cast<size_t>(word.length)))
        return 0;
    return TryDirectiveWord(st, word);
}
int ExecuteDirective(AssemblerRunState& st, int code);

}  // namespace assembler
