#pragma once
// The interrupt flip-flop's schematic, under the register LEDs and Event buttons
// its window paints.

class QPainter;

namespace panelux {

// The picture "DFLIPIRQ": two event flip-flops, their OR gate and the register.
void DrawFlipFlopPicture(QPainter& p);

}  // namespace panelux
