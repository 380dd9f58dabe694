#include "assembler/Lexer.h"

#include "assembler/AssemblerState.h"
#include "assembler/Diagnostics.h"
#include "base/StringUtils.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace assembler {
namespace {

constexpr unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

bool IsIdentifierTail(char c) { return CharacterClasses[Byte(c)] & IdentifierTail; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The register names but Dn, An and SP, each recognised only when no term
// character follows.
struct RegisterName {
    std::string_view name;  // its length is known without a scan
    int kind;
    int value;
};

constexpr RegisterName RegisterNames[] = {
    {"pc", TokenPC, 32},
    {"sr", TokenSpecialRegister, RegisterSR},
    {"ccr", TokenSpecialRegister, RegisterCCR},
    {"sfc", TokenSpecialRegister, RegisterSFC},
    {"dfc", TokenSpecialRegister, RegisterDFC},
    {"vbr", TokenSpecialRegister, RegisterVBR},
    {"usp", TokenSpecialRegister, RegisterUSP},
};

static_assert(std::size(RegisterNames) <= 8);
constexpr auto RegistersByLetter = [] {
    std::array<uint8_t, 26> byLetter {};
    for (size_t i = 0; i < std::size(RegisterNames); ++i)
        byLetter[RegisterNames[i].name[0] - 'a'] |= static_cast<uint8_t>(1u << i);
    return byLetter;
}();

struct OperatorName {
    std::string_view text;
    int kind;
};

// Two-character operators are tried before the single ones.
constexpr OperatorName PairOperators[] = {
    {"==", TokenEqual},
    {"!=", TokenNotEqual},
    {"<=", TokenLessEqual},
    {">=", TokenGreaterEqual},
    {"||", TokenLogicalOr},
    {"&&", TokenLogicalAnd},
    {"<<", TokenShiftLeft},
    {">>", TokenShiftRight},
    {"%%", TokenRemainder},
};

// A single % is left out on purpose of the lookup: it yields 0 here, so NextToken goes on to
// ScanNumber, where it starts a binary number.
constexpr OperatorName SingleOperators[] = {
    {"=", TokenAssign},
    {"<", TokenLess},
    {">", TokenGreater},
    {"(", TokenOpenParen},
    {")", TokenCloseParen},
    {"!", TokenNot},
    {"~", TokenComplement},
    {"&", TokenAnd},
    {"|", TokenOr},
    {"^", TokenXor},
    {"-", TokenMinus},
    {"+", TokenPlus},
    {"*", TokenTimes},
    {"/", TokenDivide},
};

// Per character: the single operator it is, and whether a pair can start with it.
struct OperatorStart {
    int16_t single = 0;
    bool pair = false;
};

constexpr auto OperatorStarts = [] {
    std::array<OperatorStart, 256> starts {};
    for (const OperatorName& op : SingleOperators)
        starts[static_cast<unsigned char>(op.text[0])].single = static_cast<int16_t>(op.kind);
    for (const OperatorName& op : PairOperators)
        starts[static_cast<unsigned char>(op.text[0])].pair = true;
    return starts;
}();

// The operator at p and its length, or 0.
int MatchOperator(const char* p, size_t* length)
{
    // The second character is read only when the first can start a pair, so the scan never looks
    // beyond the terminator. Trying pairs first makes <= one token instead of < and =. The length
    // means nothing when the result is 0.
    const OperatorStart& start = OperatorStarts[Byte(p[0])];
    if (start.pair) {
        for (const OperatorName& op : PairOperators) {
            if (p[0] == op.text[0] && p[1] == op.text[1]) {
                *length = 2;
                return op.kind;
            }
        }
    }
    *length = 1;
    return start.single;
}

// The register kind of the name at p, which starts with a letter (cursor
// moved behind it), or 0.
int MatchRegister(AssemblerRunState& st, const char*& p)
{
    if (IsDataOrAddressRegisterAt(p)) {
        const int kind = DataOrAddressRegisterAt(p, st.TokenValue);
        p += 2;
        return kind;
    }
    const char c0 = static_cast<char>(p[0] | 0x20);
    if (c0 < 'a' || c0 > 'z')
        return 0;
    // Only the names with the token's first letter are tried.
    for (unsigned set = RegistersByLetter[c0 - 'a']; set; set &= set - 1) {
        const RegisterName& r = RegisterNames[std::countr_zero(set)];
        size_t len = r.name.size();
        size_t i = 1;
        while (i < len && Lower(p[i]) == r.name[i])
            ++i;
        if (i == len && !IsTermCharacter(p[len])) {
            st.TokenValue = r.value;
            p += len;
            return r.kind;
        }
    }
    return 0;
}

}  // namespace

namespace {

// Copies a short text (a name) in words, reading only its own bytes.
void CopyShortText(char* out, const char* text, size_t length)
{
    if (length >= 8) {
        for (size_t i = 0; i + 8 <= length; i += 8)
            std::memcpy(out + i, text + i, 8);
        std::memcpy(out + length - 8, text + length - 8, 8);
    } else if (length >= 4) {
        std::memcpy(out, text, 4);
        std::memcpy(out + length - 4, text + length - 4, 4);
    } else {
        for (size_t i = 0; i < length; ++i)
            out[i] = text[i];
    }
}

}  // namespace

bool ScanIdentifierAt(AssemblerRunState& st, const char* text, const char** end)
{
    const char* p = text;
    if (!(IsAsciiLetter(*p) || *p == '_'))
        return false;
    do
        ++p;
    while (IsIdentifierTail(*p));
    // An identifier must not run into any other byte of 0x80 and above.
    if (Byte(*p) >= 0x80) {
        st.TokenText[0] = '\0';
        return false;
    }
    size_t length = std::min(static_cast<size_t>(p - text), static_cast<size_t>(MaxSymbolName));
    CopyShortText(st.TokenText, text, length);
    st.TokenText[length] = '\0';
    *end = p;
    return true;
}

bool ScanIdentifier(AssemblerRunState& st)
{
    const char* end = nullptr;
    if (!ScanIdentifierAt(st, st.ScanCursor, &end))
        return false;
    st.ScanCursor = end;
    return true;
}

namespace {

// What a token can be, by its first character: the kinds exclude each other,
// so testing only the one that can start there keeps the order of the tests.
enum TokenStart : uint8_t {
    StartOther,  // an operator or a single character
    StartLetter,  // an identifier
    StartRegisterLetter,  // a register name or an identifier
    StartNumber,
    StartPercent,  // the remainder operator or a binary number
};

constexpr auto TokenStarts = [] {
    std::array<uint8_t, 256> starts {};
    for (int c = 0; c < 256; ++c) {
        const char ch = static_cast<char>(c);
        if (IsAsciiLetter(ch) || ch == '_')
            starts[c] = StartLetter;
        else if (CanStartNumber(ch))
            starts[c] = StartNumber;
    }
    for (unsigned char c : std::string_view("dDaAsSpPcCuUvV"))
        starts[c] = StartRegisterLetter;
    starts['%'] = StartPercent;
    return starts;
}();

int SingleCharacterToken(AssemblerRunState& st, const char* p)
{
    // The terminator is never stepped over.
    if (*p == '\0') {
        st.LastTokenKind = TokenEnd;
        return TokenEnd;
    }
    int kind = static_cast<signed char>(*p);
    st.ScanCursor = p + 1;
    st.LastTokenKind = kind;
    return kind;
}

}  // namespace

namespace {

// An identifier token at p, else p's character alone.
[[gnu::noinline]] int IdentifierToken(AssemblerRunState& st, const char* p)
{
    if (ScanIdentifier(st))
        return TokenIdentifier;
    return SingleCharacterToken(st, p);
}

// A number token at p (a digit its base lacks is reported), else p's character alone.
[[gnu::noinline]] int NumberToken(AssemblerRunState& st, const char* p)
{
    const NumberScan number = ScanNumber(p);
    if (!number.found)
        return SingleCharacterToken(st, p);
    st.ScanCursor = number.end;
    if (number.error) {
        ReportError(st, number.error);
        return TokenEnd;
    }
    st.TokenValue = static_cast<int32_t>(number.value);
    st.LastTokenKind = TokenNumber;
    return TokenNumber;
}

}  // namespace

// The kind by the first character; names and numbers are read in tail calls.
int NextToken(AssemblerRunState& st, int mode)
{
    st.TokenText[0] = '\0';
    st.TokenValue = 0;
    const char* p = st.ScanCursor;

    switch (TokenStarts[Byte(*p)]) {
    case StartRegisterLetter:
        if (int kind = MatchRegister(st, p)) {
            st.ScanCursor = p;
            return kind;
        }
        return IdentifierToken(st, p);
    case StartLetter: return IdentifierToken(st, p);
    case StartPercent:
        if (mode == OperatorMode && p[1] == '%') {
            st.ScanCursor = p + 2;
            st.LastTokenKind = TokenRemainder;
            return TokenRemainder;
        }
        return NumberToken(st, p);
    case StartNumber: return NumberToken(st, p);
    default:
        if (mode == OperatorMode) {
            size_t length = 0;
            if (int kind = MatchOperator(p, &length)) {
                st.ScanCursor = p + length;
                st.LastTokenKind = kind;
                return kind;
            }
        }
        return SingleCharacterToken(st, p);
    }
}

int ReportBadDelimiter(AssemblerRunState& st)
{
    ReportError(st, "Bad delimiter");
    return 1;
}

}  // namespace assembler
