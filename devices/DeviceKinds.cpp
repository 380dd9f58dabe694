/*
 * Holds the fixed facts of each device kind in one constant table and answers lookups from it.
 * FindKindInfo turns a kind number into its row, from which OpenSim takes the default option and
 * buffer sizes. The device list text is built from the same rows on first use and then kept, so
 * list and table agree.
 */
#include "devices/DeviceKinds.h"

#include <string>

namespace panelux {
namespace {

// Eight switches side by side, each 7 by 14 and starting 9 pixels after the last, highest bit at
// the left: SWITCHES(26, 133) puts 0x80 at x 26 and 0x01 at x 89. The id is the switch's bit in a
// byte.
#define SWITCHES(x0, y)                                                                            \
    {x0, y, 7, 14, 0x80}, {x0 + 9, y, 7, 14, 0x40}, {x0 + 18, y, 7, 14, 0x20},                     \
        {x0 + 27, y, 7, 14, 0x10}, {x0 + 36, y, 7, 14, 0x08}, {x0 + 45, y, 7, 14, 0x04},           \
        {x0 + 54, y, 7, 14, 0x02},                                                                 \
    {                                                                                              \
        x0 + 63, y, 7, 14, 0x01                                                                    \
    }

// The closing number is the item count. It has to match the items listed, since the unused places
// of the six hold null labels.
constexpr MenuEntry InterruptsMenu {"&Interrupts", {{"Enable", 5000}, {"Disable", 5001}}, 2};
constexpr MenuEntry InterfaceMenu {"&Interface", {{"Keslo", 4012}, {"Fennor", 4011}}, 2};

// Rows follow the order of the enum, because the kind is the index. The four numbers after the
// buttons are button count, default option, buffer A size and buffer B size: the console's 0, 1,
// 0, 1704 means no buttons, option 1, no buffer A and a buffer B of sizeof(ConsoleScreen). Fields
// left out are zero or null, and a null menu title means no menu.
const DeviceKindInfo Kinds[] = {
    {ParallelOutput, "O", 1, "Tobrik Parallel output", "ParallelOutput", 216, 237, {"TOBRIKOUT"},
        {}, {}, 0, 0, 0, 0, {2, 0}},
    {DipSwitchInput, "I", 1, "Tobrik Dip-switch input", "DipSwitchInput", 139, 272, {"TOBRIKIN"},
        {}, {SWITCHES(26, 133)}, 8, 0, 0, 0, {1, 0}},
    {SevenSegmentDisplay, "O", 1, "Tobrik 7-segment display", "SevenSegmentDisplay", 140, 273,
        {"7SEG"}, {}, {}, 0, 0, 0, 0, {0, 0}},
    {IrqFlipFlop, "IO", 4, "IRQ flip flop", "IrqFlipFlop", 347, 124, {"DFLIPIRQ"},
        {{"&Interrupts", {{"&Enable", 5000}, {"&Disable", 5001}}, 2}},
        {{10, 9, 7, 14, 1}, {127, 9, 7, 14, 2}}, 2, 0, 0, 0, {0, 0}},
    {SimplePrinter, "IO", 4, "Simple printer", "SimplePrinter", 482, 326,
        {"PRINTER1", "PRINTER2", "PRINTER3", "PRINTER4", "PRINTER5", "PRINTER6"},
        {{"&Interface",
            {{"&1", 4000}, {"&2", 4001}, {"&3", 4002}, {"&4", 4003}, {"&5", 4004}, {"&6", 4005}},
            6}},
        {{425, 106, 7, 14, 0x400}, {425, 145, 7, 14, 0x500}, {425, 188, 7, 14, 0x600}}, 3, 1, 160,
        0, {0, 0}},
    {Keyboard, "I", 2, "Pektra Keyboard", "Keyboard", 173, 202, {"Pektra"},
        {InterfaceMenu, InterruptsMenu},
        {{51, 99, 15, 15, 0x1}, {77, 99, 15, 15, 0x2}, {103, 99, 15, 15, 0x4},
            {129, 99, 15, 15, 0x8}, {51, 125, 15, 15, 0x10}, {77, 125, 15, 15, 0x20},
            {103, 125, 15, 15, 0x40}, {129, 125, 15, 15, 0x80}, {51, 151, 15, 15, 0x100},
            {77, 151, 15, 15, 0x200}, {103, 151, 15, 15, 0x400}, {129, 151, 15, 15, 0x800},
            {51, 177, 15, 15, 0x1000}, {77, 177, 15, 15, 0x2000}, {103, 177, 15, 15, 0x4000},
            {129, 177, 15, 15, 0x8000}},
        16, 1, 0, 0, {0, 0}},
    {Display, "IO", 2, "Sulvo Display", "Display", 167, 199, {"Sulvo"}, {InterfaceMenu}, {}, 0, 1,
        0, 0, {0, 0}},
    {DoorSimulator, "IO", 2, "Vandok Door Simulator", "DoorSimulator", 392, 271, {"Vandok"},
        {InterruptsMenu}, {{57, 58, 21, 21, 0x101}, {277, 58, 21, 21, 0x102}}, 2, 0, 0, 0, {0, 0}},
    {Drill, "IO", 2, "Drill", "Drill", 440, 344,
        {"RDRILL_A", "RDRILL_B", "RDRILL_MID", "RDRILL_MID_NODRILL", "RDRILL_CRASHED"},
        {{"&New disc", {{"1", 4003}, {"2", 4004}, {"3", 4005}, {"4", 4006}}, 4}}, {}, 0, 1, 100, 0,
        {2, 1}},
    {Console, "IO", 4, "Console", "Console", 640, 260, {"CONSOLE"},
        {{"&Options", {{"Clear Window", 4000}}, 1}}, {}, 0, 1, 0, 1704, {0, 0}},
    {IoPort, "IO", 1, "IO-Port", "IoPort", 145, 138, {"IOPORT"}, {}, {SWITCHES(52, 20)}, 8, 0, 0, 0,
        {3, 0}},
    {HexDisplay, "O", 1, "Hexdisplay", "HexDisplay", 145, 138, {"HEXDISPLAY"}, {}, {}, 0, 0, 0, 0,
        {0, 0}},
    {DriveSelect, "O", 1, "Dravo drive select/density", "DriveSelect", 0, 0, {}, {}, {}, 0, 0, 0, 0,
        {0, 0}},
    {FloppyDiscDrive, "IO", 4, "WD2797/Floppy Disc Drive", "FloppyDiscDrive", 381, 161,
        {"FLOPPY", "FD_OPEN", "FD_CLOSED", "FD_OPEN_ON", "FD_CLOSED_ON"}, {},
        {{20, 30, 184, 47, 1}, {20, 100, 184, 47, 2}}, 2, 0, 0, 0, {0, 0}},
};

#undef SWITCHES

// Stops the build when a kind is added without its row. It checks the count only, so the order has
// to be kept by hand.
static_assert(sizeof Kinds / sizeof Kinds[0] == LastKind);

std::string BuildIOList()
{
    std::string text;
    for (const DeviceKindInfo& k : Kinds) {
        // CR goes between rows and not after the last one.
        if (!text.empty())
            text += '\r';
        text += std::to_string(k.kind) + '\t' + k.direction + '\t' + std::to_string(k.registers) +
            '\t' + k.description;
    }
    return text;
}

const std::string& IOListText()
{
    // Built once and kept until exit, so the pointer that IOList hands out stays valid between
    // calls.
    static const std::string text = BuildIOList();
    return text;
}

}  // namespace

const DeviceKindInfo* FindKindInfo(int kind)
{
    if (kind < FirstKind || kind > LastKind)
        return nullptr;
    // Kind 1 is row 0 and kind 14 is row 13.
    return &Kinds[kind - FirstKind];
}

int ShownPicture(int kind, int option)
{
    if (!FindKindInfo(kind) || kind == DriveSelect)
        return -1;
    if (kind != SimplePrinter)
        return 0;
    // Options 1 to 6 select pictures 0 to 5; any other value shows none.
    return option >= 1 && option <= 6 ? option - 1 : -1;
}

const char* IOList() { return IOListText().c_str(); }

int IOListLength() { return static_cast<int>(IOListText().size()); }

}  // namespace panelux
