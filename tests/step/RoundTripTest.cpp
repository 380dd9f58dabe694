// Round trip with the assembler: the instructions of its encoding table are
// coded, disassembled, and the text assembled again must give the same words.

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "simulator/Simulator.h"
#include "simulator/cpu/CpuMemory.h"
#include "simulator/cpu/InstructionStep.h"
#include "tests/assembler-isa/IsaFixture.h"

namespace {

// Joins the assembler fixture to the simulator's decoder. The simulator is a shared object, so
// both SetUp and TearDown replace it with a fresh one, and target memory must exist before
// instruction words are written to it.
class RoundTripTest : public asmtest::AssemblerTest {
protected:
    void SetUp() override
    {
        asmtest::AssemblerTest::SetUp();
        simulator::TheSimulator() = simulator::Simulator {};
        ASSERT_EQ(InitTargetMemory(), 1);
    }
    void TearDown() override
    {
        simulator::TheSimulator() = simulator::Simulator {};
        asmtest::AssemblerTest::TearDown();
    }
    // The code words of a one-line source at address 0, "-" when none.
    std::string CodeOf(const std::string& line)
    {
        AssembleSource(line + "\n");
        // Any message at all gives "-". The table's own "-" rows are filtered out before
        // comparing, so a text that fails to assemble cannot pass as equal.
        return isatest::FirstMessage(services.output).empty() ? isatest::ListedWords(Listing(), 1)
                                                              : "-";
    }
};

// Splits at white space and reads each piece as hexadecimal: "303C 0010" becomes {0x303C, 0x0010}.
std::vector<uint16_t> WordsOf(const std::string& words)
{
    std::vector<uint16_t> out;
    std::stringstream in(words);
    std::string word;
    while (in >> word)
        out.push_back(uint16_t(std::stoul(word, nullptr, 16)));
    return out;
}

// Why a text cannot give the same words back; empty when it must.
std::string KnownDifference(const std::string& text, const std::vector<uint16_t>& words)
{
    // With the second word 0x1234 only 0x34 appears in the text, so assembling again would give
    // 0x0034.
    if (text.find(".B\t#$") != std::string::npos && words.size() > 1 && (words[1] & 0xFF00))
        return "the upper byte of a byte immediate's word is not used and not shown";
    if (text.rfind("Lumko (", 0) == 0)
        return "the monitor call is shown by its function, not as assembler text";
    // Matches a mnemonic in B whose operand starts with '$' right after the tab. BTST with an
    // immediate bit number has '#' there and is still compared.
    if (text[0] == 'B' && text.find('\t') != std::string::npos &&
        text.find(".S\t") == std::string::npos && text.find('$') == text.find('\t') + 1)
        return "an unsized branch is coded short when its target is near";
    return "";
}

TEST_F(RoundTripTest, DisassembledTextAssemblesToTheSameWords)
{
    int checked = 0;
    int compared = 0;
    std::map<std::string, int> known;
    for (const isatest::EncodingCase& c : isatest::LoadEncodingTable()) {
        // One-line cases that code without a message: the line is at address 0.
        if (!c.message.empty() || c.words == "-" || c.source.find('\n') != c.source.size() - 1)
            continue;
        const std::vector<uint16_t> words = WordsOf(c.words);
        // Zeros fill the rest of the eight words, so nothing of a longer earlier instruction is
        // left behind this one.
        for (size_t i = 0; i < 8; ++i)
            WriteTargetWord(uint32_t(2 * i), i < words.size() ? words[i] : 0);
        char text[128];
        const uint32_t length = DisassembleInstruction(0, text, sizeof text);
        SCOPED_TRACE(
            "encodings.tsv line " + std::to_string(c.tableLine) + ": " + c.source + " -> " + text);
        ++checked;
        EXPECT_EQ(length, 2 * words.size());
        if (std::string(text).rfind("DC.W", 0) == 0) {
            ADD_FAILURE() << "the decoder rejects what the assembler codes";
            continue;
        }
        // The leading tab keeps the mnemonic out of the label column.
        const std::string again = CodeOf(std::string("\t") + text);
        const std::string why = KnownDifference(text, words);
        if (!why.empty()) {
            ++known[why];
            continue;
        }
        EXPECT_EQ(again, c.words);
        ++compared;
    }
    // A lower bound, so that an empty or mostly skipped table cannot pass unnoticed.
    EXPECT_GT(checked, 400);
    std::printf("disassembled %d instructions, compared %d\n", checked, compared);
    for (const auto& [why, count] : known)
        std::printf("not compared (%d): %s\n", count, why.c_str());
}

}  // namespace
