#include "devices/DriveSelect.h"

#include "devices/DeviceKinds.h"
#include "devices/DeviceLibrary.h"

namespace panelux {

int SelectedDrive(uint8_t driveSelectRegister)
{
    return (driveSelectRegister & DriveEnabled) ? (driveSelectRegister & 3) : -1;
}

void SetUpDriveSelect(SimDevice& d) { d.library->DriveSelectRegister = 0; }

// Every controller's drive lamps follow the latch; they repaint with the next
// paint, not at once.
void WriteDriveSelect(SimDevice& d, DeviceView&, unsigned reg)
{
    DeviceLibrary& library = *d.library;
    library.DriveSelectRegister = d.out[reg];
    for (const auto& device : library.SimSlots)
        if (device && device->kind == FloppyDiscDrive && device->window)
            device->window->Invalidate(nullptr, false);
}

void ReadDriveSelect(SimDevice& d, DeviceView&, unsigned reg) { d.in[reg] = 0xFF; }

}  // namespace panelux
