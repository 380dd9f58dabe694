// Every first word, with fixed extension words after it: decoding changes
// nothing, lengths are sane, and executing fetches what decoding read.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "simulator/cpu/OpcodeDecoders.h"
#include "tests/step/StepFixture.h"

namespace {

constexpr uint32_t At = 0x4000;
// Even, brief-format index words without the sign bit: every absolute
// address lies in RAM, and no status-register load sets trace or user state.
constexpr uint16_t Extension[4] = {0x0000, 0x0206, 0x0000, 0x0408};
// A first word that makes MOVEM move registers (A7 among them) and turns the
// index word into the full format.
constexpr uint16_t MovemExtension[4] = {0x4143, 0x0206, 0x0000, 0x0408};

class ExhaustiveDecodeTest : public StepTest {
protected:
    void SetUp() override
    {
        StepTest::SetUp();
        for (int i = 0; i < 8; ++i) {
            Cpu.D[i] = uint32_t(i);
            Cpu.A[i] = 0x2000 + 0x100 * uint32_t(i);
        }
        Cpu.PC = At;
        ram = TargetMemory.ram[0].buffer.get();
        ASSERT_NE(ram, nullptr);
    }
    void PlaceCode(uint16_t opcode, uint32_t at = At)
    {
        Place(at, {opcode, extension[0], extension[1], extension[2], extension[3]});
    }
    // Places the code and takes the snapshot that Restore goes back to.
    void PlaceWord(uint16_t opcode, uint32_t at = At)
    {
        PlaceCode(opcode, at);
        std::memcpy(ramSnapshot.data(), ram, ramSnapshot.size());
        cpuSnapshot = Cpu;
    }
    void Restore()
    {
        std::memcpy(ram, ramSnapshot.data(), ramSnapshot.size());
        Cpu = cpuSnapshot;
    }

    const uint16_t* extension = Extension;
    uint8_t* ram = nullptr;
    std::vector<uint8_t> ramSnapshot = std::vector<uint8_t>(0x10000);
    CpuState cpuSnapshot;
};

// Words whose executed length differs from the decoded one by design:
// - SUBI, ADDI, CMPI with bits 5-0 = 111100 are written with an immediate
//   destination but executed as the status-register form (no operand word);
// - MOVEP and RTD are written with their word but not carried out;
// - a write to a PC-relative or immediate destination ends the instruction
//   before that operand's extension word is fetched;
// - LEA, PEA, JMP, JSR and MOVEM with an immediate operand: the text reads
//   one word, the address computation fetches a long.
bool KnownLengthException(uint16_t opcode, const std::string& text)
{
    const uint32_t line = opcode >> 12;
    const uint32_t group = opcode & 0x0F00;
    if (line == 0 && (opcode & 0x3F) == 0x3C &&
        (group == 0x0400 || group == 0x0600 || group == 0x0C00))
        return true;
    if (line == 0 && (opcode & 0x0138) == 0x0108)
        return true;
    if (opcode == 0x4E74)
        return true;
    size_t start = text.find('\t') + 1;  // the last operand outside parentheses
    int depth = 0;
    for (size_t i = start; i < text.size(); ++i) {
        depth += text[i] == '(' ? 1 : text[i] == ')' ? -1 : 0;
        if (text[i] == ',' && depth == 0)
            start = i + 1;
    }
    const std::string destination = text.substr(start);
    if (destination[0] == '#' || destination.find(",PC") != std::string::npos)
        return true;
    for (const char* mnemonic : {"LEA", "PEA", "JMP", "JSR", "MOVEM"}) {
        if (text.rfind(mnemonic, 0) == 0 && text.find('#') != std::string::npos)
            return true;
    }
    return false;
}

TEST_F(ExhaustiveDecodeTest, DecodeOnlyStepsChangeNothingAndMeasureSanely)
{
    for (uint32_t word = 0; word < 0x10000; ++word) {
        const uint16_t opcode = uint16_t(word);
        PlaceWord(opcode);
        uint32_t flow = 5;
        const uint32_t length = CpuStep(At, 0, 0, &flow);
        const Decoded decoded = Disassemble(At);
        ASSERT_EQ(Cpu, cpuSnapshot) << std::hex << word;
        ASSERT_EQ(std::memcmp(ram, ramSnapshot.data(), ramSnapshot.size()), 0) << std::hex << word;
        ASSERT_EQ(flow, 0u) << std::hex << word;
        ASSERT_EQ(length, decoded.length) << std::hex << word;
        ASSERT_TRUE(length >= 2 && length <= 10 && length % 2 == 0)
            << std::hex << word << " " << length;
        ASSERT_FALSE(decoded.text.empty()) << std::hex << word;
    }
    EXPECT_EQ(hooks.halts, 0);
}

TEST_F(ExhaustiveDecodeTest, ExecutedLengthEqualsDecodedLength)
{
    std::vector<uint16_t> mismatches;
    for (uint32_t word = 0; word < 0x10000; ++word) {
        const uint16_t opcode = uint16_t(word);
        PlaceWord(opcode);
        const Decoded decoded = Disassemble(At);
        const int halts = hooks.halts;
        const Executed executed = Execute();
        const bool accepted = decoded.text.rfind("DC.W", 0) != 0;
        if (accepted && executed.flowChanged == 0 && hooks.halts == halts &&
            executed.length != decoded.length && !KnownLengthException(opcode, decoded.text))
            mismatches.push_back(opcode);
        Restore();
    }
    for (uint16_t m : mismatches) {
        PlaceWord(m);
        ADD_FAILURE() << std::hex << m << " " << Disassemble(At).text;
    }
    EXPECT_TRUE(mismatches.empty()) << mismatches.size() << " words, first $" << std::hex
                                    << (mismatches.empty() ? 0 : mismatches[0]);
}

// Code whose ten bytes cross a page edge takes the faithful path (decoders,
// operand reads through the memory map); code inside a page the fast one
// (executor table, host fetches). Both must leave the same registers, flags
// and data memory for every word that stays on its own instruction.
TEST_F(ExhaustiveDecodeTest, FastAndFaithfulPathsAgree)
{
    constexpr uint32_t PageEdge = 0x4FF8;  // ten bytes from here reach the next page
    constexpr size_t DataBytes = 0x3000;  // everything the operands can reach
    std::vector<uint8_t> fastMemory(DataBytes);
    int compared = 0;
    for (uint32_t word = 0; word < 0x10000; ++word) {
        const uint16_t opcode = uint16_t(word);
        PlaceWord(opcode);
        if (Disassemble(At).text.find(",PC") != std::string::npos)
            continue;  // the operand's address follows the instruction's
        const Executed fast = Execute();
        const CpuState fastCpu = Cpu;
        std::memcpy(fastMemory.data(), ram, DataBytes);
        Restore();
        Place(At, {0, 0, 0, 0, 0});
        PlaceWord(opcode, PageEdge);
        Cpu.PC = PageEdge;
        const Executed faithful = Execute();
        if (fast.flowChanged == 0 && faithful.flowChanged == 0) {
            ++compared;
            ASSERT_EQ(fast.length, faithful.length) << std::hex << word;
            ASSERT_EQ(std::memcmp(Cpu.D, fastCpu.D, sizeof Cpu.D), 0) << std::hex << word;
            ASSERT_EQ(std::memcmp(Cpu.A, fastCpu.A, sizeof Cpu.A), 0) << std::hex << word;
            ASSERT_EQ(Cpu.SR, fastCpu.SR) << std::hex << word;
            ASSERT_EQ(std::memcmp(ram, fastMemory.data(), DataBytes), 0) << std::hex << word;
        } else {
            ASSERT_EQ(fast.flowChanged, faithful.flowChanged) << std::hex << word;
        }
        Place(PageEdge, {0, 0, 0, 0, 0});
        Restore();
    }
    EXPECT_GT(compared, 40000);
}

// The same instructions with their data page served by two RAM banks, which
// sends every data access through the memory map's faithful path: registers,
// flags and memory come out as through the host fast path.
// Printed by name, so that a test's name carries no address that changes every run.
struct ExtensionCase {
    const char* name;
    const uint16_t* words;
    friend void PrintTo(const ExtensionCase& c, std::ostream* os) { *os << c.name; }
};

class OperandPathTest : public ExhaustiveDecodeTest,
                        public ::testing::WithParamInterface<ExtensionCase> { };

TEST_P(OperandPathTest, HostAndMemoryMapOperandPathsAgree)
{
    extension = GetParam().words;
    constexpr uint32_t DataEnd = 0x3000;  // the operands' reach; the code lies above
    constexpr uint32_t Split = 0x2800;  // where the second map's banks meet
    struct Outcome {
        CpuState cpu;
        Executed executed;
        uint64_t memory;
    };
    // FNV-1a of the data bytes, taken from the bank buffers below and above Split.
    const auto hashOf = [](const uint8_t* below, const uint8_t* above) {
        uint64_t hash = 14695981039346656037ull;
        for (uint32_t a = 0; a < DataEnd; ++a)
            hash = (hash ^ (a < Split ? below[a] : above[a - Split])) * 1099511628211ull;
        return hash;
    };
    std::vector<Outcome> fast(0x10000);
    for (uint32_t word = 0; word < 0x10000; ++word) {
        PlaceWord(uint16_t(word));
        fast[word].executed = Execute();
        fast[word].cpu = Cpu;
        fast[word].memory = hashOf(ram, ram + Split);
        Restore();
    }

    BankRanges split;
    split.first[0] = 0x0000;
    split.last[0] = Split - 1;
    split.first[1] = Split;
    split.last[1] = 0xFFFF;
    SetRamBanks(&split);
    ASSERT_EQ(InitTargetMemory(), 1);
    ASSERT_EQ(DirectReadSpan(0x2000, 1), nullptr);
    ASSERT_NE(DirectReadSpan(At, 10), nullptr);
    ram = nullptr;  // the single bank is gone
    uint8_t* low = TargetMemory.ram[0].buffer.get();
    uint8_t* high = TargetMemory.ram[1].buffer.get();  // from Split up
    std::vector<uint8_t> image(0x10000);
    std::memcpy(image.data(), ramSnapshot.data(), image.size());
    const auto load = [&] {
        std::memcpy(low, image.data(), Split);
        std::memcpy(high, image.data() + Split, 0x10000 - Split);
    };
    for (uint32_t word = 0; word < 0x10000; ++word) {
        load();
        Cpu = cpuSnapshot;
        PlaceCode(uint16_t(word));
        const Executed executed = Execute();
        const Outcome& expected = fast[word];
        ASSERT_EQ(executed.length, expected.executed.length) << std::hex << word;
        ASSERT_EQ(executed.flowChanged, expected.executed.flowChanged) << std::hex << word;
        ASSERT_EQ(Cpu, expected.cpu) << std::hex << word;
        ASSERT_EQ(hashOf(low, high), expected.memory) << std::hex << word;
    }
}

INSTANTIATE_TEST_SUITE_P(ExtensionWords, OperandPathTest,
    ::testing::Values(ExtensionCase {"plain", Extension}, ExtensionCase {"movem", MovemExtension}));

}  // namespace
