#include "resources/FlipFlopPicture.h"

#include <QPainter>
#include <QPainterPath>
#include <string>

#include "devices/FlipFlopDevice.h"
#include "devices/PortDevices.h"
#include "resources/DrawPrimitives.h"

namespace panelux {
namespace {

const QColor Paper(242, 244, 236);
const QColor Ink(24, 44, 96);
const QColor BoxFill(255, 255, 250);
const QColor Pale(120, 130, 150);

void Text(QPainter& p, int x, int y, const char* text, int size, bool bold = false)
{
    PictureText(p, x, y, QString::fromUtf8(text), size, bold);
}

void Wire(QPainter& p, const QList<QPoint>& points)
{
    p.drawPolyline(points.data(), static_cast<int>(points.size()));
}

void Dot(QPainter& p, QPoint at)
{
    p.save();
    p.setBrush(Ink);
    p.drawEllipse(at, 2, 2);
    p.restore();
}

// A D flip-flop with D at the upper left, the clock at the lower left, Q at the
// upper right and the clear input under it; x, y is its upper left corner.
void FlipFlop(QPainter& p, int x, int y, const char* name)
{
    const QRect body(x, y, 46, 52);
    p.save();
    p.setBrush(BoxFill);
    p.drawRect(body);
    p.restore();
    Text(p, x + 4, y + 14, "D", 9);
    Text(p, x + 34, y + 14, "Q", 9);
    Text(p, x + 14, y + 46, "CLR", 7);
    Text(p, x + 12, y + 28, name, 8, true);
    // The clock's wedge.
    p.drawPolyline(QPolygon({QPoint(x, y + 32), QPoint(x + 7, y + 37), QPoint(x, y + 42)}));
}

void OrGate(QPainter& p, int x, int y)
{
    QPainterPath gate;
    gate.moveTo(x, y);
    gate.quadTo(x + 20, y, x + 32, y + 16);
    gate.quadTo(x + 20, y + 32, x, y + 32);
    gate.quadTo(x + 9, y + 16, x, y);
    p.save();
    p.setBrush(BoxFill);
    p.drawPath(gate);
    p.restore();
    Text(p, x + 9, y + 20,
        "\xe2\x89\xa5"
        "1",
        8);
}

}  // namespace

void DrawFlipFlopPicture(QPainter& p)
{
    p.fillRect(0, 0, 347, 124, Paper);
    p.setPen(QPen(Pale, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(1, 1, 344, 121);

    p.setPen(QPen(Ink, 1.4));
    // Event buttons: their labels, and each one's wire to its flip-flop's clock.
    Text(p, 21, 20, "Event 1", 9, true);
    Text(p, 138, 20, "Event 2", 9, true);
    Wire(p, {QPoint(13, 24), QPoint(13, 75), QPoint(34, 75)});
    Wire(p, {QPoint(130, 24), QPoint(130, 75), QPoint(151, 75)});
    FlipFlop(p, 34, 38, "FF1");
    FlipFlop(p, 151, 38, "FF2");
    // D tied high.
    for (int x : {34, 151}) {
        Wire(p, {QPoint(x, 48), QPoint(x - 8, 48)});
        Text(p, x - 15, 52, "1", 9);
    }
    // Clear inputs, driven by writes to registers 2 and 3.
    Wire(p, {QPoint(57, 90), QPoint(57, 104)});
    Wire(p, {QPoint(174, 90), QPoint(174, 104)});
    Text(p, 40, 115, "write reg 2", 7);
    Text(p, 157, 115, "write reg 3", 7);

    // Both Q outputs to the OR gate.
    Wire(p,
        {QPoint(80, 48), QPoint(104, 48), QPoint(104, 30), QPoint(212, 30), QPoint(212, 46),
            QPoint(224, 46)});
    Wire(p, {QPoint(197, 48), QPoint(206, 48), QPoint(206, 60), QPoint(224, 60)});
    OrGate(p, 220, 37);
    Dot(p, QPoint(104, 48));
    Dot(p, QPoint(206, 48));
    Text(p, 84, 45, "Q1", 7);
    Text(p, 201, 45, "Q2", 7);
    // The request leaves to the right.
    Wire(p, {QPoint(252, 53), QPoint(326, 53)});
    p.drawPolyline(QPolygon({QPoint(320, 49), QPoint(327, 53), QPoint(320, 57)}));
    Text(p, 262, 49, "IRQ (level 1)", 8, true);

    // The event register: bit 7 either event, bits 1 and 0 the flip-flops.
    p.save();
    p.setBrush(BoxFill);
    p.drawRect(243, 64, 101, 56);
    p.restore();
    Text(p, 249, 76, "Register 0", 8, true);
    for (int i = 0; i < 8; ++i)
        Text(p, LedRowX(FlipFlopLedsX, i) + 1, 118, std::to_string(7 - i).c_str(), 7);
    // The LEDs stand where the device draws them; their sockets show when dark.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 20, 20));
    for (int i = 0; i < 8; ++i)
        p.drawRect(LedRowX(FlipFlopLedsX, i) - 1, FlipFlopLedsY - 19, 10, 20);
}

}  // namespace panelux