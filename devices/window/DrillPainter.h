#pragma once
// The drill's disc, lamps and register rows, and its five photographs.

#include "devices/window/DevicePainters.h"

namespace panelux {

extern const KindPainter DrillPainter;

// The pictures "RDRILL_A", "RDRILL_B", "RDRILL_MID", "RDRILL_MID_NODRILL" and
// "RDRILL_CRASHED": the machine up, down, drilling, halfway and crashed.
void DrawDrillUp(QPainter& p);
void DrawDrillDown(QPainter& p);
void DrawDrillDrilling(QPainter& p);
void DrawDrillHalfway(QPainter& p);
void DrawDrillCrashed(QPainter& p);

}  // namespace panelux
