#pragma once
// The device library's interface: twelve functions with C linkage, the only
// symbols that cross between korvane and libpanelux.so.

#if defined(PANELUX_BUILD)
#define PANELUX_API __attribute__((visibility("default")))
#else
#define PANELUX_API
#endif

extern "C" {
PANELUX_API int QuerySim(int handle);
PANELUX_API int OpenSim(int kind, const char* name, int requiredVersion);
PANELUX_API int CloseSim(int handle);
PANELUX_API char InputSim(int handle, unsigned reg);
PANELUX_API int OutputSim(int handle, unsigned value, unsigned reg);
PANELUX_API int IsPluxPendingIrq(int handle);
PANELUX_API void SetOptionSim(int handle, int option);
PANELUX_API int GetOptionSim(int handle);
PANELUX_API char GetDeviceIOType(int handle, int reg);
PANELUX_API int QueryIOListSize(void);
PANELUX_API int GetIOList(char* buffer);
PANELUX_API int GetIOVersion(void);
}
