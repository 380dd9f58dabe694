#pragma once
// The drive select latch: a write-only byte that picks one of four drives
// (bits 0-1) and enables it (bit 2), shared by every open disc controller.

#include <cstdint>

#include "devices/SimDevice.h"

namespace panelux {

constexpr uint8_t DriveEnabled = 0x04;

// The drive the latch selects, or -1 while no drive is enabled.
int SelectedDrive(uint8_t driveSelectRegister);

void SetUpDriveSelect(SimDevice& d);
void WriteDriveSelect(SimDevice& d, DeviceView& view, unsigned reg);
void ReadDriveSelect(SimDevice& d, DeviceView& view, unsigned reg);

}  // namespace panelux
