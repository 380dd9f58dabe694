#pragma once
#include "devices/window/DevicePainters.h"

namespace panelux {

extern const KindPainter ParallelOutputPainter;
extern const KindPainter DipSwitchInputPainter;
extern const KindPainter SevenSegmentPainter;
extern const KindPainter IoPortPainter;
extern const KindPainter HexDisplayPainter;

}  // namespace panelux
