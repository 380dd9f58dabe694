// The encoding table: every mnemonic row and addressing mode, assembled one
// case at a time; the code of the checked line and the run's first message.

#include "tests/assembler-isa/IsaFixture.h"

#include "assembler/AssemblerState.h"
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
        for (const assembler::MnemonicEntry* row = assembler::MnemonicTable[letter]; row->Name;
             ++row)
            EXPECT_TRUE(
                names.insert(std::string(1, static_cast<char>('a' + letter)) + row->Name).second)
                << "row twice: " << row->Name;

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

// The rule the lookup keeps, row by row in table order: each name character
// matched by the source character equal to it or 0x20 below it, then a byte at
// or below 0x20 or of 0x80 and above.
const assembler::MnemonicEntry* FirstMatchingRow(const std::string& word, size_t* length)
{
    const char c = word[0];
    const int letter = c >= 'a' && c <= 'y' ? c - 'a' : c >= 'A' && c <= 'Y' ? c - 'A' : -1;
    if (letter < 0)
        return nullptr;
    for (const assembler::MnemonicEntry* row = assembler::MnemonicTable[letter]; row->Name; ++row) {
        size_t i = 0;
        while (row->Name[i] && (word[i + 1] == row->Name[i] || word[i + 1] == row->Name[i] - 0x20))
            ++i;
        const auto after = static_cast<unsigned char>(word[i + 1]);
        if (!row->Name[i] && (after <= 0x20 || after >= 0x80)) {
            *length = i + 1;
            return row;
        }
    }
    return nullptr;
}

// Every row's name in every spelling the rule lets match it (either case, a
// '.' or a digit as the control byte 0x20 below it), and words that are near
// misses, found by the lookup exactly as by the rule.
TEST(MnemonicTable, LookupFindsTheFirstRowTheRuleMatches)
{
    std::vector<std::string> words = {"zap", "Zap", "fmove", "move.x", "movee", "nop;x", "bhs", "m",
        "_nop", "move\x0E", "move\x0Ew\x0E", "move.w.w", "cas\x12", "trapne.w.", "\xE4nop"};
    for (int letter = 0; letter < assembler::MnemonicLetters; ++letter) {
        for (const assembler::MnemonicEntry* row = assembler::MnemonicTable[letter]; row->Name;
             ++row) {
            const std::string name = std::string(1, static_cast<char>('a' + letter)) + row->Name;
            std::string upper = name, mixed = name, control = name;
            for (size_t i = 0; i < name.size(); ++i) {
                const auto ch = static_cast<unsigned char>(name[i]);
                upper[i] = static_cast<char>(std::toupper(ch));
                if (i % 2)
                    mixed[i] = upper[i];
                if (ch == '.' || std::isdigit(ch))
                    control[i] = static_cast<char>(ch - 0x20);
            }
            for (const std::string& w : {name, upper, mixed, control})
                for (const char* after : {"", "\t", " d0", "\n", "\x0E", "\x12", "x", ";", "\xF6"})
                    words.push_back(w + after);
            words.push_back(name.substr(0, name.size() - 1));
        }
    }
    for (const std::string& word : words) {
        SCOPED_TRACE(word);
        auto st = std::make_unique<assembler::AssemblerRunState>();
        std::snprintf(st->LineBuffer, sizeof st->LineBuffer, "%s", word.c_str());
        st->ScanCursor = st->LineBuffer;
        assembler::InstructionDescriptor found;
        size_t length = 0;
        const assembler::MnemonicEntry* row = FirstMatchingRow(word, &length);
        ASSERT_EQ(assembler::LookupMnemonic(*st, found), row ? 1 : 0);
        if (!row) {
            EXPECT_EQ(st->ScanCursor, st->LineBuffer + (word.empty() ? 0 : 1));
            continue;
        }
        EXPECT_EQ(st->ScanCursor, st->LineBuffer + length);
        EXPECT_EQ(found.Opcode, row->Opcode);
        EXPECT_EQ(found.Size, row->Opcode & 0xC0);
        EXPECT_EQ(found.SourceMask, row->SourceMask);
        EXPECT_EQ(found.DestinationMask, row->DestinationMask);
        EXPECT_EQ(found.Coder, static_cast<uint16_t>(row->Coder));
        EXPECT_EQ(found.ProcessorClass, static_cast<uint32_t>(row->ProcessorClass));
    }
}

}  // namespace
