/*
 * Ties the device library to the simulator through one table of slots, where a handle of 0 or more
 * marks a slot in use. LoadDeviceKindList installs the two adapters and fills the kind table;
 * ConnectDevice then opens devices into slots. The memory map and the run loop come in through the
 * adapters, which read the same slots and pass handles on to the library through Panelux. The kind
 * table must be filled before a connected device can answer addresses, because its register count
 * comes from there.
 */
#include "simulator/DeviceBinding.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "devices/panelux.h"
#include "platform/ShellServices.h"
#include "simulator/RunControl.h"

// The initialisers go by position and must keep the field order of DeviceLibraryCalls. Several
// entries share a signature, such as CloseSim and QuerySim, so the compiler would accept them
// swapped.
DeviceLibraryCalls LibraryExports()
{
    return {::QueryIOListSize, ::GetIOList, ::GetIOVersion, ::OpenSim, ::CloseSim, ::QuerySim,
        ::InputSim, ::OutputSim, ::IsPluxPendingIrq, ::SetOptionSim, ::GetOptionSim};
}

DeviceLibraryCalls Panelux = LibraryExports();

namespace {

// The library has eight registers a device at most.
constexpr int MaxRegisters = 8;

// A line feed is not an end but a blank, so one that follows a CR is skipped at the start of the
// next row.
bool RowEnd(char c) { return c == '\0' || c == '\r'; }

// The blanks "%d %s %d" skips, without passing the row's end.
const char* SkipBlanks(const char* p)
{
    while (!RowEnd(*p) && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    return p;
}

// Moves p past the number. On failure p may already stand behind blanks and a sign, so the caller
// has to give up the row.
bool ReadDecimal(const char*& p, int& value)
{
    p = SkipBlanks(p);
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    if (!std::isdigit(static_cast<unsigned char>(*p)))
        return false;
    // Digits are still consumed once v reaches 1000000 but no longer added, so the value stays
    // below ten million and fits an int: 12345678 reads as 1234567.
    long long v = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p)
        if (v < 1000000)
            v = v * 10 + (*p - '0');
    value = static_cast<int>(negative ? -v : v);
    return true;
}

// Copies up to the end (exclusive), cut to the field's size.
template <size_t N> void CopyCut(char (&field)[N], const char* from, const char* end)
{
    size_t n = static_cast<size_t>(end - from);
    if (n > N - 1)
        n = N - 1;
    std::memcpy(field, from, n);
    field[n] = '\0';
}

bool SlotInUse(const DeviceSlot& slot) { return slot.handle >= 0; }

// The handle alone frees the slot. The old kind stays behind, harmless because ConnectDevice
// overwrites all three fields.
void EmptySlot(DeviceSlot& slot)
{
    slot.handle = -1;
    slot.base = 0;
}

struct SlotAccess final : simulator::DeviceAccess {
    int DeviceSlotCount() override { return MaxDevices; }
    simulator::DeviceWindow DeviceSlotWindow(int slot) override
    {
        if (slot < 0 || slot >= MaxDevices)
            return {};
        const DeviceSlot& s = DeviceBinding.deviceSlots[slot];
        const DeviceKindEntry* entry = FindDeviceKindEntry(s.kind);
        // A kind outside the table, or one whose row was never read, gives 0 registers and so
        // matches no address.
        return {s.handle, s.base, entry ? static_cast<uint32_t>(entry->registerCount) : 0u};
    }
    void EmptyDeviceSlot(int slot) override
    {
        if (slot >= 0 && slot < MaxDevices)
            EmptySlot(DeviceBinding.deviceSlots[slot]);
    }
    // The leading :: is needed: without it the method would call itself.
    int FindConsoleDevice() override { return ::FindConsoleDevice(); }
    int QuerySim(int handle) override { return Panelux.QuerySim(handle); }
    uint8_t InputSim(int handle, unsigned reg) override
    {
        // Plain char may be signed; the cast brings a register value of -1 back to 0xFF.
        return static_cast<uint8_t>(Panelux.InputSim(handle, reg));
    }
    void OutputSim(int handle, unsigned value, unsigned reg) override
    {
        Panelux.OutputSim(handle, value, reg);
    }
};

// Lives as long as the program, since Install is given only its address.
SlotAccess slotAccess;

struct SlotIrqQuery final : simulator::DeviceIrqQuery {
    int IsDeviceIrqPending() override { return ::IsDeviceIrqPending(); }
};

SlotIrqQuery slotIrqQuery;

}  // namespace

const DeviceKindEntry* FindDeviceKindEntry(int kind)
{
    if (kind < 1 || kind > LastLibraryKind)
        return nullptr;
    return &DeviceBinding.kinds[kind];
}

void ParseDeviceKindLine(const char* row)
{
    // Takes a row such as 1, TAB, O, TAB, 2, TAB, Text: kind 1, direction O, two registers,
    // description Text. The numbers and the word are split at any blanks, but the description is
    // found by counting TABs from the row's start.
    if (!row)
        return;
    const char* p = row;
    int kind = 0, registers = 0;
    if (!ReadDecimal(p, kind))
        return;
    p = SkipBlanks(p);
    const char* word = p;
    while (!RowEnd(*p) && !std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    const char* wordEnd = p;
    if (wordEnd == word || !ReadDecimal(p, registers))
        return;
    // The last check before anything is stored, so a rejected row leaves the table as it was.
    if (kind < 1 || kind > LastLibraryKind)
        return;

    DeviceKindEntry& entry = DeviceBinding.kinds[kind];
    CopyCut(entry.direction, word, wordEnd);
    entry.registerCount = registers < 0 ? 0 : registers > MaxRegisters ? MaxRegisters : registers;

    const char* description = row;
    for (int tabs = 0; tabs < 3 && !RowEnd(*description); ++description)
        if (*description == '\t')
            ++tabs;
    // Fewer than three TABs: the scan stopped at the row's end.
    const char* end = description;
    while (!RowEnd(*end))
        ++end;
    CopyCut(entry.description, description, end);
}

void LoadDeviceKindList()
{
    // Both installs come before the early returns, so they take place on every call, even when the
    // list is already loaded or the library offers none.
    platform::Seam<simulator::DeviceAccess>::Install(&slotAccess);
    // A device's request becomes the level-1 interrupt of the run loop.
    platform::Seam<simulator::DeviceIrqQuery>::Install(&slotIrqQuery);
    if (DeviceBinding.kindListLoaded)
        return;
    const int size = Panelux.QueryIOListSize();
    if (size <= 0)
        return;
    // One byte more than asked, so the text ends even if the library filled it all.
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[static_cast<size_t>(size) + 1]());
    if (!buffer)
        return;
    Panelux.GetIOList(buffer.get());
    buffer[size] = '\0';
    for (const char* row = buffer.get(); *row;) {
        ParseDeviceKindLine(row);
        while (*row && *row != '\r')
            ++row;
        if (*row == '\r')
            ++row;
    }
    // Set only after a full pass; an empty size or a failed allocation leaves it false, and the
    // next call tries again.
    DeviceBinding.kindListLoaded = true;
}

int ConnectDevice(uint32_t base, int option, int kind)
{
    // The slot is found before the device is opened, so a full table never leaves an open device
    // without a slot to hold its handle.
    int slot = 0;
    while (slot < MaxDevices && SlotInUse(DeviceBinding.deviceSlots[slot]))
        ++slot;
    if (slot == MaxDevices) {
        char text[128];
        std::snprintf(text, sizeof text,
            "You already have max (%d) devices connected, disconnect one and try again",
            MaxDevices);
        ShellErrorBox(text);
        return -1;
    }
    char name[16];
    std::snprintf(name, sizeof name, "$%X", static_cast<unsigned>(base));
    const int handle = Panelux.OpenSim(kind, name, 0);
    if (handle < 0)
        return -1;
    // An option of 0 or less leaves the device with the settings it opened with.
    if (option > 0)
        Panelux.SetOptionSim(handle, option);
    DeviceBinding.deviceSlots[slot] = {base, handle, kind};
    return slot;
}

void DisconnectAllDevices()
{
    for (DeviceSlot& slot : DeviceBinding.deviceSlots) {
        if (!SlotInUse(slot))
            continue;
        Panelux.CloseSim(slot.handle);
        EmptySlot(slot);
    }
}

// The base must match exactly: an address further inside a device's window closes nothing. The
// scan goes on after a match because ConnectDevice lets several devices share a base.
void DisconnectDevicesAt(uint32_t base)
{
    for (DeviceSlot& slot : DeviceBinding.deviceSlots) {
        if (!SlotInUse(slot) || slot.base != base)
            continue;
        Panelux.CloseSim(slot.handle);
        EmptySlot(slot);
    }
}

// QuerySim answers 0 for a device that is gone, so its slot is emptied without a CloseSim.
void DropDeadDevices()
{
    for (DeviceSlot& slot : DeviceBinding.deviceSlots)
        if (SlotInUse(slot) && Panelux.QuerySim(slot.handle) == 0)
            EmptySlot(slot);
}

int FindConsoleDevice()
{
    // When several devices share the console address, the lowest slot wins.
    for (const DeviceSlot& slot : DeviceBinding.deviceSlots)
        if (SlotInUse(slot) && slot.base == simulator::ConsoleDeviceAddress)
            return slot.handle;
    return -1;
}

// Asked before every instruction: free slots cost no call into the library.
int IsDeviceIrqPending()
{
    // The order of the tests matters: a free slot is passed over first, then a device that is
    // gone, and only a live one is asked for its request.
    for (const DeviceSlot& slot : DeviceBinding.deviceSlots)
        if (SlotInUse(slot) && Panelux.QuerySim(slot.handle) &&
            Panelux.IsPluxPendingIrq(slot.handle))
            return 1;
    return 0;
}
