/*
 * Paints the static board of the door simulator: the wall with its doorway, two sensor housings,
 * the column for the position lamps and the lettering. DrawDoorPicture works from back to front on
 * a fixed area of 392 by 271, and later shapes cover parts of earlier ones. The lamp column is
 * placed through DoorLampX, DoorLampY and DoorLampCount from the device's header, while the rest
 * uses literal coordinates. Text and SensorHousing leave the painter's pen, brush and font
 * changed.
 */
#include "resources/DoorPicture.h"

#include <QLinearGradient>
#include <QPainter>

#include "devices/DoorDevice.h"

namespace panelux {
namespace {

const QColor Panel(214, 218, 212);
const QColor PanelEdge(120, 126, 122);
const QColor Ink(30, 36, 44);
const QColor Wall(196, 188, 170);
const QColor Frame(92, 96, 104);
const QColor Leaf(150, 170, 186);
const QColor Housing(44, 48, 54);

// Places text in a box, breaking it at newlines, and leaves the pen on Ink. Light lettering on
// dark parts is therefore drawn directly instead of through this helper.
void Text(QPainter& p, const QRect& box, const char* text, int size, bool bold = false,
    int flags = Qt::AlignCenter)
{
    QFont f(QStringLiteral("Sans"));
    f.setPixelSize(size);
    f.setBold(bold);
    p.setFont(f);
    p.setPen(Ink);
    p.drawText(box, flags, QString::fromUtf8(text));
}

// The housing a sensor button sits in, with its detection field below.
void SensorHousing(QPainter& p, int x, int y, const char* name)
{
    p.setPen(Qt::NoPen);
    // The low alpha lets the wall show through. The field starts at y + 25 and the housing, drawn
    // next, ends at y + 26, which hides the seam.
    QColor field(255, 200, 60, 60);
    p.setBrush(field);
    p.drawPolygon(QPolygon({QPoint(x + 4, y + 25), QPoint(x + 17, y + 25), QPoint(x + 40, y + 150),
        QPoint(x - 19, y + 150)}));
    p.setBrush(Housing);
    p.drawRoundedRect(x - 5, y - 5, 31, 31, 4, 4);
    p.setBrush(QColor(230, 120, 30));
    p.drawEllipse(QPoint(x + 22, y - 1), 2, 2);
    // The box is centred on x + 10.5, the same axis as the 31 wide housing that starts at x - 5.
    Text(p, QRect(x - 24, y - 22, 69, 14), name, 10, true);
}

}  // namespace

void DrawDoorPicture(QPainter& p)
{
    p.fillRect(0, 0, 392, 271, PanelEdge);
    p.fillRect(2, 2, 388, 267, Panel);

    // The wall and the floor.
    p.fillRect(14, 30, 364, 196, Wall);
    p.fillRect(14, 226, 364, 10, QColor(120, 104, 84));
    p.setPen(QPen(QColor(176, 168, 150), 1));
    for (int y = 46; y < 226; y += 16)
        p.drawLine(14, y, 377, y);

    // The doorway with its leaf, the track and the motor above it.
    p.fillRect(176, 62, 92, 164, QColor(40, 40, 44));
    // Gradient coordinates are those of the picture, not of the filled rectangle, so they repeat
    // the leaf's own edges, 178 and 266.
    QLinearGradient leaf(178, 0, 266, 0);
    leaf.setColorAt(0, Leaf.lighter(112));
    leaf.setColorAt(1, Leaf.darker(112));
    p.fillRect(178, 64, 88, 162, leaf);
    p.setPen(QPen(QColor(110, 128, 142), 1));
    p.drawRect(186, 76, 72, 60);
    p.drawRect(186, 146, 72, 70);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 60));
    p.drawRoundedRect(184, 140, 5, 22, 2, 2);
    p.fillRect(168, 54, 108, 8, Frame);
    p.fillRect(168, 62, 8, 164, Frame);
    p.fillRect(268, 62, 8, 164, Frame);
    p.setBrush(Housing);
    p.drawRoundedRect(196, 34, 52, 20, 3, 3);
    p.setPen(QColor(236, 236, 230));
    {
        QFont f(QStringLiteral("Sans"));
        f.setPixelSize(9);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRect(196, 34, 52, 20), Qt::AlignCenter, QStringLiteral("MOTOR"));
    }
    // Which way the leaf slides.
    p.setPen(QPen(Ink, 2));
    p.drawLine(196, 240, 248, 240);
    p.drawPolyline(QPolygon({QPoint(202, 236), QPoint(196, 240), QPoint(202, 244)}));
    p.drawPolyline(QPolygon({QPoint(242, 236), QPoint(248, 240), QPoint(242, 244)}));
    Text(p, QRect(168, 246, 108, 14), "OPEN  /  CLOSE", 9, true);

    SensorHousing(p, 57, 58, "SENSOR A");
    SensorHousing(p, 277, 58, "SENSOR B");

    // The position column: ten lamps, the lowest lights first as the door opens.
    p.setPen(Qt::NoPen);
    p.setBrush(Housing);
    // The highest lamp index is at the top, so the housing is anchored there. Its height of 106 is
    // a literal and has to be changed along with the lamp count or spacing.
    p.drawRoundedRect(DoorLampX - 8, DoorLampY(DoorLampCount - 1) - 20, 34, 106, 4, 4);
    p.setBrush(QColor(70, 20, 20));
    // Each dark slot is one pixel larger on every side than the 18 by 6 bar that DrawBarLed paints
    // from the same corner.
    for (int lamp = 0; lamp < DoorLampCount; ++lamp)
        p.drawRect(DoorLampX - 1, DoorLampY(lamp) - 7, 20, 8);
    p.setPen(QColor(236, 236, 230));
    {
        QFont f(QStringLiteral("Sans"));
        f.setPixelSize(7);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRect(DoorLampX - 8, DoorLampY(DoorLampCount - 1) - 19, 34, 10), Qt::AlignCenter,
            QStringLiteral("OPEN"));
        p.drawText(QRect(DoorLampX - 8, DoorLampY(0) + 2, 34, 10), Qt::AlignCenter,
            QStringLiteral("SHUT"));
    }
    Text(p, QRect(DoorLampX - 22, DoorLampY(0) + 17, 62, 12), "POSITION", 9, true);

    // Title and the register summary on the panel's edge.
    Text(p, QRect(14, 4, 360, 24), "VANDOK  DOOR SIMULATOR", 13, true,
        Qt::AlignLeft | Qt::AlignVCenter);
    Text(p, QRect(314, 134, 64, 90),
        "REG 0\nwrite 1 open\nwrite 2 close\nread status\n\nREG 1\nread events\nwrite: clear", 8,
        false, Qt::AlignLeft | Qt::AlignTop);
}

}  // namespace panelux
