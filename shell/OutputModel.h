#pragma once
// The Output window's text, without the window: lines as they arrive, wrapped at
// the window's width and cut at 255 characters, the view that follows the last
// line, and scrolling. The window (OutputWindow.h) feeds it sizes and input and
// draws what it holds.

#include <string>
#include <vector>

struct OutputLine {
    std::string text;  // as shown
    std::string raw;  // the bytes it was made from, also those not shown
    int number = 0;  // 0-based, consecutive
};

// Scroll codes of a vertical scroll bar.
enum OutputScrollCode {
    SB_LINEUP = 0,
    SB_LINEDOWN = 1,
    SB_PAGEUP = 2,
    SB_PAGEDOWN = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_BOTTOM = 7,
    SB_ENDSCROLL = 8,
};

constexpr int OutputLineLimit = 255;

struct OutputWindowData {
    int lastLine = -1;  // number of the last stored line; -1 while none
    int currentColumn = 0;  // characters in the line being built
    int visibleColumns = 0;  // the wrap width; 0 while the window has no width
    bool scrollToEndPending = false;
    int topLine = 0;
    int maximumScroll = 0;  // the scroll range is 0 to this
    int clientWidth = 0;
    int clientHeight = 0;
    int visibleLines = 0;
    int lineHeight = 1;  // pixels of a row, from the fixed font
    int charWidth = 1;  // pixels of a column
    std::vector<OutputLine> lines;
    std::string currentLine;  // the line being built, shown but not stored
    std::string currentRaw;
    bool lineCut = false;  // the last line was stored at the cap just now
};

// Appends text; true when the view jumped to keep the last line in sight.
bool AppendText(OutputWindowData& data, const char* text);
// Empties the text and the view; the next paint scrolls to the end.
void ClearOutput(OutputWindowData& data);
void ResizeOutput(OutputWindowData& data, int width, int height);
// What a paint does first: bring the scroll range and top line up to date.
void PreparePaint(OutputWindowData& data);
// The line delta of a scroll-bar action (thumb is the thumb position).
int ScrollDelta(const OutputWindowData& data, int code, int thumb);
// Moves the top line by a delta, clamped to the text; returns the delta applied.
int ScrollOutput(OutputWindowData& data, int delta);
// One line up for a wheel delta of 0 or more, one down otherwise.
int WheelOutput(OutputWindowData& data, int wheelDelta);
// The stored line shown at client y, or null (the current line, or below the text).
const OutputLine* StoredLineAt(const OutputWindowData& data, int y);
