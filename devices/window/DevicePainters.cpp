/*
 * Maps a device kind to the functions that paint its live elements and button faces, through a
 * fixed table whose order must match the kind numbers.
 */
#include "devices/window/DevicePainters.h"

#include "devices/DeviceKinds.h"
#include "devices/window/ConsolePainter.h"
#include "devices/window/DoorPainter.h"
#include "devices/window/DrillPainter.h"
#include "devices/window/FlipFlopPainter.h"
#include "devices/window/FloppyPainter.h"
#include "devices/window/LabModulePainters.h"
#include "devices/window/PortPainters.h"
#include "devices/window/PrinterPainter.h"

namespace panelux {
namespace {

// Indexed by kind; kinds whose painters are not here paint only their picture.
const KindPainter* const Painters[LastKind + 1] = {
    nullptr,
    &ParallelOutputPainter,
    &DipSwitchInputPainter,
    &SevenSegmentPainter,
    &FlipFlopPainter,
    &PrinterPainter,
    &KeypadPainter,
    &DisplayPainter,
    &DoorPainter,
    &DrillPainter,
    &ConsolePainter,
    &IoPortPainter,
    &HexDisplayPainter,
    nullptr,
    &FloppyDiscDrivePainter,
};

}  // namespace

const KindPainter* FindKindPainter(int kind)
{
    // The range test comes first because the kind is used directly as an index. Slots 0 and 13
    // hold null too, so callers must check the result even for a kind in range.
    return (kind >= FirstKind && kind <= LastKind) ? Painters[kind] : nullptr;
}

}  // namespace panelux
