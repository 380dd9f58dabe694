#pragma once
// The interrupt flip-flop's register LEDs, its Event buttons and its schematic.

#include "devices/window/DevicePainters.h"

namespace panelux {

extern const KindPainter FlipFlopPainter;

// The picture "DFLIPIRQ": two event flip-flops, their OR gate and the register.
void DrawFlipFlopPicture(QPainter& p);

}  // namespace panelux
