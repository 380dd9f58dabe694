/*
 * Feeds bytes to a TerminalScreen and checks the visible rows, the cursor and the scroll state
 * that result. screenOf builds the grid, feed passes bytes through ReceiveByte one at a time, and
 * rowText reads a visible row back without trailing blanks. The later tests call Rebuild on a
 * screen already in use and check which lines and cursor position survive.
 */
#include "shell/terminal/TerminalScreen.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string rowText(const TerminalScreen& s, int row)
{
    // The row is read by length, columns() cells, not up to a terminator. For a blank row
    // find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is empty.
    std::string text(s.row(row), size_t(s.columns()));
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

TerminalScreen screenOf(int mode, int columns = 80, int rows = 25)
{
    TerminalScreen s;
    s.receiveMode = mode;
    s.Rebuild(columns, rows);
    return s;
}

void feed(TerminalScreen& s, const std::string& bytes)
{
    for (char c : bytes)
        s.ReceiveByte(std::uint8_t(c));
}

struct LineCase {
    const char* name;
    int mode;
    std::string input;
    std::string row0, row1;
    int cursorRow, cursorColumn;
};

TEST(TerminalScreen, ReceiveModesDecideWhichByteEndsALine)
{
    // In the tab row X lands in column 8 and Y in 16, which leaves the cursor at 17. In the last
    // row 0x7F is kept as a character, so the cursor ends at 3; its literals are split because a
    // hex escape would take the following b as another digit.
    const LineCase cases[] = {
        {"NL mode ignores CR, LF ends the line", 1, "abc\r\ndef", "abc", "def", 1, 3},
        {"NL/CR mode: LF keeps the column", 0, "abc\n\rdef", "abc", "   def", 1, 6},
        {"NL/CR mode: CR only blanks the rest", 0, "abcdef\r", "abcdef", "", 0, 6},
        {"CR mode ignores LF, CR ends the line", 2, "abc\n\rdef", "abc", "def", 1, 3},
        {"backspace blanks the cell before", 1, "abc\b\bX", "aX", "", 0, 2},
        {"backspace at column 0 does nothing", 1, "\bq", "q", "", 0, 1},
        {"tab from 5 to 8, from 8 to 16", 1, "abcde\tX\tY", "abcde   X       Y", "", 0, 17},
        {"controls and high bytes are dropped", 1,
            "a\x01\x1b\x7f\x80\xff"
            "b",
            "a\x7f"
            "b",
            "", 0, 3},
    };
    for (const LineCase& c : cases) {
        TerminalScreen s = screenOf(c.mode);
        feed(s, c.input);
        EXPECT_EQ(rowText(s, 0), c.row0) << c.name;
        EXPECT_EQ(rowText(s, 1), c.row1) << c.name;
        EXPECT_EQ(s.cursorRow, c.cursorRow) << c.name;
        EXPECT_EQ(s.cursorColumn, c.cursorColumn) << c.name;
    }
}

TEST(TerminalScreen, TheEightyFirstCharacterWrapsAndScrollsOnTheBottomRow)
{
    TerminalScreen s = screenOf(1);
    feed(s, std::string(80, 'a') + "b");
    EXPECT_EQ(rowText(s, 0), std::string(80, 'a'));
    EXPECT_EQ(rowText(s, 1), "b");

    // On the bottom row the wrap scrolls and the character still shows.
    TerminalScreen bottom = screenOf(1);
    // These 24 line feeds bring the cursor to row 24 without scrolling, so the one scroll counted
    // below comes from the wrap, and it drops line0.
    for (int i = 0; i < 24; ++i)
        feed(bottom, "line" + std::to_string(i) + "\n");
    feed(bottom, std::string(80, 'z') + "!");
    EXPECT_EQ(bottom.scrolled, 1);
    EXPECT_EQ(rowText(bottom, 0), "line1");
    EXPECT_EQ(rowText(bottom, 23), std::string(80, 'z'));
    EXPECT_EQ(rowText(bottom, 24), "!");
    EXPECT_EQ(bottom.cursorRow, 24);
}

TEST(TerminalScreen, CrLfAfterAFullRowLeavesOneEmptyRow)
{
    TerminalScreen s = screenOf(1);
    // The full row counts as ended by itself, so the line feed ends the empty row 1 and the text
    // starts in row 2.
    feed(s, std::string(80, 'x') + "\r\nnext");
    EXPECT_EQ(rowText(s, 1), "");
    EXPECT_EQ(rowText(s, 2), "next");
}

TEST(TerminalScreen, ScrollingRotatesTheRingAndBlanksTheNewBottomRow)
{
    TerminalScreen s = screenOf(1, 10, 3);
    // Four line feeds on three rows: two move the cursor down and two scroll. The cursor's buffer
    // row is then (2 + 2) % 3 = 1.
    feed(s, "one\ntwo\nthree\nfour\nfive");
    EXPECT_EQ(s.scrolled, 2);
    EXPECT_EQ(rowText(s, 0), "three");
    EXPECT_EQ(rowText(s, 1), "four");
    EXPECT_EQ(rowText(s, 2), "five");
    EXPECT_EQ(s.bufferRow, 1);  // the ring went round past its last row
    // The new bottom row reuses the cells that held "three", so they must be blanked.
    feed(s, "\n");
    EXPECT_EQ(rowText(s, 2), "");
}

TEST(TerminalScreen, RebuildKeepsTheLatestLinesUpToTheCursor)
{
    TerminalScreen s = screenOf(1, 80, 25);
    for (int i = 0; i < 10; ++i)
        feed(s, "line" + std::to_string(i) + "\n");
    feed(s, "prompt> ");
    // The cursor is on row 10, so a screen of four rows keeps rows 7 to 10.
    ASSERT_TRUE(s.Rebuild(6, 4));
    EXPECT_EQ(rowText(s, 0), "line7");
    EXPECT_EQ(rowText(s, 1), "line8");
    EXPECT_EQ(rowText(s, 2), "line9");
    EXPECT_EQ(rowText(s, 3), "prompt");  // cut to the new width
    EXPECT_EQ(s.cursorRow, 3);
    EXPECT_EQ(s.cursorColumn, 0);  // column 8 is outside six columns
    feed(s, "\nok");
    EXPECT_EQ(rowText(s, 0), "line8");
    EXPECT_EQ(rowText(s, 3), "ok");
}

TEST(TerminalScreen, RebuildAfterScrollingKeepsTheLinesAsShown)
{
    TerminalScreen s = screenOf(1, 20, 3);
    feed(s, "a\nb\nc\nd\ne");  // scrolled twice: the ring starts at buffer row 2
    ASSERT_TRUE(s.Rebuild(20, 5));
    EXPECT_EQ(rowText(s, 0), "c");
    EXPECT_EQ(rowText(s, 1), "d");
    EXPECT_EQ(rowText(s, 2), "e");
    EXPECT_EQ(s.cursorRow, 2);
    EXPECT_EQ(s.cursorColumn, 1);
}

TEST(TerminalScreen, AFailedRebuildKeepsTheOldScreenAndTallOnesStopAtTheRowTable)
{
    TerminalScreen s = screenOf(1, 80, 25);
    feed(s, "kept");
    EXPECT_FALSE(s.Rebuild(1000, 100));  // more than 65535 cells
    EXPECT_EQ(s.columns(), 80);
    EXPECT_EQ(s.rows(), 25);
    EXPECT_EQ(rowText(s, 0), "kept");

    ASSERT_TRUE(s.Rebuild(10, 500));
    EXPECT_EQ(s.rows(), MaxScreenRows);
    // The last line feed leaves the bottom row empty, so the last x stands one row above it.
    for (int i = 0; i < 300; ++i)
        feed(s, "x\n");
    EXPECT_EQ(s.cursorRow, MaxScreenRows - 1);
    EXPECT_EQ(rowText(s, MaxScreenRows - 2), "x");
}

}  // namespace
