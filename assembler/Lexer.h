#pragma once
// Lexical primitives: every scanner of the assembler reads the line only through
// these and the run state's ScanCursor.

#include "assembler/OperandRecord.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace assembler {

struct AssemblerRunState;

// Token kinds answered by NextToken. A single character that is no operator
// comes back as its code taken as a signed byte.
enum TokenKind : int {
    TokenEnd = 0,
    TokenPC = 258,
    TokenDataRegister = 259,
    TokenAddressRegister = 260,
    TokenSpecialRegister = 262,
    TokenAssign = 263,  // =
    TokenEqual = 264,  // ==
    TokenNotEqual = 265,  // !=
    TokenLessEqual = 266,  // <=
    TokenGreaterEqual = 267,  // >=
    TokenLogicalOr = 268,  // ||
    TokenLogicalAnd = 270,  // &&
    TokenNot = 271,  // !
    TokenComplement = 272,  // ~
    TokenXor = 273,  // ^
    TokenMinus = 274,  // -
    TokenPlus = 275,  // +
    TokenTimes = 276,  // *
    TokenDivide = 277,  // /
    TokenShiftLeft = 278,  // <<
    TokenShiftRight = 279,  // >>
    TokenAnd = 280,  // &
    TokenOr = 281,  // |
    TokenNumber = 282,
    TokenIdentifier = 283,
    TokenLess = 290,  // <
    TokenGreater = 291,  // >
    TokenRemainder = 292,  // %%
    TokenOpenParen = 293,  // (
    TokenCloseParen = 294,  // )
};

enum TokenMode : int { OperatorMode = 0, PlainMode = 1 };

// TokenValue of the special registers.
constexpr int RegisterSR = 128;
constexpr int RegisterCCR = 192;
constexpr int RegisterSFC = 4096;
constexpr int RegisterDFC = 4097;
constexpr int RegisterUSP = 6144;
constexpr int RegisterVBR = 6145;

// Character classes as one table: the scanners ask them for every character.
enum CharacterClass : uint8_t { TermCharacter = 1, IdentifierTail = 2, WordCharacter = 4 };

constexpr bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

constexpr std::array<uint8_t, 256> CharacterClasses = [] {
    std::array<uint8_t, 256> classes {};
    for (int c = 33; c < 128; ++c)
        classes[c] = TermCharacter;
    for (unsigned char c : std::string_view("!%&()*+,-./:;<=>[]^{|}~"))
        classes[c] = 0;
    for (int c = 0; c < 256; ++c) {
        char ch = static_cast<char>(c);
        if (IsAsciiLetter(ch) || IsDecimalDigit(ch) || ch == '_' || ch == '.' || ch == '$' ||
            c == 0xE4 || c == 0xE5 || c == 0xF6)
            classes[c] |= IdentifierTail;
        if (IsAsciiLetter(ch) || IsDecimalDigit(ch) || ch == '_')
            classes[c] |= WordCharacter;
    }
    return classes;
}();

// A blank here: any byte up to 0x20 and any byte of 0x80 and above.
inline bool IsScanBlank(char c) { return static_cast<signed char>(c) <= 32; }

// Eight bytes of text at once, the first in the low byte of a word.
constexpr uint64_t EachByte = 0x0101010101010101ull;
constexpr uint64_t ByteHighBits = 0x80 * EachByte;

// The high bit of each byte of the word that is a blank.
constexpr uint64_t BlankBytes(uint64_t bytes)
{
    const uint64_t low = bytes & ~ByteHighBits;  // no carry crosses a byte below
    return (bytes | ~(low + 0x5F * EachByte)) & ByteHighBits;
}

// The high bit of each zero byte of the word; above the first, a byte may be
// marked that is none, so only the lowest mark counts.
constexpr uint64_t ZeroBytes(uint64_t bytes) { return (bytes - EachByte) & ~bytes & ByteHighBits; }

// The word with its upper-case ASCII letters in lower case.
constexpr uint64_t LowerCaseLetters(uint64_t bytes)
{
    const uint64_t low = bytes & ~ByteHighBits;
    const uint64_t upper =
        (low + 0x3F * EachByte) & ~(low + 0x25 * EachByte) & ~bytes & ByteHighBits;
    return bytes | (upper >> 2);
}

// The low `count` bytes of a word (count 0 to 7).
constexpr uint64_t LowBytes(uint64_t bytes, int count)
{
    return bytes & ((uint64_t {1} << (8 * count)) - 1);
}
// The operation word of a statement, read once for the directive test and
// the mnemonic lookup, which fold it alike: up to eight characters before a
// blank, ASCII letters in lower case. Length 0 when the word is empty, longer,
// or not readable as a word where it lies: both then read it byte by byte.
struct OperationWord {
    int length = 0;
    uint64_t key = 0;  // the folded characters, the first in the low byte
};

// A character that continues a number or a register name.
inline bool IsTermCharacter(char c)
{
    return CharacterClasses[static_cast<unsigned char>(c)] & TermCharacter;
}

// The value of each digit character, 16 for every other character.
inline constexpr auto DigitValues = [] {
    std::array<uint8_t, 256> values {};
    for (int c = 0; c < 256; ++c)
        values[c] = IsDecimalDigit(static_cast<char>(c)) ? static_cast<uint8_t>(c - '0')
            : (c >= 'a' && c <= 'f')                     ? static_cast<uint8_t>(c - 'a' + 10)
            : (c >= 'A' && c <= 'F')                     ? static_cast<uint8_t>(c - 'A' + 10)
                                                         : 16;
    return values;
}();

// The value of the digits at p in a base; false with p at a digit the base lacks.
inline bool ReadDigits(const char*& p, int base, uint32_t* value)
{
    while (IsTermCharacter(*p)) {
        const int digit = DigitValues[static_cast<unsigned char>(*p)];
        if (digit >= base)
            return false;
        *value = *value * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit);
        ++p;
    }
    return true;
}

// A number at a text: a character constant ('c') or the digits after an
// optional base prefix ($, $x, 0x, @, %).
struct NumberScan {
    bool found = false;  // false: no number starts there
    bool empty = false;  // a prefix without digits, read as 0
    uint32_t value = 0;
    const char* end = nullptr;  // behind the number, or at a digit its base lacks
    const char* error = nullptr;  // the message of that digit
};
// Inline: the operand parser reads its lone numbers with it.
inline NumberScan ScanNumber(const char* text)
{
    NumberScan number;
    const char* p = text;
    if (p[0] == '\'' && p[1] != '\0' && p[2] == '\'') {
        number.found = true;
        number.value = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(p[1])));
        number.end = p + 3;
        return number;
    }
    int base = 10;
    const char* message = "Illegal decimal digit";
    if (p[0] == '$' || (p[0] == '0' && p[1] == 'x')) {
        p += p[0] == '$' ? 1 : 2;
        if (text[0] == '$' && *p == 'x')
            ++p;
        base = 16;
        message = "Illegal hexadecimal digit";
    } else if (p[0] == '@') {
        ++p;
        base = 8;
        message = "Illegal octal digit";
    } else if (p[0] == '%') {
        ++p;
        base = 2;
        message = "Illegal binary digit";
    } else if (!IsDecimalDigit(p[0])) {
        return number;
    }
    number.found = true;
    const char* digits = p;
    if (!ReadDigits(p, base, &number.value))
        number.error = message;
    number.empty = p == digits;
    number.end = p;
    return number;
}

// An identifier at the ScanCursor into TokenText (cut at MaxSymbolName
// characters; the cursor moves behind all of it). False, cursor unmoved, when none.
bool ScanIdentifier(AssemblerRunState& st);
// The same at any text, leaving the ScanCursor alone; *end is set behind it.
bool ScanIdentifierAt(AssemblerRunState& st, const char* text, const char** end);
// The characters a number can start with, as ScanNumber reads them.
constexpr bool CanStartNumber(char c)
{
    return IsDecimalDigit(c) || c == '$' || c == '@' || c == '%' || c == '\'';
}
// Dn, An or SP (A7) at the text, with no term character after it, in either
// letter case.
inline bool IsDataOrAddressRegisterAt(const char* text)
{
    const char c = static_cast<char>(text[0] | 0x20);
    const bool numbered = (c == 'd' || c == 'a') && text[1] >= '0' && text[1] <= '7';
    const bool sp = c == 's' && (text[1] | 0x20) == 'p';
    return (numbered || sp) && !IsTermCharacter(text[2]);
}
// The token kind of the register IsDataOrAddressRegisterAt finds at the text,
// its TokenValue (8 + n for Dn, 16 + n for An) in value.
inline int DataOrAddressRegisterAt(const char* text, int32_t& value)
{
    const char c = static_cast<char>(text[0] | 0x20);
    const int n = c == 's' ? 7 : text[1] - '0';
    value = c == 'd' ? 8 + n : 16 + n;
    return c == 'd' ? TokenDataRegister : TokenAddressRegister;
}
// The next token at the ScanCursor; blanks are not skipped.
int NextToken(AssemblerRunState& st, int mode);
// "Bad delimiter"; 1.
int ReportBadDelimiter(AssemblerRunState& st);
// Skips blanks and tabs (only those two).
inline const char* SkipSpacesAndTabs(const char* p)
{
    while (*p == ' ' || *p == '\t')
        ++p;
    return p;
}

}  // namespace assembler
