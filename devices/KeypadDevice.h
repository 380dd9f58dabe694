#pragma once
// The keypad: sixteen latching keys in four rows of four, read through a key
// encoder ("Keslo", interface 1) or as a matrix whose rows the program selects
// ("Fennor", interface 2, and its transposed variant, interface 3). It requests
// an interrupt while a key it can see is down.

#include <cstdint>

#include "devices/SimDevice.h"

namespace panelux {

constexpr int KeypadKeys = 16;
// Interface 1's register 0: bit 7 set while no key is down.
constexpr uint8_t NoKeyDown = 0x80;
// The items of the "&Interface" menus; 4010 has no item and comes only as a command.
constexpr int KesloItem = 4012;
constexpr int FennorItem = 4011;
constexpr int ThirdInterfaceItem = 4010;

// The code interface 1 reads for key i: 4 x column + row.
extern const uint8_t KeyCodes[KeypadKeys];

// What the keypad's lines carry for its keys and its row select.
struct KeypadLines {
    unsigned disabledRows;  // bit 3 row 0 ... bit 0 row 3; a set bit disables
    unsigned columns;  // bit 3 column 0 ... bit 0 column 3; a 0 is a key down
    bool keyFlag;  // a key down that the interface can see
};
KeypadLines ReadKeypadLines(const SimDevice& d);

// Computes the registers and the request from the keys and the row select; run
// wherever the window would be repainted.
void RefreshKeyboard(SimDevice& d);

// Checks the item of the interface and, where the menu has them, "Enable" or
// "Disable"; the keypad and the display share it. Setting the option does no
// more: the registers follow at the next key, write or menu choice.
void CheckInterfaceMenu(SimDevice& d, DeviceView& view);

void WriteKeyboard(SimDevice& d, DeviceView& view, unsigned reg);
int KeyboardCommand(SimDevice& d, DeviceView& view, int id);

}  // namespace panelux
