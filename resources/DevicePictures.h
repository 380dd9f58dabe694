#pragma once
// The device pictures, drawn in code at their boards' sizes and found by name.

#include <QPixmap>

namespace panelux {

// A null pixmap for a name that has no picture; painting it draws nothing.
QPixmap LoadPicture(const char* name);

}  // namespace panelux
