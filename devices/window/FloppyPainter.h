#pragma once
// The disc controller's window: the drive fronts, each drive's disc title,
// head position and write protection, over the pictures of the panel.

#include "devices/window/DevicePainters.h"

namespace panelux {

extern const KindPainter FloppyDiscDrivePainter;

}  // namespace panelux
