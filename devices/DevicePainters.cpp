/*
 * Turns a device kind number into the pair of functions that paint its live elements and button
 * faces, through one constant table; null means there is nothing to paint.
 */
#include "devices/DevicePainters.h"

#include "devices/ConsolePainter.h"
#include "devices/DeviceKinds.h"
#include "devices/DoorPainter.h"
#include "devices/DrillPainter.h"
#include "devices/FlipFlopPainter.h"
#include "devices/FloppyPainter.h"
#include "devices/LabModulePainters.h"
#include "devices/PortPainters.h"
#include "devices/PrinterPainter.h"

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
    // The range is tested before the table is indexed, so a kind outside it yields null instead of
    // reading past the end.
    return (kind >= FirstKind && kind <= LastKind) ? Painters[kind] : nullptr;
}

}  // namespace panelux
