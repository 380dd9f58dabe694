#pragma once
// The library's table of open devices and the logic behind its twelve exports,
// without Qt: windows and message boxes come from the host it is given.

#include <memory>
#include <random>
#include <string>

#include "devices/DeviceKinds.h"
#include "devices/SimDevice.h"
#include "platform/Dialogs.h"

namespace panelux {

class DeviceHost {
public:
    virtual ~DeviceHost() = default;
    virtual void ShowMessage(const char* text, const char* caption) = 0;
    // The window of a device whose record is filled in, not yet shown; null when
    // it cannot be made.
    virtual DeviceView* CreateDeviceWindow(SimDevice& device) = 0;
    // Sizes the window to its picture, shows it and paints it at once.
    virtual void ShowDeviceWindow(DeviceView& window) = 0;
    // Destroys the window; its destruction reports back through WindowDestroyed.
    virtual void DestroyDeviceWindow(DeviceView& window) = 0;
    // A Yes/No box owned by a device window: true for Yes.
    virtual bool AskQuestion(DeviceView&, const char*, const char*) { return false; }
    // An open-file dialog owned by a device window: false when cancelled.
    virtual bool ChooseFile(DeviceView&, const platform::FileDialogRequest&, std::string&)
    {
        return false;
    }
};

struct DeviceLibrary {
    explicit DeviceLibrary(DeviceHost& host) : host(host) { }
    DeviceLibrary(const DeviceLibrary&) = delete;
    DeviceLibrary& operator=(const DeviceLibrary&) = delete;

    int QuerySim(int handle) const;
    int OpenSim(int kind, const char* name, int requiredVersion);
    int CloseSim(int handle);
    char InputSim(int handle, unsigned reg);
    int OutputSim(int handle, unsigned value, unsigned reg);
    int IsPluxPendingIrq(int handle) const;
    void SetOptionSim(int handle, int option);
    int GetOptionSim(int handle) const;
    char GetDeviceIOType(int handle, int reg) const;
    static int QueryIOListSize();
    static int GetIOList(char* buffer);
    static int GetIOVersion();

    // Calls from the device windows.
    void WindowDestroyed(int slot, const DeviceView* window);
    int Command(int handle, int id);
    // A character typed into a device window; only a console takes it.
    int Character(int handle, unsigned character);
    void Timer(int handle, int id);
    // Closes every open device; the host does so before its application goes.
    void CloseAll();

    // The open device of a handle, or null for a bad one.
    SimDevice* Find(int handle) const;

    DeviceHost& host;
    std::unique_ptr<SimDevice> SimSlots[MaxDevices];
    // The drive select latch every disc controller listens to.
    uint8_t DriveSelectRegister = 0;
    // The drills' start rotations; seeded from the clock as each drill opens.
    std::minstd_rand drillRandom;
};

// The items of an "Interrupts" menu.
constexpr int EnableItem = 5000;
constexpr int DisableItem = 5001;
// Checks "Enable" when bit 0 of the option is set, else "Disable".
void CheckEnableItem(SimDevice& d, DeviceView& view);

// Reads the base address from a device name: "$" and hexadecimal digits; 0 without "$".
uint32_t ParseDeviceAddress(const char* name);

}  // namespace panelux
