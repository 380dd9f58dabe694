#pragma once
// The printer's LEDs, print head and paper over the schematic of its interface,
// and the faces of its three buttons.

#include "devices/window/DevicePainters.h"

namespace panelux {

extern const KindPainter PrinterPainter;

}  // namespace panelux
