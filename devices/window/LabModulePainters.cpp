#include "devices/window/LabModulePainters.h"

#include <QPainter>

#include "devices/KeypadDevice.h"
#include "devices/SimDevice.h"
#include "devices/SixDigitDisplay.h"
#include "resources/DrawPrimitives.h"
#include "resources/LabModulePictures.h"

namespace panelux {
namespace {

// ---- keypad ----

void PaintKeypad(QPainter& dc, SimDevice& d)
{
    const KeypadLines lines = ReadKeypadLines(d);
    DrawRoundLed(dc, KeyFlagX, KeyFlagY, lines.keyFlag);
    DrawRoundLed(dc, KeyFlagInverseX, KeyFlagY, !lines.keyFlag);
    const bool matrix = (d.option & 0x0F) == 2 || (d.option & 0x0F) == 3;
    for (int i = 0; i < 4; ++i) {
        DrawRoundLed(dc, RowLampX, RowLampY(i), (lines.disabledRows & (8u >> i)) != 0);
        DrawRoundLed(dc, ColumnLampX(i), ColumnLampY, matrix && (lines.columns & (8u >> i)) != 0);
    }
}

void DrawKey(QPainter& dc, const SimDevice& d, int id, const QRect& face)
{
    const bool down = (d.state & static_cast<unsigned>(id)) != 0;
    dc.fillRect(face, down ? QColor(64, 64, 64) : QColor(192, 192, 192));
    int key = 0;
    while (key < KeypadKeys - 1 && (id >> key) != 1)
        ++key;
    dc.setFont(PictureFont(9, true));
    dc.setPen(down ? QColor(200, 200, 200) : QColor(30, 30, 30));
    dc.drawText(face, Qt::AlignCenter, QString::number(key, 16).toUpper());
    dc.setBrush(Qt::white);
}

// ---- display ----

struct Segment {
    int bit, x1, y1, x2, y2;  // relative to the digit's anchor
};
constexpr Segment DigitSegments[7] = {
    {0, 0, 0, 8, 0},
    {3, -2, 9, 6, 9},
    {6, -4, 18, 4, 18},
    {1, -2, 9, 0, 0},
    {2, 6, 9, 8, 0},
    {4, -4, 18, -2, 9},
    {5, 4, 18, 6, 9},
};

void DrawDisplay(QPainter& dc, SimDevice& d)
{
    const DrawingObjects& shared = Drawing();
    for (int k = 0; k < DisplayDigits; ++k) {
        const uint8_t segments = DisplayDigitSegments(d, k);
        const int x = DisplayDigitX[k], y = DisplayDigitY;
        for (const Segment& s : DigitSegments)
            DrawThinSegment(dc, x + s.x1, x + s.x2, y + s.y1, y + s.y2, (segments >> s.bit) & 1);
        const bool point = (segments & 0x80) != 0;
        dc.save();
        dc.setPen(point ? shared.redPen4 : shared.greyPen4);
        dc.setBrush(point ? shared.red : shared.darkRed);
        dc.drawEllipse(QRect(QPoint(x + 9, y + 18), QPoint(x + 10, y + 19)));
        dc.restore();
        dc.setBrush(Qt::white);
    }
}

}  // namespace

const KindPainter KeypadPainter {PaintKeypad, DrawKey};
const KindPainter DisplayPainter {DrawDisplay, nullptr};

}  // namespace panelux
