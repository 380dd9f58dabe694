/*
 * In-memory recorders take the place of run control and the device bus, so the core can run with
 * neither a window nor a device library. Declaring either recorder is enough to hook it in: its
 * install member registers the object itself for as long as it lives. The core's calls are then
 * logged in public vectors and counters, and answered from public fields that a test may change
 * between steps. On the device side, slots map addresses to handles and handles index the device
 * table.
 */
#pragma once
// Test stand-ins for the simulator window, run control and the device binding.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "simulator/DeviceAccess.h"
#include "simulator/SimulatorHooks.h"

// Records every call-out of the core; its switches answer run control's questions.
struct RecordingHooks : simulator::SimulatorHooks {
    bool exceptionHandling = true;
    bool breakOnIo = false;
    int halts = 0;
    int ioBreakQueries = 0;
    std::vector<std::string> messages;  // HaltSimulatorWithMessage
    std::vector<int> endedLevels;  // EndInterruptService

    // Declared after the fields it exposes, so they are built before the hooks go live and
    // destroyed only after the hooks are withdrawn.
    platform::ScopedInstall<simulator::SimulatorHooks> install {*this};

    void HaltSimulator() override { ++halts; }
    void HaltSimulatorWithMessage(const char* text) override
    {
        // A halt with a message counts here too, so halts covers both forms and messages only this
        // one.
        ++halts;
        messages.emplace_back(text);
    }
    void EndInterruptService(int level) override { endedLevels.push_back(level); }
    bool IsExceptionHandlingEnabled() override { return exceptionHandling; }
    bool BreakOnIoAccess() override
    {
        ++ioBreakQueries;
        return breakOnIo;
    }
};

// A slot table of fake devices. A device's register r reads as registers[r];
// writes are logged. Closing a device makes QuerySim answer 0.
struct FakeDevices : simulator::DeviceAccess {
    struct Device {
        uint32_t base;
        uint32_t registerCount;
        bool open = true;
        std::vector<uint8_t> registers;
    };
    struct Call {
        int handle;
        unsigned reg;
        unsigned value;  // writes only
        bool write;
    };
    std::vector<simulator::DeviceWindow> slots;  // handle indexes devices
    std::vector<Device> devices;
    std::vector<Call> calls;

    platform::ScopedInstall<simulator::DeviceAccess> install {*this};

    // Connects a device in the next slot; returns its handle.
    int Connect(uint32_t base, uint32_t registerCount)
    {
        const int handle = int(devices.size());
        devices.push_back({base, registerCount, true, std::vector<uint8_t>(registerCount, 0)});
        // The fill differs by device and register: register 2 of handle 1 reads 0x10 * 2 + 2 =
        // 0x22.
        for (uint32_t r = 0; r < registerCount; ++r)
            devices.back().registers[r] = uint8_t(0x10 * (handle + 1) + r);
        slots.push_back({handle, base, registerCount});
        return handle;
    }

    int DeviceSlotCount() override { return int(slots.size()); }
    simulator::DeviceWindow DeviceSlotWindow(int slot) override { return slots[size_t(slot)]; }
    void EmptyDeviceSlot(int slot) override
    {
        // Only the slot is cleared and its register count kept; the device stays in the table, so
        // its handle remains valid.
        slots[size_t(slot)] = {-1, 0, slots[size_t(slot)].registerCount};
    }
    int FindConsoleDevice() override
    {
        for (const simulator::DeviceWindow& slot : slots) {
            if (slot.handle >= 0 && slot.base == simulator::ConsoleDeviceAddress)
                return slot.handle;
        }
        return -1;
    }
    bool Valid(int handle) const
    {
        return handle >= 0 && size_t(handle) < devices.size() && devices[size_t(handle)].open;
    }
    int QuerySim(int handle) override { return Valid(handle) ? 1 : 0; }
    uint8_t InputSim(int handle, unsigned reg) override
    {
        // Logged before the check, so accesses to closed devices or registers out of range are
        // recorded as well.
        calls.push_back({handle, reg, 0, false});
        if (!Valid(handle) || reg >= devices[size_t(handle)].registerCount)
            return 0;
        return devices[size_t(handle)].registers[reg];
    }
    void OutputSim(int handle, unsigned value, unsigned reg) override
    {
        calls.push_back({handle, reg, value, true});
        // The register keeps the low byte while the log keeps the full value: 0x1FF is stored as
        // 0xFF.
        if (Valid(handle) && reg < devices[size_t(handle)].registerCount)
            devices[size_t(handle)].registers[reg] = uint8_t(value);
    }
};
