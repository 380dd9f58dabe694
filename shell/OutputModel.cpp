/*
 * Turns arriving characters into numbered lines and keeps track of which line stands at the top of
 * the view. AppendText collects a line in currentLine and currentRaw, and StoreLine moves it into
 * lines. A line's number is also its index in that vector, so lastLine must change together with
 * it. Sizes, clearing and scrolling all meet in topLine, which is held between 0 and
 * maximumScroll.
 */
#include "shell/OutputModel.h"

#include <algorithm>

namespace {

void StoreLine(OutputWindowData& data)
{
    OutputLine line;
    line.text = data.currentLine;
    line.raw = data.currentRaw;
    line.number = data.lastLine + 1;
    data.lines.push_back(std::move(line));
    data.lastLine = data.lines.back().number;
    data.currentLine.clear();
    data.currentRaw.clear();
    data.currentColumn = 0;
}

void UpdateScrollRange(OutputWindowData& data)
{
    // With no lines lastLine is -1, so visibleLines keeps the upper bound of the clamp from
    // falling below 0.
    data.maximumScroll = std::max(data.lastLine, data.visibleLines);
    data.topLine = std::clamp(data.topLine, 0, data.maximumScroll);
}

}  // namespace

bool AppendText(OutputWindowData& data, const char* text)
{
    if (!text)
        return false;
    for (const char* p = text; *p; ++p) {
        char c = *p;
        bool cutJustNow = data.lineCut;
        data.lineCut = false;
        // A line that just reached the window's width or the cap is already
        // complete: a line end right behind it ends only that line.
        if (data.visibleColumns > 0 && data.currentColumn >= data.visibleColumns) {
            // A line at the window's width is stored only when the next character comes: at 80
            // columns the 81st character ends it and, unless it is a line end, opens the next
            // line.
            StoreLine(data);
            if (c == '\n')
                continue;
        } else if (cutJustNow && c == '\n') {
            continue;
        }
        if (c == '\n') {
            StoreLine(data);
            continue;
        }
        data.currentRaw.push_back(c);
        if (c == '\t')
            c = ' ';
        // The signed comparison drops bytes from 0x80 up as well as control characters. They take
        // no column, but raw already holds them.
        if (static_cast<signed char>(c) < 0x20)
            continue;
        data.currentLine.push_back(c);
        ++data.currentColumn;
        if (data.currentColumn >= OutputLineLimit) {
            StoreLine(data);
            // The cap stores the line at once, so the flag must carry that fact to the next
            // character, even when it comes in a later call.
            data.lineCut = true;
        }
    }
    if (data.lastLine <= data.visibleLines)
        return false;
    data.topLine = data.lastLine - data.visibleLines / 2;
    UpdateScrollRange(data);
    return true;
}

void ClearOutput(OutputWindowData& data)
{
    data.lines.clear();
    data.currentLine.clear();
    data.currentRaw.clear();
    data.lastLine = -1;
    data.currentColumn = 0;
    data.topLine = 0;
    data.lineCut = false;
    data.scrollToEndPending = true;
    UpdateScrollRange(data);
}

void ResizeOutput(OutputWindowData& data, int width, int height)
{
    data.clientWidth = width;
    data.clientHeight = height;
    // Stored lines keep their breaks; a new width only affects text appended later.
    data.visibleLines = height / std::max(1, data.lineHeight);
    data.visibleColumns = width / std::max(1, data.charWidth);
    UpdateScrollRange(data);
}

void PreparePaint(OutputWindowData& data)
{
    UpdateScrollRange(data);
    if (data.scrollToEndPending && data.lastLine > data.visibleLines)
        ScrollOutput(data, ScrollDelta(data, SB_THUMBTRACK, data.lastLine - data.visibleLines));
    data.scrollToEndPending = false;
}

int ScrollDelta(const OutputWindowData& data, int code, int thumb)
{
    int page = data.clientHeight / std::max(1, data.lineHeight);
    switch (code) {
    case SB_LINEUP: return -1;
    case SB_LINEDOWN: return 1;
    // A window lower than one row has a page of 0, so paging still moves one line.
    case SB_PAGEUP: return std::min(-page, -1);
    case SB_PAGEDOWN: return std::max(page, 1);
    case SB_THUMBTRACK: return thumb - data.topLine;
    case SB_TOP: return -data.topLine;
    case SB_BOTTOM: return data.maximumScroll - data.topLine;
    default: return 0;
    }
}

int ScrollOutput(OutputWindowData& data, int delta)
{
    delta = std::clamp(
        delta, -data.topLine, std::max(-data.topLine, data.maximumScroll - data.topLine));
    data.topLine += delta;
    return delta;
}

int WheelOutput(OutputWindowData& data, int wheelDelta)
{
    return ScrollOutput(data, ScrollDelta(data, wheelDelta >= 0 ? SB_LINEUP : SB_LINEDOWN, 0));
}

const OutputLine* StoredLineAt(const OutputWindowData& data, int y)
{
    // Division truncates towards zero, so a y of -5 would otherwise hit the top row.
    if (y < 0)
        return nullptr;
    long number = long(data.topLine) + y / std::max(1, data.lineHeight);
    if (number < 0 || number > data.lastLine)
        return nullptr;
    return &data.lines[size_t(number)];
}
