/*
 * Checks how a line of assembler output is turned into a place in a source file.
 * ParseDiagnosticLine takes the quoted name and the number in parentheses after it, and reports
 * whether both were found. ResolveDiagnosticFile then joins a relative name to the directory of
 * the source that was assembled. Both are checked with tables of input and expected result.
 */
#include "shell/DiagnosticLine.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* line;
    bool ok;
    // Compared only when the line is accepted, as is the number.
    const char* file;
    int number;
};

TEST(ParseDiagnosticLine, ReadsFileAndLineOrRefuses)
{
    // Blanks and a plus sign before the number are accepted, and so is text after its digits: (7x)
    // reads as 7. Zero, negative numbers, an empty pair of parentheses and a number too large for
    // an int are refused, as is a number that stands before the name.
    const Case cases[] = {
        {"\"d:/src/prog.s68\" (12): error: Undefined symbol", true, "d:/src/prog.s68", 12},
        {"\"prog.s68\" (3): warning: x (see (7))", true, "prog.s68", 3},
        {"\"a b.s68\" (  +41): error: x", true, "a b.s68", 41},
        {"\"x.s68\" (7x): error", true, "x.s68", 7},
        {"\"/home/m\xC3\xBCller/x.s68\" (5): error: y", true, "/home/m\xC3\xBCller/x.s68", 5},
        {"before \"x.s68\" (2)", true, "x.s68", 2},
        {"\"x.s68\" (0): error", false, "", 0},
        {"\"x.s68\" (-3): error", false, "", 0},
        {"\"x.s68\" (): error", false, "", 0},
        {"\"x.s68\" (99999999999): error", false, "", 0},
        {"\"x.s68 (12): error", false, "", 0},
        {"x.s68 (12): error", false, "", 0},
        {"\"x.s68\" 12): error", false, "", 0},
        {"\"x.s68\" (12: error", false, "", 0},
        {"(4) \"x.s68\"", false, "", 0},
        {"2 errors, 0 warnings", false, "", 0},
        {"", false, "", 0},
    };
    for (const Case& c : cases) {
        std::string file = "untouched";
        int number = -99;
        EXPECT_EQ(ParseDiagnosticLine(c.line, file, number), c.ok) << c.line;
        if (c.ok) {
            EXPECT_EQ(file, c.file) << c.line;
            EXPECT_EQ(number, c.number) << c.line;
        }
    }
    std::string file;
    int number = 0;
    EXPECT_FALSE(ParseDiagnosticLine(nullptr, file, number));
}

TEST(ParseDiagnosticLine, TakesPathsLongerThanTheOldBuffer)
{
    // The path has 607 characters: a slash, 600 letters and the six of /x.s68.
    std::string path = "/" + std::string(600, 'd') + "/x.s68";
    std::string file;
    int number = 0;
    ASSERT_TRUE(ParseDiagnosticLine(("\"" + path + "\" (9): error: e").c_str(), file, number));
    EXPECT_EQ(file, path);
    EXPECT_EQ(number, 9);
}

TEST(ResolveDiagnosticFile, RelativeNamesBelongToTheAssembledSourcesDirectory)
{
    // Absolute names stay as they are, including those with a drive letter. Without a directory in
    // the source path, or without a source path, the name also comes back unchanged.
    const struct {
        const char* file;
        const char* source;
        const char* path;
    } cases[] = {
        {"inc.s68", "/work/lab 1/prog.s68", "/work/lab 1/inc.s68"},
        {"sub\\inc.s68", "/work/prog.s68", "/work/sub\\inc.s68"},
        {"inc.s68", "/prog.s68", "/inc.s68"},
        {"/work/prog.s68", "/work/prog.s68", "/work/prog.s68"},
        {"d:\\src\\inc.s68", "/work/prog.s68", "d:\\src\\inc.s68"},
        {"inc.s68", "prog.s68", "inc.s68"},
        {"inc.s68", "", "inc.s68"},
        {"inc.s68", nullptr, "inc.s68"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveDiagnosticFile(c.file, c.source), c.path) << c.file;
}

}  // namespace
