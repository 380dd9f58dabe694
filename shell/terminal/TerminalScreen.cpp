/*
 * Turns received bytes into a grid of characters. ReceiveByte handles line ends and Backspace and
 * leaves the rest to Print, while LineFeed moves down or scrolls. The cursor's line is known in
 * two ways that must agree: rowTable[cursorRow] and buffer row bufferRow are the same cells.
 * Rebuild makes the first grid, and until then bytes are ignored.
 */
#include "shell/terminal/TerminalScreen.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {
constexpr std::uint8_t Backspace = 8, Tab = 9, LineFeedByte = 10, CarriageReturn = 13;
}

// Wipes what an earlier, longer text left to the right of the cursor.
void TerminalScreen::BlankRestOfRow()
{
    char* r = bufferRowCells(bufferRow);
    std::fill(r + cursorColumn, r + cols, ' ');
}

void TerminalScreen::ReceiveByte(std::uint8_t byte)
{
    if (cells.empty())
        return;
    // With 80 columns the cursor can rest at 80. A control byte arriving then does the wrap and
    // nothing more, except Tab, because Print drops it.
    if (cursorColumn >= cols) {
        // The cursor stands after a full row: whatever comes wraps first.
        NewLine();
        Print(byte);
        return;
    }
    switch (byte) {
    case Backspace:
        if (cursorColumn > 0)
            bufferRowCells(bufferRow)[--cursorColumn] = ' ';
        return;
    case CarriageReturn:
        if (receiveMode == 0)
            BlankRestOfRow();
        else if (receiveMode == 2) {
            BlankRestOfRow();
            NewLine();
        }
        return;
    case LineFeedByte:
        if (receiveMode == 1) {
            BlankRestOfRow();
            NewLine();
        } else if (receiveMode == 0)
            LineFeed();
        return;
    default: Print(byte);
    }
}

void TerminalScreen::NewLine()
{
    cursorColumn = 0;
    LineFeed();
}

void TerminalScreen::LineFeed()
{
    if (cursorRow < rowCount - 1) {
        ++cursorRow;
        ++bufferRow;
        return;
    }
    // At the bottom the oldest row is reused: with 3 rows, bufferRow goes from 2 to 0 and the
    // table from 0,1,2 to 1,2,0, and the row now last is blanked.
    bufferRow = (bufferRow + 1) % rowCount;
    std::rotate(rowTable.begin(), rowTable.begin() + 1, rowTable.end());
    ++scrolled;
    std::fill(rowTable.back(), rowTable.back() + cols, ' ');
}

void TerminalScreen::Print(std::uint8_t byte)
{
    char* r = bufferRowCells(bufferRow);
    if (byte == Tab) {
        // Writes at least one blank: from column 3 to 8, from 8 to 16, but not past the row's end.
        do
            r[cursorColumn++] = ' ';
        while (cursorColumn < cols && cursorColumn % 8 != 0);
        return;
    }
    if (byte < 0x20 || byte >= 0x80)
        return;
    r[cursorColumn++] = char(byte);
}

bool TerminalScreen::Rebuild(int newColumns, int newRows)
{
    newColumns = std::max(1, newColumns);
    newRows = std::clamp(newRows, 1, MaxScreenRows);
    // 600 columns by 128 rows would be 76800 cells and is refused.
    if (long(newColumns) * long(newRows) > MaxScreenCells)
        return false;
    std::vector<char> fresh;
    try {
        fresh.assign(size_t(newColumns) * size_t(newRows), ' ');
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::vector<char*> table(static_cast<size_t>(newRows));
    for (int i = 0; i < newRows; ++i)
        table[size_t(i)] = fresh.data() + size_t(i) * size_t(newColumns);

    int newCursorRow = 0, newBufferRow = 0;
    int column = cursorColumn;
    if (!cells.empty()) {
        // The display rows down to the cursor's, oldest first: after a scroll the
        // buffer order no longer is the display order.
        int count = cursorRow + 1;
        // Drops the oldest rows when they no longer fit: with the cursor in row 9 and 4 new rows,
        // rows 6 to 9 move to 0 to 3 and the cursor to row 3.
        int first = std::max(0, count - newRows);
        int width = std::min(cols, newColumns);
        for (int r = first; r < count; ++r) {
            std::memcpy(table[size_t(newBufferRow)], rowTable[size_t(r)], size_t(width));
            newCursorRow = newBufferRow;
            ++newBufferRow;
        }
        newBufferRow = newCursorRow;
    }
    // Swapping vectors keeps their storage in place, so the new table's pointers stay valid.
    cells.swap(fresh);
    rowTable.swap(table);
    cols = newColumns;
    rowCount = newRows;
    cursorRow = newCursorRow;
    bufferRow = newBufferRow;
    // A column beyond the new width returns to 0.
    cursorColumn = column < cols ? column : 0;
    return true;
}
