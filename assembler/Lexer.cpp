#include "assembler/Lexer.h"

#include "assembler/AssemblerState.h"
#include "assembler/Diagnostics.h"
#include "base/StringUtils.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace assembler {
namespace {

constexpr bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

// Character classes as one table: the scanners ask them for every character.
enum CharacterClass : uint8_t { TermCharacter = 1, IdentifierTail = 2 };

constexpr std::array<uint8_t, 256> CharacterClasses = [] {
    std::array<uint8_t, 256> classes {};
    for (int c = 33; c < 128; ++c)
        classes[c] = TermCharacter;
    for (unsigned char c : std::string_view("!%&()*+,-./:;<=>[]^{|}~"))
        classes[c] = 0;
    for (int c = 0; c < 256; ++c) {
        char ch = static_cast<char>(c);
        if (IsAsciiLetter(ch) || IsDigit(ch) || ch == '_' || ch == '.' || ch == '$' || c == 0xE4 ||
            c == 0xE5 || c == 0xF6)
            classes[c] |= IdentifierTail;
    }
    return classes;
}();

bool IsIdentifierTail(char c) { return CharacterClasses[Byte(c)] & IdentifierTail; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The register names, each recognised only when no term character follows.
struct RegisterName {
    std::string_view name;  // its length is known without a scan
    int kind;
    int value;
};

const RegisterName RegisterNames[] = {
    {"sp", TokenAddressRegister, 23},
    {"pc", TokenPC, 32},
    {"sr", TokenSpecialRegister, RegisterSR},
    {"ccr", TokenSpecialRegister, RegisterCCR},
    {"sfc", TokenSpecialRegister, RegisterSFC},
    {"dfc", TokenSpecialRegister, RegisterDFC},
    {"vbr", TokenSpecialRegister, RegisterVBR},
    {"usp", TokenSpecialRegister, RegisterUSP},
};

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

// The register kind of the name at p (cursor moved behind it), or 0.
int MatchRegister(AssemblerRunState& st, const char*& p)
{
    char c0 = Lower(p[0]);
    if (IsDataOrAddressRegisterAt(p)) {
        int n = p[1] - '0';
        st.TokenValue = c0 == 'd' ? 8 + n : 16 + n;
        p += 2;
        return c0 == 'd' ? TokenDataRegister : TokenAddressRegister;
    }
    for (const RegisterName& r : RegisterNames) {
        if (r.name[0] != c0)  // most tokens are ruled out by their first letter
            continue;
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

// The value of the digits at p in a base; false with p at a digit the base lacks.
bool ReadDigits(const char*& p, int base, uint32_t* value)
{
    while (IsTermCharacter(*p)) {
        const char c = *p;
        const int digit = base == 16 ? HexDigitValue(c) : IsDigit(c) ? c - '0' : -1;
        if (digit < 0 || digit >= base)
            return false;
        *value = *value * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit);
        ++p;
    }
    return true;
}

}  // namespace

bool IsScanBlank(char c) { return static_cast<signed char>(c) <= 32; }

NumberScan ScanNumber(const char* text)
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
    } else if (!IsDigit(p[0])) {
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

bool IsDataOrAddressRegisterAt(const char* text)
{
    const char c = Lower(text[0]);
    return (c == 'd' || c == 'a') && text[1] >= '0' && text[1] <= '7' && !IsTermCharacter(text[2]);
}

bool IsTermCharacter(char c) { return CharacterClasses[Byte(c)] & TermCharacter; }

void ClearOperandRecord(OperandRecord& record) { record = OperandRecord {}; }

bool ScanIdentifierAt(AssemblerRunState& st, const char* text, const char** end)
{
    const char* p = text;
    if (!(IsAsciiLetter(*p) || *p == '_'))
        return false;
    ++p;
    while (IsIdentifierTail(*p))
        ++p;
    // An identifier must not run into any other byte of 0x80 and above.
    if (Byte(*p) >= 0x80)
        return false;
    size_t len = static_cast<size_t>(p - text);
    if (len > static_cast<size_t>(MaxSymbolName))
        len = MaxSymbolName;
    std::memcpy(st.TokenText, text, len);
    st.TokenText[len] = '\0';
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

int NextToken(AssemblerRunState& st, int mode)
{
    st.TokenText[0] = '\0';
    st.TokenValue = 0;
    const char* p = st.ScanCursor;

    if (int kind = MatchRegister(st, p)) {
        st.ScanCursor = p;
        return kind;
    }

    if (mode == OperatorMode) {
        size_t length = 0;
        if (int kind = MatchOperator(p, &length)) {
            st.ScanCursor = p + length;
            st.LastTokenKind = kind;
            return kind;
        }
    }

    const NumberScan number = ScanNumber(p);
    if (number.found) {
        st.ScanCursor = number.end;
        if (number.error) {
            ReportError(st, number.error);
            return TokenEnd;
        }
        st.TokenValue = static_cast<int32_t>(number.value);
        st.LastTokenKind = TokenNumber;
        return TokenNumber;
    }
    if (ScanIdentifier(st))
        return TokenIdentifier;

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

int ExpectComma(AssemblerRunState& st)
{
    char c = *st.ScanCursor;
    if (c != '\0')
        ++st.ScanCursor;
    if (c == ',')
        return 0;
    ReportError(st, "Bad delimiter");
    return 1;
}

void SkipSpacesAndTabs(AssemblerRunState& st)
{
    while (*st.ScanCursor == ' ' || *st.ScanCursor == '\t')
        ++st.ScanCursor;
}

}  // namespace assembler
