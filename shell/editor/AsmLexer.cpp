/*
 * Turns 68000 assembly text into a string of style bytes by walking it once with a small state
 * machine. ColouriseAsmSource drives the walk. Styler holds the cursor, the current state and the
 * place where that state began, and nothing is painted until the state changes or the walk
 * finishes. Words are therefore read as plain identifiers at first, and WordStyle picks their
 * final style from the keyword lists once the whole word is known. The lists have to be filled
 * beforehand through AsmKeywordLists::Set; with empty lists words stay identifiers.
 */
#include "shell/editor/AsmLexer.h"

#include <algorithm>

const AsmSyntaxLexerInfo AsmSyntaxLexer = {
    34,
    "asm",
    {"CPU instructions", "FPU instructions", "Registers", "Directives", "Directive operands",
        "Extended instructions"},
};

// Words go in as written, while WordStyle folds only the word it looks up, so a list entry with a
// capital letter would never match. An n outside 0 to 7 makes at() throw, a negative one too,
// since the cast turns it into a huge index.
void AsmKeywordLists::Set(int n, std::string_view text)
{
    auto& words = lists.at(static_cast<size_t>(n));
    words.clear();
    auto blank = [&](size_t at) {
        return text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r';
    };
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && blank(i))
            ++i;
        size_t first = i;
        while (i < text.size() && !blank(i))
            ++i;
        if (i > first)
            words.emplace(text.substr(first, i - first));
    }
}

namespace {

bool IsLatinLetter(unsigned char c)
{
    return c == 0xE5 || c == 0xE4 || c == 0xF6 || c == 0xC5 || c == 0xC4 || c == 0xD6;
}
bool IsAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Longest word prefix that is looked up.
constexpr size_t LookupLength = 99;

// The style a finished word takes, by list: 0, 1, 2, 3, 4, then 5 to 7.
constexpr unsigned char ListStyles[AsmKeywordListCount] = {
    SCE_ASM_CPUINSTRUCTION,
    SCE_ASM_MATHINSTRUCTION,
    SCE_ASM_REGISTER,
    SCE_ASM_DIRECTIVE,
    SCE_ASM_DIRECTIVEOPERAND,
    SCE_ASM_DIRECTIVE,
    SCE_ASM_DIRECTIVE,
    SCE_ASM_DIRECTIVE,
};

// The first list that holds the word decides, so a word in two lists takes the style of the lower
// number. A word of more than 99 characters is judged by its first 99. Only A to Z are folded;
// accented letters are compared as they stand.
unsigned char WordStyle(std::string_view word, const AsmKeywordLists& keywords)
{
    // Folded on the stack: styling looks up every word of every edit.
    char folded[LookupLength];
    const size_t length = std::min(word.size(), LookupLength);
    for (size_t i = 0; i < length; ++i) {
        char c = word[i];
        folded[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    const std::string_view lower(folded, length);
    for (int n = 0; n < AsmKeywordListCount; ++n)
        if (keywords.lists[static_cast<size_t>(n)].count(lower))
            return ListStyles[n];
    return SCE_ASM_IDENTIFIER;
}

// The walk over the text: a cursor, the current state, and where it began.
class Styler {
public:
    Styler(std::string_view text, size_t start, size_t end, int state)
        : state(state), pos(start), text(text), start(start), end(end),
          styles(end - start, SCE_ASM_DEFAULT), stateStart(start)
    { }

    unsigned char At(size_t p) const
    {
        return p < text.size() ? static_cast<unsigned char>(text[p]) : 0;
    }
    unsigned char Ch() const { return At(pos); }
    unsigned char Next() const { return At(pos + 1); }
    // In a CR LF pair the LF is not a line start: the byte before it is a CR, but Ch() is the LF.
    // A lone CR does end a line.
    bool AtLineStart() const
    {
        if (pos == 0)
            return true;
        unsigned char before = At(pos - 1);
        return before == '\n' || (before == '\r' && Ch() != '\n');
    }
    // On the character that breaks the line (the LF of a CR LF).
    bool AtLineEnd() const { return Ch() == '\n' || (Ch() == '\r' && Next() != '\n'); }
    bool More() const { return pos < end; }

    // The characters since the last state change take the old state's style.
    void SetState(int next)
    {
        Paint(pos);
        state = next;
        stateStart = pos;
    }
    // Renames the pending run without painting it, so the next SetState paints all of it in the
    // new style. A finished word gets its keyword style this way.
    void ChangeState(int next) { state = next; }
    std::string Finish()
    {
        Paint(end);
        return std::move(styles);
    }
    std::string_view Pending() const { return text.substr(stateStart, pos - stateStart); }

    int state;
    size_t pos;

private:
    // Stops at end as well as at upTo, because the cursor can step past the range, for instance
    // over a line break after a backslash.
    void Paint(size_t upTo)
    {
        for (size_t p = std::max(stateStart, start); p < upTo && p < end; ++p)
            styles[p - start] = static_cast<char>(state);
    }

    std::string_view text;
    size_t start, end;
    std::string styles;
    size_t stateStart;
};

// Only these states carry over from the character before the range; a finished
// keyword or an unclosed string there means the line before has ended.
int StartState(int initialStyle)
{
    switch (initialStyle) {
    case SCE_ASM_COMMENT:
    case SCE_ASM_NUMBER:
    case SCE_ASM_STRING:
    case SCE_ASM_OPERATOR:
    case SCE_ASM_IDENTIFIER:
    case SCE_ASM_CHARACTER: return initialStyle;
    default: return SCE_ASM_DEFAULT;
    }
}

}  // namespace

bool IsAsmWordChar(unsigned char c)
{
    return IsAsciiLetter(c) || IsDigit(c) || c == '.' || c == '_' || c == '$' || IsLatinLetter(c);
}

bool IsAsmWordStart(unsigned char c)
{
    return IsAsciiLetter(c) || IsDigit(c) || c == '_' || IsLatinLetter(c);
}

// The percent sign counts as an operator only within a run of them; from the default state it
// starts a number. In +%101 the sign is painted as an operator and the number begins at the 1.
bool IsAsmOperatorChar(unsigned char c)
{
    switch (c) {
    case '*':
    case '/':
    case '-':
    case '+':
    case '(':
    case ')':
    case '=':
    case '^':
    case '[':
    case ']':
    case '<':
    case '&':
    case '>':
    case ',':
    case '|':
    case '~':
    case '%': return true;
    default: return false;
    }
}

std::string ColouriseAsmSource(std::string_view text, size_t start, size_t length, int initialStyle,
    const AsmKeywordLists& keywords)
{
    start = std::min(start, text.size());
    // The length is cut to what is left before it is added, so a huge one cannot wrap: from start
    // 10 in a text of 12 the end is at most 12.
    size_t end = std::min(text.size(), start + std::min(length, text.size() - start));
    Styler sc(text, start, end, StartState(initialStyle));

    while (sc.More()) {
        bool lineStart = sc.AtLineStart();
        if (lineStart && (sc.state == SCE_ASM_STRING || sc.state == SCE_ASM_CHARACTER))
            sc.SetState(sc.state);

        // A backslash before the line break joins the next line, state and all.
        if (sc.Ch() == '\\' && (sc.Next() == '\n' || sc.Next() == '\r')) {
            sc.pos += (sc.Next() == '\r' && sc.At(sc.pos + 2) == '\n') ? 3 : 2;
            continue;
        }

        bool endState = true;
        if (lineStart) {
            if (sc.Ch() == '*') {
                sc.SetState(SCE_ASM_COMMENT);
            } else if (IsAsmWordChar(sc.Ch())) {
                sc.SetState(SCE_ASM_IDENTIFIER);
            } else if (sc.Ch() == '#') {
                sc.SetState(SCE_ASM_NUMBER);
                ++sc.pos;
                while (sc.More() && (sc.Ch() == ' ' || sc.Ch() == '\t'))
                    ++sc.pos;
                if (!sc.More())
                    break;
                if (sc.AtLineEnd()) {
                    sc.SetState(SCE_ASM_DEFAULT);
                    endState = false;
                }
            }
        }

        // Ending a token only returns to the default state. The same character then reaches the
        // block below, which may start the next token with it: in d0,d1 the comma ends the word
        // and opens the operator.
        if (endState) {
            switch (sc.state) {
            case SCE_ASM_OPERATOR:
                if (!IsAsmOperatorChar(sc.Ch()))
                    sc.SetState(SCE_ASM_DEFAULT);
                break;
            case SCE_ASM_NUMBER:
                if (!IsAsmWordChar(sc.Ch()))
                    sc.SetState(SCE_ASM_DEFAULT);
                break;
            case SCE_ASM_IDENTIFIER:
                if (!IsAsmWordChar(sc.Ch())) {
                    sc.ChangeState(WordStyle(sc.Pending(), keywords));
                    sc.SetState(SCE_ASM_DEFAULT);
                }
                break;
            case SCE_ASM_COMMENT:
                if (sc.AtLineEnd())
                    sc.SetState(SCE_ASM_DEFAULT);
                break;
            case SCE_ASM_STRING:
            case SCE_ASM_CHARACTER: {
                unsigned char quote = sc.state == SCE_ASM_STRING ? '"' : '\'';
                // Steps onto the escaped character, and the increment at the foot of the loop
                // steps over it, so an escaped quote does not close the string.
                if (sc.Ch() == '\\' &&
                    (sc.Next() == '"' || sc.Next() == '\'' || sc.Next() == '\\')) {
                    ++sc.pos;
                } else if (sc.Ch() == quote) {
                    ++sc.pos;
                    sc.SetState(SCE_ASM_DEFAULT);
                    continue;  // the character after the quote starts afresh
                } else if (sc.AtLineEnd()) {
                    sc.ChangeState(SCE_ASM_STRINGEOL);
                    ++sc.pos;
                    sc.SetState(SCE_ASM_DEFAULT);
                    continue;  // so the next line gets its line-start handling
                }
                break;
            }
            default: break;
            }
        }

        // Traced on "move.b #5,d0" with the editor's lists: the blank ends move.b as an
        // instruction, # renames the pending blank to number, the comma ends #5 and becomes an
        // operator, and d0 starts a word which, if the range ends there, is settled as a register
        // after the loop.
        if (sc.state == SCE_ASM_DEFAULT && sc.More()) {
            unsigned char c = sc.Ch();
            if (c == ';')
                sc.SetState(SCE_ASM_COMMENT);
            else if (IsDigit(c) || c == '$' || c == '%')
                sc.SetState(SCE_ASM_NUMBER);
            else if (c == '#')
                sc.ChangeState(SCE_ASM_NUMBER);  // the blanks before it join the operand
            else if (IsAsmWordStart(c))
                sc.SetState(SCE_ASM_IDENTIFIER);
            else if (c == '"')
                sc.SetState(SCE_ASM_STRING);
            else if (c == '\'')
                sc.SetState(SCE_ASM_CHARACTER);
            else if (IsAsmOperatorChar(c))
                sc.SetState(SCE_ASM_OPERATOR);
        }
        ++sc.pos;
    }
    // A word that the range ends in is looked up like any other.
    if (sc.state == SCE_ASM_IDENTIFIER)
        sc.ChangeState(WordStyle(sc.Pending(), keywords));
    return sc.Finish();
}
