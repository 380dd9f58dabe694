#pragma once
// The door's lamp column and its sensor buttons, over its picture "Vandok".

#include "devices/window/DevicePainters.h"

namespace panelux {

extern const KindPainter DoorPainter;

}  // namespace panelux
