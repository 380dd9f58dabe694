#pragma once
// The drawing objects the device windows share and the primitives every kind
// paints with: LEDs, segments and switch faces, at client pixel positions.

#include <QBrush>
#include <QFont>
#include <QPen>
#include <QPixmap>

class QPainter;

namespace panelux {

struct DrawingObjects {
    QBrush red {QColor(255, 0, 0)};
    QBrush black {QColor(0, 0, 0)};
    QBrush darkRed {QColor(144, 0, 0)};
    QBrush green {QColor(20, 255, 20)};
    QPen redPen4;
    QPen greyPen4;
    QPen redPen3;
    QPen greyPen3;
    QFont font;
    int charWidth = 0;
    int lineHeight = 0;
};

// Made on first use, once the application object exists; ReleaseDrawing drops
// them before it goes.
const DrawingObjects& Drawing();
void ReleaseDrawing();

void BlitPicture(QPainter& dc, const QPixmap& picture, int x, int y);
// (x, y) is the lower left corner of an LED.
void DrawLed(QPainter& dc, int x, int y, bool on);
void DrawBarLed(QPainter& dc, int x, int y, bool on);
void DrawRoundLed(QPainter& dc, int x, int y, bool on);
// Bit 7 first, a gap between the nibbles.
void DrawLedRow(QPainter& dc, int x, int y, unsigned value);
void DrawSegment(QPainter& dc, int x1, int x2, int y1, int y2, bool on);
void DrawThinSegment(QPainter& dc, int x1, int x2, int y1, int y2, bool on);
void DrawSwitchFace(QPainter& dc, int left, int top, int right, int bottom, bool on);

// The lettering of the pictures, in pixel sizes so that it keeps to the boards.
QFont PictureFont(int pixels, bool bold = false);
// Text with its baseline at y, in the current pen.
void PictureText(QPainter& p, int x, int y, const QString& text, int pixels, bool bold = false);

}  // namespace panelux
