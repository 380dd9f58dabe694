/*
 * Holds the pens, brushes and font shared by the device windows, and the primitives that paint
 * with them. Drawing builds the shared set on first use and ReleaseDrawing destroys it; the LED
 * and segment functions fetch it on every call instead of keeping a reference. The LED, segment,
 * switch and blit functions end in Done, which leaves a white brush on the painter, whatever brush
 * the caller had set.
 */
#include "resources/DrawPrimitives.h"

#include <QFontMetrics>
#include <QPainter>
#include <memory>

#include "base/FixedFont.h"
#include "devices/PortDevices.h"

namespace panelux {
namespace {

std::unique_ptr<DrawingObjects> shared;

QPen SegmentPen(const QColor& colour, int width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

const QColor LightGrey(192, 192, 192);
const QColor DarkGrey(64, 64, 64);

void Done(QPainter& dc) { dc.setBrush(Qt::white); }

void FillLed(QPainter& dc, const QRect& r, bool on)
{
    const DrawingObjects& d = Drawing();
    dc.fillRect(r, on ? d.red : d.darkRed);
    Done(dc);
}

// Takes both x values first and then both y values, unlike QPainter::drawLine. Done comes after
// restore, which would otherwise bring back the caller's brush.
void Line(QPainter& dc, const QPen& pen, int x1, int x2, int y1, int y2)
{
    dc.save();
    dc.setPen(pen);
    dc.drawLine(x1, y1, x2, y2);
    dc.restore();
    Done(dc);
}

}  // namespace

const DrawingObjects& Drawing()
{
    if (!shared) {
        shared = std::make_unique<DrawingObjects>();
        shared->redPen4 = SegmentPen(QColor(255, 0, 0), 4);
        shared->greyPen4 = SegmentPen(LightGrey, 4);
        shared->redPen3 = SegmentPen(QColor(255, 0, 0), 3);
        shared->greyPen3 = SegmentPen(LightGrey, 3);
        QFont font(QString::fromLatin1(FixedFontFamily));
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
        font.setPointSize(8);
        shared->font = font;
        QFontMetrics metrics(font);
        shared->charWidth = metrics.averageCharWidth();
        shared->lineHeight = metrics.height() + metrics.leading();
    }
    return *shared;
}

// References obtained from Drawing dangle after this; a later call to Drawing builds a new set.
void ReleaseDrawing() { shared.reset(); }

void BlitPicture(QPainter& dc, const QPixmap& picture, int x, int y)
{
    if (!picture.isNull())
        dc.drawPixmap(x, y, picture);
    Done(dc);
}

// The rectangle covers rows y - 18 to y - 1, so for y 35 the LED fills 17 to 34.
void DrawLed(QPainter& dc, int x, int y, bool on) { FillLed(dc, QRect(x, y - 18, 8, 18), on); }

void DrawBarLed(QPainter& dc, int x, int y, bool on) { FillLed(dc, QRect(x, y - 6, 18, 6), on); }

// Here x, y is the centre, and the lamp reaches 7 pixels from it.
void DrawRoundLed(QPainter& dc, int x, int y, bool on)
{
    const DrawingObjects& d = Drawing();
    dc.save();
    dc.setRenderHint(QPainter::Antialiasing);
    dc.setPen(Qt::NoPen);
    dc.setBrush(on ? d.red : d.darkRed);
    dc.drawEllipse(QPoint(x, y), 7, 7);
    dc.restore();
    Done(dc);
}

void DrawLedRow(QPainter& dc, int x, int y, unsigned value)
{
    // The mask moves from bit 7 to bit 0, so 0xA0 lights the first and third LED; bits above 7 are
    // ignored.
    for (int i = 0; i < 8; ++i)
        DrawLed(dc, LedRowX(x, i), y, (value & (0x80u >> i)) != 0);
}

void DrawSegment(QPainter& dc, int x1, int x2, int y1, int y2, bool on)
{
    const DrawingObjects& d = Drawing();
    Line(dc, on ? d.redPen4 : d.greyPen4, x1, x2, y1, y2);
}

void DrawThinSegment(QPainter& dc, int x1, int x2, int y1, int y2, bool on)
{
    const DrawingObjects& d = Drawing();
    Line(dc, on ? d.redPen3 : d.greyPen3, x1, x2, y1, y2);
}

// On: the lever is up, so the lower half shows the dark slot.
void DrawSwitchFace(QPainter& dc, int left, int top, int right, int bottom, bool on)
{
    // Right and bottom are exclusive. An odd height gives the extra row to the lower half: 15 rows
    // split into 7 and 8.
    const int middle = top + (bottom - top) / 2;
    const QRect upper(QPoint(left, top), QPoint(right - 1, middle - 1));
    const QRect lower(QPoint(left, middle), QPoint(right - 1, bottom - 1));
    dc.fillRect(upper, on ? LightGrey : DarkGrey);
    dc.fillRect(lower, on ? DarkGrey : LightGrey);
    dc.drawLine(left, top, right - 1, top);
    Done(dc);
}

QFont PictureFont(int pixels, bool bold)
{
    QFont f(QStringLiteral("Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

void PictureText(QPainter& p, int x, int y, const QString& text, int pixels, bool bold)
{
    p.setFont(PictureFont(pixels, bold));
    p.drawText(x, y, text);
}

}  // namespace panelux
