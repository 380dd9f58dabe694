#pragma once
// What the user changes on the halted front panel, without a screen: the
// "Breakpoints" dialog's list and buttons, the dump's byte cells, its scroll
// bars and address entry, the arrow moves between cells, and the register
// edits written by "Apply Changes". The window and the dialog only carry the
// texts here and show what comes back.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "simulator/SimulatorPanel.h"

// The "Breakpoints" dialog's controls.
constexpr int BreakpointAddressEditId = 1284;
constexpr int BreakpointAddId = 1285;
constexpr int BreakpointOkId = 1231;
constexpr int BreakpointListId = 1283;
constexpr int BreakpointToggleId = 1286;
constexpr int BreakpointRemoveId = 1287;

constexpr char BadAddressMessage[] = "Badly formed address";

// The list box's rows: one per used entry, in text order.
std::vector<std::string> SortedBreakpointRows();

struct BreakpointButtons {
    bool enabled = false;  // Enable/Disable and Remove alike
    std::string toggleText = "&Disable";
    bool operator==(const BreakpointButtons&) const = default;
};
// The buttons for the selected row's text (null: no row selected).
BreakpointButtons BreakpointButtonsFor(const std::string* selectedRow);

// Add: false when the text is not a hexadecimal number of 32 bits, and then
// the table is as it was. An empty text is address 0.
bool AddBreakpointText(const std::string& text);
// Enable/Disable and Remove of the entry a row shows.
void ToggleBreakpointRow(const std::string& row);
void RemoveBreakpointRow(const std::string& row);

// Writes the byte typed into a dump cell to target memory. Answers the text the
// cell must show instead of the user's (memory refused the byte, or the text
// was not hexadecimal), or nothing when the user's text stands. Does nothing
// while the views are off or the writer is rewriting a cell itself.
std::optional<std::string> ApplyMemoryCellEdit(int cell, const std::string& text);

// The arrow keys that move the focus between the dump's cells.
enum class CellArrow { Left, Up, Down, Right };
// The cell that an arrow moves the focus to from `cell`, wrapping within the 64
// cells.
int CellAfterArrow(int cell, CellArrow arrow);

// A scroll bar's request, as the window's scroll bars report them.
enum class ScrollRequest {
    LineUp,
    LineDown,
    PageUp,
    PageDown,
    ThumbPosition,  // released at `thumb`
    ThumbTrack,  // being dragged through `thumb`
    Top,
    Bottom,
    EndScroll,
};
constexpr int LowScrollLast = 4092;  // 16-byte steps: a page's last 64 bytes
constexpr int HighScrollBottom = 65531;
// Moves scroll bar 512 or 513 of the dump; false when the request leaves it
// (and the dump) as it is. The dump's address then follows DumpScrollAddress.
bool ScrollDump(int scrollBarId, ScrollRequest request, int thumb);
uint32_t DumpScrollAddress();

// The "set" half of the address entry: false for a text that is not a
// hexadecimal number of 32 bits (the dump stays); otherwise both scroll bars
// move to the address, and the dump shows from DumpScrollAddress.
bool EnterDumpAddress(const std::string& text);

// "Apply Changes": each register edit's text, in register order, written to its
// register when it parses in the register's radix and fits it.
void ApplyRegisterTexts(const std::string (&texts)[RegisterEditCount]);
