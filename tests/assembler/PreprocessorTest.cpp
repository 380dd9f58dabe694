/*
 * Checks the # directives by what a whole run produces: the diagnostics and, if the run succeeds,
 * the S-records. Most branches hold a dc.b with a value of its own, so the data byte tells which
 * branch was assembled. Further tests cover nesting beyond the limit, an overlong #define line and
 * the symbol that #ifdef leaves in the symbol listing.
 */
#include "AssemblerFixture.h"

namespace asmtest {
namespace {

struct PreprocessorCase {
    const char* name;
    std::string source;
    std::string output;
    std::vector<std::string> records;  // empty: the run failed
};

std::string Nested(int levels, const char* keyword)
{
    std::string s;
    for (int i = 0; i < levels; ++i)
        s +=
            std::string("#") + keyword + (std::string(keyword) == "ifndef" ? " nothing\n" : " 1\n");
    s += "\tdc.b 1\n";
    for (int i = 0; i < levels; ++i)
        s += "#endif\n";
    return s;
}

class Preprocessor : public AssemblerTest { };

TEST_F(Preprocessor, Table)
{
    // A successful run that assembles no code still has a termination record, with address 0.
    const std::string none = "S9 0000";
    const PreprocessorCase cases[] = {
        {"ifdef and else", "#define X 1\n#ifdef X\n\tdc.b 1\n#else\n\tdc.b 2\n#endif\n",
            "No Errors.", {"S1 0000 01", "S9 0001"}},
        {"ifndef", "#ifndef X\n\tdc.b 1\n#endif\n", "No Errors.", {"S1 0000 01", "S9 0001"}},
        {"if evaluates the whole word", "#if 1+1==2\n\tdc.b 1\n#endif\n", "No Errors.",
            {"S1 0000 01", "S9 0001"}},
        {"if stops at a blank", "#if 0 + 1\n\tdc.b 1\n#endif\n", "No Errors.", {none}},
        {"define takes a value", "#define V 2*8\n\tdc.b V\n", "No Errors.",
            {"S1 0000 10", "S9 0001"}},
        {"elif selects after an untaken if",
            "#define Y\n#if 0\n\tdc.b 1\n#elif Y\n\tdc.b 2\n#else\n\tdc.b 3\n#endif\n",
            "No Errors.", {"S1 0000 02", "S9 0001"}},
        {"elif skips after a taken branch",
            "#define Y\n#if 1\n\tdc.b 1\n#elif Y\n\tdc.b 2\n#endif\n", "No Errors.",
            {"S1 0000 01", "S9 0001"}},
        {"skipped lines define and report nothing",
            "#if 0\nlab\tzap\n\tdc.b 1\n#endif\n\tdc.w lab\n",
            Error(5, "Undefined symbol 'lab'") + "-- 1 error(s).", {}},
        {"nineteen levels", Nested(19, "if"), "No Errors.", {"S1 0000 01", "S9 0001"}},
        {"twenty levels", Nested(20, "if"), Error(20, "#if too deeply nested") + "-- 1 error(s).",
            {}},
        {"twenty ifndef levels", Nested(20, "ifndef"),
            Error(20, "#ifndef too deeply nested") + "-- 1 error(s).", {}},
        {"same value twice", "#define X 1\n#define X 1\n",
            Warning(2, "symbol 'X' previously defined at line 1") + "-- No Errors.1 warning(s).",
            {none}},
        {"other value", "#define X 1\n#define X 2\n",
            Warning(2, "symbol 'X' previously defined at line 1") +
                Error(2, "symbol 'X' redefined at line 2") + "-- 1 error(s).1 warning(s).",
            {}},
        {"macros", "#define F(a) a\n",
            Warning(1, "Macro Expansions is NOT supported, 'define' igored") +
                "-- No Errors.1 warning(s).",
            {none}},
        {"error", "#error stop here\n#if 0\n#error not here\n#endif\n",
            Error(1, "Message Directive") + "-- 1 error(s).", {}},
        {"unbalanced", "#elif X\n#else\n#endif\n",
            Error(1, "#elif with no #if") + Error(2, "#else with no #if") +
                Error(3, "#endif with no #if") + "-- 3 error(s).",
            {}},
        {"else after else", "#if 1\n#else\n#else\n#elif X\n#endif\n",
            Error(3, "#else after #else") + Error(4, "#elif after #else") + "-- 2 error(s).", {}},
        {"open if at the end is not reported", "#if 1\n\tdc.b 1\n", "No Errors.",
            {"S1 0000 01", "S9 0001"}},
        {"a later define does not change an earlier ifdef",
            "#ifdef X\n\tdc.b 1\n#endif\n#define X\n", "No Errors.", {none}},
        {"keywords are case-sensitive", "#IF 1\n", Error(1, "Illegal label") + "-- 1 error(s).",
            {}},
        {"blanks before the sign", "  #  define Z 4\n\tdc.b Z\n", "No Errors.",
            {"S1 0000 04", "S9 0001"}},
    };
    for (const PreprocessorCase& c : cases) {
        SCOPED_TRACE(c.name);
        int result = AssembleSource(c.source);
        EXPECT_EQ(services.output, c.output);
        EXPECT_EQ(result, c.records.empty() ? 0 : 1);
        // A failed run leaves no S-record file to read, so records are compared just for the
        // successful cases.
        if (!c.records.empty()) {
            EXPECT_EQ(Records(SRecords()), c.records);
        }
    }
}

TEST_F(Preprocessor, DeepNestingNeverIndexesPastTheStack)
{
    std::string source;
    for (int i = 0; i < 40; ++i)
        source += "#if 1\n#else\n#elif X\n";
    for (int i = 0; i < 40; ++i)
        source += "#endif\n";
    source += "\tdc.b 1\n";
    EXPECT_EQ(AssembleSource(source), 0);
    EXPECT_NE(services.output.find(Error(58, "#if too deeply nested")), std::string::npos);
}

TEST_F(Preprocessor, LongLineIsUsedUpToItsLimit)
{
    // The value grows to 601 characters, well past the limit. "define V " takes 9 of the 512,
    // leaving 503, which is one "1" and 251 times "+1": the sum is 252 = $FC. The cut falls after
    // a digit, so the shortened expression is still valid.
    std::string ones = "1";
    while (ones.size() < 600)
        ones += "+1";
    // "define V " and 503 characters of the value fit the 512 used.
    EXPECT_EQ(AssembleSource("#define V " + ones + "\n\tdc.w V\n"), 1);
    EXPECT_EQ(Records(SRecords()), (std::vector<std::string> {"S1 0000 00FC", "S9 0002"}));
}

TEST_F(Preprocessor, UnknownIfdefNameIsListedWithZero)
{
    // Asking about an unknown name enters it in the symbol table with value 0, so -S shows it
    // although nothing defines it.
    EXPECT_EQ(AssembleSource("#ifdef GHOST\n#endif\n", " -w -S "), 1);
    EXPECT_EQ(services.output, "\tValue   \tSymbol \t00000000\tGHOSTNo Errors.");
}

}  // namespace
}  // namespace asmtest
