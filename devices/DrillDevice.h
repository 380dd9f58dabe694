#pragma once
// The drill robot: a disc of 48 positions turned by a stepping motor under a
// drill that the program switches on and lowers. Each disc carries a pattern of
// positions to drill; stepping the disc while the drill is down crashes it.

#include "devices/SimDevice.h"

namespace panelux {

constexpr int DiscPositions = 48;
constexpr int DrillPatterns = 4;

// Control register (0).
constexpr uint8_t DrillStep = 0x01;
constexpr uint8_t DrillForwards = 0x02;
constexpr uint8_t DrillMotor = 0x04;
constexpr uint8_t DrillFeed = 0x08;
constexpr uint8_t DrillAlarm = 0x10;

// Status register (1).
constexpr uint8_t DrillAtZero = 0x01;
constexpr uint8_t DrillUp = 0x02;
constexpr uint8_t DrillDown = 0x04;

// State word.
constexpr uint32_t DrillDrilling = 0x02;
constexpr uint32_t DrillIsDown = 0x04;
constexpr uint32_t DrillCrashed = 0x08;

// Timers: one disc step, and the time a hole takes.
constexpr int DrillStepTimer = 10;
constexpr int DrillStepMs = 200;
constexpr int DrillingTimer = 20;
constexpr int DrillingMs = 3000;

// The "New disc" items "1" to "4".
constexpr int NewDiscItem = 4003;

// The pictures in the kind's order.
enum DrillPicture : int {
    DrillPictureUp,  // "RDRILL_A"
    DrillPictureDown,  // "RDRILL_B"
    DrillPictureDrilling,  // "RDRILL_MID"
    DrillPictureHalfway,  // "RDRILL_MID_NODRILL"
    DrillPictureCrashed,  // "RDRILL_CRASHED"
};

// The disc as kept in buffer A: the rotation, the drilled flags and the pattern.
int DiscRotation(const SimDevice& d);
bool PositionDrilled(const SimDevice& d, int position);
bool PositionInPattern(const SimDevice& d, int position);
// Whether position belongs to pattern 1 to 4; false outside either range.
bool PatternHas(int pattern, int position);

// A fresh disc of pattern 1 to 4 (another pattern changes nothing and answers
// false) at a start rotation drawn from r; clears a crash.
bool NewDrillDisc(SimDevice& d, int pattern, unsigned r);
// The picture the drill's state shows.
DrillPicture ChosenDrillPicture(const SimDevice& d);

// The disc's centre in the window, which DiscMark, the picture and the painter share.
constexpr int DiscCentreX = 348, DiscCentreY = 170;

// Where the mark of screen place j (0 to 47, 0 under the drill) stands on a ring
// of the given radius around the disc's centre.
struct DiscPoint {
    int x, y;
};
DiscPoint DiscMark(int place, int radius);
// The disc position shown at screen place j.
int PositionAtPlace(const SimDevice& d, int place);

// The addresses shown beside the control and the status rows: the base and the
// base plus 1, exchanged for a drill at $FB.
struct DrillLabels {
    uint32_t control, status;
};
DrillLabels DrillAddressLabels(uint32_t base);

void SetUpDrill(SimDevice& d);
void WriteDrill(SimDevice& d, DeviceView& view, unsigned reg);
int DrillCommand(SimDevice& d, DeviceView& view, int id);
void DrillTimer(SimDevice& d, DeviceView& view, int id);

}  // namespace panelux
