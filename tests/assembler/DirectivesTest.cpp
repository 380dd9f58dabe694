/*
 * Runs small assembly sources through the assembler and compares message text, return value and
 * S-records with what is expected. One table holds the short cases: a row carries its source and
 * both expectations, and a single loop sends the rows through the fixture in turn. Clean, Failed()
 * and Warned() give the closing summary, which the rows append to the diagnostics from Error() and
 * Warning(), so the output is compared whole and in order. Two further tests cover what needs a
 * second file or an overlong line.
 */
#include "AssemblerFixture.h"

namespace asmtest {
namespace {

struct DirectiveCase {
    const char* name;
    std::string source;
    std::string output;  // Output text, summary included
    // An entry gives type, address and data, so "S1 0010 01" is the byte 01 at $10; S9 has an
    // address alone. In these rows that address comes from the last entry directive, else from the
    // label named by end, else from the first org, else it is the address behind the last byte.
    std::vector<std::string> records;  // empty: no S-record file remains
};

// Summary of a run with -w that gave no warning; after a warning the same words follow two dashes,
// as in Warned().
const std::string Clean = "No Errors.";
std::string Failed(int errors, int warnings = 0)
{
    std::string s = "-- " + std::to_string(errors) + " error(s).";
    // The counts are joined without a blank: Failed(1, 1) gives "-- 1 error(s).1 warning(s).". A
    // count of 0 warnings is left out, so rows with errors alone pass one argument.
    if (warnings)
        s += std::to_string(warnings) + " warning(s).";
    return s;
}
std::string Warned(int warnings)
{
    return "-- No Errors." + std::to_string(warnings) + " warning(s).";
}

class Directives : public AssemblerTest { };

// The line number in an expected message counts from 1 within the row's own source. A failed row
// still lists the errors of its later lines, because the assembler goes on after an error.
TEST_F(Directives, Table)
{
    // Sized data may be read as signed or unsigned, so a byte takes -128 to 255; beyond that the
    // low 8 bits stay and a warning comes: 256 gives 00 and -129 gives 7F. align 4 pads even at a
    // multiple of 4: from $1001 it goes to $1004, then to $1008, which puts seven zero bytes
    // before the 01. An equ may name a later label: in "equ of a later label" the word at 0 pushes
    // that label to 2, so x is coded as 0002.
    const DirectiveCase cases[] = {
        {"names ignore letter case", "\tDC.W 1\n\tDc.w 2\n\tdc.L $12345678\n", Clean,
            {"S1 0000 0001000212345678", "S9 0008"}},
        {"byte range", "\tdc.b 255,-128\n\tdc.b 256,-129\n",
            Warning(2, "Byte sized operand/data truncated") +
                Warning(2, "Byte sized operand/data truncated") + Warned(2),
            {"S1 0000 FF80007F", "S9 0004"}},
        {"word range", "\tdc.w 65535,-32768\n\tdc.w 65536\n",
            Warning(2, "Word sized operand/data truncated") + Warned(1),
            {"S1 0000 FFFF80000000", "S9 0006"}},
        {"string escapes", "\tdc \"\\t\\n\\0\\\\\\\"x\"\n", Clean,
            {"S1 0000 0B0A005C2278", "S9 0006"}},
        {"string needs a quote", "\tdc 1,2\n", Error(1, "Bad operand syntax") + Failed(1), {}},
        {"unclosed string", "\tdc \"ab", Error(1, "Bad operand syntax") + Failed(1), {}},
        {"list delimiter", "\tdc.w 1;2\n", Error(1, "Bad delimiter") + Failed(1), {}},
        {"storage", "\torg $100\n\tds.l 3\n\tdc.b 1\n", Clean,
            {"S1 0100 00000000000000000000000001", "S9 0100"}},
        {"storage without size", "\tds.l 0\n\tds.w -1\n",
            Error(1, "Undetermined size for reservation of storage") +
                Error(2, "Undetermined size for reservation of storage") + Failed(2),
            {}},
        {"storage delimiter", "\tds.b 2;\n", Error(1, "Bad constant delimiter") + Failed(1), {}},
        {"align 4 moves on from a multiple of 4", "\torg $1001\n\talign 4\n\talign 4\n\tdc.b 1\n",
            Clean, {"S1 1001 0000000000000001", "S9 1001"}},
        {"align even", "\torg $1001\n\talign\n\tdc.b 1\n\talign\n\tdc.b 2\n", Clean,
            {"S1 1001 00010002", "S9 1001"}},
        {"align refuses 3", "\talign 3\n", Error(1, "Illegal alignment") + Failed(1), {}},
        {"label on align keeps the address before the padding",
            "\torg $1001\nal\talign 2\n\tdc.w al\n", Clean, {"S1 1001 001001", "S9 1001"}},
        {"org forward", "\torg later\nlater\tdc.b 1\n", Error(1, "Forward reference") + Failed(1),
            {}},
        {"org ends the record", "\torg $10\n\tdc.b 1\n\torg $11\n\torg $20\n\tdc.b 2\n", Clean,
            {"S1 0010 01", "S1 0020 02", "S9 0010"}},
        {"end names the start", "\torg $1000\n\tdc.w 1\nstart\tdc.w 2\n\tend start\n\tdc.w 3\n",
            Clean, {"S1 1000 00010002", "S9 1002"}},
        {"end with a number sets no start", "\torg $1000\n\tdc.w 1\n\tend 5\n",
            Warning(3, "start symbol '5' is not defined") + Warned(1), {"S1 1000 0001", "S9 1000"}},
        {"end names nothing known", "\tdc.w 1\n\tend nowhere\n",
            Warning(2, "start symbol 'nowhere' is not defined") + Warned(1),
            {"S1 0000 0001", "S9 0002"}},
        {"entry twice", "\tentry 4\n\tentry 6\n\tdc.w 0\n",
            Warning(2, "Multiple entry definitions") + Warned(1), {"S1 0000 0000", "S9 0006"}},
        {"entry before end", "\tentry 4\n\tdc.w 0\nx\tdc.w 0\n\tend x\n",
            Warning(4, "Program entry defined, END <address> ignored") + Warned(1),
            {"S1 0000 00000000", "S9 0004"}},
        {"bad entry", "\tentry (\n", Error(1, "Missing Parenthesis, Position[8]") + Failed(1), {}},
        {"equ", "x\tequ 5*3\n\tdc.w x\n", Clean, {"S1 0000 000F", "S9 0002"}},
        {"equ before its use is forward", "\tdc.w x\nx\tequ 5\n",
            Warning(2, "symbol 'x' is forward referenced from line 1") + Warned(1),
            {"S1 0000 0005", "S9 0002"}},
        {"equ of a later label", "x\tequ later\n\tdc.w x\nlater\tdc.w 7\n", Clean,
            {"S1 0000 00020007", "S9 0004"}},
        {"equ twice", "x\tequ 1\nx\tequ 2\n",
            Error(2, "symbol 'x' previously defined at line 1") + Failed(1), {}},
        {"equ without label", "\tequ 1\n", Error(1, "No label for \"equ\"") + Failed(1), {}},
        {"equ name stops at a dot", "a.b\tequ 9\n\tdc.w a\n", Clean, {"S1 0000 0009", "S9 0002"}},
        {"model", "\tmodel selftest\n\tmodel\n\tmodel 68020\n",
            Error(2, "'model' requires an argument") + Error(3, "'68020' is not a valid model") +
                Failed(2),
            {}},
        {"recognised but not implemented", "\txdef foo\n\tBSS\n",
            Warning(1, "Unimplemented assembler directive, ignored") +
                Warning(2, "Unimplemented assembler directive, ignored") + Warned(2),
            {"S9 0000"}},
        {"no such directives", "\tinclude x\n\teven\n\tds 2\n",
            Error(1, "Illegal mnemonic") + Error(2, "Illegal mnemonic") +
                Error(3, "Illegal mnemonic") + Failed(3),
            {}},
        {"use of a missing file", "\tuse \"nothere.s68\"\n",
            Error(1, "File not found: 'nothere.s68'") + Failed(1), {}},
        {"use of a device", "\tuse /dev/null\n",
            Error(1, "File not found: '/dev/null'") + Failed(1), {}},
        {"use with an unclosed quote", "\tuse \"nothere.s68\n",
            Error(1, "File not found: 'nothere.s68'") + Failed(1), {}},
        {"odd word", "\tdc.b 1\n\tdc.w 2\n\tdc.l 3\n",
            Error(2, "(F1011) Bad Alignment, can't continue") +
                Error(3, "(F1011) Bad Alignment, can't continue") + Failed(2),
            {}},
    };
    for (const DirectiveCase& c : cases) {
        SCOPED_TRACE(c.name);
        int result = AssembleSource(c.source);
        EXPECT_EQ(services.output, c.output);
        // Warnings do not make a run fail: a row with warnings alone still returns 1 and leaves
        // its records. After an error the file must be absent, not just empty.
        EXPECT_EQ(result, c.records.empty() ? 0 : 1);
        if (c.records.empty())
            EXPECT_FALSE(Exists("t.s19"));
        else
            EXPECT_EQ(Records(SRecords()), c.records);
    }
}

TEST_F(Directives, IncludeFile)
{
    // The include both defines a symbol and emits data. Its word 0005 lands at 0 and the
    // includer's five+1 follows as 0006 at 2, so symbols and address carry on across the file
    // boundary.
    Write("inc/defs.s68", "five\tequ 5\n\tdc.w five\n");
    EXPECT_EQ(AssembleSource("\tuse \"inc/defs.s68\"\n\tdc.w five+1\n"), 1);
    EXPECT_EQ(services.output, "No Errors.");
    EXPECT_EQ(Records(SRecords()), (std::vector<std::string> {"S1 0000 00050006", "S9 0004"}));
}

TEST_F(Directives, LongUseOperandIsRefused)
{
    // 5000 characters are more than a source line holds. The part cut off is again a run of n,
    // which passes as a label, so it adds no message and the counts stay at one error and one
    // warning.
    std::string name(5000, 'n');
    EXPECT_EQ(AssembleSource("\tuse " + name + "\n\tdc.b 1\n"), 0);
    // The line is cut at its limit too; its rest is a line of its own (a label).
    EXPECT_EQ(
        services.output, Warning(1, "Source line is to long") + Error(1, "(F1034)") + Failed(1, 1));
}

}  // namespace
}  // namespace asmtest
