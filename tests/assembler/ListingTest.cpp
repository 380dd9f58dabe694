/*
 * Compares the listing file, and the messages that go with it, against stored golden files and
 * against short programs whose listing is spelled out here. Each test assembles a source, then
 * reads back the files the run left behind. Assemble and AssembleSource give 1 for a run without
 * errors and 0 otherwise. The expected lines are exact down to trailing blanks, so a change in the
 * column layout shows up in many tests at once.
 */
#include "AssemblerFixture.h"

namespace asmtest {
namespace {

class ListingFile : public AssemblerTest {
protected:
    static std::string Golden(const std::string& name)
    {
        return Read(std::string(TARNIK_GOLDEN_DIR) + "/" + name);
    }
    // Puts the golden source under the same name where the run looks for it, so the file names in
    // the listing match the stored ones.
    static void CopyGolden(const std::string& name) { Write(name, Golden(name)); }
};

TEST_F(ListingFile, GoldenProgram)
{
    CopyGolden("program.s68");
    CopyGolden("included.s68");
    // With both -L and -S the symbol listing is part of program.lst, which leaves only the closing
    // line in the output.
    ASSERT_EQ(Assemble(" -L -w -S program.s68"), 1);
    EXPECT_EQ(services.output, "No Errors.");
    EXPECT_EQ(Read("program.lst"), Golden("program.lst"));
    EXPECT_EQ(Read("program.s19"), Golden("program.s19"));

    // Without the listing the symbol listing goes to the Output window.
    ASSERT_EQ(Assemble(" -w -S program.s68"), 1);
    EXPECT_EQ(services.output, Golden("symbols.out"));
}

TEST_F(ListingFile, GoldenDiagnostics)
{
    CopyGolden("diagnostics.s68");
    EXPECT_EQ(Assemble(" -L -w diagnostics.s68"), 0);
    EXPECT_EQ(services.output, Golden("diagnostics.out"));
    EXPECT_EQ(Read("diagnostics.lst"), Golden("diagnostics.lst"));
    // A run that ends with errors leaves no S-record file.
    EXPECT_FALSE(Exists("diagnostics.s19"));
}

TEST_F(ListingFile, CodeFieldAndContinuationLines)
{
    AssembleSource("\tdc.w 1,2,3\n\tdc.w 1,2,3,4,5\n\tdc.w 1,2,3,4,5,6\n\tdc.b 1,2,3,4,5,6,7\n");
    // A line shows six bytes of code, as three words or six single bytes, and the rest follows on
    // lines without an address, padded to 26 columns. Five words take 10 bytes, so the third line
    // starts at $6 + 10 = $10.
    EXPECT_EQ(ListingBody(Listing()),
        (std::vector<std::string> {
            "00000000 0001 0002 0003       1. \tdc.w 1,2,3",
            "00000006 0001 0002 0003       2. \tdc.w 1,2,3,4,5",
            "         0004 0005        ",
            "00000010 0001 0002 0003       3. \tdc.w 1,2,3,4,5,6",
            "         0004 0005 0006   ",
            "0000001C 01 02 03 04 05 06    4. \tdc.b 1,2,3,4,5,6,7",
            "         07               ",
        }));
}

TEST_F(ListingFile, OnlyTheFirst120BytesOfALineAreListed)
{
    std::string values = "0";
    for (int i = 1; i < 130; ++i)
        values += "," + std::to_string(i);
    AssembleSource("\tdc.b " + values + "\n");
    std::vector<std::string> body = ListingBody(Listing());
    // One line and 19 continuation lines of six bytes.
    ASSERT_EQ(body.size(), 20u);
    EXPECT_EQ(body[19], "         72 73 74 75 76 77");
    std::vector<std::string> records = Records(SRecords());
    ASSERT_EQ(records.size(), 6u);  // all 130 bytes, in records of 30
    // Four records of 30 bytes come first, so the fifth starts at 120 = $78 and carries the last
    // ten bytes.
    EXPECT_EQ(records[4], "S1 0078 78797A7B7C7D7E7F8081");
}

TEST_F(ListingFile, NolistAndList)
{
    AssembleSource("\tdc.b 1\n\tnolist\n\tdc.b 2\n\tzap\n\tlist\n\tdc.b 3\n");
    EXPECT_EQ(ListingBody(Listing()),
        (std::vector<std::string> {
            "00000000 01                   1. \tdc.b 1",
            "00000001                      2. \tnolist",
            "\"t.s68\" line 4, ERROR: Illegal mnemonic",
            "00000002                      5. \tlist",
            "00000002 03                   6. \tdc.b 3",
            "",
            "",
            "****** Total Errors: 1",
        }));
}

TEST_F(ListingFile, FirstErrorOfALineOnlyButEveryWarning)
{
    AssembleSource("\tdc.b 300,400;;\n");
    EXPECT_EQ(services.output,
        Warning(1, "Byte sized operand/data truncated") +
            Warning(1, "Byte sized operand/data truncated") + Error(1, "Bad delimiter") +
            "-- 1 error(s).2 warning(s).");
    AssembleSource("\tdc.w nowhere+(\n");
    // The line also uses an undefined name, yet only one error is counted. Position 15 is the end
    // of the line, counted from its leading tab.
    EXPECT_EQ(services.output, Error(1, "Missing Parenthesis, Position[15]") + "-- 1 error(s).");
    std::string listing = Listing();
    // Equal first and last places mean that the word does not occur twice.
    EXPECT_EQ(listing.find("ERROR"), listing.rfind("ERROR"));
}

TEST_F(ListingFile, DebugLinesAndEndInAnInclude)
{
    // Only the last line of a debug group is listed.
    AssembleSource(".stabs \"x\",1\\\n  more\\\n  last\n\tdc.b 1\n");
    EXPECT_EQ(ListingBody(Listing()),
        (std::vector<std::string> {
            "                              3.   last",
            "00000000 01                   4. \tdc.b 1",
        }));
    // An end in an include is listed again as each file closes.
    Write("inc.s68", "\tdc.b 1\n\tend\n\tdc.b 2\n");
    AssembleSource("\tuse inc.s68\n\tdc.b 9\n");
    // Listing numbers run on through the include, so its two lines are 2 and 3. The "end" closes
    // the whole run: neither the byte after it nor the "dc.b 9" of the outer file appears.
    EXPECT_EQ(ListingBody(Listing()),
        (std::vector<std::string> {
            "                              1. \tuse inc.s68",
            "---- File: \"inc.s68\"",
            "00000000 01                   2. \tdc.b 1",
            "00000001                      3. \tend",
            "00000001                      3. \tend",
            "---- File: \"t.s68\"",
        }));
}

TEST_F(ListingFile, NoListingWithoutTheOption)
{
    // A "list" directive alone does not create the file.
    EXPECT_EQ(AssembleSource("\tdc.b 1\n\tlist\n", " -w "), 1);
    EXPECT_FALSE(Exists("t.lst"));
}

}  // namespace
}  // namespace asmtest
