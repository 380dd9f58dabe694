// The encoding table: every mnemonic row and addressing mode, assembled one
// case at a time; the code of the checked line and the run's first message.

#include "tests/assembler-isa/IsaFixture.h"

#include "assembler/MnemonicTable.h"

#include <cctype>
#include <set>

namespace {

using isatest::EncodingCase;

class EncodingTable : public asmtest::AssemblerTest { };

TEST_F(EncodingTable, EveryCaseCodesItsWordsAndFirstMessage)
{
    std::vector<EncodingCase> cases = isatest::LoadEncodingTable();
    ASSERT_GT(cases.size(), 600u);
    for (const EncodingCase& c : cases) {
        SCOPED_TRACE("encodings.tsv line " + std::to_string(c.tableLine) + ": " + c.source);
        AssembleSource(c.source);
        EXPECT_EQ(isatest::ListedWords(Listing(), c.checkedLine), c.words);
        EXPECT_EQ(isatest::FirstMessage(services.output), c.message);
    }
}

// Pass 1 sizes every line as pass 2 codes it, failed and rejected lines
// included: a label behind each case keeps its address.
TEST_F(EncodingTable, BothPassesAgreeOnEverySize)
{
    for (const EncodingCase& c : isatest::LoadEncodingTable()) {
        SCOPED_TRACE("encodings.tsv line " + std::to_string(c.tableLine) + ": " + c.source);
        AssembleSource(c.source + "after_case:\tnop\n\tnop\n");
        EXPECT_EQ(services.output.find("Phase error"), std::string::npos) << services.output;
    }
}

// The warning is for a count the source makes 0; a count that is 0 only because
// its symbol is undefined draws the line's error alone.
TEST_F(EncodingTable, OnlyACountOfZeroWarnsOfTheShiftBy8)
{
    AssembleSource("zero\tequ\t0\n"
                   "\tlsl.l\t#zero,d0\n"
                   "\tror.b\t#nowhere,d1\n"
                   "\tasr.w\t#1-1,d2\n");
    const std::vector<std::string> lines = asmtest::Lines(services.output);
    ASSERT_EQ(lines.size(), 4u) << services.output;
    EXPECT_EQ(lines[0] + "\n", asmtest::Warning(2, "Shift count 0 codes a shift by 8"));
    EXPECT_EQ(lines[1] + "\n", asmtest::Error(3, "Undefined symbol 'nowhere'"));
    EXPECT_EQ(lines[2] + "\n", asmtest::Warning(4, "Shift count 0 codes a shift by 8"));
}

TEST(MnemonicTable, HoldsEveryRowOnceAndTheTableCoversEach)
{
    EXPECT_EQ(assembler::MnemonicRowCount(), 371);
    std::set<std::string> names;
    for (int letter = 0; letter < assembler::MnemonicLetters; ++letter)
        for (const assembler::MnemonicEntry* row = assembler::MnemonicTable[letter]; row->name;
             ++row)
            EXPECT_TRUE(
                names.insert(std::string(1, static_cast<char>('a' + letter)) + row->name).second)
                << "row twice: " << row->name;

    // The operation word of every line of every case.
    std::set<std::string> covered;
    for (const EncodingCase& c : isatest::LoadEncodingTable()) {
        for (const std::string& line : isatest::Split(c.source, '\n')) {
            size_t tab = line.find('\t');
            if (tab == std::string::npos)
                continue;
            std::string word = line.substr(tab + 1, line.find_first_of(" \t;", tab + 1) - tab - 1);
            for (char& ch : word)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            covered.insert(word);
        }
    }
    for (const std::string& name : names)
        EXPECT_TRUE(covered.count(name)) << "no case for " << name;
}

}  // namespace
