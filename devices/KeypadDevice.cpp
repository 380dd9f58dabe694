/*
 * Turns sixteen latched keys and the program's row select into the keypad's input registers and
 * interrupt request. A key click, a menu choice or a register write changes the state, option or
 * output, and then RefreshKeyboard recomputes the result before the window is invalidated. The
 * option's low four bits choose the interface, and its high four bits enable interrupts when not
 * zero.
 */
#include "devices/KeypadDevice.h"

#include "devices/DeviceKinds.h"
#include "devices/DeviceLibrary.h"

namespace panelux {
namespace {

int InterfaceOf(const SimDevice& d) { return d.option & 0x0F; }
bool InterruptsEnabled(const SimDevice& d) { return (d.option & 0xF0) != 0; }

unsigned RowBit(int row) { return 8u >> row; }

unsigned DisabledRows(const SimDevice& d)
{
    const unsigned select = d.out[0];
    switch (InterfaceOf(d)) {
    case 2: {
        if (select == 0)
            return 0xF;
        if ((select & 0x0F) == 0x0F)
            return 0;
        // Each select bit leaves only its own row; two bits leave none.
        unsigned disabled = 0;
        // Select 0x02 leaves row 1, whose bit is 4, so the disabled rows are 0xB. Select 0x03
        // combines 0x7 and 0xB into 0xF.
        for (int row = 0; row < 4; ++row)
            if (select & (1u << row))
                disabled |= 0xF & ~RowBit(row);
        return disabled;
    }
    case 3: {
        unsigned disabled = 0xF;
        // Here select bits add up and bit 3 stands for row 0: select 0x03 gives 0xC, which leaves
        // rows 2 and 3 enabled.
        for (int bit = 0; bit < 4; ++bit)
            if (select & (1u << bit))
                disabled &= ~(1u << bit);
        return disabled;
    }
    default: return 0;
    }
}

// Bit c of the result is column c; the interfaces read column 0 on bit 3.
unsigned ReverseNibble(unsigned v)
{
    return ((v & 1) << 3) | ((v & 2) << 1) | ((v & 4) >> 1) | ((v & 8) >> 3);
}

void Repaint(SimDevice& d, DeviceView& view, bool now)
{
    RefreshKeyboard(d);
    view.Invalidate(nullptr, false);
    if (now)
        view.UpdateNow();
}

}  // namespace

const uint8_t KeyCodes[KeypadKeys] = {
    0x00, 0x04, 0x08, 0x0C, 0x01, 0x05, 0x09, 0x0D, 0x02, 0x06, 0x0A, 0x0E, 0x03, 0x07, 0x0B, 0x0F};

KeypadLines ReadKeypadLines(const SimDevice& d)
{
    KeypadLines lines {DisabledRows(d), 0xF, false};
    const unsigned keys = d.state & 0xFFFF;
    const int n = InterfaceOf(d);
    if (n == 1) {
        lines.keyFlag = keys != 0;
    } else if (n == 2 || n == 3) {
        // Key 6 is row 1, column 2: with its row enabled, down is 4, reversed 2, and the columns
        // read 0xD.
        unsigned down = 0;
        for (int row = 0; row < 4; ++row)
            if ((lines.disabledRows & RowBit(row)) == 0)
                down |= (keys >> (4 * row)) & 0xF;
        lines.columns = ~ReverseNibble(down) & 0xF;
        lines.keyFlag = down != 0;
    }
    return lines;
}

void RefreshKeyboard(SimDevice& d)
{
    const KeypadLines lines = ReadKeypadLines(d);
    const int n = InterfaceOf(d);
    const unsigned keys = d.state & 0xFFFF;
    if (n == 1) {
        // Only bit 7 is set, so the last key's code stays readable after release. While keys are
        // down the lowest-numbered one wins, and its code has bit 7 clear.
        d.in[0] |= NoKeyDown;
        for (int i = 0; i < KeypadKeys; ++i)
            if (keys & (1u << i)) {
                d.in[0] = KeyCodes[i];
                break;
            }
    } else if (n == 2) {
        d.in[1] = static_cast<uint8_t>(0xF0 | lines.columns);
    } else if (n == 3) {
        d.in[1] = static_cast<uint8_t>(lines.columns << 4);
    }
    d.irq = lines.keyFlag && InterruptsEnabled(d) ? 1 : 0;
}

void CheckInterfaceMenu(SimDevice& d, DeviceView& view)
{
    const bool keypad = d.kind == Keyboard;
    for (int id : {KesloItem, FennorItem, ThirdInterfaceItem})
        view.CheckMenuItem(id, false);
    const int n = keypad ? InterfaceOf(d) : d.option;
    // The items run backwards: interface 1 is 4012 and interface 3 is 4010.
    if (n >= 1 && n <= 3)
        view.CheckMenuItem(KesloItem + 1 - n, true);
    if (keypad) {
        view.CheckMenuItem(EnableItem, InterruptsEnabled(d));
        view.CheckMenuItem(DisableItem, !InterruptsEnabled(d));
    }
}

void WriteKeyboard(SimDevice& d, DeviceView& view, unsigned reg)
{
    d.previous[reg] = d.out[reg];
    Repaint(d, view, true);
}

int KeyboardCommand(SimDevice& d, DeviceView& view, int id)
{
    // A key's id is its bit in the state, so an id with exactly one bit set is a key. The
    // interface items have several bits set and pass on to the next test.
    if (id > 0 && id <= 0x8000 && (id & (id - 1)) == 0) {
        // Keys latch: one click presses, the next releases.
        d.state ^= static_cast<unsigned>(id);
    } else if (id >= ThirdInterfaceItem && id <= KesloItem) {
        d.option = (d.option & ~0x0F) | (KesloItem + 1 - id);
        CheckInterfaceMenu(d, view);
    } else if (id == EnableItem || id == DisableItem) {
        // Disabling clears all four high bits, because any one of them counts as enabled.
        d.option = id == EnableItem ? d.option | 0x10 : d.option & ~0xF0;
        CheckInterfaceMenu(d, view);
    } else {
        return 0;
    }
    Repaint(d, view, false);
    return 1;
}

}  // namespace panelux
