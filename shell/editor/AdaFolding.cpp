#include "shell/editor/AdaFolding.h"

#include <cctype>
#include <string>

namespace {

enum class Opener { Block, Unit };  // a unit ("is" or "declare") takes its "begin"

struct Block {
    Opener kind;
    bool begun;  // a unit's "begin" was seen: it belongs to the same block
};

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string Lower(std::string_view word)
{
    std::string lower(word);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The words whose statement's "is" opens a body.
bool StartsUnit(const std::string& word)
{
    return word == "package" || word == "procedure" || word == "function" || word == "task" ||
        word == "protected" || word == "entry";
}

// After these a new statement or declaration begins.
bool EndsStatementHead(const std::string& word)
{
    return word == "=>" || word == "begin" || word == "is" || word == "loop" || word == "then" ||
        word == "else" || word == "do" || word == "declare" || word == "select" || word == "or" ||
        word == "exception" || word == "private" || word == "record" || word == "generic";
}

// After "is": these make a declaration, not a body.
bool EndsUnitHeading(const std::string& word)
{
    return word == "new" || word == "separate" || word == "abstract" || word == "null" ||
        word == "<>" || word == "(";
}

struct Pass {
    std::vector<Block> stack;
    int lineMin = 0;
    std::string head;  // the first word of the statement, lower case
    bool statementStart = true;
    std::string previous;  // the word before, lower case
    bool unitJustOpened = false;  // by "is": the next token may make it a declaration
    int parens = 0;

    int depth() const { return static_cast<int>(stack.size()); }
    void open(Opener kind) { stack.push_back({kind, false}); }
    void close()
    {
        if (!stack.empty())
            stack.pop_back();
        if (depth() < lineMin)
            lineMin = depth();
    }

    // Words and the tokens that can end a unit's heading: "(", "<>", ";".
    void token(const std::string& word)
    {
        if (unitJustOpened) {
            unitJustOpened = false;
            if (EndsUnitHeading(word) || word == ";")
                close();
        }
        const std::string before = previous;
        previous = word;
        if (word == ";") {
            // A semicolon between parentheses only separates parameters.
            if (parens == 0) {
                statementStart = true;
                previous.clear();
            }
            return;
        }
        if (word == "(" || word == "<>")
            return;
        if (statementStart) {
            head = word;
            statementStart = false;
        }
        if (parens == 0 && EndsStatementHead(word))
            statementStart = true;
        if (word == "=>")
            return;
        if (before == "end")
            return;  // "end if", "end loop", "end Name": the block closed already
        if (word == "end") {
            close();
        } else if (word == "begin") {
            if (!stack.empty() && stack.back().kind == Opener::Unit && !stack.back().begun)
                stack.back().begun = true;
            else
                open(Opener::Block);
        } else if (word == "declare") {
            open(Opener::Unit);
        } else if (word == "is") {
            if (StartsUnit(head) && parens == 0) {
                open(Opener::Unit);
                unitJustOpened = true;
            }
        } else if (word == "do") {
            if (head == "accept")
                open(Opener::Block);
        } else if (parens == 0 &&
            (word == "loop" || word == "if" || word == "case" || word == "select" ||
                (word == "record" && before != "null"))) {
            open(Opener::Block);
        }
    }
};

}  // namespace

std::vector<int> AdaFoldLevels(std::string_view text)
{
    std::vector<int> levels;
    Pass pass;
    int lineStart = 0;  // the depth where the line starts
    auto endLine = [&] {
        // A block's end line belongs to the block; a line that closes one block and
        // opens the next is the next one's header.
        const bool reopens = pass.lineMin < lineStart && pass.depth() > pass.lineMin;
        const int depth = reopens ? pass.lineMin : lineStart;
        int level = AdaFoldLevelBase + depth;
        if (pass.depth() > depth)
            level |= AdaFoldHeaderFlag;
        levels.push_back(level);
        lineStart = pass.lineMin = pass.depth();
    };
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\n') {
            endLine();
            ++i;
        } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
            while (i < text.size() && text[i] != '\n')
                ++i;
        } else if (c == '"') {
            // A string; "" inside it is one quote.
            ++i;
            while (i < text.size() && text[i] != '\n') {
                if (text[i] == '"' && !(i + 1 < text.size() && text[i + 1] == '"'))
                    break;
                i += text[i] == '"' ? 2 : 1;
            }
            if (i < text.size() && text[i] == '"')
                ++i;
        } else if (c == '\'' && i + 2 < text.size() && text[i + 2] == '\'' && text[i + 1] != '\n' &&
            !(i > 0 && (IsWordChar(text[i - 1]) || text[i - 1] == ')'))) {
            i += 3;  // a character literal (never a line end), not an attribute's tick
        } else if (IsWordChar(c)) {
            size_t start = i;
            while (i < text.size() && IsWordChar(text[i]))
                ++i;
            // Numbers name no block.
            if (!std::isdigit(static_cast<unsigned char>(c)))
                pass.token(Lower(text.substr(start, i - start)));
        } else if (c == '(') {
            pass.token("(");
            ++pass.parens;
            ++i;
        } else if (c == ')') {
            if (pass.parens > 0)
                --pass.parens;
            ++i;
        } else if (c == '<' && i + 1 < text.size() && text[i + 1] == '>') {
            pass.token("<>");
            i += 2;
        } else if (c == '=' && i + 1 < text.size() && text[i + 1] == '>') {
            pass.token("=>");
            i += 2;
        } else if (c == ';') {
            pass.token(";");
            ++i;
        } else {
            ++i;
        }
    }
    endLine();
    return levels;
}
