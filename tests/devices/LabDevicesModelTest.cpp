// The keypad, the six-digit display and the printer on the library's logic,
// with their windows' timers on a virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeDeviceHost.h"
#include "devices/KeypadDevice.h"
#include "devices/PrinterDevice.h"
#include "devices/SixDigitDisplay.h"

namespace panelux::test {
namespace {

// Cases are named by their place in the table; the trace gives their text.
const auto CaseName = [](const auto& info) { return "case" + std::to_string(info.index); };

struct LabFixture : LibraryFixture, testing::Test {
    int Open(int kind, int option = 0)
    {
        handle = library.OpenSim(kind, "$3E0A01", 0);
        // 0 means leave the option word as the device set it on opening. A test that wants the
        // word 0 itself has to call SetOptionSim, as the printer's register test does.
        if (option)
            library.SetOptionSim(handle, option);
        return handle;
    }
    SimDevice& Device() { return *library.Find(handle); }
    uint8_t Read(unsigned reg) { return static_cast<uint8_t>(library.InputSim(handle, reg)); }
    int handle = -1;
};

// ---- keypad ----

struct KeyStep {
    enum { Click, Menu, Write, Option } op;
    int arg;  // key number, menu item, row select, option word
    int reg0, reg1;  // the registers afterwards
    int pending;
};

struct KeypadCase {
    const char* what;
    int option;
    // The steps run on one device without reopening it, so each starts with the keys still down
    // and the row select left by the steps before.
    std::vector<KeyStep> steps;
};

// Key n sits in row n / 4, column n % 4, and in the plain matrix it pulls bit 3 - n % 4 low. With
// select 0x10 keys 2 and 4 are both seen, bits 1 and 3 low, 0xF5; select 0x02 leaves only row 1,
// so key 4 alone gives 0xF7. Switching interfaces keeps the register that the new one does not
// drive: key 9's code 0x06 still reads back after FennorItem, and the columns 0xFB after
// KesloItem.
const KeypadCase KeypadCases[] = {
    {"encoder: the lowest key down wins; the last code stays with no key down", 1,
        {{KeyStep::Write, 0, 0x80, 0, 0}, {KeyStep::Click, 6, 0x09, 0, 0},
            {KeyStep::Click, 1, 0x04, 0, 0}, {KeyStep::Click, 6, 0x04, 0, 0},
            {KeyStep::Click, 1, 0x84, 0, 0}, {KeyStep::Click, 15, 0x0F, 0, 0},
            {KeyStep::Click, 15, 0x8F, 0, 0}}},
    {"matrix: a single select bit leaves only its own row", 2,
        {{KeyStep::Click, 2, 0x80, 0xFF, 0}, {KeyStep::Write, 0x01, 0x80, 0xFD, 0},
            {KeyStep::Write, 0x02, 0x80, 0xFF, 0}, {KeyStep::Write, 0x03, 0x80, 0xFF, 0},
            {KeyStep::Write, 0x00, 0x80, 0xFF, 0}, {KeyStep::Write, 0x0F, 0x80, 0xFD, 0},
            {KeyStep::Write, 0x10, 0x80, 0xFD, 0}, {KeyStep::Click, 4, 0x80, 0xF5, 0},
            {KeyStep::Write, 0x02, 0x80, 0xF7, 0}}},
    {"transposed matrix: each select bit enables one row, columns in the high nibble", 3,
        {{KeyStep::Click, 0, 0x80, 0xF0, 0}, {KeyStep::Write, 0x08, 0x80, 0x70, 0},
            {KeyStep::Write, 0x01, 0x80, 0xF0, 0}, {KeyStep::Click, 15, 0x80, 0xE0, 0},
            {KeyStep::Write, 0x09, 0x80, 0x60, 0}}},
    {"a key in a disabled row raises nothing until its row is selected", 0x12,
        {{KeyStep::Write, 0x02, 0x80, 0xFF, 0}, {KeyStep::Click, 0, 0x80, 0xFF, 0},
            {KeyStep::Write, 0x01, 0x80, 0xF7, 1}, {KeyStep::Menu, DisableItem, 0x80, 0xF7, 0},
            {KeyStep::Menu, EnableItem, 0x80, 0xF7, 1}, {KeyStep::Click, 0, 0x80, 0xFF, 0}}},
    {"the encoder requests while any key is down", 0x11,
        {{KeyStep::Click, 5, 0x05, 0, 1}, {KeyStep::Click, 5, 0x85, 0, 0}}},
    {"interfaces change apart from the interrupt bits", 0x11,
        {{KeyStep::Click, 9, 0x06, 0, 1}, {KeyStep::Menu, FennorItem, 0x06, 0xFF, 0},
            {KeyStep::Write, 0x04, 0x06, 0xFB, 1}, {KeyStep::Menu, KesloItem, 0x06, 0xFB, 1},
            {KeyStep::Menu, ThirdInterfaceItem, 0x06, 0xF0, 0}}},
    {"an option with no interface reads nothing", 0x14,
        {{KeyStep::Click, 0, 0x80, 0, 0}, {KeyStep::Write, 0x0F, 0x80, 0, 0}}},
};

class KeypadModel : public LabFixture, public testing::WithParamInterface<KeypadCase> { };

TEST_P(KeypadModel, RegistersAndRequest)
{
    const KeypadCase& c = GetParam();
    Open(Keyboard, c.option);
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const KeyStep& s = c.steps[i];
        SCOPED_TRACE(testing::Message() << c.what << ", step " << i);
        switch (s.op) {
        // Key ids are single bits, 1 to 1 << 15, and go through the same Command as the menu
        // items; it answers 1 for an id the device handles.
        case KeyStep::Click: EXPECT_EQ(library.Command(handle, 1 << s.arg), 1); break;
        case KeyStep::Menu: EXPECT_EQ(library.Command(handle, s.arg), 1); break;
        case KeyStep::Write: library.OutputSim(handle, s.arg, 0); break;
        case KeyStep::Option: library.SetOptionSim(handle, s.arg); break;
        }
        EXPECT_EQ(Read(0), s.reg0);
        EXPECT_EQ(Read(1), s.reg1);
        EXPECT_EQ(library.IsPluxPendingIrq(handle), s.pending);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, KeypadModel, testing::ValuesIn(KeypadCases), CaseName);

TEST_F(LabFixture, KeypadMenuChecksFollowTheOptionWord)
{
    Open(Keyboard);
    FakeView& view = ViewOf(handle);
    // checkedInterface is 0 where no item may be checked: 0x90 has a low nibble of 0, which names
    // no interface, while its upper bits still count as enabled.
    const struct {
        int option;
        int checkedInterface;
        bool enabled;
    } cases[] = {{1, KesloItem, false}, {0x32, FennorItem, true}, {0x03, ThirdInterfaceItem, false},
        {0x90, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        library.SetOptionSim(handle, c.option);
        for (int id : {KesloItem, FennorItem, ThirdInterfaceItem})
            EXPECT_EQ(view.checks[id], id == c.checkedInterface) << id;
        EXPECT_EQ(view.checks[EnableItem], c.enabled);
        EXPECT_EQ(view.checks[DisableItem], !c.enabled);
    }
}

// The lamps show the lines as the registers read them.
TEST_F(LabFixture, KeypadLinesForTheLamps)
{
    Open(Keyboard, 2);
    library.Command(handle, 1 << 13);  // row 3, column 1
    library.OutputSim(handle, 0x08, 0);  // only row 3
    const KeypadLines lines = ReadKeypadLines(Device());
    // Both nibbles run from the high end, so row 3 is bit 0 and column 1 is bit 2. Only row 3 is
    // enabled, which leaves 1110 = 0xE disabled; the pressed key pulls column 1 low, 1011 = 0xB.
    EXPECT_EQ(lines.disabledRows, 0xEu);
    EXPECT_EQ(lines.columns, 0xBu);
    EXPECT_TRUE(lines.keyFlag);
}

// ---- display ----

struct DisplayCase {
    const char* what;
    int option;
    std::vector<std::pair<unsigned, unsigned>> writes;  // register, value
    uint8_t shown[6];
};

// Builds the writes of one load: the control word to register 1, the strobe's 1 and 0 to register
// 0, then each value to register 1. Load(0x90, {5}) gives {1, 0x90}, {0, 1}, {0, 0}, {1, 5}. With
// strobe false the middle pair is left out.
std::vector<std::pair<unsigned, unsigned>> Load(
    unsigned control, std::vector<unsigned> values, bool strobe = true)
{
    std::vector<std::pair<unsigned, unsigned>> w {{1, control}};
    if (strobe)
        w.insert(w.end(), {{0, 1}, {0, 0}});
    for (unsigned v : values)
        w.push_back({1, v});
    return w;
}

// Joins write lists in argument order; the comma fold runs left to right, and the display depends
// on that order. A bare braced list cannot be deduced as a part, so callers spell out the vector
// type.
template <typename... Parts> std::vector<std::pair<unsigned, unsigned>> Then(Parts... parts)
{
    std::vector<std::pair<unsigned, unsigned>> all;
    (all.insert(all.end(), parts.begin(), parts.end()), ...);
    return all;
}

// Expected patterns are looked up in the library's own tables, so the cases below check which code
// reaches which digit; the exports test compares fixed pattern bytes. Both names have to stand
// before DisplayCases, which reads through them.
const uint8_t* CodeB = CodeBSegments;
const uint8_t* Hex = HexDecodeSegments;

// Each control word that opens a load here has bit 0x10 set; 0x20 by itself loads nothing.
// Together with 0x10, 0x20 chooses no decode, even when 0x40 is set too (0xF0), and 0x40 without
// it chooses hexadecimal. Code B uses the low nibble only: 0x8A shows the minus of 10, 0xFF the
// blank of 15. Undecoded bits move to the display's own segment order, 0x40 to bit 0 and 0x01 to
// bit 6. In the multiplexed select 0xF3, bits 2 and 3 are low, so the third and fourth digits
// light.
const DisplayCase DisplayCases[] = {
    {"Code B: eight codes loaded, the first six shown", 1, Load(0x90, {1, 2, 3, 4, 5, 6, 7, 8}),
        {CodeB[1], CodeB[2], CodeB[3], CodeB[4], CodeB[5], CodeB[6]}},
    {"dark until the eighth code", 1, Load(0x90, {1, 2, 3, 4, 5, 6, 7}), {}},
    {"Code B's own signs: minus, E, H, L, P, blank; the point never lit", 1,
        Load(0x10, {0x8A, 0x0B, 0x0C, 0x0D, 0x0E, 0xFF, 0, 0}),
        {0x08, CodeB[11], CodeB[12], CodeB[13], CodeB[14], 0x00}},
    {"hexadecimal: A to F", 1, Load(0xD0, {10, 11, 12, 13, 14, 15, 0, 0}),
        {Hex[10], Hex[11], Hex[12], Hex[13], Hex[14], Hex[15]}},
    {"no decode: each bit to its segment", 1,
        Load(0xB0, {0x40, 0x02, 0x20, 0x04, 0x08, 0x10, 0, 0}),
        {0x01, 0x02, 0x04, 0x08, 0x10, 0x20}},
    {"no decode with the other mode bits: bottom and point", 1,
        Load(0xF0, {0x01, 0x80, 0xFF, 0, 0, 0, 0, 0}), {0x40, 0x80, 0xFF, 0, 0, 0}},
    {"a strobe of 1 blanks a loaded display", 1,
        Then(Load(0x90, {1, 2, 3, 4, 5, 6, 7, 8}),
            std::vector<std::pair<unsigned, unsigned>> {{0, 1}}),
        {}},
    {"a new load needs the control word again", 1,
        Then(Load(0x90, {1, 2, 3, 4, 5, 6, 7, 8}),
            std::vector<std::pair<unsigned, unsigned>> {
                {0, 1}, {0, 0}, {1, 3}, {1, 3}, {1, 3}, {1, 3}, {1, 3}, {1, 3}, {1, 3}, {1, 3}}),
        {}},
    {"a strobe without a control word loads nothing", 1, Load(0x20, {1, 2, 3, 4, 5, 6, 7, 8}), {}},
    {"a 0 without the 1 before it loads nothing", 1,
        Then(std::vector<std::pair<unsigned, unsigned>> {{1, 0x90}, {0, 2}, {0, 0}},
            Load(0x90, {1, 2, 3, 4, 5, 6, 7, 8}, false)),
        {}},
    {"more than eight codes change nothing", 1,
        Then(Load(0x90, {1, 2, 3, 4, 5, 6, 7, 8}),
            std::vector<std::pair<unsigned, unsigned>> {{1, 9}, {1, 9}}),
        {CodeB[1], CodeB[2], CodeB[3], CodeB[4], CodeB[5], CodeB[6]}},
    {"multiplexed: the pattern on the selected digits, active low", 2, {{0, 0x77}, {1, 0xDE}},
        {0x77, 0, 0, 0, 0, 0x77}},
    {"the third interface multiplexes the same way", 3, {{0, 0x81}, {1, 0xF3}},
        {0, 0, 0x81, 0x81, 0, 0}},
    {"an option outside 1 to 3 stays dark", 4, {{0, 0xFF}, {1, 0x00}}, {}},
};

class DisplayModel : public LabFixture, public testing::WithParamInterface<DisplayCase> { };

TEST_P(DisplayModel, DigitsShown)
{
    const DisplayCase& c = GetParam();
    Open(Display, c.option);
    for (auto [reg, value] : c.writes)
        EXPECT_EQ(library.OutputSim(handle, value, reg), 1);
    for (int k = 0; k < DisplayDigits; ++k)
        EXPECT_EQ(DisplayDigitSegments(Device(), k), c.shown[k]) << c.what << ", digit " << k;
    EXPECT_EQ(Read(0), 0);
    EXPECT_EQ(Read(1), 0);
    // An index on either side of 0 to 5 has to give 0, the same as a dark digit.
    EXPECT_EQ(DisplayDigitSegments(Device(), -1), 0);
    EXPECT_EQ(DisplayDigitSegments(Device(), 6), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DisplayModel, testing::ValuesIn(DisplayCases), CaseName);

TEST_F(LabFixture, DisplayInterfaceChangeKeepsTheDigitMemory)
{
    Open(Display);
    for (auto [reg, value] : Load(0x90, {1, 2, 3, 4, 5, 6, 7, 8}))
        library.OutputSim(handle, value, reg);
    FakeView& view = ViewOf(handle);
    EXPECT_EQ(library.Command(handle, FennorItem), 1);
    EXPECT_TRUE(view.checks[FennorItem]);
    EXPECT_FALSE(view.checks[KesloItem]);
    EXPECT_EQ(view.checks.count(EnableItem), 0u);  // the display has no interrupts menu
    EXPECT_EQ(library.Command(handle, KesloItem), 1);
    // Nothing was written since the eight codes, so the 1 in the first digit shows that the load
    // survived the change to the multiplexed interface and back.
    EXPECT_EQ(DisplayDigitSegments(Device(), 0), CodeB[1]);
    // On the keypad id 1 is the first key; the display has no such command and answers 0.
    EXPECT_EQ(library.Command(handle, 1), 0);
}

// ---- printer ----

struct PrintStep {
    enum { Wait, Write, Click, Option } op;
    int arg;  // milliseconds, register, button, option word
    int value;  // the value written
    uint8_t status;  // register 1 afterwards
    std::string paper;  // the paper afterwards
    int pending;
};

struct PrinterCase {
    const char* what;
    int option;  // 0: interface 1 as opened
    std::vector<PrintStep> steps;
};

constexpr uint8_t Full = PaperPresent | OnLine | Ready;

// Times run from the start of a case, and a button acts 400 ms after its click. Dropped print:
// reset is clicked at 0, the strobe comes at 360 with busy due at 410, but the reset at 400 is
// first, so 'G' is not printed. Interface 2: prints fall at 250, 500 and 750, and the reset
// clicked at 360 acts at 760, before the busy due at 800, which leaves "HHH". Paper button:
// clicked at 650, it empties the paper at 1050, while the print timer keeps its beat and prints
// again at 1200.
const PrinterCase PrinterCases[] = {
    {"interface 1 prints the data lines every 200 ms and changes no status", 0,
        {{PrintStep::Write, 0, 'A', 7, "", 0}, {PrintStep::Wait, 199, 0, 7, "", 0},
            {PrintStep::Wait, 1, 0, 7, "A", 0}, {PrintStep::Wait, 400, 0, 7, "AAA", 0},
            {PrintStep::Write, 0, 'b', 7, "AAA", 0}, {PrintStep::Wait, 200, 0, 7, "AAAb", 0}}},
    {"interface 2 repeats its busy and print cycle every 250 ms", 2,
        {{PrintStep::Write, 0, 'C', Ready, "", 0}, {PrintStep::Wait, 50, 0, 0, "", 0},
            {PrintStep::Wait, 199, 0, 0, "", 0}, {PrintStep::Wait, 1, 0, Ready, "C", 0},
            {PrintStep::Wait, 50, 0, 0, "C", 0}, {PrintStep::Wait, 200, 0, Ready, "CC", 0}}},
    {"interface 3 prints only after the strobe", 3,
        {{PrintStep::Write, 0, 'B', Ready, "", 0}, {PrintStep::Wait, 1000, 0, Ready, "", 0},
            {PrintStep::Write, 2, DataValid, Ready, "", 0}, {PrintStep::Wait, 49, 0, Ready, "", 0},
            {PrintStep::Wait, 1, 0, 0, "", 0}, {PrintStep::Wait, 199, 0, 0, "", 0},
            {PrintStep::Wait, 1, 0, Ready, "B", 0}, {PrintStep::Wait, 1000, 0, Ready, "B", 0},
            {PrintStep::Write, 2, 0, Ready, "B", 0}, {PrintStep::Wait, 1000, 0, Ready, "B", 0}}},
    {"interface 4 off-line stays busy; reset brings it back", 4,
        {{PrintStep::Click, OffLineButton, 0, Full, "", 0},
            {PrintStep::Wait, 400, 0, PaperPresent, "", 0}, {PrintStep::Write, 0, 'D', 1, "", 0},
            {PrintStep::Write, 2, DataValid, 1, "", 0}, {PrintStep::Wait, 1000, 0, 1, "", 0},
            {PrintStep::Click, ResetButton, 0, 1, "", 0}, {PrintStep::Wait, 400, 0, Full, "", 0},
            {PrintStep::Write, 2, DataValid, Full, "", 0},
            {PrintStep::Wait, 250, 0, Full, "D", 0}}},
    {"interface 5 requests while ready; a data write clears it only until the repaint", 5,
        {{PrintStep::Write, 0, 'E', Full | InterruptFlag, "", 1},
            {PrintStep::Write, 2, DataValid, PaperPresent | OnLine, "", 0},
            {PrintStep::Wait, 199, 0, PaperPresent | OnLine, "", 0},
            {PrintStep::Wait, 1, 0, Full | InterruptFlag, "E", 1},
            {PrintStep::Click, ResetButton, 0, Full | InterruptFlag, "E", 1},
            {PrintStep::Wait, 400, 0, Full | InterruptFlag, "E", 1}}},
    {"interface 6: the mask holds the request back", 6,
        {{PrintStep::Write, 0, 'F', Full, "", 0},
            {PrintStep::Write, 2, DataValid | 1, 1 | 2, "", 0},
            {PrintStep::Wait, 200, 0, Full, "F", 0}, {PrintStep::Write, 2, DataValid, 3, "F", 0},
            {PrintStep::Wait, 200, 0, Full | InterruptFlag, "FF", 1},
            {PrintStep::Write, 2, 1, Full, "FF", 0}}},
    {"reset drops a print still waiting for busy", 3,
        {{PrintStep::Click, ResetButton, 0, Ready, "", 0}, {PrintStep::Wait, 360, 0, Ready, "", 0},
            {PrintStep::Write, 0, 'G', Ready, "", 0},
            {PrintStep::Write, 2, DataValid, Ready, "", 0}, {PrintStep::Wait, 40, 0, Ready, "", 0},
            {PrintStep::Wait, 1000, 0, Ready, "", 0}}},
    {"reset ends interface 2's cycle, also between its print and its busy", 2,
        {{PrintStep::Write, 0, 'H', Ready, "", 0}, {PrintStep::Wait, 360, 0, 0, "H", 0},
            {PrintStep::Click, ResetButton, 0, 0, "H", 0},
            {PrintStep::Wait, 400, 0, Ready, "HHH", 0},
            {PrintStep::Wait, 2000, 0, Ready, "HHH", 0}}},
    {"the paper button empties the paper", 0,
        {{PrintStep::Write, 0, 'I', 7, "", 0}, {PrintStep::Wait, 650, 0, 7, "III", 0},
            {PrintStep::Click, PaperButton, 0, 7, "III", 0},
            {PrintStep::Wait, 350, 0, 7, "IIIII", 0}, {PrintStep::Wait, 50, 0, 7, "", 0},
            {PrintStep::Wait, 150, 0, 7, "I", 0}}},
    {"choosing another interface ends the old one's printing; the same one lets it go on", 0,
        {{PrintStep::Write, 0, 'K', 7, "", 0}, {PrintStep::Wait, 200, 0, 7, "K", 0},
            {PrintStep::Option, 1, 0, Ready, "K", 0}, {PrintStep::Wait, 200, 0, Ready, "KK", 0},
            {PrintStep::Option, 2, 0, Ready, "KK", 0}, {PrintStep::Wait, 2000, 0, Ready, "KK", 0},
            {PrintStep::Write, 0, 'L', Ready, "KK", 0}, {PrintStep::Wait, 150, 0, 0, "KK", 0},
            {PrintStep::Option, 3, 0, Ready, "KK", 0}, {PrintStep::Wait, 2000, 0, Ready, "KK", 0}}},
    {"an option outside 1 to 6 prints nothing", 7,
        {{PrintStep::Write, 0, 'J', Ready, "", 0}, {PrintStep::Write, 2, DataValid, Ready, "", 0},
            {PrintStep::Click, ResetButton, 0, Ready, "", 0},
            {PrintStep::Wait, 1000, 0, Ready, "", 0}}},
};

class PrinterModel : public LabFixture, public testing::WithParamInterface<PrinterCase> {
protected:
    // Only the first count characters of bufferA are on the paper; what lies behind them is not
    // compared.
    std::string Paper()
    {
        const SimDevice& d = Device();
        return std::string(d.bufferA.begin(), d.bufferA.begin() + d.count);
    }
};

TEST_P(PrinterModel, StatusPaperAndRequest)
{
    const PrinterCase& c = GetParam();
    // With option 0 the printer stays as opened, interface 1 with status 7. Choosing interface 1
    // through SetOptionSim gives Ready alone, so the two starts are not interchangeable.
    Open(SimplePrinter, c.option);
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const PrintStep& s = c.steps[i];
        SCOPED_TRACE(testing::Message() << c.what << ", step " << i);
        switch (s.op) {
        case PrintStep::Wait: Advance(handle, s.arg); break;
        case PrintStep::Write: library.OutputSim(handle, s.value, s.arg); break;
        case PrintStep::Click: EXPECT_EQ(library.Command(handle, s.arg), 1); break;
        // Choosing interface 1 again takes the status from 7 to Ready but keeps the print timer:
        // 'K' comes once more 200 ms later, although the same call sets out[0] to 0. The character
        // to print therefore has to be held apart from that register.
        case PrintStep::Option: library.SetOptionSim(handle, s.arg); break;
        }
        EXPECT_EQ(Read(1), s.status);
        EXPECT_EQ(Paper(), s.paper);
        EXPECT_EQ(library.IsPluxPendingIrq(handle), s.pending);
        // Register 1 is the one that reads back here; data and control read 0 even straight after
        // a write to them.
        for (unsigned reg : {0u, 2u, 3u})
            EXPECT_EQ(Read(reg), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PrinterModel, testing::ValuesIn(PrinterCases), CaseName);

TEST_F(LabFixture, PrinterInterfaceOneStopsAtAFullPaper)
{
    Open(SimplePrinter);
    library.OutputSim(handle, 'A', 0);
    // The paper takes 160 characters at 200 ms each, so one millisecond before 32000 the last one
    // is still missing.
    Advance(handle, 200L * PaperSize - 1);
    EXPECT_EQ(Device().count, PaperSize - 1);
    Advance(handle, 1);
    EXPECT_EQ(Device().count, PaperSize);
    // Fifty more periods must add nothing. The status keeps its 7, paper present included,
    // although the paper is full; compare interface 4 in the next test.
    Advance(handle, 10000);
    EXPECT_EQ(Device().count, PaperSize);
    EXPECT_EQ(Read(1), 7);
    EXPECT_EQ(std::string(Device().bufferA.begin(), Device().bufferA.end()), std::string(160, 'A'));
}

TEST_F(LabFixture, PrinterFullPaperClearsPaperPresentUntilEmptied)
{
    Open(SimplePrinter, 4);
    // Runs 161 rounds, one more than the paper holds, so that the last strobe meets a full paper.
    // The 250 ms let each print finish before the next data write.
    for (int i = 0; i <= PaperSize; ++i) {
        library.OutputSim(handle, 'a' + i % 26, 0);
        library.OutputSim(handle, DataValid, 2);
        Advance(handle, 250);
    }
    EXPECT_EQ(Device().count, PaperSize);
    // The 160th character has to stay: 159 % 26 is 3, a 'd'. The 'e' of the extra round must not
    // replace it.
    EXPECT_EQ(Device().bufferA[PaperSize - 1], 'a' + (PaperSize - 1) % 26);
    EXPECT_EQ(Read(1), OnLine | Ready);
    library.Command(handle, PaperButton);
    Advance(handle, 400);
    EXPECT_EQ(Device().count, 0);
    EXPECT_EQ(Read(1), Full);
}

TEST_F(LabFixture, PrinterChoosingAnInterfaceResetsItsRegisters)
{
    Open(SimplePrinter);
    FakeView& view = ViewOf(handle);
    const struct {
        int option;
        // Interface 5 comes up with its request already raised; 6 comes up with the mask set in
        // the control register and so without the interrupt flag.
        uint8_t control, status;
    } cases[] = {{1, 0, Ready}, {3, 0, Ready}, {4, 0, Full}, {5, 0, Full | InterruptFlag},
        {6, InterruptMask, Full}, {0, 0, Ready}, {-3, 0, Ready}, {99, 0, Ready}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        // Both registers are filled first, so that a reset to 0 can be told from a register that
        // was left alone. These writes still go to the interface of the case before.
        library.OutputSim(handle, 0x33, 2);
        library.OutputSim(handle, 0x41, 0);
        library.SetOptionSim(handle, c.option);
        EXPECT_EQ(Device().out[0], 0);
        EXPECT_EQ(Device().out[2], c.control);
        EXPECT_EQ(Read(1), c.status);
        // Items and pictures count from 0, interfaces from 1: option 4 checks the item at offset 3
        // and shows picture 3. Outside 1 to 6 no item is checked and the picture is -1.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(view.checks[FirstInterfaceItem + i], i + 1 == c.option);
        EXPECT_EQ(ShownPicture(SimplePrinter, c.option),
            c.option >= 1 && c.option <= 6 ? c.option - 1 : -1);
    }
    // The menu items choose the same way.
    EXPECT_EQ(library.Command(handle, FirstInterfaceItem + 5), 1);
    EXPECT_EQ(library.GetOptionSim(handle), 6);
    EXPECT_EQ(library.Command(handle, FirstInterfaceItem + 6), 0);
}

// The buttons are shown held for 400 ms of their own timers.
TEST_F(LabFixture, PrinterButtonsAreHeldOnTheirOwnTimers)
{
    Open(SimplePrinter, 4);
    library.Command(handle, PaperButton);
    Advance(handle, 100);
    library.Command(handle, ResetButton);
    Advance(handle, 100);
    library.Command(handle, OffLineButton);
    EXPECT_EQ(Device().state, 7u);
    Advance(handle, 200);
    EXPECT_EQ(Device().state, 6u);
    Advance(handle, 100);
    EXPECT_EQ(Device().state, 4u);
    Advance(handle, 100);
    EXPECT_EQ(Device().state, 0u);
    // No data and no strobe were written, so once the three buttons are released no timer may be
    // left running.
    EXPECT_TRUE(ViewOf(handle).timers.empty());
}

}  // namespace
}  // namespace panelux::test
