/*
 * Checks the simple port devices without any real window: the segment tables first, then what a
 * write leaves in a device and how much of its view it repaints, then the switches. Each device
 * test makes its own LibraryFixture, opens a device through its library, drives it with OutputSim
 * or Command, and reads the result from the device's out bytes, from InputSim and from the marks
 * and updates recorded by the fixture's view. The write cases are a table run through one
 * parameterised test, so a new case is one more row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeDeviceHost.h"
#include "devices/PortDevices.h"

namespace panelux::test {
namespace {

// Segment letters to bits, as the boards wire them.
uint8_t Segments(const std::string& letters)
{
    // A letter's position is its bit number: a is bit 0, b bit 1, c bit 5 and the point bit 7.
    // "bc" gives 0x02 | 0x20 = 0x22. Callers may pass only letters found here, since the position
    // is used as a shift count.
    const std::string order = "abfgecd.";
    uint8_t bits = 0;
    for (char c : letters)
        bits |= static_cast<uint8_t>(1 << order.find(c));
    return bits;
}

TEST(HexSegments, EachDigitLightsItsShape)
{
    // Indexed by the digit's value. The 6 has its top segment and the 9 goes without its bottom
    // one, so neither may be swapped for the other common shape.
    const char* shapes[16] = {"abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc",
        "abcdefg", "abcfg", "abcefg", "cdefg", "adef", "bcdeg", "adefg", "aefg"};
    for (unsigned v = 0; v < 16; ++v)
        EXPECT_EQ(HexSegments[v], Segments(shapes[v])) << v;
    // Only the low four bits choose the shape: 0x1A shows A.
    EXPECT_EQ(HexDigitSegments(0x1A), HexSegments[0xA]);
}

TEST(SegmentLines, EveryDigitDrawsEachSegmentOnce)
{
    for (const auto* lines : {SevenSegmentLines, HexLeftDigitLines, HexRightDigitLines}) {
        unsigned bits = 0;
        for (int i = 0; i < 7; ++i)
            bits |= 1u << lines[i].bit;
        // Seven lines can fill seven different bits only if none repeats, so this one comparison
        // rules out both a double and a gap. Bit 7, the point, is not among them.
        EXPECT_EQ(bits, 0x7Fu);
    }
}

TEST(LedRow, GapBetweenNibbles)
{
    // LEDs stand 9 apart, with 19 more between the fourth and the fifth: 102 + 3 * 9 = 129, then
    // 102 + 4 * 9 + 19 = 157.
    const int expected[8] = {102, 111, 120, 129, 157, 166, 175, 184};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(LedRowX(102, i), expected[i]) << i;
}

// A write, and what the device then holds, reads and asks of its window.
struct WriteCase {
    const char* what;
    int kind;
    std::vector<std::pair<unsigned, unsigned>> writes;  // value, register
    uint8_t out0, out1;
    size_t marks;  // invalidations over all the writes
    // Grows with each write, even one that marks nothing for repainting.
    int updates;
};

// For the hex display out0 is the right digit and out1 the left: 0xA5 gives 0x6D for the 5 and
// 0x3F for the A. A seven segment digit starts dark, so a first 0 marks nothing, while a parallel
// output marks on its first write whatever the value.
const WriteCase WriteCases[] = {
    {"parallel first write repaints whatever its value", ParallelOutput, {{0xFF, 0}}, 0xFF, 0, 1,
        1},
    {"parallel same value again draws nothing", ParallelOutput, {{0x80, 0}, {0x80, 0}}, 0x80, 0, 1,
        2},
    {"parallel change repaints", ParallelOutput, {{0x80, 0}, {0x01, 0}}, 0x01, 0, 2, 2},
    {"parallel register 1 is stored only", ParallelOutput, {{0x80, 0}, {0x33, 1}}, 0x80, 0x33, 1,
        2},
    {"io port the same", IoPort, {{0x0F, 0}, {0x0F, 0}}, 0x0F, 0, 1, 2},
    {"seven segment first 0xFF lights the digit", SevenSegmentDisplay, {{0xFF, 0}}, 0xFF, 0, 1, 1},
    {"seven segment first 0 is already shown", SevenSegmentDisplay, {{0x00, 0}}, 0x00, 0, 0, 1},
    {"seven segment repeat draws nothing", SevenSegmentDisplay, {{0x5B, 0}, {0x5B, 0}}, 0x5B, 0, 1,
        2},
    {"hex A5", HexDisplay, {{0xA5, 0}}, 0x6D, 0x3F, 1, 1},
    {"hex keeps the low byte of the value", HexDisplay, {{0x1A5, 0}}, 0x6D, 0x3F, 1, 1},
    {"hex any register shows its byte", HexDisplay, {{0x21, 3}}, 0x22, 0x5B, 1, 1},
    {"dip switch write has no visible effect", DipSwitchInput, {{0x55, 0}}, 0x55, 0, 1, 1},
};

class PortWrite : public testing::TestWithParam<WriteCase> { };

TEST_P(PortWrite, RegistersAndRepaints)
{
    const WriteCase& c = GetParam();
    LibraryFixture f;
    const int h = f.library.OpenSim(c.kind, "$3E0001", 0);
    ASSERT_GE(h, 0);
    for (auto [value, reg] : c.writes)
        ASSERT_EQ(f.library.OutputSim(h, value, reg), 1);
    const SimDevice& d = *f.library.Find(h);
    EXPECT_EQ(d.out[0], c.out0);
    EXPECT_EQ(d.out[1], c.out1);
    EXPECT_EQ(f.ViewOf(h).marks.size(), c.marks);
    EXPECT_EQ(f.ViewOf(h).updates, c.updates);
    // Written values must not come back as input, since that reads the switches alone.
    EXPECT_EQ(f.library.InputSim(h, 0), 0);  // no switch was touched
}

// Test names may hold only letters, digits and underscores, so the index is used and not the text
// in what. A row put in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Kinds, PortWrite, testing::ValuesIn(WriteCases),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(PortWrite, SevenSegmentRepaintsOnlyItsDigit)
{
    LibraryFixture f;
    const int h = f.library.OpenSim(SevenSegmentDisplay, "$1", 0);
    f.library.OutputSim(h, 0x5B, 0);
    ASSERT_EQ(f.ViewOf(h).marks.size(), 1u);
    const auto& mark = f.ViewOf(h).marks[0];
    EXPECT_FALSE(mark.whole);
    EXPECT_EQ(mark.area.left, 82);
    EXPECT_EQ(mark.area.top, 187);
    EXPECT_EQ(mark.area.right, 109);
    EXPECT_EQ(mark.area.bottom, 232);
}

TEST(PortWrite, HexDisplayStartsShowingZeros)
{
    LibraryFixture f;
    const int h = f.library.OpenSim(HexDisplay, "$1", 0);
    // 0x77 is segments a to f without g, the shape of 0, in both digits.
    EXPECT_EQ(f.library.Find(h)->out[0], 0x77);
    EXPECT_EQ(f.library.Find(h)->out[1], 0x77);
}

TEST(Switches, ClickTogglesItsBitAndIsReadBack)
{
    for (int kind : {DipSwitchInput, IoPort}) {
        LibraryFixture f;
        const int h = f.library.OpenSim(kind, "$1", 0);
        f.library.OutputSim(h, 0x0F, 0);  // the LEDs never reach the switch byte
        // The command id is the switch's own bit. Each command flips that bit and leaves the
        // others, so 0x80 and then 0x01 read back as 0x81, and repeating both returns to 0.
        EXPECT_EQ(f.library.Command(h, 0x80), 1);
        // The cast compares the low byte alone, whatever sign the result has with bit 7 set.
        EXPECT_EQ(static_cast<uint8_t>(f.library.InputSim(h, 0)), 0x80) << kind;
        EXPECT_EQ(f.library.Command(h, 0x01), 1);
        EXPECT_EQ(static_cast<uint8_t>(f.library.InputSim(h, 0)), 0x81) << kind;
        f.library.Command(h, 0x80);
        f.library.Command(h, 0x01);
        EXPECT_EQ(f.library.InputSim(h, 0), 0) << kind;
        EXPECT_EQ(f.library.Find(h)->out[0], 0x0F);
        EXPECT_TRUE(f.ViewOf(h).marks.back().whole);
    }
}

TEST(Switches, OutputOnlyKindsTakeNoCommands)
{
    for (int kind : {ParallelOutput, SevenSegmentDisplay, HexDisplay}) {
        LibraryFixture f;
        const int h = f.library.OpenSim(kind, "$1", 0);
        // 0 tells that the command was not taken, and the input byte must stay 0 after it.
        EXPECT_EQ(f.library.Command(h, 0x80), 0) << kind;
        EXPECT_EQ(f.library.InputSim(h, 0), 0) << kind;
    }
}

}  // namespace
}  // namespace panelux::test
