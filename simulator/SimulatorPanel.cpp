#include "simulator/SimulatorPanel.h"

#include <cstdio>
#include <cstring>

#include "simulator/Breakpoints.h"
#include "simulator/MemoryMap.h"
#include "simulator/SRecordLoader.h"
#include "simulator/SimulatorCommands.h"
#include "simulator/cpu/CpuState.h"
#include "simulator/cpu/InstructionStep.h"

SimulatorPanelState SimulatorPanel;

namespace {

constexpr int lampRadius = 7;

// The lamp at (242, 83) gives the rectangle 235, 76 to 249, 90.
constexpr PanelRect AroundLamp(int x, int y)
{
    return {x - lampRadius, y - lampRadius, x + lampRadius, y + lampRadius};
}

// The service lamps repaint their whole column, IRQ button included.
constexpr LampPlace ServiceLamp(int level)
{
    // Level 1 lies at x = 89 and level 7 at x = 209, in step with the IRQ buttons, which are also
    // 20 apart.
    const int x = 89 + 20 * (level - 1);
    return {x, 119, {x - lampRadius, 112, x + lampRadius, 153}};
}

// The position in this table is the lamp number that IsLampOn and lampDrawn use, so entries cannot
// be reordered alone.
const LampPlace lampPlaces[LampCount] = {
    {242, 83, AroundLamp(242, 83)},
    {242, 100, AroundLamp(242, 100)},
    {242, 117, AroundLamp(242, 117)},
    {35, 371, AroundLamp(35, 371)},
    {35, 388, AroundLamp(35, 388)},
    ServiceLamp(1),
    ServiceLamp(2),
    ServiceLamp(3),
    ServiceLamp(4),
    ServiceLamp(5),
    ServiceLamp(6),
    ServiceLamp(7),
};

int DigitValue(char c, int radix)
{
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (radix == 16 && c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (radix == 16 && c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    // Refuses decimal digits too large for the radix: '7' in radix 2 gives -1. A character that is
    // no digit is already -1 and passes through.
    return value < radix ? value : -1;
}

uint8_t ReadOrFF(uint32_t address)
{
    uint8_t byte = 0xFF;
    // The byte is set again on failure, so the result does not depend on what a failed read left
    // in it.
    if (ReadTargetByte(address, &byte) != 0)
        byte = 0xFF;
    return byte;
}

}  // namespace

const LampPlace& LampPlaceOf(int lamp) { return lampPlaces[lamp]; }

void SimulatorPanelState::SelectDisassemblyLine(int k)
{
    // k is the line on the screen and order[k] the buffer that holds its text. Later calls write
    // to this buffer until another line is selected.
    currentBuffer = order[k];
    column = 0;
}

// Both formats fill exactly seven columns: 0x12345 gives "012345 " when wide and "  2345 " when
// narrow. No terminator is copied; FinishDisassemblyLine writes it.
void SimulatorPanelState::BeginDisassemblyLine(uint32_t address)
{
    char text[16];
    if (wideAddresses)
        std::snprintf(text, sizeof text, "%6.6X ", unsigned(address & 0xFFFFFF));
    else
        std::snprintf(text, sizeof text, "  %4.4X ", unsigned(address & 0xFFFF));
    std::memcpy(buffers[currentBuffer], text, 7);
    column = 7;
}

void SimulatorPanelState::AppendDisassemblyText(const char* text)
{
    char* line = buffers[currentBuffer];
    for (; *text; ++text) {
        if (*text == '\t') {
            // A tab pads up to the tab column and adds nothing when the text is already past it.
            while (column < DisassemblyTabColumn)
                line[column++] = ' ';
        } else if (column < DisassemblyLineLength) {
            // Text beyond the line length is dropped, which keeps the last place in the buffer for
            // the terminator.
            line[column++] = *text;
        }
    }
}

void SimulatorPanelState::FinishDisassemblyLine()
{
    char* line = buffers[currentBuffer];
    // Padding to the full length wipes the text of the line that used this buffer before.
    while (column < DisassemblyLineLength)
        line[column++] = ' ';
    line[DisassemblyLineLength] = '\0';
}

// The next refresh finds every dump cell and row address different from its emptied copy and
// reports it again. Registers need the known flag cleared as well, because an unchanged value
// would otherwise be skipped before its text is compared.
void SimulatorPanelState::ForgetTexts()
{
    for (int i = 0; i < RegisterEditCount; ++i) {
        registerKnown[i] = false;
        registerText[i].clear();
    }
    for (std::string& text : cell)
        text.clear();
    for (std::string& text : rowAddress)
        text.clear();
}

PanelRect SimulatorPanelState::TargetNameRect() const
{
    return {7, 51, 27 * charWidth + 7, 51 + lineHeight};
}

PanelRect SimulatorPanelState::ByteCounterRect() const
{
    // Seven characters wide, from 4 to 11, to match the seven digits of ByteCounterText.
    return {4 * charWidth + 23, 422, 11 * charWidth + 23, 422 + lineHeight};
}

PanelRect SimulatorPanelState::DisassemblyRect() const
{
    return {7, 164, DisassemblyLineLength * charWidth + 7, 164 + DisassemblyLineCount * lineHeight};
}

int SimulatorPanelState::DisassemblyLineAt(int x, int y) const
{
    if (x < 7 || x > DisassemblyLineLength * charWidth + 7 || y < 164 ||
        y >= 164 + DisassemblyLineCount * lineHeight)
        return -1;
    return (y - 164) / lineHeight;
}

// Painting changes state: the window of addresses may move, and the SP is remembered for the next
// markerMoved.
StackViewPicture SimulatorPanelState::PaintStackView()
{
    const uint32_t sp = uint32_t(CpuGetRegister(RegisterSp));
    // Keeps stackTop - 4 below from wrapping around zero.
    if (stackTop < 4)
        stackTop = 4;
    // The window moves only when the SP leaves its middle part, so small pushes and pops move just
    // the marker. An SP of 0x1000 gives top 0x1004 and base 0xFF4, which then stay while the SP is
    // between 0xFFA and 0x1000.
    if (sp > stackTop - 4 || sp < stackBase + 6) {
        stackTop = (sp + 4) & ~uint32_t(2);
        stackBase = stackTop - 16;
    }
    StackViewPicture picture;
    picture.base = stackBase;
    for (int k = 0; k < StackViewRows; ++k) {
        const uint32_t address = stackBase + 2 * uint32_t(k);
        char text[32];
        std::snprintf(text, sizeof text, "%8.8X %2.2X%2.2X", unsigned(address), ReadOrFF(address),
            ReadOrFF(address + 1));
        picture.rows[k] = text;
    }
    // The marker may point outside the rows when the SP is odd or wraps; the
    // division truncates as the panel's drawing expects.
    const int64_t offset = int64_t(sp) - int64_t(stackBase);
    // Each row holds two bytes, so one byte is half a line height. An offset of 12 with a line
    // height of 16 gives 343 + 96 + 24 = 463.
    picture.markerY = int(343 + (offset * lineHeight) / 2 + (3 * lineHeight) / 2);
    picture.markerMoved = sp != lastPaintSp;
    lastPaintSp = sp;
    return picture;
}

void SetSimulatorViewsEnabled(bool enabled) { SimulatorPanel.viewsEnabled = enabled; }

void SetKeptTargetPath(const char* path) { SimulatorPanel.keptTargetPath = path ? path : ""; }

// Hexadecimal keeps only the low width bits, so 0x1FF at width 8 gives "FF". Decimal ignores the
// width and prints the value as a signed 64-bit number. A width that the radix does not list gives
// an empty text.
std::string FormatRegisterValue(int radix, int width, uint64_t value)
{
    char text[72] = "";
    if (radix == 16) {
        switch (width) {
        case 8: std::snprintf(text, sizeof text, "%2.2X", unsigned(value & 0xFF)); break;
        case 16: std::snprintf(text, sizeof text, "%4.4X", unsigned(value & 0xFFFF)); break;
        case 32: std::snprintf(text, sizeof text, "%8.8X", unsigned(value & 0xFFFFFFFF)); break;
        case 64:
            std::snprintf(text, sizeof text, "%16.16llX", static_cast<unsigned long long>(value));
            break;
        default: break;
        }
    } else if (radix == 10) {
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    } else if (radix == 2 && (width == 3 || width == 8 || width == 16 || width == 32)) {
        // The highest bit comes first: value 5 at width 3 gives "101".
        for (int bit = width - 1; bit >= 0; --bit)
            text[width - 1 - bit] = ((value >> bit) & 1) ? '1' : '0';
        text[width] = '\0';
    }
    return text;
}

// Returns 0 on success and 1 on a bad digit or a value too large, in which case out is left
// untouched. Empty text succeeds with 0, and a radix other than 2 or 10 is read as 16.
int ParseNumber(const char* text, uint64_t* out, int radix, int bits)
{
    const int base = radix == 2 || radix == 10 ? radix : 16;
    // The largest value that fits; 64 bits are handled apart because shifting by the full width is
    // undefined. For 8 bits in radix 16, "FF" passes since 15 is not above (255 - 15) / 16 = 15,
    // while "100" fails since 16 is above 255 / 16 = 15.
    const uint64_t limit = bits >= 64 ? ~uint64_t(0) : (uint64_t(1) << bits) - 1;
    uint64_t value = 0;
    for (const char* c = text; *c; ++c) {
        const int digit = DigitValue(*c, base);
        if (digit < 0)
            return 1;
        // A value that leaves the register's bits is refused, not wrapped.
        if (value > (limit - uint64_t(digit)) / uint64_t(base))
            return 1;
        value = value * uint64_t(base) + uint64_t(digit);
    }
    *out = value;
    return 0;
}

std::string ByteCounterText(uint32_t count)
{
    char text[16];
    // The count wraps at ten million to keep seven columns: 10000005 shows as "0000005".
    std::snprintf(text, sizeof text, "%7.7u", unsigned(count % 10000000u));
    return text;
}

LineColours DisassemblyLineColours(int k)
{
    const SimulatorPanelState& p = SimulatorPanel;
    const uint32_t address = p.lineAddress[k];
    const Breakpoint* entry = FindBreakpoint(address);
    const bool pcLine = address == p.pcLineAddress;
    // The order of these tests is the priority: selection, PC line with a breakpoint, PC line,
    // active breakpoint, disabled breakpoint. A one-shot breakpoint counts as active.
    if (k == p.selectedLine)
        return {0xA0A0A0, 0xFFFFFF};
    if (pcLine && entry)
        return {0x000000, 0xFFFF00};
    if (pcLine)
        return {0xFFFF00, 0x000000};
    if (entry && entry->state != BreakpointDisabled)
        return {0xFF0000, 0x000000};
    if (entry)
        return {0xDCDCDC, 0x000000};
    return {0xFFFFFF, 0x000000};
}

// The ids are those that BreakCommand accepts with this same address. Enable or Disable is offered
// according to the entry's state, and a line without an entry offers Set alone.
std::vector<PanelMenuItem> LineMenuItems(uint32_t address)
{
    std::vector<PanelMenuItem> items;
    if (const Breakpoint* entry = FindBreakpoint(address)) {
        items.push_back({IDM_SIM_REMOVEBREAK, "&Remove Break"});
        items.push_back({0, ""});
        if (entry->state != BreakpointDisabled)
            items.push_back({IDM_SIM_DISABLEBREAK, "&Disable Break"});
        else
            items.push_back({IDM_SIM_ENABLEBREAK, "&Enable Break"});
    } else {
        items.push_back({IDM_SIM_SETBREAK, "&Set Break"});
    }
    items.push_back({0, ""});
    items.push_back({IDM_SIM_GOTOHERE, "&Goto here"});
    return items;
}

std::vector<PanelMenuItem> GeneralMenuItems()
{
    const SimulatorRunState& s = SimulatorWindowState;
    std::vector<PanelMenuItem> items = {
        {IDM_SIM_BREAKPOINTS, "&Breakpoint Table"},
        s.breakOnIo ? PanelMenuItem {IDM_SIM_DISABLEIOBREAK, "&Disable Break on IO"}
                    : PanelMenuItem {IDM_SIM_ENABLEIOBREAK, "&Enable Break on IO"},
        s.breakOnIrq ? PanelMenuItem {IDM_SIM_DISABLEIRQBREAK, "D&isable Break on IRQ"}
                     : PanelMenuItem {IDM_SIM_ENABLEIRQBREAK, "E&nable Break on IRQ"},
        {IDM_SIM_CLEARBREAKS, "&Clear All Breaks"},
        {0, ""},
    };
    if (s.runMode != RunModeHalted) {
        items.push_back({IDM_SIM_HALT, "&Halt"});
        return items;
    }
    items.push_back({IDM_SIM_LOADNEW, "Load &New"});
    if (!SRecordLoad.LoadFileName.empty())
        items.push_back({IDM_SIM_RELOAD, "Reload (" + SRecordLoad.LoadFileName + ")"});
    const PanelMenuItem rest[] = {{0, ""}, {IDM_SIM_RESET, "&Reset Simulator"},
        {IDM_SIM_RESETCPU, "Reset &CPU"}, {IDM_SIM_RUN, "R&un"}, {IDM_SIM_RUNFAST, "Run &Fast"},
        {0, ""}, {IDM_SIM_SETUP, "Simulator Setup"}};
    items.insert(items.end(), std::begin(rest), std::end(rest));
    return items;
}

const ToolbarButton SimulatorToolbar[ToolbarButtonCount] = {
    {0, IDM_SIM_LOADNEW, "Load New"},
    {1, IDM_SIM_RELOAD, "Reload"},
    {2, IDM_SIM_BREAKPOINTS, "Breakpoints"},
    {3, IDM_SIM_RESET, "Reset Simulator"},
    {4, IDM_SIM_RESETCPU, "Reset CPU"},
    {5, IDM_SIM_RUN, "Run Slow"},
    {6, IDM_SIM_RUNFAST, "Run Fast"},
    {7, IDM_SIM_HALT, "Halt"},
    {8, IDM_SIM_SETUP, "Simulator Setup"},
};

const char* GetToolbarTipText(int command)
{
    for (const ToolbarButton& button : SimulatorToolbar)
        if (button.command == command)
            return button.tip;
    // An unlisted command still gets a text, so callers need not test for null.
    return "Huh?";
}

std::vector<PanelControl> SimulatorControlTable(int L, int W, bool wideAddresses)
{
    using C = PanelControl;
    std::vector<C> table;
    for (int c = 0; c < 16; ++c) {
        char text[4];
        std::snprintf(text, sizeof text, "%2.2X", c);
        table.push_back({-1, C::Label, text, 85 + 2 * L * c, 472, 22, 18, true, C::ViewFont});
    }
    // Multiplying before halving keeps rounding errors from adding up: with L = 15, rows 0 and 1
    // lie at 494 and 517. The first row sits one pitch below the column headings.
    auto rowY = [L](int r) { return 472 + 3 * L * (r + 1) / 2; };
    for (int r = 0; r < DumpRows; ++r)
        table.push_back({DumpRowAddressId + r, C::Edit, "", 7, rowY(r), 68, 18, true, C::ViewFont});
    table.push_back(
        {AddressEntryId, C::Button, "mem", 7, 471, 9 * W - 4, 5 * L / 3 - 2, false, C::ViewFont});
    for (int r = 0; r < DumpRows; ++r)
        for (int c = 0; c < 16; ++c)
            table.push_back({DumpCellId + 16 * r + c, C::Edit, "", 85 + 2 * L * c, rowY(r), 22, 18,
                false, C::ViewFont});
    table.push_back(
        {DumpScrollLowId, C::ScrollBar, "", 85 + 32 * L, 472, 20, 8 * L - 8, false, C::NoFont});
    if (wideAddresses)
        table.push_back({DumpScrollHighId, C::ScrollBar, "", 85 + 34 * L, 472, 20, 8 * L - 8, false,
            C::NoFont});
    table.push_back({779, C::Button, "", 47, 380, 2 * W, 4 * L / 3, false, C::NoFont});
    // Ids 787 to 793 are the IRQ commands, which RunControlCommand turns into levels 1 to 7.
    for (int n = 0; n < 7; ++n)
        table.push_back(
            {787 + n, C::Button, "", 81 + 20 * n, 91, 2 * W, 4 * L / 3, false, C::NoFont});
    table.push_back({773, C::Button, "Step", 151, 141, 8 * L, 5 * L / 3, false, C::ButtonFont});
    table.push_back({780, C::Button, "", 47, 363, 2 * W, 4 * L / 3, false, C::ButtonFont});
    table.push_back({781, C::Button, "Apply Changes", 364, 20 * L + 178, 12 * L, 5 * L / 3, false,
        C::ButtonFont});
    table.push_back({775, C::Button, "C", 4 * W - 7, 417, 3 * W, 5 * L / 3, false, C::ButtonFont});
    // The index added to the id is the one given to CpuGetRegister, so ShowRegisters and the edits
    // agree on the register.
    auto edit = [&](int index, int x, int y, int width, bool readOnly) {
        table.push_back(
            {RegisterEditId + index, C::Edit, "", x, y, width, 18, readOnly, C::ViewFont});
    };
    for (int k = 0; k < 8; ++k)
        edit(RegisterD0 + k, 370, 175 + 3 * L * k / 2, 68, false);
    for (int k = 0; k < 8; ++k)
        edit(RegisterA0 + k, 460, 175 + 3 * L * k / 2, 68, false);
    edit(RegisterPc, 370, 175 + 13 * L, 68, false);
    edit(RegisterSp, 460, 175 + 13 * L, 68, true);
    edit(RegisterUsp, 460, 175 + 29 * L / 2, 68, false);
    edit(RegisterSr, 396, 175 + 37 * L / 2, 132, false);
    return table;
}

namespace simulator {

void PanelView::ShowRegisters()
{
    SimulatorPanelState& p = SimulatorPanel;
    if (!p.viewsEnabled)
        return;
    for (int index = 0; index < RegisterEditCount; ++index) {
        // A register with radix 0 is passed over and its edit is never reported as changed.
        const int radix = CpuRegisterRadix(index);
        if (radix == 0)
            continue;
        // Only a changed value is formatted and reaches the edit: the refresh
        // after every instruction of Run Fast must cost nothing when nothing moved.
        const uint64_t value = CpuGetRegister(index);
        if (p.registerKnown[index] && p.registerValue[index] == value)
            continue;
        p.registerKnown[index] = true;
        p.registerValue[index] = value;
        std::string text = FormatRegisterValue(radix, CpuRegisterWidth(index), value);
        // A different value can still format to the same text, and then the edit is left alone.
        // The text is stored before the call, so the receiver can read it.
        if (text != p.registerText[index]) {
            p.registerText[index] = std::move(text);
            RegisterTextChanged(index);
        }
    }
}

// CpuStep is asked for text only. That text comes back through the AppendDisassemblyText hook into
// the selected buffer, so the line must be begun before the call and finished after it. Returns
// the instruction's length.
uint32_t PanelView::BuildLine(int k)
{
    SimulatorPanelState& p = SimulatorPanel;
    p.SelectDisassemblyLine(k);
    p.BeginDisassemblyLine(p.lineAddress[k]);
    const uint32_t length = CpuStep(p.lineAddress[k], 0, 1, nullptr);
    p.FinishDisassemblyLine();
    return length;
}

void PanelView::RefreshDisassembly(bool repaint)
{
    SimulatorPanelState& p = SimulatorPanel;
    if (!p.viewsEnabled)
        return;
    for (int k = 0; k < DisassemblyLineCount; ++k)
        p.order[k] = k;
    const uint32_t pc = CpuGetPc();
    uint32_t* entry = p.lineAddress;
    // The first line stays where it is while the PC lies within the listing, so the text does not
    // jump at each refresh.
    if (pc < entry[0] || pc > entry[11])
        entry[0] = pc;
    bool shown = false;
    // The PC must match the start of a line from 0 to 10; an address inside an instruction, or on
    // the last line, makes the listing start at the PC.
    for (int k = 0; k <= 10; ++k)
        shown = shown || entry[k] == pc;
    if (!shown)
        entry[0] = pc;
    p.pcLineAddress = pc;
    for (int k = 0; k < DisassemblyLineCount; ++k)
        entry[k + 1] = entry[k] + BuildLine(k);
    if (repaint)
        InvalidateDisassembly();
}

void PanelView::ShowSteppedInstruction(uint32_t pc, uint32_t length, bool flowChanged)
{
    SimulatorPanelState& p = SimulatorPanel;
    if (!p.viewsEnabled)
        return;
    uint32_t* entry = p.lineAddress;
    // A jump to a line already shown leaves the listing still; otherwise it is rebuilt around the
    // new PC.
    if (flowChanged) {
        const uint32_t now = CpuGetPc();
        if (now < entry[0] || now > entry[11])
            RefreshDisassembly(false);
        bool shown = false;
        for (int k = 0; k <= 10; ++k)
            shown = shown || entry[k] == now;
        if (!shown)
            RefreshDisassembly(true);
    } else if (pc + length >= entry[10]) {
        const int first = p.order[0];
        for (int k = 0; k < DisassemblyLineCount - 1; ++k)
            p.order[k] = p.order[k + 1];
        p.order[DisassemblyLineCount - 1] = first;
        const uint32_t last = entry[11];
        for (int k = 0; k <= 10; ++k)
            entry[k] = entry[k + 1];
        // Both flags are 0 here: only the length is wanted, without execution or text.
        entry[11] = last + CpuStep(last, 0, 0, nullptr);
        entry[12] = entry[11] + BuildLine(11);
    }
    p.pcLineAddress = CpuGetPc();
    InvalidateDisassembly();
}

void PanelView::SetProgramCounterLine(uint32_t pc) { SimulatorPanel.pcLineAddress = pc; }

// No line has number -1, so none is coloured as selected.
void PanelView::ClearSelectedLine() { SimulatorPanel.selectedLine = -1; }

void PanelView::ShowMemoryDump() { ShowMemoryDumpAt(SimulatorPanel.dumpAddress); }

void PanelView::ShowMemoryDumpAt(uint32_t address)
{
    SimulatorPanelState& p = SimulatorPanel;
    if (!p.viewsEnabled)
        return;
    p.dumpAddress = address;
    for (int r = 0; r < DumpRows; ++r) {
        char text[16];
        const unsigned row = unsigned(address + 16u * unsigned(r));
        if (p.wideAddresses)
            std::snprintf(text, sizeof text, "%8.8X", row);
        else
            std::snprintf(text, sizeof text, "%4.4X", row & 0xFFFF);
        if (p.rowAddress[r] != text) {
            p.rowAddress[r] = text;
            RowAddressChanged(r);
        }
    }
    // The earlier value is put back instead of false, because StepCommand keeps the flag set
    // around a whole step that also comes through here.
    const bool wasRefreshing = p.refreshing;
    p.refreshing = true;
    for (int i = 0; i < DumpCells; ++i) {
        const uint32_t at = address + uint32_t(i);
        uint8_t byte = 0;
        // Stays "XX" when the byte cannot be read.
        char text[4] = "XX";
        if (ReadTargetByte(at, &byte) == 0)
            std::snprintf(text, sizeof text, "%2.2X", byte);
        const bool readOnly = !IsWritableAddress(at);
        // A change of writability alone is reported too; switching ROM write relies on this.
        if (p.cell[i] != text || p.cellReadOnly[i] != readOnly) {
            p.cell[i] = text;
            p.cellReadOnly[i] = readOnly;
            CellChanged(i);
        }
    }
    p.refreshing = wasRefreshing;
}

void PanelView::InvalidateViews()
{
    if (!SimulatorPanel.viewsEnabled)
        return;
    InvalidateDisassembly();
    InvalidateChangedLamps();
    InvalidatePanel(SimulatorPanelState::StackViewRect());
}

void PanelView::InvalidateDisassembly()
{
    if (!SimulatorPanel.viewsEnabled)
        return;
    InvalidatePanel(SimulatorPanel.DisassemblyRect());
    // The byte counter is repainted along with the listing, so callers need no second call.
    InvalidateByteCounter();
}

void PanelView::InvalidateByteCounter()
{
    if (SimulatorPanel.viewsEnabled)
        InvalidatePanel(SimulatorPanel.ByteCounterRect());
}

void PanelView::InvalidateStackView()
{
    if (SimulatorPanel.viewsEnabled)
        InvalidatePanel(SimulatorPanelState::StackViewRect());
}

void PanelView::InvalidateTargetName()
{
    if (SimulatorPanel.viewsEnabled)
        InvalidatePanel(SimulatorPanel.TargetNameRect());
}

void PanelView::InvalidateChangedLamps()
{
    SimulatorPanelState& p = SimulatorPanel;
    if (!p.viewsEnabled)
        return;
    for (int lamp = 0; lamp < LampCount; ++lamp) {
        const bool on = IsLampOn(lamp);
        // lampDrawn holds the state last sent for painting. A change made while the views are
        // disabled therefore still shows as a difference at the first call after they are enabled.
        if (on != p.lampDrawn[lamp]) {
            p.lampDrawn[lamp] = on;
            InvalidatePanel(lampPlaces[lamp].invalidated);
        }
    }
}

// Works with the views disabled too, so the stored state stays right; the window is told only of a
// real change.
void PanelView::EnableStepButton(bool enabled)
{
    if (SimulatorPanel.stepEnabled != enabled) {
        SimulatorPanel.stepEnabled = enabled;
        ButtonsChanged();
    }
}

bool PanelView::IsApplyChangesEnabled() { return SimulatorPanel.applyEnabled; }

void PanelView::EnableApplyChanges(bool enabled)
{
    if (SimulatorPanel.applyEnabled != enabled) {
        SimulatorPanel.applyEnabled = enabled;
        ButtonsChanged();
    }
}

void PanelView::SetRefreshing(bool refreshing) { SimulatorPanel.refreshing = refreshing; }

}  // namespace simulator
