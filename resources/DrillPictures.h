#pragma once
// The drill's five photographs, under the disc, lamps and register rows its
// window paints.

class QPainter;

namespace panelux {

// Where the window paints on them: the LEDs of the control and the status row
// (from x), and the motor and alarm lamps in their bezel.
constexpr int DrillRowX = 7;
constexpr int DrillControlRowY = 35, DrillStatusRowY = 82;
constexpr int DrillLampX = 417, DrillMotorLampY = 53, DrillAlarmLampY = 72;

// The pictures "RDRILL_A", "RDRILL_B", "RDRILL_MID", "RDRILL_MID_NODRILL" and
// "RDRILL_CRASHED": the machine up, down, drilling, halfway and crashed.
void DrawDrillUp(QPainter& p);
void DrawDrillDown(QPainter& p);
void DrawDrillDrilling(QPainter& p);
void DrawDrillHalfway(QPainter& p);
void DrawDrillCrashed(QPainter& p);

}  // namespace panelux
