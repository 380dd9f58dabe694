#pragma once
// The interrupt flip-flop's register LEDs and its Event buttons, over its schematic.

#include "devices/window/DevicePainters.h"

namespace panelux {

extern const KindPainter FlipFlopPainter;

}  // namespace panelux
