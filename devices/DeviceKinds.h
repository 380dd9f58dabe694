#pragma once
// The fourteen device kinds the library simulates, as data: the device list text,
// window sizes, pictures, menus, buttons and the per-kind defaults.

#include <cstdint>

namespace panelux {

constexpr int MaxDevices = 20;
constexpr int IOVersion = 14;

enum SimDeviceKind : int {
    ParallelOutput = 1,
    DipSwitchInput,
    SevenSegmentDisplay,
    IrqFlipFlop,
    SimplePrinter,
    Keyboard,
    Display,
    DoorSimulator,
    Drill,
    Console,
    IoPort,
    HexDisplay,
    DriveSelect,
    FloppyDiscDrive,
};
constexpr int FirstKind = ParallelOutput;
constexpr int LastKind = FloppyDiscDrive;

struct MenuItemEntry {
    const char* label;
    int id;
};

struct MenuEntry {
    const char* title;  // null: no menu
    MenuItemEntry items[6];
    int itemCount;
};

struct ButtonEntry {
    int x, y, width, height;
    int id;
};

struct DeviceKindInfo {
    int kind;
    const char* direction;  // "O", "I" or "IO"
    int registers;
    const char* description;
    const char* name;  // the kind's name in the code
    int clientWidth, clientHeight;  // 0 x 0: the window is never shown
    const char* pictures[6];  // picture 0 is the main picture
    MenuEntry menus[2];
    ButtonEntry buttons[16];
    int buttonCount;
    int defaultOption;
    int bufferASize, bufferBSize;
    char ioType[2];  // GetDeviceIOType of registers 0 and 1
};

// Null for a kind outside 1 to 14, which opens as a bare window.
const DeviceKindInfo* FindKindInfo(int kind);

// The picture a device's window shows under its painting: an index into its
// kind's pictures, or -1 for none. The printer's option selects its interface's
// picture; a bare window and the drive select show none.
int ShownPicture(int kind, int option);

// The device list: one row per kind, fields joined by TAB, rows by CR.
const char* IOList();
int IOListLength();

}  // namespace panelux
