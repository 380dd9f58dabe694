#pragma once
// The drill's five photographs, under the disc, lamps and register rows its
// window paints.

class QPainter;

namespace panelux {

// The pictures "RDRILL_A", "RDRILL_B", "RDRILL_MID", "RDRILL_MID_NODRILL" and
// "RDRILL_CRASHED": the machine up, down, drilling, halfway and crashed.
void DrawDrillUp(QPainter& p);
void DrawDrillDown(QPainter& p);
void DrawDrillDrilling(QPainter& p);
void DrawDrillHalfway(QPainter& p);
void DrawDrillCrashed(QPainter& p);

}  // namespace panelux
