/*
 * Turns the texts, cell numbers and scroll requests of the halted panel into changes of the
 * breakpoint table, target memory, the CPU registers and the shared SimulatorPanel state. Typed
 * numbers go through ParseNumber, and one that fails to parse changes no breakpoint, dump address
 * or register. List rows are parsed back to an address, which then looks up the live entry.
 * EnterDumpAddress moves the bars through ScrollDump, so typed and scrolled positions obey the
 * same limits, and DumpScrollAddress combines the two bars into one address.
 */
#include "simulator/PanelEditing.h"

#include <algorithm>
#include <cstdio>

#include "simulator/Breakpoints.h"
#include "simulator/MemoryMap.h"
#include "simulator/cpu/CpuState.h"

namespace {

// An address typed by the user: hexadecimal, and refused rather than cut
// when it does not fit 32 bits.
bool ParseAddress(const std::string& text, size_t maxLength, uint32_t* address)
{
    uint64_t value = 0;
    if (ParseNumber(text.substr(0, maxLength).c_str(), &value, 16, 32) != 0)
        return false;
    *address = uint32_t(value);
    return true;
}

// The address at the start of a list row ("1000 (Disabled)").
bool RowAddress(const std::string& row, uint32_t* address)
{
    unsigned value = 0;
    // Scanning stops at the first character that is no hex digit, so the state text after the
    // address is ignored.
    if (std::sscanf(row.c_str(), "%X", &value) != 1)
        return false;
    *address = value;
    return true;
}

std::string ByteText(uint8_t byte)
{
    // Two hex digits and the terminator need three characters; a byte never prints more than FF.
    char text[4];
    std::snprintf(text, sizeof text, "%2.2X", unsigned(byte));
    return text;
}

uint8_t MemoryByte(uint32_t address)
{
    uint8_t byte = 0;
    // The result code is dropped: when the read stores nothing, the byte stays 0.
    ReadTargetByte(address, &byte);
    return byte;
}

}  // namespace

std::vector<std::string> SortedBreakpointRows()
{
    std::vector<std::string> rows = BreakpointListRows();
    // Text order, not numeric: "1000" sorts before "200".
    std::sort(rows.begin(), rows.end());
    return rows;
}

BreakpointButtons BreakpointButtonsFor(const std::string* selectedRow)
{
    BreakpointButtons buttons;
    if (!selectedRow)
        return buttons;
    buttons.enabled = true;
    uint32_t address = 0;
    const Breakpoint* entry =
        RowAddress(*selectedRow, &address) ? FindBreakpoint(address) : nullptr;
    // A one-shot entry counts as enabled and keeps "&Disable". A row without a live entry offers
    // "&Enable".
    if (!entry || entry->state == BreakpointDisabled)
        buttons.toggleText = "&Enable";
    return buttons;
}

bool AddBreakpointText(const std::string& text)
{
    uint32_t address = 0;
    if (!ParseAddress(text, 255, &address))
        return false;
    SetBreakpoint(address, false);
    return true;
}

void ToggleBreakpointRow(const std::string& row)
{
    uint32_t address = 0;
    if (!RowAddress(row, &address))
        return;
    // The table decides the direction, not the state text in the row, which may be out of date.
    const Breakpoint* entry = FindBreakpoint(address);
    if (entry && entry->state != BreakpointDisabled)
        DisableBreakpoint(address);
    else
        EnableBreakpoint(address);
}

void RemoveBreakpointRow(const std::string& row)
{
    uint32_t address = 0;
    if (RowAddress(row, &address))
        RemoveBreakpoint(address);
}

std::optional<std::string> ApplyMemoryCellEdit(int cell, const std::string& text)
{
    const SimulatorPanelState& p = SimulatorPanel;
    if (!p.viewsEnabled || p.cellEditGuard != 0 || cell < 0 || cell >= DumpCells)
        return std::nullopt;
    const uint32_t address = p.dumpAddress + uint32_t(cell);
    uint64_t value = 0;
    std::optional<std::string> shown;
    uint8_t byte = 0;
    if (ParseNumber(text.substr(0, 7).c_str(), &value, 16) == 0) {
        // Only the low eight bits are kept: "1234" writes 34.
        byte = uint8_t(value);
    } else {
        // Unreadable text falls back to the byte already there, which is still written below and
        // replaces the user's text in the cell.
        byte = MemoryByte(address);
        shown = ByteText(byte);
    }
    WriteTargetByte(address, byte);
    // Memory that keeps another byte shows the byte it keeps.
    const uint8_t kept = MemoryByte(address);
    if (kept != byte)
        shown = ByteText(kept);
    return shown;
}

int CellAfterArrow(int cell, CellArrow arrow)
{
    // Up and Down move one row of 16 cells and keep the column: Up from cell 5 gives -11, which
    // wraps to 53.
    int step = 0;
    switch (arrow) {
    case CellArrow::Left: step = -1; break;
    case CellArrow::Up: step = -16; break;
    case CellArrow::Down: step = 16; break;
    case CellArrow::Right: step = 1; break;
    }
    // Kept non-negative: Left from cell 0 is cell 63.
    return ((cell + step) % DumpCells + DumpCells) % DumpCells;
}

bool ScrollDump(int scrollBarId, ScrollRequest request, int thumb)
{
    SimulatorPanelState& p = SimulatorPanel;
    const bool low = scrollBarId == DumpScrollLowId;
    if (!low && scrollBarId != DumpScrollHighId)
        return false;
    int position = low ? p.lowScroll : p.highScroll;
    switch (request) {
    case ScrollRequest::LineUp: position -= 1; break;
    case ScrollRequest::LineDown: position += 1; break;
    case ScrollRequest::PageUp: position -= 16; break;
    case ScrollRequest::PageDown: position += 16; break;
    case ScrollRequest::ThumbTrack:
        // Dragging moves only the low bar; the high bar waits for the release.
        if (!low)
            return false;
        position = thumb;
        break;
    case ScrollRequest::ThumbPosition: position = thumb; break;
    case ScrollRequest::Top: position = 0; break;
    case ScrollRequest::Bottom: position = low ? LowScrollLast : HighScrollBottom; break;
    case ScrollRequest::EndScroll: return false;
    }
    // The low bar stops at its ends and never carries into the high one: PageUp from 5 gives 0.
    if (low)
        p.lowScroll = std::clamp(position, 0, LowScrollLast);
    else
        p.highScroll = position & 0xFFFF;  // the page number wraps both ways
    return true;
}

uint32_t DumpScrollAddress()
{
    const SimulatorPanelState& p = SimulatorPanel;
    // High 0x12 and low 0x345 give 0x123450.
    return uint32_t(p.highScroll) * 65536u + uint32_t(p.lowScroll) * 16u;
}

bool EnterDumpAddress(const std::string& text)
{
    uint32_t address = 0;
    if (!ParseAddress(text, 127, &address))
        return false;
    SimulatorPanel.dumpAddress = address;
    // The low bar counts 16-byte steps, so the last hex digit is lost: 0x12345678 sets low 0x567
    // and high 0x1234. Steps above LowScrollLast are clamped to it.
    ScrollDump(DumpScrollLowId, ScrollRequest::ThumbPosition, int((address >> 4) & 0xFFF));
    ScrollDump(DumpScrollHighId, ScrollRequest::ThumbPosition, int(address >> 16));
    return true;
}

void ApplyRegisterTexts(const std::string (&texts)[RegisterEditCount])
{
    if (!SimulatorPanel.viewsEnabled)
        return;
    // Register order: SP before A7, so a new A7 beats the unchanged SP edit.
    for (int index = 0; index < RegisterEditCount; ++index) {
        const int radix = CpuRegisterRadix(index);
        uint64_t value = 0;
        // A radix of 0 skips the register. A text that fails leaves its own register alone, and
        // the loop goes on with the others.
        if (radix != 0 &&
            ParseNumber(
                texts[index].substr(0, 255).c_str(), &value, radix, CpuRegisterWidth(index)) == 0)
            CpuSetRegister(index, value);
    }
}
