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
    void PlaceWord(uint16_t opcode)
    {
        Place(At, {opcode, Extension[0], Extension[1], Extension[2], Extension[3]});
        std::memcpy(ramSnapshot.data(), ram, ramSnapshot.size());
        cpuSnapshot = Cpu;
    }
    bool CpuUnchanged() const
    {
        return std::memcmp(Cpu.D, cpuSnapshot.D, sizeof Cpu.D) == 0 &&
               std::memcmp(Cpu.A, cpuSnapshot.A, sizeof Cpu.A) == 0 && Cpu.PC == cpuSnapshot.PC &&
               Cpu.SR == cpuSnapshot.SR && Cpu.USP == cpuSnapshot.USP && Cpu.SavedSsp == cpuSnapshot.SavedSsp &&
               Cpu.Stopped == cpuSnapshot.Stopped;
    }
    void Restore()
    {
        std::memcpy(ram, ramSnapshot.data(), ramSnapshot.size());
        Cpu = cpuSnapshot;
    }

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
    if (line == 0 && (opcode & 0x3F) == 0x3C && (group == 0x0400 || group == 0x0600 || group == 0x0C00))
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
        ASSERT_TRUE(CpuUnchanged()) << std::hex << word;
        ASSERT_EQ(std::memcmp(ram, ramSnapshot.data(), ramSnapshot.size()), 0) << std::hex << word;
        ASSERT_EQ(flow, 0u) << std::hex << word;
        ASSERT_EQ(length, decoded.length) << std::hex << word;
        ASSERT_TRUE(length >= 2 && length <= 10 && length % 2 == 0) << std::hex << word << " " << length;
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
        if (accepted && executed.flowChanged == 0 && hooks.halts == halts && executed.length != decoded.length &&
            !KnownLengthException(opcode, decoded.text))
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

} // namespace
