#pragma once
// The colouring of 68000 assembly sources: a pure function from text to style
// bytes, which the editor runs whenever its component asks for styling. No Qt.

#include <array>
#include <cstddef>
#include <set>
#include <string>
#include <string_view>

// Style numbers, those of the component's assembly lexer.
enum AsmStyle : unsigned char {
    SCE_ASM_DEFAULT = 0,
    SCE_ASM_COMMENT = 1,
    SCE_ASM_NUMBER = 2,
    SCE_ASM_STRING = 3,
    SCE_ASM_OPERATOR = 4,
    SCE_ASM_IDENTIFIER = 5,
    SCE_ASM_CPUINSTRUCTION = 6,
    SCE_ASM_MATHINSTRUCTION = 7,
    SCE_ASM_REGISTER = 8,
    SCE_ASM_DIRECTIVE = 9,
    SCE_ASM_DIRECTIVEOPERAND = 10,
    SCE_ASM_COMMENTBLOCK = 11,
    SCE_ASM_CHARACTER = 12,
    SCE_ASM_STRINGEOL = 13,
    SCE_ASM_EXTINSTRUCTION = 14,
};

constexpr int AsmKeywordListCount = 8;

// Each list a set of lower-case words.
struct AsmKeywordLists {
    std::array<std::set<std::string, std::less<>>, AsmKeywordListCount> lists;
    // Replaces list n with the blank-separated words of text.
    void Set(int n, std::string_view text);
};

// How the lexer is known to the editor: id, name, and the descriptions of the
// lists it shows (lists 6 and 7 have none).
struct AsmSyntaxLexerInfo {
    int id;
    const char* name;
    std::array<const char*, 6> listDescriptions;
};
extern const AsmSyntaxLexerInfo AsmSyntaxLexer;

bool IsAsmWordChar(unsigned char c);
bool IsAsmWordStart(unsigned char c);
bool IsAsmOperatorChar(unsigned char c);

// Styles text[start, start + length): one style byte per character. start is the
// beginning of a line; initialStyle is the style of the character before it.
// Characters after the range are only looked at as "the next character".
std::string ColouriseAsmSource(std::string_view text, size_t start, size_t length, int initialStyle,
    const AsmKeywordLists& keywords);
