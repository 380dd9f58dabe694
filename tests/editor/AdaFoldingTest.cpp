/*
 * Runs AdaFoldLevels over small Ada snippets and checks the fold depth it gives each line. Shape
 * turns the level numbers into a short string, and ExpectShapes compares it with the expected one
 * for a table of cases. The first test covers what opens and closes a block, the second what must
 * leave the depth alone.
 */
#include "shell/editor/AdaFolding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Levels as "depth" per line, "h" marking a header: "0h 1 0".
std::string Shape(std::string_view text)
{
    // A text that ends in a line break has an empty last line with a level of its own: the five
    // lines of the first case below give six entries, the last one 0.
    std::string shape;
    for (int level : AdaFoldLevels(text)) {
        if (!shape.empty())
            shape += ' ';
        // The low twelve bits count the depth from the base, so a line at the base prints as 0.
        shape += std::to_string((level & 0xFFF) - AdaFoldLevelBase);
        if (level & AdaFoldHeaderFlag)
            shape += 'h';
    }
    return shape;
}

struct FoldCase {
    const char* what;
    const char* text;
    const char* shape;
};

void ExpectShapes(std::initializer_list<FoldCase> cases)
{
    for (const FoldCase& c : cases)
        EXPECT_EQ(Shape(c.text), c.shape) << c.what;
}

// A closing line still carries the inner depth and the next line drops back: "end Main;" is 1, the
// line after it 0. A line that closes one block and opens another takes the outer depth instead,
// so that it can head the new block: "end loop; loop" is 0h.
TEST(AdaFolding, BlocksOpenAtTheirHeaderAndCloseAtTheirEnd)
{
    ExpectShapes({
        {"a procedure: is and begin are one block",
            "procedure Main is\n   X : Integer;\nbegin\n   null;\nend Main;\n", "0h 1 1 1 1 0"},
        {"statements nest",
            "begin\n   loop\n      if A then\n         null;\n      end if;\n   end loop;\nend;\n",
            "0h 1h 2h 3 3 2 1 0"},
        {"elsif and else stay inside", "if A then\n x;\nelsif B then\n y;\nelse\n z;\nend if;\n",
            "0h 1 1 1 1 1 1 0"},
        {"case and record",
            "case K is\n when 1 =>\n  null;\nend case;\ntype R is record\n A : T;\nend record;\n",
            "0h 1 1 1 0h 1 1 0"},
        {"a package with a nested body",
            "package body P is\n   procedure Q is\n   begin\n      null;\n   end Q;\nbegin\n   "
            "null;\nend P;\n",
            "0h 1h 2 2 2 1 1 1 0"},
        {"declare with its begin", "declare\n   X : T;\nbegin\n   X := 1;\nend;\n", "0h 1 1 1 1 0"},
        {"a line that closes one block and opens the next",
            "loop\n x;\nend loop; loop\n y;\nend loop;\n", "0h 1 0h 1 1 0"},
        {"accept ... do and select",
            "select\n accept E do\n  null;\n end E;\nor\n delay 1.0;\nend select;\n",
            "0h 1h 2 2 1 1 1 0"},
    });
}

TEST(AdaFolding, DeclarationsCommentsStringsAndExpressionsOpenNothing)
{
    ExpectShapes({
        {"specs, instances, renames, stubs and null bodies",
            "procedure A;\npackage B is new C (D);\nprocedure E is separate;\nprocedure F is "
            "null;\n"
            "function G return T is (H);\nprocedure I is abstract;\nwith procedure J is <>;\n",
            "0 0 0 0 0 0 0 0"},
        {"a null record", "type R is null record;\nx;\n", "0 0 0"},
        {"keywords in comments, strings and characters",
            "X := \"begin \"\"loop\"; -- if then\nC := 'a'; Y := T'(if B then 1 else 2);\n",
            "0 0 0"},
        {"a character literal never holds a line end", "'\n'", "0 0"},
        {"nor does a quote typed at a line's end start one with the next line's quote",
            "C := '\n'a';\nloop\n null;\nend loop;\n", "0 0 0h 1 1 0"},
        {"upper case and semicolons between parameters",
            "PROCEDURE P (A : in T; B : out T) IS\nBEGIN\n  NULL;\nEND P;\n", "0h 1 1 1 0"},
        {"an unbalanced end never goes below the base", "end;\nend;\nloop\n", "0 0 0h 1"},
    });
}

}  // namespace
