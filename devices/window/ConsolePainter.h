#pragma once
// The console's screen: green characters on black in the device font, and the
// caret at the cursor while the window has the focus.

#include <QPixmap>

#include "devices/window/DevicePainters.h"

namespace panelux {

extern const KindPainter ConsolePainter;

// Pixel position of the cursor (column, screen row) in device-font cells.
QPoint ConsoleCaretPosition(const SimDevice& device);
void DrawConsoleCaret(QPainter& dc, const SimDevice& device, const QPixmap& caret);

}  // namespace panelux
