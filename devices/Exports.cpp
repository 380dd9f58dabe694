// The library's twelve exports: the only symbols libpanelux.so shows.

#include "devices/QtDeviceHost.h"
#include "devices/panelux.h"

using panelux::Library;

// These calls add no checks and hold no state: handles, registers and options go on to whatever
// Library() returns, and its answer goes straight back to the caller. Rules for a bad handle
// therefore belong behind Library().
int QuerySim(int handle) { return Library().QuerySim(handle); }
int OpenSim(int kind, const char* name, int requiredVersion)
{
    return Library().OpenSim(kind, name, requiredVersion);
}
int CloseSim(int handle) { return Library().CloseSim(handle); }
char InputSim(int handle, unsigned reg) { return Library().InputSim(handle, reg); }
int OutputSim(int handle, unsigned value, unsigned reg)
{
    return Library().OutputSim(handle, value, reg);
}
int IsPluxPendingIrq(int handle) { return Library().IsPluxPendingIrq(handle); }
void SetOptionSim(int handle, int option) { Library().SetOptionSim(handle, option); }
int GetOptionSim(int handle) { return Library().GetOptionSim(handle); }
char GetDeviceIOType(int handle, int reg) { return Library().GetDeviceIOType(handle, reg); }
// The last three call static functions of DeviceLibrary, so they need no handle and never go
// through Library().
int QueryIOListSize(void) { return panelux::DeviceLibrary::QueryIOListSize(); }
int GetIOList(char* buffer) { return panelux::DeviceLibrary::GetIOList(buffer); }
int GetIOVersion(void) { return panelux::DeviceLibrary::GetIOVersion(); }
