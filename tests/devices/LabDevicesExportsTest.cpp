// The keypad, the six-digit display and the printer as the simulator drives
// them through libpanelux.so: keys clicked and menu items chosen in their
// windows, the printer's timers run on a virtual clock.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <string>
#include <vector>

#include "ExportsFixture.h"
#include "WindowClock.h"
#include "devices/panelux.h"

namespace {

// Cases are named by their place in the table; the trace gives their text.
const auto CaseName = [](const auto& info) { return "case" + std::to_string(info.index); };

constexpr int PrinterKind = 5;
constexpr int KeyboardKind = 6;
constexpr int DisplayKind = 7;
constexpr const char* Name = "$3E0A01";

class LabExports : public panelux::test::ExportsFixture {
protected:
    void Open(int kind, int option = 0) { ExportsFixture::Open(kind, Name, option); }
    // Buttons are found by object name, the command id written in decimal, so 0x600 is looked up
    // as "1536". The ASSERT leaves this helper only: a missing button fails the test, but the
    // caller goes on with its next line.
    void Click(int id)
    {
        auto* button = window->findChild<QAbstractButton*>(QString::number(id));
        ASSERT_NE(button, nullptr) << id;
        button->click();
    }
    void Choose(int id)
    {
        QAction* item = panelux::test::MenuItem(window, id);
        ASSERT_NE(item, nullptr) << id;
        item->trigger();
    }
    uint8_t Read(unsigned reg) { return static_cast<uint8_t>(InputSim(handle, reg)); }
};

// ---- keypad ----

struct KeyAction {
    // Key takes a key number, turned into the one-bit command id 1 << arg; a second Key on the
    // same number lets the key up again. Select writes arg to register 0.
    enum { Key, Menu, Select, Option } op;
    int arg;
    uint8_t reg0, reg1;
    int pending;
};

struct KeypadCase {
    const char* what;
    std::vector<KeyAction> actions;
};

// In the first case 6 goes down (0x09), 1 joins it and wins (0x04), 6 comes up unnoticed, and 1
// comes up leaving its code under bit 7 (0x84). In the matrix a pressed key pulls its column low:
// key 2 is column 2 and clears bit 3 - 2 = 1, so 0xFF becomes 0xFD. The third interface has its
// columns in the high nibble, where key 0 clears bit 7 and 0xF0 becomes 0x70.
const KeypadCase KeypadCases[] = {
    {"Keslo: the lowest key's code, bit 7 with no key",
        {{KeyAction::Key, 6, 0x09, 0, 0}, {KeyAction::Key, 1, 0x04, 0, 0},
            {KeyAction::Key, 6, 0x04, 0, 0}, {KeyAction::Key, 1, 0x84, 0, 0}}},
    {"Fennor: the selected row's columns, active low",
        {{KeyAction::Menu, 4011, 0x80, 0xFF, 0}, {KeyAction::Select, 0x01, 0x80, 0xFF, 0},
            {KeyAction::Key, 2, 0x80, 0xFD, 0}, {KeyAction::Select, 0x03, 0x80, 0xFF, 0}}},
    {"the third interface, set only by the option word: the registers follow at the next write",
        {{KeyAction::Option, 3, 0x80, 0, 0}, {KeyAction::Select, 0x08, 0x80, 0xF0, 0},
            {KeyAction::Key, 0, 0x80, 0x70, 0}}},
    {"an interrupt only for a key in an enabled row",
        {{KeyAction::Menu, 5000, 0x80, 0, 0}, {KeyAction::Menu, 4011, 0x80, 0xFF, 0},
            {KeyAction::Select, 0x02, 0x80, 0xFF, 0}, {KeyAction::Key, 3, 0x80, 0xFF, 0},
            {KeyAction::Select, 0x01, 0x80, 0xFE, 1}, {KeyAction::Menu, 5001, 0x80, 0xFE, 0},
            {KeyAction::Menu, 5000, 0x80, 0xFE, 1}, {KeyAction::Key, 3, 0x80, 0xFF, 0}}},
};

class Keypad : public LabExports, public testing::WithParamInterface<KeypadCase> { };

TEST_P(Keypad, CodesMatrixAndInterrupt)
{
    const KeypadCase& c = GetParam();
    Open(KeyboardKind);
    EXPECT_EQ(Read(0), 0x80);
    for (size_t i = 0; i < c.actions.size(); ++i) {
        const KeyAction& a = c.actions[i];
        SCOPED_TRACE(testing::Message() << c.what << ", action " << i);
        switch (a.op) {
        case KeyAction::Key: Click(1 << a.arg); break;
        case KeyAction::Menu: Choose(a.arg); break;
        case KeyAction::Select: EXPECT_EQ(OutputSim(handle, a.arg, 0), 1); break;
        // Setting the option word does not recompute the registers, which is why the table expects
        // register 1 to stay 0 until the Select that follows.
        case KeyAction::Option: SetOptionSim(handle, a.arg); break;
        }
        EXPECT_EQ(Read(0), a.reg0);
        EXPECT_EQ(Read(1), a.reg1);
        EXPECT_EQ(IsPluxPendingIrq(handle), a.pending);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Keypad, testing::ValuesIn(KeypadCases), CaseName);

// The low nibble holds the interface and 0x10 the interrupts. Starting from 1, item 5000 adds
// 0x10, item 4011 changes the interface to 2, giving 0x12, and item 5001 takes 0x10 away again,
// leaving 0x02.
TEST_F(LabExports, KeypadOptionWordCarriesInterfaceAndInterrupts)
{
    Open(KeyboardKind);
    EXPECT_EQ(GetOptionSim(handle), 1);
    Choose(5000);
    Choose(4011);
    EXPECT_EQ(GetOptionSim(handle), 0x12);
    Choose(5001);
    EXPECT_EQ(GetOptionSim(handle), 0x02);
    // 0x21 leaves bit 0x10 clear but sets 0x20, and Enable is still expected to be checked: the
    // menu goes by more of the upper bits than the one its own item sets.
    SetOptionSim(handle, 0x21);
    QMenu* interrupts = window->findChild<QMenuBar*>()->actions().at(1)->menu();
    emit interrupts->aboutToShow();
    for (QAction* a : interrupts->actions())
        EXPECT_EQ(a->isChecked(), a->text() == "Enable") << a->text().toStdString();
}

// ---- display ----

// Where each segment of a digit anchored at (x, y) is sampled: bit, dx, dy.
constexpr int SegmentSamples[8][3] = {
    {0, 4, 0}, {1, -1, 5}, {2, 7, 4}, {3, 2, 9}, {4, -3, 14}, {5, 5, 13}, {6, 0, 18}, {7, 9, 18}};
// A table and not a formula, because the step from the second digit to the third is 22 pixels
// while the others are 20.
constexpr int DigitX[6] = {32, 52, 74, 94, 114, 134};

struct DisplayCase {
    const char* what;
    int option;
    std::vector<std::pair<unsigned, unsigned>> writes;  // register, value
    uint8_t shown[6];
};

// The last two of the eight codes fill digits that are not shown, so the closing 3, 3 has no
// pattern in the result. An empty pattern list means six zeros, a dark display. In the multiplexed
// case 0xDE is 1101 1110, low in bits 0 and 5, which lights the first and the last digit.
const DisplayCase DisplayCases[] = {
    {"Code B after the control word, the strobe and eight codes", 1,
        {{1, 0x90}, {0, 1}, {0, 0}, {1, 0}, {1, 1}, {1, 7}, {1, 8}, {1, 9}, {1, 10}, {1, 3},
            {1, 3}},
        {0x77, 0x24, 0x25, 0x7F, 0x6F, 0x08}},
    {"hexadecimal", 1,
        {{1, 0xD0}, {0, 1}, {0, 0}, {1, 10}, {1, 11}, {1, 12}, {1, 13}, {1, 14}, {1, 15}, {1, 0},
            {1, 0}},
        {0x3F, 0x7A, 0x58, 0x7C, 0x5B, 0x1B}},
    {"no decode", 1,
        {{1, 0xB0}, {0, 1}, {0, 0}, {1, 0x40}, {1, 0x80}, {1, 0x01}, {1, 0x7F}, {1, 0}, {1, 0xFF},
            {1, 0}, {1, 0}},
        {0x01, 0x80, 0x40, 0x7F, 0, 0xFF}},
    {"a strobe of 1 blanks it", 1,
        {{1, 0x90}, {0, 1}, {0, 0}, {1, 8}, {1, 8}, {1, 8}, {1, 8}, {1, 8}, {1, 8}, {1, 8}, {1, 8},
            {0, 1}},
        {}},
    {"Fennor: the pattern on the digits selected low", 2, {{0, 0x77}, {1, 0xDE}},
        {0x77, 0, 0, 0, 0, 0x77}},
};

class SixDigits : public LabExports, public testing::WithParamInterface<DisplayCase> { };

TEST_P(SixDigits, ShowsWhatWasLoaded)
{
    const DisplayCase& c = GetParam();
    Open(DisplayKind, c.option);
    // The table gives the register first, while OutputSim takes the value before the register.
    for (auto [reg, value] : c.writes)
        ASSERT_EQ(OutputSim(handle, value, reg), 1);
    const QImage image = window->grab().toImage();
    // The client area sits under the menu bar.
    const int top = image.height() - 199;
    for (int k = 0; k < 6; ++k)
        for (const auto& s : SegmentSamples) {
            const QColor pixel = image.pixelColor(DigitX[k] + s[1], top + 120 + s[2]);
            EXPECT_EQ(pixel == QColor(255, 0, 0), ((c.shown[k] >> s[0]) & 1) != 0)
                << c.what << ", digit " << k << ", segment bit " << s[0];
        }
    EXPECT_EQ(Read(0), 0);
    EXPECT_EQ(Read(1), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SixDigits, testing::ValuesIn(DisplayCases), CaseName);

// ---- printer ----

TEST_F(LabExports, PrinterInterfaceOneRepeatsUntilThePaperIsFull)
{
    Open(PrinterKind);
    panelux::test::WindowClock clock(window);
    EXPECT_EQ(Read(1), 7);
    OutputSim(handle, 'A', 0);
    EXPECT_EQ(clock.Period(10), 200);
    // Ink on the paper: the first character's cell, and the whole sheet.
    const auto inked = [&](const QRect& area) {
        const QImage image = window->grab().toImage();
        const int top = image.height() - 326;
        int dark = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                dark += image.pixelColor(x, top + y).lightness() < 100;
        return dark;
    };
    const QRect firstCell(130, 266, 5, 10), sheet(125, 260, 294, 64);
    EXPECT_EQ(inked(sheet), 0);
    clock.Advance(199);
    EXPECT_EQ(inked(sheet), 0);
    clock.Advance(1);
    EXPECT_GT(inked(firstCell), 5);
    const int one = inked(sheet);
    // One character is on the paper; 158 more periods make 159, one short of the 160 it takes, and
    // the next period fills it.
    clock.Advance(200L * 158);
    const int almost = inked(sheet);
    clock.Advance(200);
    const int full = inked(sheet);
    EXPECT_GT(almost, 100 * one);
    EXPECT_GT(full, almost);
    // The timer goes on; the paper takes no more and the status never changes.
    clock.Advance(200L * 100);
    EXPECT_EQ(inked(sheet), full);
    EXPECT_EQ(Read(1), 7);
    EXPECT_EQ(clock.Period(10), 200);
}

// Interface 3: the ready bit after a strobe, step by step on the clock.
TEST_F(LabExports, PrinterInterfaceThreePrintsAfterTheStrobe)
{
    Open(PrinterKind);
    Choose(4002);
    panelux::test::WindowClock clock(window);
    EXPECT_EQ(Read(1), 4);
    OutputSim(handle, 'Z', 0);
    clock.Advance(1000);
    EXPECT_EQ(clock.Period(5), 0);
    EXPECT_EQ(clock.Period(10), 0);
    OutputSim(handle, 2, 2);
    EXPECT_EQ(clock.Period(5), 50);
    // Each ms counts from the step before. At 49 ms nothing has changed; at 50 the ready bit falls
    // and timer 5 hands over to timer 10; at 250 ready is back and both timers are off. The last
    // step shows that the cycle does not repeat.
    const struct {
        long ms;
        uint8_t status;
        int busyTimer, printTimer;
    } steps[] = {{49, 4, 50, 0}, {1, 0, 0, 200}, {199, 0, 0, 200}, {1, 4, 0, 0}, {1000, 4, 0, 0}};
    for (const auto& s : steps) {
        clock.Advance(s.ms);
        EXPECT_EQ(Read(1), s.status) << s.ms;
        EXPECT_EQ(clock.Period(5), s.busyTimer) << s.ms;
        EXPECT_EQ(clock.Period(10), s.printTimer) << s.ms;
    }
}

TEST_F(LabExports, PrinterButtonsAndMenuResetTheStatus)
{
    Open(PrinterKind, 4);
    panelux::test::WindowClock clock(window);
    EXPECT_EQ(Read(1), 7);
    // The click only starts timer 40; the status changes when its 400 ms are over. Off-line then
    // leaves 1, paper present without on-line and ready.
    Click(0x600);  // off-line
    EXPECT_EQ(clock.Period(40), 400);
    clock.Advance(400);
    EXPECT_EQ(Read(1), 1);
    OutputSim(handle, 'x', 0);
    OutputSim(handle, 2, 2);
    clock.Advance(1000);
    EXPECT_EQ(Read(1), 1);  // busy, nothing printed
    Click(0x500);  // reset
    clock.Advance(400);
    EXPECT_EQ(Read(1), 7);

    // Opening the menu without a choice resets control and status.
    SetOptionSim(handle, 5);
    // The strobe brings the status down to 3, without ready and the interrupt flag, so the menu's
    // reset has something to restore.
    OutputSim(handle, 2, 2);
    EXPECT_EQ(Read(1), 3);
    emit window->findChild<QMenuBar*>()->actions().at(0)->menu()->aboutToShow();
    EXPECT_EQ(Read(1), 0x0F);
    EXPECT_EQ(IsPluxPendingIrq(handle), 1);
    EXPECT_EQ(GetOptionSim(handle), 5);
}

TEST_F(LabExports, PrinterOptionOutsideItsInterfacesDrawsNoPicture)
{
    Open(PrinterKind);
    // Set after opening, 0 selects no interface, although Open with option 0 keeps the default
    // one. The word reads back as given, even when negative or large, and the status rests at 4,
    // which data and strobe do not move.
    for (int option : {0, 7, -1, 1 << 20}) {
        SetOptionSim(handle, option);
        EXPECT_EQ(GetOptionSim(handle), option);
        EXPECT_EQ(Read(1), 4);
        const QImage image = window->grab().toImage();
        // No schematic: the black background shows where the title would be.
        EXPECT_EQ(image.pixelColor(200, image.height() - 326 + 10), QColor(Qt::black)) << option;
        OutputSim(handle, 'q', 0);
        OutputSim(handle, 2, 2);
        EXPECT_EQ(Read(1), 4);
    }
}

}  // namespace
