#pragma once
// The door's board, under the lamp column and the sensor buttons its window paints.

class QPainter;

namespace panelux {

// The picture "Vandok": a sliding door in its wall between two presence sensors.
void DrawDoorPicture(QPainter& p);

}  // namespace panelux
