/*
 * Runs one '#' directive: the line is cut into words, the first picks a handler from a table, and
 * the handler works on the symbol table or on st.Conditionals. There Depth counts the open blocks,
 * SkipLevel is the depth of the block being skipped (0 for none), and State tells per level
 * whether no branch was taken yet (0), one was taken (1) or #else was seen (2). Conditional
 * directives must arrive here even while lines are skipped, or the nesting count goes wrong.
 */
#include "assembler/Preprocessor.h"

#include "assembler/AssemblerState.h"
#include "assembler/Diagnostics.h"
#include "assembler/Expression.h"
#include "assembler/Lexer.h"

#include <cstring>
#include <string>

namespace assembler {
namespace {

struct PreprocessorWords {
    std::string keyword, name, value;
    bool hasName = false, hasValue = false;
};

// Splits the first PreprocessorLineSize characters into up to three words.
PreprocessorWords SplitWords(const char* text)
{
    // Missing words stay empty. 'define SIZE 4 + 4' gives the value '4', because the third word
    // ends at the next blank and the rest is dropped.
    std::string line(text, strnlen(text, PreprocessorLineSize));
    PreprocessorWords words;
    std::string* slots[] = {&words.keyword, &words.name, &words.value};
    size_t i = 0;
    for (int w = 0; w < 3; ++w) {
        while (i < line.size() && IsScanBlank(line[i]))
            ++i;
        size_t start = i;
        while (i < line.size() && !IsScanBlank(line[i]))
            ++i;
        slots[w]->assign(line, start, i - start);
    }
    words.hasName = !words.name.empty();
    words.hasValue = !words.value.empty();
    return words;
}

bool Skipping(const AssemblerRunState& st) { return st.Conditionals.SkipLevel != 0; }

// Inside a block that an outer level skips.
bool InOuterSkip(const AssemblerRunState& st)
{
    // With SkipLevel 1 and Depth 2 the current block lies within the skipped one, so its #elif and
    // #else must change nothing. With both at 1 the block is skipping its own branch and may still
    // switch to another.
    const ConditionalStack& c = st.Conditionals;
    return c.SkipLevel != 0 && c.SkipLevel < c.Depth;
}

// A level beyond the last one with a state: it was refused when it opened.
bool LevelHasState(const AssemblerRunState& st)
{
    return st.Conditionals.Depth <= MaxConditionalDepth;
}

void Define(AssemblerRunState& st, const PreprocessorWords& w)
{
    if (Skipping(st))
        return;
    if (!w.hasName) {
        ReportError(st, "Bad preproc");
        return;
    }
    if (w.name.find_first_of("()") != std::string::npos) {
        ReportWarning(st, "Macro Expansions is NOT supported, 'define' igored");
        return;
    }
    // Asked before the lookup because the query enters an unknown name as undefined, and that
    // entry is what FindSymbol then returns. A failed insertion was reported there, so a null
    // symbol ends quietly.
    bool wasDefined = IsPreprocSymbolDefined(st, w.name.c_str());
    SymbolEntry* symbol = FindSymbol(st, w.name.c_str());
    if (!symbol)
        return;
    if (wasDefined) {
        symbol->flags |= SymMultiplyDefined;
    } else {
        symbol->flags =
            (symbol->flags & ~SymUndefined) | SymDefined | SymPhaseExempt | SymPreprocDefine;
        symbol->definitionLine = st.FileLineNumber;
        symbol->definitionPassLine = st.PassLineNumber;
        if (w.hasValue)
            symbol->value = static_cast<uint32_t>(EvaluateText(st, w.value.c_str()));
    }
    // A #define met again on the pass line that made the symbol is not reported. From another line
    // it gives the warning, and a different value the error as well: SIZE 4 followed by SIZE 8
    // keeps 4.
    if ((symbol->flags & SymMultiplyDefined) && symbol->definitionPassLine != st.PassLineNumber) {
        ReportWarningF(
            st, "symbol '%s' previously defined at line %d", symbol->name, symbol->definitionLine);
        if (w.hasValue && static_cast<uint32_t>(EvaluateText(st, w.value.c_str())) != symbol->value)
            ReportErrorF(st, "symbol '%s' redefined at line %d", symbol->name, st.FileLineNumber);
    }
}

enum class IfKind { If, Ifdef, Ifndef };

void OpenConditional(AssemblerRunState& st, IfKind kind, const PreprocessorWords& w)
{
    ConditionalStack& c = st.Conditionals;
    // Counted even when the block is refused or lies in skipped text, so that its #endif takes
    // back the right level.
    ++c.Depth;
    if (c.Depth > MaxConditionalDepth) {
        ReportError(
            st, kind == IfKind::Ifndef ? "#ifndef too deeply nested" : "#if too deeply nested");
        return;
    }
    // State is left unset here; #elif and #else return through InOuterSkip before they would read
    // it.
    if (Skipping(st))
        return;
    c.State[c.Depth] = 0;
    bool condition;
    if (kind == IfKind::If) {
        condition = EvaluateText(st, w.name.c_str()) != 0;
    } else if (!w.hasName) {
        ReportError(st, "Bad preproc");
        condition = false;
    } else {
        condition = IsPreprocSymbolDefined(st, w.name.c_str());
        if (kind == IfKind::Ifndef)
            condition = !condition;
    }
    if (condition) {
        c.State[c.Depth] = 1;
        return;
    }
    if (st.SecondPass)
        WriteListingLine(st);
    c.SkipLevel = c.Depth;
}

void Elif(AssemblerRunState& st, const PreprocessorWords& w)
{
    ConditionalStack& c = st.Conditionals;
    if (InOuterSkip(st))
        return;
    if (c.Depth == 0) {
        ReportError(st, "#elif with no #if");
        return;
    }
    if (!LevelHasState(st))
        return;
    // The error does not end the directive: with State 2 both paths below skip the branch.
    if (c.State[c.Depth] == 2)
        ReportError(st, "#elif after #else");
    if (w.hasName && IsPreprocSymbolDefined(st, w.name.c_str())) {
        if (c.State[c.Depth] != 0) {
            c.SkipLevel = c.Depth;
        } else {
            c.State[c.Depth] = 1;
            c.SkipLevel = 0;
        }
        return;
    }
    if (!Skipping(st) && st.SecondPass)
        WriteListingLine(st);
    c.SkipLevel = c.Depth;
}

void Else(AssemblerRunState& st)
{
    ConditionalStack& c = st.Conditionals;
    if (InOuterSkip(st))
        return;
    if (c.Depth == 0) {
        ReportError(st, "#else with no #if");
        return;
    }
    if (!LevelHasState(st))
        return;
    if (c.State[c.Depth] == 2)
        ReportError(st, "#else after #else");
    // Active only if no branch was taken before. A second #else finds State 2 and is skipped even
    // when the first one was active.
    c.SkipLevel = c.State[c.Depth] != 0 ? c.Depth : 0;
    c.State[c.Depth] = 2;
}

void Endif(AssemblerRunState& st)
{
    ConditionalStack& c = st.Conditionals;
    if (Skipping(st)) {
        --c.Depth;
        // Leaving a block nested in the skipped one keeps the skip: with SkipLevel 1, Depth going
        // from 2 to 1 changes nothing, and going from 1 to 0 ends it.
        if (c.Depth < c.SkipLevel)
            c.SkipLevel = 0;
    } else if (c.Depth == 0) {
        ReportError(st, "#endif with no #if");
    } else {
        --c.Depth;
    }
}

}  // namespace

void ResetConditionalStack(AssemblerRunState& st) { st.Conditionals = ConditionalStack {}; }

bool IsPreprocSymbolDefined(AssemblerRunState& st, const char* name)
{
    SymbolEntry* symbol = FindSymbol(st, name);
    if (!symbol)
        symbol = InsertSymbol(st, name, 0, st.FileLineNumber, SymPreprocDefine | SymUndefined);
    if (!symbol) {
        ReportError(st, "Bad preproc");
        return false;
    }
    // An entry made by an earlier query still answers false, since it lacks SymDefined.
    return (symbol->flags & SymDefined) != 0;
}

int ProcessPreprocessorLine(AssemblerRunState& st, const char* text)
{
    struct Keyword {
        const char* name;
        void (*run)(AssemblerRunState&, const PreprocessorWords&);
    };
    static const Keyword keywords[] = {
        {"define", Define},
        {"error",
            [](AssemblerRunState& s, const PreprocessorWords&) {
                if (!Skipping(s))
                    ReportError(s, "Message Directive");
            }},
        {"if",
            [](AssemblerRunState& s, const PreprocessorWords& w) {
                OpenConditional(s, IfKind::If, w);
            }},
        {"ifdef",
            [](AssemblerRunState& s, const PreprocessorWords& w) {
                OpenConditional(s, IfKind::Ifdef, w);
            }},
        {"ifndef",
            [](AssemblerRunState& s, const PreprocessorWords& w) {
                OpenConditional(s, IfKind::Ifndef, w);
            }},
        {"elif", Elif},
        {"else", [](AssemblerRunState& s, const PreprocessorWords&) { Else(s); }},
        {"endif", [](AssemblerRunState& s, const PreprocessorWords&) { Endif(s); }},
    };
    PreprocessorWords words = SplitWords(text);
    // The match is exact, case included. A known keyword gives 1 even when its handler reported an
    // error or ignored the line as skipped.
    for (const Keyword& k : keywords) {
        if (words.keyword == k.name) {
            k.run(st, words);
            return 1;
        }
    }
    return 0;
}

}  // namespace assembler
