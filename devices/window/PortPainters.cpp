#include <QPainter>

#include "devices/DeviceKinds.h"
#include "devices/PortDevices.h"
#include "devices/window/DevicePainters.h"
#include "devices/window/PortPainters.h"
#include "resources/DrawPrimitives.h"

namespace panelux {
namespace {

void DrawBitTexts(QPainter& dc, LedRowPlace at, uint8_t bits)
{
    const DrawingObjects& d = Drawing();
    dc.save();
    dc.setFont(d.font);
    dc.setPen(Qt::black);
    dc.setBackgroundMode(Qt::TransparentMode);
    for (int b = 0; b < 8; ++b) {
        const QRect cell(at.x + 9 * b, at.y, 9, d.lineHeight);
        dc.drawText(cell, Qt::AlignLeft | Qt::AlignTop,
            (bits & (0x80 >> b)) ? QStringLiteral("1") : QStringLiteral("0"));
    }
    dc.restore();
}

void DrawDigit(QPainter& dc, const SegmentLine (&lines)[7], uint8_t segments)
{
    for (const SegmentLine& s : lines)
        DrawSegment(dc, s.x1, s.x2, s.y1, s.y2, (segments & (1 << s.bit)) != 0);
}

void PaintParallelOutput(QPainter& dc, SimDevice& d)
{
    DrawLedRow(dc, ParallelOutputLeds.x, ParallelOutputLeds.y, d.out[0]);
}

void PaintDipSwitchInput(QPainter& dc, SimDevice& d)
{
    DrawBitTexts(dc, DipSwitchBitTexts, d.in[0]);
}

void PaintIoPort(QPainter& dc, SimDevice& d)
{
    DrawBitTexts(dc, IoPortBitTexts, d.in[0]);
    DrawLedRow(dc, IoPortLeds.x, IoPortLeds.y, d.out[0]);
}

void PaintSevenSegment(QPainter& dc, SimDevice& d)
{
    DrawDigit(dc, SevenSegmentLines, d.out[0]);
    const bool point = (d.out[0] & 0x80) != 0;
    const DrawingObjects& o = Drawing();
    dc.save();
    dc.setPen(point ? o.redPen4 : o.greyPen4);
    dc.setBrush(point ? o.red : o.darkRed);
    const DeviceRect& box = SevenSegmentPointBox;
    dc.drawEllipse(QRect(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1)));
    dc.restore();
}

void PaintHexDisplay(QPainter& dc, SimDevice& d)
{
    DrawDigit(dc, HexRightDigitLines, d.out[0]);
    DrawDigit(dc, HexLeftDigitLines, d.out[1]);
}

void DrawSwitch(QPainter& dc, const SimDevice& d, int id, const QRect& face)
{
    DrawSwitchFace(dc, face.left(), face.top(), face.right() + 1, face.bottom() + 1,
        (d.in[0] & (id & 0xFF)) != 0);
}

}  // namespace

const KindPainter ParallelOutputPainter {PaintParallelOutput, nullptr};
const KindPainter DipSwitchInputPainter {PaintDipSwitchInput, DrawSwitch};
const KindPainter SevenSegmentPainter {PaintSevenSegment, nullptr};
const KindPainter IoPortPainter {PaintIoPort, DrawSwitch};
const KindPainter HexDisplayPainter {PaintHexDisplay, nullptr};

}  // namespace panelux
