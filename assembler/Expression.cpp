#include "assembler/Expression.h"

#include "assembler/AssemblerState.h"
#include "assembler/Diagnostics.h"
#include "assembler/Lexer.h"

#include <array>
#include <cstring>
#include <string_view>

namespace assembler {
namespace {

// The checks only tell AfterOperand from the other two: a binary operator needs AfterOperand,
// while a number or symbol must not follow it.
enum PrecheckState { AtStart, AfterOperator, AfterOperand };

enum PrecheckResult {
    PrecheckOk,
    MissingParenthesis,
    OperandExpected,
    MissingOperator,
    UnterminatedExpression,
    IllegalCharacter,
    ReservedWord,
};

// Indexed by PrecheckResult, so the texts have to stay in the order of that enum.
const char* const PrecheckTexts[] = {
    "",
    "Missing Parenthesis",
    "Operand expected",
    "Missing operator",
    "Unterminated expression",
    "Illegal character",
    "Illegal use of reserved word",
};

// TokenMinus is left out because it may also be a sign; RunPrecheck and Evaluate both test for it
// separately.
bool IsBinaryOperator(int kind)
{
    switch (kind) {
    case TokenEqual:
    case TokenNotEqual:
    case TokenLessEqual:
    case TokenGreaterEqual:
    case TokenLogicalOr:
    case TokenLogicalAnd:
    case TokenXor:
    case TokenPlus:
    case TokenTimes:
    case TokenDivide:
    case TokenShiftLeft:
    case TokenShiftRight:
    case TokenAnd:
    case TokenOr:
    case TokenRemainder: return true;
    default: return false;
    }
}

bool IsRegister(int kind)
{
    return kind == TokenPC || kind == TokenDataRegister || kind == TokenAddressRegister ||
        kind == TokenSpecialRegister;
}

// The characters that end an expression, and those of them that are no operator.
constexpr std::string_view Delimiters = "!%&()*+,-./:;<=>[]^{}~|";
constexpr std::string_view PlainDelimiters = ",.:;[]{}";

enum : uint8_t { Delimiter = 1, PlainDelimiter = 2 };

constexpr auto DelimiterCharacters = [] {
    std::array<uint8_t, 256> delimiters {};
    for (int c = 0; c < 256; ++c)
        if (c <= 32 || c >= 128)
            delimiters[c] = Delimiter | PlainDelimiter;
    for (unsigned char c : Delimiters)
        delimiters[c] = Delimiter;
    for (unsigned char c : PlainDelimiters)
        delimiters[c] |= PlainDelimiter;
    return delimiters;
}();

// A single character that ends an expression.
bool IsDelimiter(int kind)
{
    if (kind <= 32)
        return true;
    return kind < 128 && (DelimiterCharacters[kind] & Delimiter);
}

// After one operand: a character at which the check would end the expression
// with that operand alone (a blank, the end, a byte of 0x80 and above, or a
// delimiter that is no operator).
bool EndsExpressionAlone(char c)
{
    return DelimiterCharacters[static_cast<unsigned char>(c)] & PlainDelimiter;
}

struct Precheck {
    PrecheckResult result = PrecheckOk;
    const char* stop = nullptr;  // start of the token the check stopped at
};

// Checks the syntax from the ScanCursor; on success the cursor is left at the
// character that ended the expression, on an error back at the start.
Precheck RunPrecheck(AssemblerRunState& st)
{
    const char* start = st.ScanCursor;
    PrecheckState state = AtStart;
    int depth = 0;
    Precheck check;
    for (;;) {
        const char* tokenStart = st.ScanCursor;
        check.stop = tokenStart;
        int kind = NextToken(st, OperatorMode);
        if (kind == TokenNumber || kind == TokenIdentifier || kind == TokenAssign) {
            if (state == AfterOperand) {
                check.result = MissingOperator;
                break;
            }
            state = AfterOperand;
        } else if (kind == TokenMinus) {
            // Accepted in any state: after an operand it subtracts, elsewhere it is a sign.
            state = AfterOperator;
        } else if (IsBinaryOperator(kind)) {
            if (state != AfterOperand) {
                check.result = OperandExpected;
                break;
            }
            state = AfterOperator;
        } else if (kind == TokenComplement || kind == TokenNot) {
            state = AfterOperator;
        } else if (kind == TokenOpenParen) {
            if (state == AfterOperand) {
                check.result = OperandExpected;
                break;
            }
            ++depth;
            state = AfterOperator;
        } else if (kind == TokenCloseParen) {
            if (--depth < 0) {
                st.ScanCursor = tokenStart;  // the ')' belongs to the text around the expression
                depth = 0;
                if (state != AfterOperand)
                    check.result = UnterminatedExpression;
                break;
            }
        } else if (IsRegister(kind)) {
            check.result = ReservedWord;
            break;
        } else if (kind == TokenLess || kind == TokenGreater || !IsDelimiter(kind)) {
            // Combine has no case for less and greater, so they stop the check like an unknown
            // character.
            check.result = IllegalCharacter;
            break;
        } else {
            // The character that ends the expression is left for the caller. It has to follow an
            // operand: both "5+" and an empty text are unterminated.
            st.ScanCursor = tokenStart;
            if (state != AfterOperand)
                check.result = UnterminatedExpression;
            break;
        }
    }
    // An open parenthesis outranks the other findings: "(3+" is reported as a missing parenthesis
    // and not as unterminated.
    if (depth > 0)
        check.result = MissingParenthesis;
    if (check.result != PrecheckOk)
        st.ScanCursor = start;
    return check;
}

// Counts from 0, the first character of base.
int PositionOf(const char* base, const char* at) { return static_cast<int>(at - base); }

void ReportPrecheck(AssemblerRunState& st, const Precheck& check, const char* base)
{
    ReportErrorF(st, "%s, Position[%d]", PrecheckTexts[check.result], PositionOf(base, check.stop));
}

// The value of the symbol operand the scanner has just read, counting forward references.
inline int32_t SymbolOperand(AssemblerRunState& st)
{
    SymbolEntry* symbol = ReferenceScannedSymbol(st);
    bool undefined = (symbol->flags & SymUndefined) != 0;
    if (symbol->flags & SymValueForward)
        ++st.ForwardReferenceSeen;
    if (!st.SecondPass) {
        if (undefined)
            ++st.ForwardReferenceSeen;
    } else {
        if (undefined || symbol->definitionPassLine > st.PassLineNumber)
            ++st.ForwardReferenceSeen;
        if (undefined && symbol != &st.OverflowScratch)
            st.Expression.UndefinedSymbol = symbol;
    }
    return static_cast<int32_t>(symbol->value);
}

bool TighterOperatorFollows(const AssemblerRunState& st)
{
    // Looks at the characters without taking a token. A single % does not count; the remainder
    // operator needs two.
    const char* p = st.ScanCursor;
    return *p == '*' || *p == '/' || (p[0] == '%' && p[1] == '%');
}

inline int32_t Combine(AssemblerRunState& st, int kind, int32_t acc, int32_t r)
{
    uint32_t a = static_cast<uint32_t>(acc);
    uint32_t b = static_cast<uint32_t>(r);
    switch (kind) {
    case TokenPlus: return static_cast<int32_t>(a + b);
    case TokenMinus: return static_cast<int32_t>(a - b);
    case TokenTimes: return static_cast<int32_t>(a * b);
    case TokenDivide:
        if (r == 0) {
            ReportError(st, "Integer divide by zero");
            st.Expression.ErrorFlag = 1;
            return 0;
        }
        // In 64 bits, so the one quotient that overflows ($80000000/-1) wraps.
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(acc) / r));
    case TokenRemainder:
        if (r == 0) {
            st.Expression.ErrorFlag = 1;
            return 0;
        }
        return static_cast<int32_t>(static_cast<int64_t>(acc) % r);
    case TokenShiftLeft: return static_cast<int32_t>(a << (b & 31));
    case TokenShiftRight: return acc >> (b & 31);
    case TokenAnd: return static_cast<int32_t>(a & b);
    case TokenXor: return static_cast<int32_t>(a ^ b);
    case TokenOr: return static_cast<int32_t>(a | b);
    case TokenLogicalAnd: return (acc != 0 && r != 0) ? 1 : 0;
    case TokenLogicalOr: return (acc != 0 || r != 0) ? 1 : 0;
    case TokenEqual: return acc == r;
    case TokenNotEqual: return acc != r;
    case TokenLessEqual: return acc <= r;
    case TokenGreaterEqual: return acc >= r;
    default: return acc;
    }
}

int32_t Evaluate(AssemblerRunState& st, int32_t acc)
{
    ExpressionState& ex = st.Expression;
    for (;;) {
        if (ex.ErrorFlag) {
            ex.EndFlag = 1;
            return acc;
        }
        const char* tokenStart = st.ScanCursor;
        int kind = NextToken(st, OperatorMode);
        if (kind == TokenNumber || kind == TokenIdentifier || kind == TokenAssign) {
            int32_t v;
            if (kind == TokenNumber)
                v = st.TokenValue;
            else if (kind == TokenIdentifier)
                v = SymbolOperand(st);
            else
                v = static_cast<int32_t>(st.LineStartAddress);
            if (!TighterOperatorFollows(st))
                return v;
            acc = v;
            continue;
        }
        if (IsBinaryOperator(kind) || kind == TokenMinus) {
            int32_t r = Evaluate(st, 0);
            return Combine(st, kind, acc, r);
        }
        if (kind == TokenComplement)
            return static_cast<int32_t>(~static_cast<uint32_t>(Evaluate(st, 0)));
        if (kind == TokenNot)
            return Evaluate(st, 0) == 0 ? 1 : 0;
        if (kind == TokenOpenParen) {
            int d = ex.Depth++;
            do {
                const char* before = st.ScanCursor;
                acc = Evaluate(st, acc);
                if (st.ScanCursor == before && !ex.EndFlag)
                    ex.EndFlag = 1;  // no progress: never loop
            } while (!ex.EndFlag && ex.Depth > d);
            return acc;
        }
        if (kind == TokenCloseParen) {
            --ex.Depth;
            return acc;
        }
        st.ScanCursor = tokenStart;
        ex.EndFlag = 1;
        return acc;
    }
}

// Leaves UndefinedSymbol alone; ParseExpression and EvaluateText clear it themselves before the
// syntax check.
void ResetEvaluation(AssemblerRunState& st)
{
    st.Expression.EndFlag = 0;
    st.Expression.Depth = 0;
    st.Expression.ErrorFlag = 0;
    st.ForwardReferenceSeen = 0;
}

void ReportUndefined(AssemblerRunState& st)
{
    if (st.SecondPass && st.Expression.UndefinedSymbol)
        ReportErrorF(st, "Undefined symbol '%s'", st.Expression.UndefinedSymbol->name);
}

bool IsOperand(int kind) { return kind == TokenNumber || kind == TokenIdentifier; }

// The expression's value, its undefined name reported and its forward mark set.
int SetExpressionValue(AssemblerRunState& st, OperandRecord& record, int32_t value)
{
    ReportUndefined(st);
    record.Value = value;
    record.Forward = static_cast<int16_t>(st.ForwardReferenceSeen != 0);
    return 0;
}

// After an operand: the end of the expression for the check (a ')' at the
// outer level ends it too), with nothing the evaluation would combine.
bool EndsShortExpression(char c) { return EndsExpressionAlone(c) || c == ')'; }

struct ShortOperand {
    int kind = 0;
    const char* start = nullptr;
    int32_t value = 0;  // of a number
};

// A number, or a name read again: the evaluation's operand.
int32_t ValueOf(AssemblerRunState& st, const ShortOperand& operand)
{
    if (operand.kind == TokenNumber)
        return operand.value;
    const char* end = nullptr;
    ScanIdentifierAt(st, operand.start, &end);
    return SymbolOperand(st);
}

// The binary operators a short expression may hold: '*' binds tighter than
// the others; '/' and %% are left to the general path, which stops at a zero.
bool IsShortOperator(int kind)
{
    return (IsBinaryOperator(kind) && kind != TokenDivide && kind != TokenRemainder) ||
        kind == TokenMinus;
}

// One to three numbers or names joined by those operators, or one negated,
// before a delimiter or a ')': the check passes them, and the evaluation takes
// the operands in order and groups a op b op c as (a op b) op c, but as
// a op (b * c) when the second operator is '*'. False, the cursor anywhere,
// for any other text: the general path reads it again from the start.
bool ParseShortExpression(
    AssemblerRunState& st, OperandRecord& record, const char* start, int first)
{
    ShortOperand operands[3];
    int ops[2] = {};
    int count = 0;
    // The operand after an operator: false when there is none.
    auto readOperand = [&] {
        const char* at = st.ScanCursor;
        const int kind = NextToken(st, OperatorMode);
        operands[count++] = ShortOperand {kind, at, st.TokenValue};
        return IsOperand(kind);
    };
    if (first == TokenMinus) {
        operands[count++] = ShortOperand {TokenNumber, start, 0};  // 0 - a
        ops[0] = TokenMinus;
        if (!readOperand())
            return false;
    } else if (IsOperand(first)) {
        operands[count++] = ShortOperand {first, start, st.TokenValue};
        while (!EndsShortExpression(*st.ScanCursor)) {
            if (count == 3)
                return false;
            ops[count - 1] = NextToken(st, OperatorMode);
            if (!IsShortOperator(ops[count - 1]) || !readOperand())
                return false;
        }
    } else {
        return false;
    }
    if (!EndsShortExpression(*st.ScanCursor))
        return false;
    const char* end = st.ScanCursor;
    ResetEvaluation(st);
    int32_t values[3];
    for (int i = 0; i < count; ++i)
        values[i] = ValueOf(st, operands[i]);
    int32_t value = values[0];
    if (count == 2)
        value = Combine(st, ops[0], values[0], values[1]);
    else if (count == 3 && ops[1] == TokenTimes)
        value = Combine(st, ops[0], values[0], Combine(st, ops[1], values[1], values[2]));
    else if (count == 3)
        value = Combine(st, ops[1], Combine(st, ops[0], values[0], values[1]), values[2]);
    st.ScanCursor = end;
    SetExpressionValue(st, record, value);
    return true;
}

}  // namespace

int ParseExpression(AssemblerRunState& st, OperandRecord& record, int immediateMode)
{
    st.Expression.UndefinedSymbol = nullptr;
    const char* start = st.ScanCursor;
    // The common operands decided by their first tokens, as the check and the
    // evaluation below would decide them: a register, and a number or a name
    // alone (before a delimiter or a ')'), negated, or joined to others.
    const int first = NextToken(st, OperatorMode);
    if (IsRegister(first)) {
        st.ScanCursor = start;
        if (immediateMode)
            ReportPrecheck(st, Precheck {ReservedWord, start}, st.LineBuffer);
        return 1;
    }
    if (IsOperand(first) && EndsShortExpression(*st.ScanCursor)) {
        ResetEvaluation(st);
        return SetExpressionValue(
            st, record, first == TokenNumber ? st.TokenValue : SymbolOperand(st));
    }
    if (ParseShortExpression(st, record, start, first))
        return 0;
    st.ScanCursor = start;
    Precheck check = RunPrecheck(st);
    if (check.result != PrecheckOk) {
        if (immediateMode)
            ReportPrecheck(st, check, st.LineBuffer);
        return 1;
    }
    const char* end = st.ScanCursor;
    st.ScanCursor = start;
    ResetEvaluation(st);
    int32_t value = 0;
    while (st.ScanCursor < end && !st.Expression.ErrorFlag) {
        const char* before = st.ScanCursor;
        value = Evaluate(st, value);
        if (st.ScanCursor == before)
            break;
    }
    if (st.Expression.ErrorFlag || st.ScanCursor != end)
        st.ScanCursor = end;
    return SetExpressionValue(st, record, value);
}

// Text with a syntax error is reported and gives 0. The caller's cursor is restored on both ways
// out.
int32_t EvaluateText(AssemblerRunState& st, const char* text)
{
    const char* saved = st.ScanCursor;
    st.ScanCursor = text;
    st.Expression.UndefinedSymbol = nullptr;
    // Positions count from the source line when the text lies in it, else from the text.
    bool inLine = text >= st.LineBuffer && text < st.LineBuffer + LineBufferSize;
    Precheck check = RunPrecheck(st);
    if (check.result != PrecheckOk) {
        ReportPrecheck(st, check, inLine ? st.LineBuffer : text);
        st.ScanCursor = saved;
        return 0;
    }
    st.ScanCursor = text;
    ResetEvaluation(st);
    int32_t value = 0;
    // Runs until Evaluate meets a token outside the expression and sets EndFlag, or until a ')'
    // without an opening partner takes Depth below 0.
    do {
        const char* before = st.ScanCursor;
        value = Evaluate(st, value);
        if (st.ScanCursor == before && !st.Expression.EndFlag)
            break;
    } while (!st.Expression.EndFlag && st.Expression.Depth >= 0);
    ReportUndefined(st);
    st.ScanCursor = saved;
    return value;
}

}  // namespace assembler
