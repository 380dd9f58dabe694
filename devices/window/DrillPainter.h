#pragma once
// The drill's disc, lamps and register rows, over its five photographs.

#include "devices/window/DevicePainters.h"

namespace panelux {

extern const KindPainter DrillPainter;

}  // namespace panelux
