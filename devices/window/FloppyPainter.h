#pragma once
// The disc controller's window: the drive fronts, each drive's disc title,
// head position and write protection, and the pictures of the panel.

#include "devices/window/DevicePainters.h"

namespace panelux {

extern const KindPainter FloppyDiscDrivePainter;

// The pictures "FLOPPY", "FD_OPEN", "FD_CLOSED", "FD_OPEN_ON", "FD_CLOSED_ON".
void DrawFloppyPanel(QPainter& p);
void DrawDriveOpen(QPainter& p);
void DrawDriveClosed(QPainter& p);
void DrawDriveOpenOn(QPainter& p);
void DrawDriveClosedOn(QPainter& p);

}  // namespace panelux
