#pragma once
// The devices connected in the simulated target's IO banks: the host's copy of
// the library's device kinds, the DeviceSlot table, connecting and dropping
// devices, and the lookups of the monitor calls and the run loop. The memory
// map reaches the deviceSlots through the DeviceAccess this binding installs.

#include <cstdint>

#include "simulator/DeviceAccess.h"

constexpr int MaxDevices = 20;
// Kinds the connect list offers; the library's drive select and floppy disc
// controller (13 and 14) are connected from target description files only.
constexpr int OfferedDeviceKinds = 12;
constexpr int LastLibraryKind = 14;

struct DeviceKindEntry {
    int registerCount = 0;
    char direction[16] = {};  // "O", "I" or "IO"
    char description[64] = {};
};

struct DeviceSlot {
    uint32_t base = 0;
    int handle = -1;  // the library's SimHandle; -1: free
    int kind = 0;
};

struct DeviceBindingState {
    // Indexed by kind; entry 0 stays empty.
    DeviceKindEntry kinds[LastLibraryKind + 1];
    DeviceSlot deviceSlots[MaxDevices];
    bool kindListLoaded = false;
};

// The simulator's binding, owned by its Simulator (simulator/Simulator.h). A
// test disconnects its devices (DisconnectAllDevices) before it starts afresh.
extern DeviceBindingState& DeviceBinding;

// The library's exports as the binding calls them; a test may replace one.
struct DeviceLibraryCalls {
    int (*QueryIOListSize)();
    int (*GetIOList)(char* buffer);
    int (*GetIOVersion)();
    int (*OpenSim)(int kind, const char* name, int requiredVersion);
    int (*CloseSim)(int handle);
    int (*QuerySim)(int handle);
    char (*InputSim)(int handle, unsigned reg);
    int (*OutputSim)(int handle, unsigned value, unsigned reg);
    int (*IsPluxPendingIrq)(int handle);
    void (*SetOptionSim)(int handle, int option);
    int (*GetOptionSim)(int handle);
};
extern DeviceLibraryCalls Panelux;
// The calls into libpanelux.so.
DeviceLibraryCalls LibraryExports();

// Fills the kind table once per run from the library's list, and installs the
// binding as the memory map's device access and as the run loop's device
// interrupt query.
void LoadDeviceKindList();
// One row of the list, up to its CR or NUL; a short or foreign row is ignored.
void ParseDeviceKindLine(const char* row);
// The entry of a kind, or null for a kind the table does not hold.
const DeviceKindEntry* FindDeviceKindEntry(int kind);

// The slot index, or -1. The base is taken as given: the dialog checks it.
int ConnectDevice(uint32_t base, int option, int kind);
void DisconnectAllDevices();
// Closes every device connected at exactly this base.
void DisconnectDevicesAt(uint32_t base);
void DropDeadDevices();
int FindConsoleDevice();
int IsDeviceIrqPending();
