/*
 * Checks how symbols are defined, looked up, listed and limited in number, by assembling whole
 * programs and comparing messages, S-records and the symbol listing. Most tests make an address or
 * a constant the value of a name, so a wrong lookup shows as a wrong byte in the output. The last
 * ones fill the table to its limit and beyond it, then run again to show that nothing is carried
 * over.
 */
#include "AssemblerFixture.h"

#include <algorithm>

namespace asmtest {
namespace {

class Symbols : public AssemblerTest { };

TEST_F(Symbols, DefinitionsAndReferences)
{
    // A repeated label is reported at both of its lines. The Latin-1 literals are split after \xE4
    // because the digit behind it would otherwise be read as part of the escape. In the phase
    // case, the size of the ds.b depends on names defined below it, so it differs between the
    // passes and moves both labels. Only the first is reported, though the later delimiter error
    // still is.
    const struct {
        const char* name;
        std::string source;
        std::string output;
    } cases[] = {
        {"label twice", "lab\tdc.b 1\nlab\tdc.b 2\n\tdc.b lab\n",
            Error(1, "Multiple definition") + Error(2, "Multiple definition") + "-- 2 error(s)."},
        {"names agree up to a Latin-1 letter",
            "ab\xE4"
            "1\tdc.b 0\nab\xE4"
            "2\tdc.b 0\n",
            Error(1, "Multiple definition") + Error(2, "Multiple definition") + "-- 2 error(s)."},
        {"one phase error per run", "\tds.b later-first\nfirst\tdc.b 0\nlater\tdc.b 0\n\tdc.b 1;\n",
            Error(2, "Phase error between passes") + Error(4, "Bad delimiter") + "-- 2 error(s)."},
        {"undefined", "\tdc.w nowhere\n",
            Error(1, "Undefined symbol 'nowhere'") + "-- 1 error(s)."},
        {"first met in pass 2", "\tentry nowhere\n",
            Error(1, "Undefined symbol: 'nowhere'") + "-- 1 error(s)."},
        {"case matters", "Lab\tdc.b 0\n\tdc.b lab\n",
            Error(2, "Undefined symbol 'lab'") + "-- 1 error(s)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AssembleSource(c.source);
        EXPECT_EQ(services.output, c.output);
    }
}

// Line numbers restart in every include file; whether a use comes before a
// definition, or a definition is another line's, is a matter of the pass's lines.
TEST_F(Symbols, IncludesDoNotConfuseWhichLineCameFirst)
{
    const struct {
        const char* name;
        std::string source, include;
        int result;
        std::string output;
        std::vector<std::string> records;
    } cases[] = {
        {"use before an equ on an earlier line of an include",
            "\tmove.w val,d0\n\tnop\n\tnop\n\tuse \"defs.s68\"\nhere\tnop\n", "val equ $10\n", 1,
            Diagnostic(1, "warning", "symbol 'val' is forward referenced from line 1", "defs.s68") +
                "-- No Errors.1 warning(s).",
            {"S1 0000 3039000000104E714E714E71", "S9 000C"}},
        {"org on an equ of an include", "\tnop\n\tnop\n\torg val\n\tuse \"defs.s68\"\n",
            "val equ $10\n", 0,
            Error(3, "Forward reference") +
                Diagnostic(
                    1, "warning", "symbol 'val' is forward referenced from line 3", "defs.s68") +
                "-- 1 error(s).1 warning(s).",
            {}},
        {"equ again on the same line number of an include",
            "val equ 1\n\tuse \"defs.s68\"\n\tdc.b val\n", "val equ 2\n", 0,
            Diagnostic(1, "error", "symbol 'val' previously defined at line 1", "defs.s68") +
                "-- 1 error(s).",
            {}},
        {"#define again on the same line number of an include", "#define X 1\n\tuse \"defs.s68\"\n",
            "#define X 2\n", 0,
            Diagnostic(1, "warning", "symbol 'X' previously defined at line 1", "defs.s68") +
                Diagnostic(1, "error", "symbol 'X' redefined at line 1", "defs.s68") +
                "-- 1 error(s).1 warning(s).",
            {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write("defs.s68", c.include);
        EXPECT_EQ(AssembleSource(c.source), c.result);
        EXPECT_EQ(services.output, c.output);
        // The records matter only for a run without errors, so the other cases leave them empty.
        if (c.result == 1) {
            EXPECT_EQ(Records(SRecords()), c.records);
        }
    }
}

TEST_F(Symbols, LongNamesAreCutAlikeWhereDefinedAndUsed)
{
    std::string longName(300, 'k');
    EXPECT_EQ(AssembleSource("\tdc.b 0\n" + longName + "\tdc.b " + longName + "\n"), 1);
    // The label stands at address 1 behind the first byte, so its own value, 01, is the second
    // byte. A name cut differently in the two places would not be found.
    EXPECT_EQ(Records(SRecords()), (std::vector<std::string> {"S1 0000 0001", "S9 0002"}));
    // Two names that differ only after the cut are one symbol.
    std::string a = std::string(130, 'n') + "a", b = std::string(130, 'n') + "b";
    AssembleSource(a + "\tdc.b 0\n" + b + "\tdc.b 0\n");
    EXPECT_EQ(services.output,
        Error(1, "Multiple definition") + Error(2, "Multiple definition") + "-- 2 error(s).");
}

TEST_F(Symbols, ListingKeepsBucketAndFirstMetOrder)
{
    // "ab" and "ba" share a bucket (same byte sum); buckets come in order.
    EXPECT_EQ(
        AssembleSource("ba\tdc.b 1\nb\tdc.b 2\nab\tdc.b 3\na\tequ $12345678\n", " -w -S "), 1);
    // The byte sums are 97 for "a", 98 for "b" and 195 for both "ba" and "ab". So "a" leads though
    // it is defined last, and "ba" precedes "ab" because it was met first.
    EXPECT_EQ(services.output,
        "\tValue   \tSymbol \t12345678\ta\t00000001\tb\t00000000\tba\t00000002\tab"
        "No Errors.");
    EXPECT_EQ(AssembleSource("\tdc.b 1\n", " -w -S "), 1);
    EXPECT_EQ(services.output, "No Errors.");  // no symbols: no header either
}

// Enough names to grow the lookup index many times, in chains of hundreds:
// every one is found with its own value, and the listing keeps the chains' order.
TEST_F(Symbols, ManyNamesInLongChainsKeepTheirValuesAndOrder)
{
    constexpr int Count = 3000;
    std::string source;
    // Sorting these pairs gives the expected listing order, since i rises in the order of
    // definition. The chain is the byte sum modulo SymbolBuckets: "n12" has 110 + 49 + 50 = 209.
    std::vector<std::pair<int, int>> order;  // chain, then first met
    for (int i = 0; i < Count; ++i) {
        std::string name = "n" + std::to_string(i);
        source += name + "\tdc.b 0\n";
        int sum = 0;
        for (char c : name)
            sum += static_cast<unsigned char>(c);
        order.emplace_back(sum % assembler::SymbolBuckets, i);
    }
    // Each value found through its name: n<i> - <i> + <i % 200> is i % 200.
    for (int i = Count - 1; i >= 0; --i)
        source += "\tdc.b n" + std::to_string(i) + "-" + std::to_string(i) + "+" +
            std::to_string(i % 200) + "\n";
    std::sort(order.begin(), order.end());
    std::string expected = "\tValue   \tSymbol ";
    char value[16];
    for (const auto& [chain, i] : order) {
        // Each label stands before a single byte, so the address of n<i> is i itself.
        std::snprintf(value, sizeof value, "%8.8X", i);
        expected += std::string("\t") + value + "\tn" + std::to_string(i);
    }
    EXPECT_EQ(AssembleSource(source, " -w -S "), 1);
    EXPECT_EQ(services.output, expected + "No Errors.");
    std::string image = ImageOf(Records(SRecords()));
    // The first Count bytes come from the definitions and the rest from the lookups, which run
    // backwards: byte Count + 0 belongs to n2999 and holds 2999 % 200 = 199. Staying below 200
    // keeps each value within a byte.
    ASSERT_EQ(image.size(), 2u * Count);
    for (int k = 0; k < Count; ++k)
        EXPECT_EQ(static_cast<unsigned char>(image[Count + k]), (Count - 1 - k) % 200) << k;
}

std::string ManyLabels(int count)
{
    std::string source;
    // Eight characters a line are enough here, as "s40000" and its line end take seven.
    source.reserve(static_cast<size_t>(count) * 8);
    for (int i = 0; i < count; ++i)
        source += "s" + std::to_string(i) + "\n";
    return source;
}

TEST_F(Symbols, FortyThousandFit)
{
    // The count comes from the table's constants, while the overflow test below uses a literal
    // 40001. If the constants change, that literal must stay above their product.
    EXPECT_EQ(
        AssembleSource(ManyLabels(assembler::SymbolBlockSize * assembler::MaxSymbolBlocks), " -w "),
        1);
    EXPECT_TRUE(services.fatalTexts.empty());
}

TEST_F(Symbols, OverflowIsFatalAndTheRunUnwinds)
{
    // A file from an earlier run must not survive a fatal one, or it could pass for the new
    // result.
    Write("t.s19", "old");
    EXPECT_EQ(AssembleSource(ManyLabels(40001), " -L -w "), 0);
    EXPECT_EQ(services.fatalTexts, std::vector<std::string> {"(F1010) Symbol table overflow"});
    EXPECT_EQ(services.exitCodes, std::vector<int> {-1});
    EXPECT_EQ(services.output, "");
    EXPECT_FALSE(Exists("t.s19"));
    // The next run starts clean.
    services.fatalTexts.clear();
    // The same services object is used again, so the fatal texts had to be cleared for the last
    // check to speak of this run alone.
    EXPECT_EQ(AssembleSource("\tdc.b 1\n"), 1);
    EXPECT_EQ(services.output, "No Errors.");
    EXPECT_TRUE(services.fatalTexts.empty());
}

}  // namespace
}  // namespace asmtest
