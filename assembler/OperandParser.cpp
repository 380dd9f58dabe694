#include "assembler/OperandParser.h"

#include "assembler/AssemblerState.h"
#include "assembler/Diagnostics.h"
#include "assembler/Expression.h"
#include "assembler/Lexer.h"
#include "assembler/SymbolTable.h"

namespace assembler {

namespace {

// The common operand expression that is one well-formed number ending the
// operand or its displacement: read here at once, with the value the
// evaluator would give. Anything else is left to the evaluator.
bool ReadLoneNumber(AssemblerRunState& st, OperandRecord& r)
{
    if (!CanStartNumber(*st.ScanCursor))
        return false;
    const NumberScan number = ScanNumber(st.ScanCursor);
    if (!number.found || number.error || number.empty)
        return false;
    const char* p = number.end;
    if (*p != ',' && *p != ')' && *p != '\0' && *p != '\n')
        return false;
    r.Value = static_cast<int32_t>(number.value);
    r.Forward = 0;
    st.ScanCursor = p;
    return true;
}

// An expression in operand mode, the lone number first.
int ParseOperandExpression(AssemblerRunState& st, OperandRecord& r, int immediateMode)
{
    if (ReadLoneNumber(st, r))
        return 0;
    return ParseExpression(st, r, immediateMode);
}

// The Dn, An or SP at the ScanCursor, read as NextToken reads it.
int ReadDataOrAddressRegister(AssemblerRunState& st)
{
    st.TokenText[0] = '\0';
    const int kind = DataOrAddressRegisterAt(st.ScanCursor, st.TokenValue);
    st.ScanCursor += 2;
    return kind;
}

// NextToken in plain mode, the common Dn, An and SP read at once.
inline int NextOperandToken(AssemblerRunState& st)
{
    if (!IsDataOrAddressRegisterAt(st.ScanCursor))
        return NextToken(st, PlainMode);
    return ReadDataOrAddressRegister(st);
}

// An operand must not run into a name or a number.
int EndCheck(const AssemblerRunState& st) { return IsWordCharacter(*st.ScanCursor) ? 1 : 0; }

// Picks the short or long absolute form for an address without a suffix. $7F00 is 32512 and gets
// the short form; $8000 is 32768, outside the word range, and gets the long one. An address of 0
// is short.
void SetAbsolute(const AssemblerRunState& st, OperandRecord& r)
{
    // A forward reference has no final value yet, so it takes the long form, which holds any
    // address.
    int size = r.Forward ? 4 : ChooseDisplacementSize(st, r.Value, 0, 0);
    if (size == 4) {
        r.Class = ClassExpression | ClassAbsoluteLong;
        r.EaField = EaAbsoluteLong;
    } else {
        r.Class = ClassExpression | ClassAbsoluteShort;
        r.EaField = EaAbsoluteShort;
    }
}

// ".w"/".l" and "*n" after an index register; false on anything malformed.
bool ParseIndexSuffix(AssemblerRunState& st, OperandRecord& r)
{
    // The suffix is read through a copy, and the cursor moves only once all of it is valid. With
    // no suffix the function succeeds and leaves IndexSize and Scale as they were.
    const char* p = st.ScanCursor;
    if (*p == '.') {
        char c = p[1];
        if (c == 'l' || c == 'L')
            r.IndexSize = 4;
        else if (c != 'w' && c != 'W')
            return false;
        p += 2;
    }
    if (*p == '*') {
        char c = p[1];
        if (c != '1' && c != '2' && c != '4' && c != '8')
            return false;
        r.Scale = static_cast<uint16_t>(c - '0');
        p += 2;
    }
    st.ScanCursor = p;
    return true;
}

// The forms that start with a register inside the parentheses: (An), (An)+,
// (An,Xi), (PC,Xi) and the rest of (d,An,Xi) and (d,PC,Xi).
int ParseRegisterForm(AssemblerRunState& st, OperandRecord& r, bool displacementGiven)
{
    int kind = NextOperandToken(st);
    int code = st.TokenValue;
    bool hasBase = false;
    int base = 0;
    int index = 0;
    if (kind == TokenAddressRegister) {
        const char* p = st.ScanCursor;
        if (*p == ')' && !displacementGiven) {
            ++st.ScanCursor;
            r.Register = static_cast<uint16_t>(code);
            if (*st.ScanCursor == '+') {
                ++st.ScanCursor;
                r.Class = ClassPostIncrement;
                r.EaField = static_cast<uint16_t>(EaPostIncrement + (code & 7));
            } else {
                r.Class = ClassIndirect;
                r.EaField = static_cast<uint16_t>(EaIndirect + (code & 7));
            }
            return 0;
        }
        if (*p == '.' && (p[1] == 'w' || p[1] == 'W' || p[1] == 'l' || p[1] == 'L'))
            index = code;
        else {
            hasBase = true;
            base = code;
        }
    } else if (kind == TokenPC) {
        hasBase = true;
        base = code;
    } else if (kind == TokenDataRegister) {
        index = code;
    } else {
        return 1;
    }
    if (hasBase && *st.ScanCursor == ',') {
        ++st.ScanCursor;
        int indexKind = NextOperandToken(st);
        if (indexKind != TokenDataRegister && indexKind != TokenAddressRegister)
            return 1;
        index = st.TokenValue;
    }
    if (index && !ParseIndexSuffix(st, r))
        return 1;
    if (*st.ScanCursor != ')')
        return 1;
    ++st.ScanCursor;
    if (!hasBase || !index || r.Scale > 1)
        return 1;
    r.IndexRegister = static_cast<uint16_t>(index);
    r.ExtensionWord = static_cast<uint16_t>(
        (index >= 16 ? 0x8000 : 0) | (r.IndexSize == 4 ? 0x0800 : 0) | ((index & 7) << 12));
    if (base == 32) {
        r.Register = 32;
        r.Class = ClassPcIndexed;
        r.EaField = EaPcIndex;
    } else {
        r.Register = static_cast<uint16_t>(base);
        r.Class = ClassIndexed;
        r.EaField = static_cast<uint16_t>(EaIndex + (base & 7));
    }
    return 0;
}

int ParseParenthesised(AssemblerRunState& st, OperandRecord& r)
{
    const char* inside = st.ScanCursor;
    if (IsDataOrAddressRegisterAt(inside) || ParseOperandExpression(st, r, 0) != 0) {
        st.ScanCursor = inside;
        return ParseRegisterForm(st, r, false);
    }
    char c = *st.ScanCursor;
    if (c == ')') {
        ++st.ScanCursor;
        if (*st.ScanCursor != '.') {
            r.Class = ClassMemoryIndirect;
            r.EaField = EaIndex;
            int size = ChooseDisplacementSize(st, r.Value, 0, 0);
            if (r.Forward)
                r.ExtensionWord = 0x01F0;
            else if (size == 0)
                r.ExtensionWord = 0x01D0;
            else if (size == 1 || size == 2)
                r.ExtensionWord = 0x01E0;
            else
                r.ExtensionWord = 0x01F0;
            return 0;
        }
        char letter = st.ScanCursor[1];
        if (letter == 'w' || letter == 'W') {
            r.Class = ClassAbsoluteShort;
            r.EaField = EaAbsoluteShort;
        } else if (letter == 'l' || letter == 'L') {
            r.Class = ClassAbsoluteLong;
            r.EaField = EaAbsoluteLong;
        } else {
            return 1;
        }
        st.ScanCursor += 2;
        return 0;
    }
    if (c != ',')
        return 1;
    ++st.ScanCursor;
    const char* afterComma = st.ScanCursor;
    int kind = NextOperandToken(st);
    if ((kind == TokenAddressRegister || kind == TokenPC) && *st.ScanCursor == ')') {
        ++st.ScanCursor;
        int code = st.TokenValue;
        if (kind == TokenPC) {
            r.Register = 32;
            r.Class = ClassPcDisplacement;
            r.EaField = EaPcDisplacement;
        } else {
            r.Register = static_cast<uint16_t>(code & 7);
            r.Class = ClassDisplacement;
            r.EaField = static_cast<uint16_t>(EaDisplacement + (code & 7));
        }
        return 0;
    }
    st.ScanCursor = afterComma;
    return ParseRegisterForm(st, r, true);
}

// One part of {offset:width}: a data register (the register flag and number)
// or a number or symbol; false when it is neither.
bool ParseBitFieldPart(AssemblerRunState& st, int& field, int32_t& value, bool& isRegister)
{
    // The start is remembered because NextToken moves the cursor, while the symbol reference needs
    // the beginning of the name.
    const char* start = st.ScanCursor;
    int kind = NextToken(st, PlainMode);
    isRegister = false;
    if (kind == TokenDataRegister) {
        // 0x20 is the flag just above the five number bits, so the same pattern serves both halves
        // of the word.
        field = 0x20 | (st.TokenValue & 7);
        isRegister = true;
        return true;
    }
    if (kind == TokenNumber) {
        value = st.TokenValue;
        return true;
    }
    if (kind == TokenIdentifier) {
        value = static_cast<int32_t>(ReferenceSymbol(st, start)->value);
        return true;
    }
    return false;
}

// Called with the cursor behind the brace. The offset goes to bits 10-6 with its register flag in
// bit 11, the width to the low bits with its flag in bit 5. {4:8} gives 0x100 | 8 = 0x108, and
// {d2:8} gives (0x22 << 6) | 8 = 0x888.
int ParseBitField(AssemblerRunState& st, OperandRecord& r)
{
    uint16_t word = 0;
    int field = 0;
    int32_t value = 0;
    bool isRegister = false;
    if (!ParseBitFieldPart(st, field, value, isRegister))
        return 1;
    if (isRegister) {
        word |= static_cast<uint16_t>(field << 6);
    } else {
        r.Value = value;
        // Only the low five bits are kept, so an offset of 35 becomes 3 after the warning.
        if (value > 31 || value < 0) {
            ReportWarning(st, "To large Bitfield Offset, Truncated");
            word |= static_cast<uint16_t>((value & 31) << 6);
        } else {
            word |= static_cast<uint16_t>(value << 6);
        }
    }
    if (*st.ScanCursor != ':') {
        ReportError(st, "Bitfield delimiter expected");
        return 1;
    }
    ++st.ScanCursor;
    if (!ParseBitFieldPart(st, field, value, isRegister))
        return 1;
    if (isRegister) {
        word |= static_cast<uint16_t>(field);
    } else {
        r.Value = value;
        if (value > 32 || value < 0)
            ReportWarning(st, "To large Bitfield Width, Truncated");
        if (value == 0) {
            ReportWarning(st, "Bitfield Width can't be zero, substituted");
            r.Value = 1;
        }
        word |= static_cast<uint16_t>(value & 0x3F);
    }
    if (*st.ScanCursor != '}')
        return 1;
    ++st.ScanCursor;
    r.BitFieldWord = word;
    r.Class = ClassBitField;
    r.EaField = 0;
    return 0;
}

void SetRegisterDirect(OperandRecord& r, int kind, int code)
{
    r.Register = static_cast<uint16_t>(code & 7);
    if (kind == TokenDataRegister) {
        r.Class = ClassDataRegister;
        r.EaField = static_cast<uint16_t>(EaDataRegister + (code & 7));
    } else {
        r.Class = ClassAddressRegister;
        r.EaField = static_cast<uint16_t>(EaAddressRegister + (code & 7));
    }
}

// Each form below reads its operand and ends with the end check; the dispatcher
// reaches them in tail calls, so each keeps only its own registers.

[[gnu::noinline]] int ParseImmediateOperand(AssemblerRunState& st, OperandRecord& r)
{
    ++st.ScanCursor;
    if (ParseOperandExpression(st, r, 1) != 0)
        return 1;
    r.Class = ClassImmediate;
    r.EaField = EaImmediate;
    return EndCheck(st);
}

[[gnu::noinline]] int ParsePreDecrementOperand(AssemblerRunState& st, OperandRecord& r)
{
    ++st.ScanCursor;
    if (*st.ScanCursor != '(')
        return 1;
    ++st.ScanCursor;
    if (NextOperandToken(st) != TokenAddressRegister || *st.ScanCursor != ')')
        return 1;
    ++st.ScanCursor;
    r.Register = static_cast<uint16_t>(st.TokenValue);
    r.Class = ClassPreDecrement;
    r.EaField = static_cast<uint16_t>(EaPreDecrement + (st.TokenValue & 7));
    return EndCheck(st);
}

[[gnu::noinline]] int ParseParenthesisedOperand(AssemblerRunState& st, OperandRecord& r)
{
    ++st.ScanCursor;
    if (ParseParenthesised(st, r) != 0)
        return 1;
    return EndCheck(st);
}

// An expression (an absolute address), or a register or bit field the scanner reads.
[[gnu::noinline]] int ParseNamedOperand(AssemblerRunState& st, OperandRecord& r)
{
    const char* start = st.ScanCursor;
    if (ParseOperandExpression(st, r, 0) == 0 && st.ScanCursor != start) {
        SetAbsolute(st, r);
        return EndCheck(st);
    }
    st.ScanCursor = start;
    int kind = NextToken(st, PlainMode);
    int code = st.TokenValue;
    switch (kind) {
    case TokenDataRegister:
    case TokenAddressRegister: SetRegisterDirect(r, kind, code); break;
    case TokenSpecialRegister:
        r.Register = static_cast<uint16_t>(code & 0xEFFF);
        r.Class = ClassSpecialRegister;
        r.EaField = EaNone;
        break;
    case '{':
        if (ParseBitField(st, r) != 0)
            return 1;
        break;
    default: return 1;
    }
    return EndCheck(st);
}

// One register token of a list: d0-d7 or a0-a7 followed by a character that
// may follow a register, else a single character (0 at the end of the text).
struct ListToken {
    int character = 0;  // the single character, when no register
    int registerBit = -1;  // 0..15 for a register
};

// Keeps a longer name such as d0x from being taken for the register d0.
bool EndsListRegister(char c)
{
    return c == '\0' || c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == ',' || c == '-' ||
        c == '/';
}

inline ListToken NextListToken(AssemblerRunState& st)
{
    ListToken t;
    const char* p = st.ScanCursor;
    char c = p[0];
    if (c == '\0')
        return t;
    bool letter = c == 'd' || c == 'D' || c == 'a' || c == 'A';
    if (letter && p[1] >= '0' && p[1] <= '7' && EndsListRegister(p[2])) {
        t.registerBit = (p[1] - '0') + ((c == 'a' || c == 'A') ? 8 : 0);
        st.ScanCursor = p + 2;
        return t;
    }
    t.character = static_cast<unsigned char>(c);
    st.ScanCursor = p + 1;
    return t;
}

bool EndsList(int c) { return c == 0 || c == ',' || c == ' ' || c == '\t' || c == '\n'; }

// ParseOperand of every operand but Dn, An and SP, by its first character.
int ParseOtherOperand(AssemblerRunState& st, OperandRecord& record)
{
    switch (*st.ScanCursor) {
    case '#': return ParseImmediateOperand(st, record);
    case '-': return ParsePreDecrementOperand(st, record);
    case '(': return ParseParenthesisedOperand(st, record);
    default: return ParseNamedOperand(st, record);
    }
}

}  // namespace

int ParseOperand(AssemblerRunState& st, OperandRecord& record)
{
    ClearOperandRecord(record);
    // Dn, An and SP, the commonest operands, read here; any other in a tail call.
    if (!IsDataOrAddressRegisterAt(st.ScanCursor))
        return ParseOtherOperand(st, record);
    const int kind = ReadDataOrAddressRegister(st);
    SetRegisterDirect(record, kind, st.TokenValue);
    return EndCheck(st);
}

int ParseRegisterList(AssemblerRunState& st, uint16_t& mask)
{
    bool seen = false;
    for (;;) {
        ListToken t = NextListToken(st);
        if (t.registerBit >= 0) {
            seen = true;
            mask = static_cast<uint16_t>(mask | (1u << t.registerBit));
            ListToken next = NextListToken(st);
            if (next.registerBit >= 0)
                return 1;
            if (next.character == '-') {
                ListToken last = NextListToken(st);
                if (last.registerBit < 0 || (last.registerBit >= 8) != (t.registerBit >= 8))
                    return 1;
                int low = t.registerBit < last.registerBit ? t.registerBit : last.registerBit;
                int high = t.registerBit ^ last.registerBit ^ low;
                mask = static_cast<uint16_t>(mask | ((2u << high) - (1u << low)));  // low to high
                continue;
            }
            if (next.character == '/')
                continue;
            if (EndsList(next.character) || (next.character == '\r' && t.registerBit < 8))
                return 0;
            return 1;
        }
        if (EndsList(t.character) || t.character == '\r')
            return seen ? 0 : 1;
        if (t.character == '/' && seen)
            continue;
        return 1;
    }
}

// Answers in bytes: 0 for a zero value, then 1, 2 or 4. A forward reference gets 4 whatever its
// present value.
int ChooseDisplacementSize(const AssemblerRunState& st, int32_t value, int forward, int pcRelative)
{
    if (forward)
        return 4;
    int32_t q = value;
    if (pcRelative)  // addresses wrap at 32 bits, as in the branch emitter
        q = static_cast<int32_t>(static_cast<uint32_t>(value) - (st.LocationCounter + 2));
    if (q == 0)
        return 0;
    if (q >= -128 && q <= 127)
        return 1;
    // The word range stops one short of both 16-bit limits, so 32767 and -32768 are given four
    // bytes.
    if (q >= -32767 && q <= 32766)
        return 2;
    return 4;
}

}  // namespace assembler
