#pragma once
// How the memory map and the monitor calls reach connected devices. The device
// binding installs its implementation over its DeviceSlot table and the device
// library through platform::Seam<DeviceAccess>; a test installs fake devices.
// The defaults are no devices: reads answer nothing, writes are dropped, no
// console exists.

#include <cstdint>

#include "platform/Seam.h"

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
    virtual int DeviceSlotCount() { return 0; }
    virtual DeviceWindow DeviceSlotWindow(int slot)
    {
        (void)slot;
        return {};
    }
    // Empties a slot whose device is gone (handle -1, base 0).
    virtual void EmptyDeviceSlot(int slot) { (void)slot; }
    // Handle of the device at ConsoleDeviceAddress, or -1.
    virtual int FindConsoleDevice() { return -1; }
    // The library's calls; handle -1 answers 0 and does nothing.
    virtual int QuerySim(int handle)
    {
        (void)handle;
        return 0;
    }
    virtual uint8_t InputSim(int handle, unsigned reg)
    {
        (void)handle;
        (void)reg;
        return 0;
    }
    virtual void OutputSim(int handle, unsigned value, unsigned reg)
    {
        (void)handle;
        (void)value;
        (void)reg;
    }
};

// The installed device access, or the one with no devices.
inline DeviceAccess& Devices() { return platform::Seam<DeviceAccess>::Get(); }

}  // namespace simulator
