#pragma once
// The bodies of the library's twelve C exports. A C caller cannot take a C++
// exception, so each call catches whatever the library, its host or a device
// throws (a failed allocation, a window that cannot be made) and answers with
// the export's result for a bad handle: -1 from OpenSim, CloseSim and
// OutputSim, nothing from SetOptionSim, 0 from the rest.

#include "devices/DeviceLibrary.h"

namespace panelux {

struct GuardedExports {
    // The library the calls go to; making it may throw as well.
    DeviceLibrary& (*library)();

    int QuerySim(int handle) const noexcept;
    int OpenSim(int kind, const char* name, int requiredVersion) const noexcept;
    int CloseSim(int handle) const noexcept;
    char InputSim(int handle, unsigned reg) const noexcept;
    int OutputSim(int handle, unsigned value, unsigned reg) const noexcept;
    int IsPluxPendingIrq(int handle) const noexcept;
    void SetOptionSim(int handle, int option) const noexcept;
    int GetOptionSim(int handle) const noexcept;
    char GetDeviceIOType(int handle, int reg) const noexcept;
    int QueryIOListSize() const noexcept;
    int GetIOList(char* buffer) const noexcept;
    int GetIOVersion() const noexcept;
};

}  // namespace panelux
