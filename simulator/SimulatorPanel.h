#pragma once
// The simulator window's front panel without a screen: the register texts, the
// twelve disassembly lines with their address table, the memory dump's cells,
// the stack view, the lamps as last drawn, the buttons' states, and the
// rectangles that a change makes the window repaint. Run control drives it
// through PanelView (a SimulatorView); the Qt window only draws it and turns
// clicks into commands.

#include <cstdint>
#include <string>
#include <vector>

#include "simulator/SimulatorState.h"
#include "simulator/SimulatorView.h"

constexpr int DisassemblyLineCount = 12;
constexpr int DisassemblyLineLength = 40;
constexpr int DisassemblyTabColumn = 17;
constexpr int DumpRows = 4;
constexpr int DumpCells = 64;
constexpr int RegisterEditCount = 20;  // CpuRegister 0..19 have an edit
constexpr int StackViewRows = 8;

// Window-relative, right and bottom exclusive.
struct PanelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const PanelRect&) const = default;
};

struct LampPlace {
    int x;
    int y;
    PanelRect invalidated;
};
// Centre and repaint rectangle of each SimulatorLamp.
const LampPlace& LampPlaceOf(int lamp);

// What one paint of the stack view shows.
struct StackViewPicture {
    uint32_t base = 0;  // address of the first row
    std::string rows[StackViewRows];  // "%8.8X %2.2X%2.2X"
    int markerY = 0;
    bool markerMoved = false;  // red: the SP changed since the last paint
};

struct SimulatorPanelState {
    bool viewsEnabled = false;  // SimulatorViewsEnabled
    int lineHeight = 13;  // L of the view font
    int charWidth = 8;  // W of the view font
    bool wideAddresses = true;

    // Disassembly: buffers in display order through `order`, so a scroll
    // rotates references instead of copying text.
    char buffers[DisassemblyLineCount][DisassemblyLineLength + 1] = {};
    int order[DisassemblyLineCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    uint32_t lineAddress[DisassemblyLineCount + 1] = {};
    int currentBuffer = 0;
    int column = 0;
    uint32_t pcLineAddress = 0;
    int selectedLine = -1;

    // Memory dump.
    uint32_t dumpAddress = 0;
    std::string rowAddress[DumpRows];
    std::string cell[DumpCells];
    bool cellReadOnly[DumpCells] = {};
    int lowScroll = 0;  // scroll bar 512: 16-byte steps, 0..4092
    int highScroll = 0;  // scroll bar 513: 64 KB pages, 0..65535
    bool addressEntryActive = false;  // "set" shows; edit 90 takes an address
    int cellEditGuard = 0;  // nonzero while the cell writer rewrites a cell

    std::string registerText[RegisterEditCount];
    // The value each text was made from; a refresh formats only what moved.
    uint64_t registerValue[RegisterEditCount] = {};
    bool registerKnown[RegisterEditCount] = {};

    // Stack view window: top T and base B = T - 16, and the SP at the last paint.
    uint32_t stackTop = 0;
    uint32_t stackBase = 0;
    uint32_t lastPaintSp = 0;

    bool lampDrawn[LampCount] = {};

    bool stepEnabled = true;
    bool applyEnabled = false;
    bool refreshing = false;  // the edits' change notifications are ignored

    std::string keptTargetPath;  // target description loaded again at creation
    std::string targetName = "<DEFAULT>";  // painted under "Current target setup"

    // The edit's text is rewritten at the next refresh (after a user's edit).
    void ForgetRegisterText(int index)
    {
        registerKnown[index] = false;
        registerText[index].clear();
    }
    void ForgetTexts();  // every edit and cell

    // The disassembly line buffer that the instruction step writes into.
    void SelectDisassemblyLine(int k);
    void BeginDisassemblyLine(uint32_t address);
    void AppendDisassemblyText(const char* text);
    void FinishDisassemblyLine();
    // Line k's 40 characters, in display order.
    const char* LineText(int k) const { return buffers[order[k]]; }

    // The rectangles of the painted areas, from L and W.
    PanelRect TargetNameRect() const;
    PanelRect ByteCounterRect() const;
    PanelRect DisassemblyRect() const;
    static PanelRect StackViewRect() { return {199, 343, 323, 463}; }
    // The disassembly line under a client point, or -1.
    int DisassemblyLineAt(int x, int y) const;

    // Re-centres the stack window on the SP when needed, reads its rows and
    // remembers the SP for the next paint.
    StackViewPicture PaintStackView();
};

// The simulator's one panel. A test starts afresh with `SimulatorPanel = SimulatorPanelState{}`.
extern SimulatorPanelState SimulatorPanel;

// The IDE's switch for every view (never cleared once set), and the target
// description that the window loads again when it is next created (null: none).
void SetSimulatorViewsEnabled(bool enabled);
void SetKeptTargetPath(const char* path);

// The text of a register value: radix 16 (width 8, 16, 32, 64), 10, or 2
// (width 3, 8, 16, 32); empty for any other radix or width.
std::string FormatRegisterValue(int radix, int width, uint64_t value);

// 0 when every character is a digit of the radix (2, 10, else 16) and the
// value fits in `bits` bits, with the value in *out; 1 otherwise, *out left
// alone. An empty text is 0.
int ParseNumber(const char* text, uint64_t* out, int radix, int bits = 64);

// The byte counter as the panel shows it: seven digits; a larger count shows
// its last seven, like an odometer, so the text never leaves its rectangle.
std::string ByteCounterText(uint32_t count);

// Colours (0xRRGGBB) of disassembly line k: the selected line, the PC line on
// a breakpoint, the PC line, an enabled, a disabled breakpoint, in that order.
struct LineColours {
    uint32_t background;
    uint32_t text;
    bool operator==(const LineColours&) const = default;
};
LineColours DisassemblyLineColours(int k);

// The context menus: id 0 is a separator.
struct PanelMenuItem {
    int id;
    std::string text;
    bool operator==(const PanelMenuItem&) const = default;
};
// The menu of a right-click on a disassembly line showing the address.
std::vector<PanelMenuItem> LineMenuItems(uint32_t address);
// The menu of a right-click anywhere else, for the run state as it is.
std::vector<PanelMenuItem> GeneralMenuItems();

// The toolbar, left to right: image, command and tip.
struct ToolbarButton {
    int image;
    int command;
    const char* tip;
};
constexpr int ToolbarButtonCount = 9;
extern const ToolbarButton SimulatorToolbar[ToolbarButtonCount];
// The tip of a toolbar command; "Huh?" for any other.
const char* GetToolbarTipText(int command);

// The front panel's controls, as the window creates them.
struct PanelControl {
    enum Kind { Label, Edit, Button, ScrollBar };
    enum FontKind { NoFont, ViewFont, ButtonFont };
    int id;  // -1 for the labels
    Kind kind;
    std::string text;
    int x;
    int y;
    int width;
    int height;
    bool readOnly;
    FontKind font;
};
std::vector<PanelControl> SimulatorControlTable(int lineHeight, int charWidth, bool wideAddresses);

// Control ids.
constexpr int DumpRowAddressId = 90;  // 90..93
constexpr int AddressEntryId = 1101;
constexpr int DumpCellId = 256;  // 256 + 16 r + c
constexpr int DumpScrollLowId = 512;
constexpr int DumpScrollHighId = 513;
constexpr int RegisterEditId = 1024;  // + CpuRegister index

// The background picture's size and where the toolbar's strip lives.
constexpr int PanelPictureWidth = 558;
constexpr int PanelPictureHeight = 578;
constexpr int PanelPictureTop = 2;  // below the client area's top edge

namespace simulator {

// Run control's view over the panel model. The window derives from it and
// draws what the hooks at the end say changed; a test uses it as it stands.
class PanelView : public SimulatorView {
public:
    void ShowRegisters() override;
    void RefreshDisassembly(bool repaint) override;
    void ShowMemoryDump() override;
    void ShowSteppedInstruction(uint32_t pc, uint32_t length, bool flowChanged) override;
    void SetProgramCounterLine(uint32_t pc) override;
    void ClearSelectedLine() override;

    void InvalidateViews() override;
    void InvalidateDisassembly() override;
    void InvalidateByteCounter() override;
    void InvalidateStackView() override;
    void InvalidateChangedLamps() override;
    void InvalidateTargetName();

    void EnableStepButton(bool enabled) override;
    bool IsApplyChangesEnabled() override;
    void EnableApplyChanges(bool enabled) override;
    void SetRefreshing(bool refreshing) override;

    // Fills the dump from an address (the dump address becomes it).
    void ShowMemoryDumpAt(uint32_t address);

protected:
    // What the window redraws. Each is called only when something changed.
    virtual void InvalidatePanel(const PanelRect& rect) { (void)rect; }
    virtual void RegisterTextChanged(int index) { (void)index; }
    virtual void RowAddressChanged(int row) { (void)row; }
    virtual void CellChanged(int cell) { (void)cell; }
    virtual void ButtonsChanged() { }

private:
    uint32_t BuildLine(int k);  // the instruction's length
};

}  // namespace simulator
