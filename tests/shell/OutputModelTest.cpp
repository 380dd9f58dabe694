/*
 * Drives the output text model without a widget: text goes in through AppendText, which splits it
 * into stored lines and an unfinished current line, and the tests read the model's fields back.
 * Scrolling, resizing and clearing then act on the same data, with the top line as the shared
 * position. PreparePaint has a part in this too, as it settles the scroll range and carries out a
 * pending scroll to the end.
 */
#include "shell/OutputModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A model of a window with the given rows and columns, one pixel per cell.
OutputWindowData Window(int rows, int columns)
{
    // The helper takes rows first but ResizeOutput takes the width first, so the two swap places
    // here.
    OutputWindowData data;
    ResizeOutput(data, columns, rows);
    return data;
}

std::vector<std::string> Texts(const OutputWindowData& data)
{
    std::vector<std::string> texts;
    for (const OutputLine& line : data.lines)
        texts.push_back(line.text);
    return texts;
}

// A line counts as stored once a line end, the width or the length cap closes it; what follows
// stays in current.
struct AppendCase {
    const char* name;
    int columns;
    std::string text;
    std::vector<std::string> stored;
    std::string current;
};

TEST(OutputModel, AppendStoresWrapsCutsAndFilters)
{
    const std::string s300(300, 'x');
    const std::string s255(255, 'y');
    // Width and cap both cut without loss: 25 characters at width 10 give two stored lines and
    // five characters left over, and 300 give 255 and 45. A line end that comes just after such a
    // cut belongs to the full line, while one on an empty current line stores an empty line.
    const AppendCase cases[] = {
        {"line end stores, rest is current", 80, "ab\ncd", {"ab"}, "cd"},
        {"wrapping loses nothing", 10, "0123456789abcdefghijKLMNO", {"0123456789", "abcdefghij"},
            "KLMNO"},
        {"a line end at the wrap only ends the full line", 4, "abcd\nef\n", {"abcd", "ef"}, ""},
        {"300 characters become 255 and 45", 400, s300 + "\n",
            {s300.substr(0, 255), s300.substr(255)}, ""},
        {"a line end right after the cap adds no empty line", 400, s255 + "\nz\n", {s255, "z"}, ""},
        {"a tab is one blank", 80, "a\tb\n", {"a b"}, ""},
        {"high bytes and controls are dropped", 80, "K\xE4se\r\n\x01x", {"Kse"}, "x"},
        {"no width: only the cap cuts", 0, "abc\n", {"abc"}, ""},
        {"empty lines are kept", 80, "\n\nq", {"", ""}, "q"},
    };
    for (const AppendCase& c : cases) {
        OutputWindowData data = Window(1000, c.columns);
        AppendText(data, c.text.c_str());
        EXPECT_EQ(Texts(data), c.stored) << c.name;
        EXPECT_EQ(data.currentLine, c.current) << c.name;
        EXPECT_EQ(data.lastLine, int(c.stored.size()) - 1) << c.name;
        // Numbers start at 0 and match the position in the list.
        for (size_t i = 0; i < data.lines.size(); ++i)
            EXPECT_EQ(data.lines[i].number, int(i)) << c.name;
    }
}

TEST(OutputModel, AppendingInPiecesIsAppendingAtOnce)
{
    OutputWindowData whole = Window(50, 7);
    OutputWindowData pieces = Window(50, 7);
    const std::string text = "first line\nsecond\tline that wraps\n\"f.s68\" (3): error: x\n";
    AppendText(whole, text.c_str());
    // One character per call means that a line end can arrive in a later call than the wrap before
    // it, so the model has to carry that state from call to call.
    for (char c : text)
        AppendText(pieces, std::string(1, c).c_str());
    EXPECT_EQ(Texts(pieces), Texts(whole));
    EXPECT_EQ(pieces.currentLine, whole.currentLine);
}

TEST(OutputModel, RawTextKeepsWhatTheDisplayDrops)
{
    OutputWindowData data = Window(10, 200);
    // The two bytes C3 BC are one letter in UTF-8. The display text loses both, and raw keeps them
    // so that the path still names the file.
    AppendText(data, "\"/src/m\xC3\xBCll.s68\" (4): error: x\n");
    ASSERT_EQ(data.lines.size(), 1u);
    EXPECT_EQ(data.lines[0].text, "\"/src/mll.s68\" (4): error: x");
    EXPECT_EQ(data.lines[0].raw, "\"/src/m\xC3\xBCll.s68\" (4): error: x");
}

TEST(OutputModel, ViewFollowsTheLastLine)
{
    OutputWindowData data = Window(10, 80);
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "line " + std::to_string(i) + "\n";
    EXPECT_TRUE(AppendText(data, text.c_str()));
    EXPECT_EQ(data.lastLine, 99);
    EXPECT_EQ(data.topLine, 94);  // line 99 on the sixth row, the current line on the seventh
    ASSERT_NE(StoredLineAt(data, 5), nullptr);
    EXPECT_EQ(StoredLineAt(data, 5)->number, 99);
    EXPECT_EQ(StoredLineAt(data, 6), nullptr);
    EXPECT_EQ(StoredLineAt(data, 200), nullptr);

    OutputWindowData few = Window(10, 80);
    EXPECT_FALSE(AppendText(few, "a\nb\n"));
    EXPECT_EQ(few.topLine, 0);
}

TEST(OutputModel, ScrollingIsClampedToTheText)
{
    OutputWindowData data = Window(10, 80);
    for (int i = 0; i < 30; ++i)
        AppendText(data, "x\n");
    PreparePaint(data);
    // The range ends at the last line's index, 29 for 30 lines, so the last line can be scrolled
    // up to the top row.
    ASSERT_EQ(data.maximumScroll, 29);
    struct Case {
        int code;
        int thumb;
        int expectedTop;
    };
    // The cases run in order on one model, each from the top line the one before left. A page is
    // the ten rows of the window: 1 to 11 and back to 1. Thumb tracking moves the view, while the
    // final thumb position changes nothing, so 20 stays 20.
    const Case cases[] = {
        {SB_TOP, 0, 0},
        {SB_LINEUP, 0, 0},
        {SB_LINEDOWN, 0, 1},
        {SB_PAGEDOWN, 0, 11},
        {SB_PAGEUP, 0, 1},
        {SB_THUMBTRACK, 20, 20},
        {SB_THUMBPOSITION, 3, 20},
        {SB_BOTTOM, 0, 29},
        {SB_LINEDOWN, 0, 29},
        {SB_PAGEDOWN, 0, 29},
        {SB_THUMBTRACK, -5, 0},
    };
    for (const Case& c : cases) {
        ScrollOutput(data, ScrollDelta(data, c.code, c.thumb));
        EXPECT_EQ(data.topLine, c.expectedTop) << "code " << c.code;
    }
    WheelOutput(data, -120);
    EXPECT_EQ(data.topLine, 1);
    // A delta of zero takes the upward branch and moves one line up.
    WheelOutput(data, 0);
    EXPECT_EQ(data.topLine, 0);
}

TEST(OutputModel, ClearEmptiesAndThePaintAfterFollowsTheEnd)
{
    OutputWindowData data = Window(10, 80);
    for (int i = 0; i < 40; ++i)
        AppendText(data, "x\n");
    ClearOutput(data);
    EXPECT_EQ(data.lastLine, -1);
    EXPECT_TRUE(data.lines.empty());
    EXPECT_EQ(data.topLine, 0);
    EXPECT_EQ(StoredLineAt(data, 0), nullptr);
    EXPECT_TRUE(data.scrollToEndPending);
    // Text that arrives before the next paint still ends in sight.
    for (int i = 0; i < 25; ++i)
        AppendText(data, "y\n");
    data.topLine = 0;
    PreparePaint(data);
    EXPECT_EQ(data.topLine, 24 - 10);
    EXPECT_FALSE(data.scrollToEndPending);
}

TEST(OutputModel, ShrinkingBringsTheTopLineBack)
{
    OutputWindowData data = Window(10, 80);
    for (int i = 0; i < 5; ++i)
        AppendText(data, "x\n");
    data.topLine = 9;
    ResizeOutput(data, 80, 3);
    EXPECT_EQ(data.maximumScroll, 4);
    EXPECT_EQ(data.topLine, 4);
}

}  // namespace
