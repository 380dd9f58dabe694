// The library's twelve exports: the only symbols libpanelux.so shows. No C++
// exception leaves them (GuardedExports).

#include "devices/GuardedExports.h"
#include "devices/panelux.h"
#include "devices/window/QtDeviceHost.h"

namespace {
constexpr panelux::GuardedExports Exports {&panelux::Library};
}  // namespace

int QuerySim(int handle) { return Exports.QuerySim(handle); }
int OpenSim(int kind, const char* name, int requiredVersion)
{
    return Exports.OpenSim(kind, name, requiredVersion);
}
int CloseSim(int handle) { return Exports.CloseSim(handle); }
char InputSim(int handle, unsigned reg) { return Exports.InputSim(handle, reg); }
int OutputSim(int handle, unsigned value, unsigned reg)
{
    return Exports.OutputSim(handle, value, reg);
}
int IsPluxPendingIrq(int handle) { return Exports.IsPluxPendingIrq(handle); }
void SetOptionSim(int handle, int option) { Exports.SetOptionSim(handle, option); }
int GetOptionSim(int handle) { return Exports.GetOptionSim(handle); }
char GetDeviceIOType(int handle, int reg) { return Exports.GetDeviceIOType(handle, reg); }
int QueryIOListSize(void) { return Exports.QueryIOListSize(); }
int GetIOList(char* buffer) { return Exports.GetIOList(buffer); }
int GetIOVersion(void) { return Exports.GetIOVersion(); }
