#pragma once
// How the memory map and the monitor calls reach connected devices. The device
// binding implements it over its DeviceSlot table and the device library; a
// test implements it with fake devices. With none installed there are no
// devices: reads answer nothing, writes are dropped, no console exists.

#include <cstdint>

namespace simulator {

// The console of the monitor calls is the device connected here.
constexpr uint32_t ConsoleDeviceAddress = 0x3E0801;

// One slot as the memory map sees it. A free slot has handle -1; a device
// whose kind is unknown has registerCount 0 (it answers no address).
struct DeviceWindow {
    int handle = -1;
    uint32_t base = 0;
    uint32_t registerCount = 0;
};

struct DeviceAccess {
    virtual ~DeviceAccess() = default;
    // The slot table, searched in index order.
    virtual int DeviceSlotCount() = 0;
    virtual DeviceWindow DeviceSlotWindow(int slot) = 0;
    // Empties a slot whose device is gone (handle -1, base 0).
    virtual void EmptyDeviceSlot(int slot) = 0;
    // Handle of the device at ConsoleDeviceAddress, or -1.
    virtual int FindConsoleDevice() = 0;
    // The library's calls; handle -1 answers 0 and does nothing.
    virtual int QuerySim(int handle) = 0;
    virtual uint8_t InputSim(int handle, unsigned reg) = 0;
    virtual void OutputSim(int handle, unsigned value, unsigned reg) = 0;
};

// Installs the device access and returns the one installed before.
DeviceAccess* SetDeviceAccess(DeviceAccess* access);
DeviceAccess* GetDeviceAccess();

}  // namespace simulator
