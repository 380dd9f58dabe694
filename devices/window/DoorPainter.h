#pragma once
// The door's lamp column, its sensor buttons and its board.

#include "devices/window/DevicePainters.h"

namespace panelux {

extern const KindPainter DoorPainter;

// The picture "Vandok": a sliding door in its wall between two presence sensors.
void DrawDoorPicture(QPainter& p);

}  // namespace panelux
