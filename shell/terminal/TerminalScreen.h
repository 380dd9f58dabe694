#pragma once
// The terminal's character screen: a ring of rows listed in display order by the
// row table, so scrolling rotates the table instead of moving text. Fed one
// received byte at a time; rebuilt at a new size keeping the latest lines.

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int MaxScreenRows = 128;  // the row table's size
constexpr int MaxScreenCells = 65535;

class TerminalScreen {
public:
    // The receive mode decides which byte starts a new line (0 NL/CR, 1 NL, 2 CR).
    int receiveMode = 1;

    int columns() const { return cols; }
    int rows() const { return rowCount; }
    int cursorColumn = 0;
    int cursorRow = 0;  // display row
    int bufferRow = 0;  // buffer row of the cursor's line
    // Display rows scrolled since the counter was last cleared.
    int scrolled = 0;

    // One display row, `columns` cells.
    const char* row(int displayRow) const { return rowTable[size_t(displayRow)]; }
    bool empty() const { return cells.empty(); }

    void ReceiveByte(std::uint8_t byte);

    // Builds a screen of the given size (rows above 128 are cut to 128), copying
    // the old one's rows up to the cursor's line. False when the size is too large
    // or memory runs out: the old screen and size stay.
    bool Rebuild(int newColumns, int newRows);

private:
    void NewLine();
    void LineFeed();
    void Print(std::uint8_t byte);
    void BlankRestOfRow();
    char* bufferRowCells(int r) { return cells.data() + size_t(r) * size_t(cols); }

    std::vector<char> cells;
    std::vector<char*> rowTable;
    int cols = 0;
    int rowCount = 0;
};
