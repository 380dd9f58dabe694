#pragma once
// The keypad's lamps and keys and the six-digit display's digits, over their
// laboratory module pictures "Pektra" and "Sulvo".

#include "devices/window/DevicePainters.h"

namespace panelux {

extern const KindPainter KeypadPainter;
extern const KindPainter DisplayPainter;

}  // namespace panelux
