#include "devices/window/DrillPainter.h"

#include <QPainter>

#include "devices/DrillDevice.h"
#include "devices/SimDevice.h"
#include "resources/DrawPrimitives.h"
#include "resources/DrillPictures.h"

namespace panelux {
namespace {

void DrawMark(QPainter& dc, QPoint at, const QBrush& fill, int radius)
{
    dc.setBrush(fill);
    dc.drawEllipse(at, radius, radius);
}

void DrawDisc(QPainter& dc, const SimDevice& d)
{
    const DrawingObjects& o = Drawing();
    dc.save();
    dc.setRenderHint(QPainter::Antialiasing);
    dc.setPen(QPen(Qt::black, 1));
    dc.setBrush(o.green);
    const QPoint centre(DiscCentreX, DiscCentreY);
    dc.drawEllipse(QRect(centre - QPoint(88, 88), centre + QPoint(87, 87)));
    dc.setBrush(QColor(192, 192, 192));
    dc.drawEllipse(QRect(centre - QPoint(8, 8), centre + QPoint(7, 7)));
    for (int place = 0; place < DiscPositions; ++place) {
        const int position = PositionAtPlace(d, place);
        const DiscPoint m = DiscMark(place, 74);
        const bool drilled = PositionDrilled(d, position);
        if (PositionInPattern(d, position))
            DrawMark(dc, QPoint(m.x, m.y), drilled ? o.red : o.green, 4);
        else if (drilled)
            DrawMark(dc, QPoint(m.x, m.y), o.black, 3);
        if (position == 7) {
            const DiscPoint r = DiscMark(place, 82);
            DrawMark(dc, QPoint(r.x, r.y), QColor(64, 64, 64), 4);
        }
    }
    dc.restore();
    dc.setBrush(Qt::white);
}

void DrawAddresses(QPainter& dc, const SimDevice& d)
{
    const DrillLabels labels = DrillAddressLabels(d.address);
    const DrawingObjects& o = Drawing();
    dc.save();
    dc.setFont(o.font);
    dc.setPen(Qt::black);
    dc.setBackgroundMode(Qt::TransparentMode);
    const QFontMetrics metrics(o.font);
    dc.drawText(102, 20 + metrics.ascent(), QString::number(labels.control, 16).toUpper());
    dc.drawText(102, 65 + metrics.ascent(), QString::number(labels.status, 16).toUpper());
    dc.restore();
}

void DrawDrill(QPainter& dc, SimDevice& d)
{
    DrawDisc(dc, d);
    DrawLedRow(dc, DrillRowX, DrillControlRowY, d.out[0]);
    DrawLedRow(dc, DrillRowX, DrillStatusRowY, d.in[1]);
    DrawRoundLed(dc, DrillLampX, DrillMotorLampY, (d.out[0] & DrillMotor) != 0);
    DrawRoundLed(dc, DrillLampX, DrillAlarmLampY, (d.out[0] & DrillAlarm) != 0);
    DrawAddresses(dc, d);
}

}  // namespace

const KindPainter DrillPainter {DrawDrill, nullptr};

}  // namespace panelux
