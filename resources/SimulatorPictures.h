#pragma once
// The simulator window's pictures, drawn in code and found by name: the front
// panel "B_KALTU" (558 x 578) and the toolbar strip "135" (nine 16 x 16 images).

#include <QPixmap>

// A null pixmap for a name that has no picture.
QPixmap LoadSimulatorPicture(const char* name);
