/*
 * Paints the drill robot's panel in five states. Each public function hands DrawPose a Pose, and
 * DrawPose paints the common panel, then the machine in side view, then the caption. Panelling has
 * to come first because it fills the whole 440 by 344 area. In Machine nearly every moving part is
 * placed from headDrop, so a new state mostly needs only another Pose. The register strips and
 * lamp bezel are set out to surround what the window paints later at the positions given in the
 * header.
 */
#include "resources/DrillPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "devices/DrillDevice.h"
#include "devices/PortDevices.h"

namespace panelux {
namespace {

const QColor Panel(222, 224, 218);
const QColor PanelEdge(118, 122, 118);
const QColor Ink(30, 34, 40);
const QColor Steel(150, 156, 164);
const QColor DarkSteel(78, 82, 90);
const QColor MachineBlue(46, 92, 150);
const QColor Bench(112, 96, 78);

// The spindle's axis in the side view, and the top of the work under it.
constexpr int SpindleX = 196;
constexpr int WorkTop = 292;

// The font and the text colour stay set on the painter, so a shape drawn afterwards without an
// outline needs its pen cleared first.
void Text(QPainter& p, const QRect& box, const QString& text, int size, bool bold = false,
    int flags = Qt::AlignCenter, const QColor& colour = Ink)
{
    QFont f(QStringLiteral("Sans"));
    f.setPixelSize(size);
    f.setBold(bold);
    p.setFont(f);
    p.setPen(colour);
    p.drawText(box, flags, text);
}

// A row's socket strip and the names of its bits, bit 7 first.
void RegisterRow(
    QPainter& p, int y, const char* const names[8], const char* title, const char* legend)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 44));
    // Here y is the lower edge of the LEDs, as in DrawLedRow, and the strip reaches from y - 22 to
    // y + 4.
    p.drawRoundedRect(3, y - 22, 98, 26, 3, 3);
    for (int i = 0; i < 8; ++i) {
        const int x = LedRowX(DrillRowX, i);
        p.setBrush(QColor(70, 20, 20));
        // One pixel larger on every side than the 8 by 18 LED that DrawLed paints at the same x
        // and y.
        p.drawRect(x - 1, y - 19, 10, 20);
        Text(p, QRect(x - 2, y + 2, 12, 10), QString::fromUtf8(names[i]), 8, true);
    }
    Text(p, QRect(154, y - 20, 100, 14), QString::fromUtf8(title), 9, true,
        Qt::AlignLeft | Qt::AlignVCenter);
    Text(p, QRect(154, y - 6, 180, 12), QString::fromUtf8(legend), 8, false,
        Qt::AlignLeft | Qt::AlignVCenter);
}

void Panelling(QPainter& p)
{
    p.fillRect(0, 0, 440, 344, PanelEdge);
    p.fillRect(2, 2, 436, 340, Panel);
    // Index 0 is bit 7, so A at index 3 names bit 4 and S at index 7 names bit 0. RegisterRow
    // reads eight entries whatever array it is given.
    static const char* const control[8] = {"", "", "", "A", "F", "M", "D", "S"};
    static const char* const status[8] = {"", "", "", "", "", "D", "U", "0"};
    RegisterRow(
        p, DrillControlRowY, control, "CONTROL", "S step  D forwards  M motor  F feed  A alarm");
    RegisterRow(p, DrillStatusRowY, status, "STATUS", "0 at position 0  U up  D down");
    // The motor and alarm lamps in their bezels.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 44));
    // Leaves 5 pixels round two lamps of radius 7 at x 417: they span 46 to 79 in height, the
    // bezel 41 to 84. The label boxes below are centred on the lamps' y values, 53 and 72.
    p.drawRoundedRect(405, 41, 24, 43, 4, 4);
    Text(p, QRect(340, 46, 60, 14), QStringLiteral("MOTOR"), 9, true,
        Qt::AlignRight | Qt::AlignVCenter);
    Text(p, QRect(340, 65, 60, 14), QStringLiteral("ALARM"), 9, true,
        Qt::AlignRight | Qt::AlignVCenter);
    Text(p, QRect(262, 8, 170, 20), QStringLiteral("DRILL ROBOT"), 14, true,
        Qt::AlignRight | Qt::AlignVCenter);
    // The turntable under the disc, and the pointer to the place under the drill.
    p.setBrush(QColor(60, 62, 66));
    // Set 3 right and 4 down from the disc's centre, so that its rim shows at the lower right like
    // a shadow.
    p.drawEllipse(QPoint(DiscCentreX + 3, DiscCentreY + 4), 93, 93);
    p.setBrush(Ink);
    p.drawPolygon(QPolygon(
        {QPoint(254, DiscCentreY - 8), QPoint(264, DiscCentreY), QPoint(254, DiscCentreY + 8)}));
    p.setPen(QPen(Ink, 1, Qt::DashLine));
    // Ties the side view to the top view: the dashes run from beside the spindle to the base of
    // the pointer.
    p.drawLine(SpindleX + 14, DiscCentreY, 254, DiscCentreY);
    Text(p, QRect(262, 262, 172, 14), QStringLiteral("DISC: 48 POSITIONS, TOP VIEW"), 8, false);
}

// The machine in side view: bench, column, arm and the head at its height.
struct Pose {
    // In pixels. Two limits in Machine depend on it: above 0 and below 50 a spinning drill throws
    // chips, and from 50 on the bit reaches into the disc.
    int headDrop;  // how far the head has come down from its top
    // Ignored when crashed is set, as the broken pieces are drawn instead.
    bool bit;  // the twist bit in the chuck
    bool spinning;
    bool crashed;
    const char* caption;
};

void Machine(QPainter& p, const Pose& pose)
{
    // The bench and the disc on its turntable, edge on.
    p.setPen(Qt::NoPen);
    p.fillRect(10, 318, 250, 18, Bench);
    p.fillRect(10, 318, 250, 3, Bench.lighter(130));
    p.setBrush(DarkSteel);
    p.drawRect(150, 300, 96, 18);
    p.setBrush(QColor(20, 200, 20));
    p.drawRect(140, WorkTop, 116, 8);

    // The column and its foot.
    QLinearGradient column(34, 0, 58, 0);
    column.setColorAt(0, Steel.lighter(120));
    column.setColorAt(1, Steel.darker(130));
    p.fillRect(34, 112, 24, 206, column);
    p.setBrush(MachineBlue.darker(120));
    p.drawRoundedRect(18, 306, 60, 14, 3, 3);

    // The arm, with the quill guide at its end.
    p.setBrush(MachineBlue);
    p.drawRoundedRect(26, 112, 196, 30, 5, 5);
    p.setBrush(MachineBlue.darker(130));
    p.drawRect(SpindleX - 16, 142, 32, 10);
    Text(p, QRect(60, 116, 110, 22), QStringLiteral("DRILL UNIT"), 11, true, Qt::AlignCenter,
        QColor(236, 240, 246));

    // The quill and the head.
    const int headTop = 170 + pose.headDrop;
    p.setBrush(Steel);
    p.drawRect(SpindleX - 6, 152, 12, headTop - 152);
    QLinearGradient head(SpindleX - 20, 0, SpindleX + 20, 0);
    head.setColorAt(0, QColor(70, 74, 82));
    head.setColorAt(0.5, QColor(110, 116, 126));
    head.setColorAt(1, QColor(52, 56, 62));
    p.setBrush(head);
    p.drawRoundedRect(SpindleX - 20, headTop, 40, 44, 4, 4);
    // The chuck.
    p.setBrush(DarkSteel);
    p.drawPolygon(QPolygon({QPoint(SpindleX - 9, headTop + 44), QPoint(SpindleX + 9, headTop + 44),
        QPoint(SpindleX + 5, headTop + 56), QPoint(SpindleX - 5, headTop + 56)}));
    const int bitTop = headTop + 56;
    // The bit is 40 long unless the work stops it. At drop 0 it runs from 226 to 266, in free air.
    // At 34 it starts at 260 and is cut at 292, the disc's top. At 54 it runs from 280 to 298, 6
    // pixels into the 8 pixel disc, which was painted earlier and so lies behind it.
    const int bitEnd = std::min(bitTop + 40, WorkTop + (pose.headDrop >= 50 ? 6 : 0));
    if (pose.bit && !pose.crashed) {
        p.setBrush(QColor(196, 198, 204));
        p.drawRect(SpindleX - 2, bitTop, 5, bitEnd - bitTop);
        p.setPen(QPen(QColor(120, 122, 128), 1));
        // Each stroke falls 3 pixels, and stopping before bitEnd - 2 keeps the last one within the
        // bit.
        for (int y = bitTop + 4; y < bitEnd - 2; y += 5)
            p.drawLine(SpindleX - 2, y, SpindleX + 3, y + 3);
        p.setPen(Qt::NoPen);
    }
    if (pose.spinning) {
        p.setPen(QPen(QColor(200, 60, 30), 2));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. From
        // 200 over 140 degrees gives the lower, front part of the ring, ending at the right where
        // the arrowhead sits.
        p.drawArc(QRect(SpindleX - 14, bitTop + 4, 28, 10), 200 * 16, 140 * 16);
        p.drawPolyline(QPolygon({QPoint(SpindleX + 10, bitTop + 13),
            QPoint(SpindleX + 14, bitTop + 10), QPoint(SpindleX + 10, bitTop + 7)}));
        p.setPen(Qt::NoPen);
    }
    // Of the five poses only the drilling one, at drop 34, meets this; the lowest pose spins too,
    // but its drop of 54 is past the limit.
    if (pose.spinning && pose.headDrop > 0 && pose.headDrop < 50) {
        // Chips thrown off where the bit meets the disc.
        p.setBrush(QColor(140, 230, 140));
        for (QPoint c : {QPoint(SpindleX - 14, WorkTop - 4), QPoint(SpindleX + 12, WorkTop - 6),
                 QPoint(SpindleX - 22, WorkTop - 10), QPoint(SpindleX + 20, WorkTop - 12)})
            p.drawEllipse(c, 2, 1);
    }
    if (pose.crashed) {
        // The bit snapped off in the disc, its stub bent in the chuck.
        p.setBrush(QColor(196, 198, 204));
        p.drawPolygon(QPolygon({QPoint(SpindleX - 2, bitTop), QPoint(SpindleX + 3, bitTop),
            QPoint(SpindleX + 12, bitTop + 16), QPoint(SpindleX + 8, bitTop + 18)}));
        p.drawPolygon(
            QPolygon({QPoint(SpindleX + 18, WorkTop - 12), QPoint(SpindleX + 22, WorkTop - 10),
                QPoint(SpindleX + 6, WorkTop + 2), QPoint(SpindleX + 2, WorkTop)}));
        p.setPen(QPen(QColor(255, 170, 0), 2));
        for (int i = 0; i < 7; ++i) {
            // Angles run from -2.6 to -0.5 radians in seven steps. The y axis points down, so
            // negative angles send the sparks upwards, the middle one almost straight up.
            const double a = -2.6 + i * 0.35;
            p.drawLine(QPointF(SpindleX + 8, WorkTop - 2),
                QPointF(SpindleX + 8 + 26 * std::cos(a), WorkTop - 2 + 26 * std::sin(a)));
        }
        // The warning sign.
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(QColor(255, 210, 0));
        p.drawPolygon(QPolygon({QPoint(110, 176), QPoint(146, 238), QPoint(74, 238)}));
        Text(p, QRect(74, 190, 72, 46), QStringLiteral("!"), 30, true, Qt::AlignCenter, Qt::black);
        p.setPen(Qt::NoPen);
    }
}

// The caption goes in last, in the gap between the column and the quill guide, under the arm.
void DrawPose(QPainter& p, const Pose& pose)
{
    Panelling(p);
    Machine(p, pose);
    Text(p, QRect(62, 146, 112, 16), QString::fromUtf8(pose.caption), 10, true, Qt::AlignCenter,
        pose.crashed ? QColor(200, 0, 0) : Ink);
}

}  // namespace

// The values follow the field order of Pose: drop, bit, spinning, crashed, caption. Reordering the
// fields would silently swap the flags.
void DrawDrillUp(QPainter& p) { DrawPose(p, {0, true, false, false, "DRILL UP"}); }
void DrawDrillDown(QPainter& p) { DrawPose(p, {54, true, true, false, "DRILL DOWN"}); }
void DrawDrillDrilling(QPainter& p) { DrawPose(p, {34, true, true, false, "DRILLING"}); }
// Same height as the drilling pose, but with an empty chuck and no rotation, so neither bit nor
// chips appear.
void DrawDrillHalfway(QPainter& p) { DrawPose(p, {34, false, false, false, "HALFWAY"}); }
void DrawDrillCrashed(QPainter& p) { DrawPose(p, {54, false, false, true, "CRASHED"}); }

}  // namespace panelux
