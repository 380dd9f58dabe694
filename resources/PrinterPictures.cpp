/*
 * Draws the schematic of one of six printer interfaces, which build on each other: a higher number
 * keeps the blocks of the lower ones and adds registers, signals or legends. DrawPrinterPicture
 * lays down the sheet, then works through the bus, registers, printer, head, buttons and paper,
 * testing n before each optional block. The small helpers draw with whatever pen is current, so
 * the ink pen set near the start has to survive from block to block; steps that need other colours
 * save and restore the painter. LED rows take their positions from the header's constants, while
 * the boxes around them are literal coordinates that must be moved along with those.
 */
#include "resources/PrinterPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "devices/PortDevices.h"
#include "resources/DrawPrimitives.h"

namespace panelux {
namespace {

const QColor Sheet(242, 244, 236);
const QColor Ink(24, 44, 96);
const QColor Box(255, 255, 250);
const QColor Pale(120, 130, 150);
// The button strip matches the green brush, so a hidden button disappears into it.
const QColor Strip(20, 255, 20);
const QColor Socket(60, 20, 20);

// The outline takes the caller's pen; the save and restore keep the box fill from leaking into
// later shapes.
void Boxed(QPainter& p, const QRect& r)
{
    p.save();
    p.setBrush(Box);
    p.drawRect(r);
    p.restore();
}

// Meant for level or upright lines: the head's direction comes from the sign of the x step, and
// from y when x does not change. From (236, 66) to (284, 66), dx is -6, so the barbs start at
// (278, 63) and (278, 69). A slanted line would get a horizontal head.
void Arrow(QPainter& p, QPoint from, QPoint to)
{
    p.drawLine(from, to);
    const int dx = to.x() > from.x() ? -6 : (to.x() < from.x() ? 6 : 0);
    const int dy = to.y() > from.y() ? -6 : (to.y() < from.y() ? 6 : 0);
    const QPoint a = dx ? QPoint(dx, -3) : QPoint(-3, dy);
    const QPoint b = dx ? QPoint(dx, 3) : QPoint(3, dy);
    p.drawPolyline(QPolygon({to + a, to, to + b}));
}

// A bus of width lines, drawn double with a slash and its width.
void Bus(QPainter& p, QPoint from, QPoint to, const char* width)
{
    // The wide pen is dropped again before Arrow, so that the head and the slash come out in the
    // caller's thinner pen. For (72, 66) to (112, 66) the middle is (92, 66) and the slash runs
    // from (88, 71) to (96, 61).
    p.save();
    p.setPen(QPen(Ink, 3));
    p.drawLine(from, to);
    p.restore();
    Arrow(p, from, to);
    const QPoint mid = (from + to) / 2;
    p.drawLine(mid + QPoint(-4, 5), mid + QPoint(4, -5));
    PictureText(p, mid.x() + 4, mid.y() - 5, QString::fromUtf8(width), 7);
}

// Sockets where the LEDs stand, the bit numbers under them and what the bits mean.
void LedSockets(QPainter& p, int x, int y, const char* legend)
{
    // Here y is close to the sockets' lower edge, not their top: with y = 203 they cover 184 to
    // 204. The restore brings back the caller's pen for the numbers, which run from bit 7 at index
    // 0 down to bit 0.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Socket);
    for (int i = 0; i < 8; ++i)
        p.drawRect(LedRowX(x, i) - 1, y - 19, 10, 20);
    p.restore();
    for (int i = 0; i < 8; ++i)
        PictureText(p, LedRowX(x, i) + 1, y + 9, QString::number(7 - i), 7);
    PictureText(p, x - 2, y + 19, QString::fromUtf8(legend), 6);
}

struct InterfaceText {
    const char* title;
    const char* line;
};

// Entry n - 1 belongs to interface n, so the order matters.
const InterfaceText Interfaces[6] = {
    {"Interface 1: data port", "The printer prints whatever stands on D0-D7, again and again."},
    {"Interface 2: data port and ready",
        "The character written is printed again every 250 ms; RDY is clear while busy."},
    {"Interface 3: data valid strobe",
        "Write the character, then DV in the control register to print."},
    {"Interface 4: on-line and paper status",
        "As 3; off-line, the printer stays busy; a full paper clears PAPER."},
    {"Interface 5: interrupt when ready", "As 4; IRQ is raised while RDY is set."},
    {"Interface 6: interrupt with mask", "As 5; MSK in the control register holds IRQ back."},
};

}  // namespace

// The tests on n are mostly thresholds, so the blocks add up: n = 4 gets registers 0 to 2, the
// paper and on-line status bits and the off-line button's legend, but no interrupt line.
void DrawPrinterPicture(QPainter& p, int n)
{
    // The clamp keeps the index within 0 to 5: n = 0 reads the first entry and n = 9 the last.
    const InterfaceText& text = Interfaces[std::clamp(n, 1, 6) - 1];
    p.fillRect(0, 0, 482, 326, Sheet);
    p.setPen(QPen(Pale, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(1, 1, 479, 323);
    // This pen stays in force for the boxes, buses and arrows below.
    p.setPen(QPen(Ink, 1.3));
    PictureText(p, 10, 18, QStringLiteral("SIMPLE PRINTER"), 12, true);
    PictureText(p, 130, 18, QString::fromUtf8(text.title), 10, true);
    PictureText(p, 10, 34, QString::fromUtf8(text.line), 9);

    // The target's side: the 68000 bus and the registers it reaches.
    Boxed(p, QRect(10, 48, 62, 196));
    PictureText(p, 16, 64, QStringLiteral("68000"), 10, true);
    PictureText(p, 16, 76, QStringLiteral("BUS"), 9);
    PictureText(p, 16, 116, QStringLiteral("D0-D7"), 7);
    PictureText(p, 16, 128, QStringLiteral("A1, A2"), 7);
    PictureText(p, 16, 140, QStringLiteral("R/W"), 7);
    if (n >= 5)
        PictureText(p, 16, 236, QStringLiteral("IRQ 1"), 8, true);

    // Register 0: the data latch, whose lines run to the printer.
    Boxed(p, QRect(112, 48, 124, 38));
    PictureText(p, 118, 62, QStringLiteral("REG 0  DATA  (base)"), 8, true);
    PictureText(p, 118, 77, QStringLiteral("write: character"), 7);
    Bus(p, QPoint(72, 66), QPoint(112, 66), "8");
    Bus(p, QPoint(236, 66), QPoint(284, 66), "8");

    // The printer with its data lines on the LEDs.
    Boxed(p, QRect(276, 48, 126, 186));
    PictureText(p, 284, 62, QStringLiteral("PRINTER"), 10, true);
    LedSockets(p, DataLedsX, DataLedsY, "D7 ... D0");
    PictureText(p, 284, 176, QStringLiteral("DATA LINES"), 7);
    // The platen and the ribbon.
    p.save();
    // The gradient is in picture coordinates, not relative to the roller, so it has to move with
    // the rectangle at y 142 to 158.
    QLinearGradient roller(0, 140, 0, 160);
    roller.setColorAt(0, QColor(90, 90, 96));
    roller.setColorAt(0.5, QColor(200, 200, 206));
    roller.setColorAt(1, QColor(70, 70, 76));
    p.setBrush(roller);
    p.drawRoundedRect(QRect(290, 142, 100, 16), 6, 6);
    p.setBrush(QColor(40, 40, 44));
    p.drawRect(QRect(284, 146, 6, 8));
    p.drawRect(QRect(390, 146, 6, 8));
    p.restore();

    if (n >= 2) {
        Boxed(p, QRect(112, 96, 124, 38));
        PictureText(p, 118, 110, QStringLiteral("REG 1  STATUS  (+2)"), 8, true);
        PictureText(p, 118, 125, QStringLiteral("read: printer state"), 7);
        Bus(p, QPoint(284, 104), QPoint(236, 104), "4");
        Bus(p, QPoint(112, 116), QPoint(72, 116), "8");
        // Interfaces 2 and 3 show just the ready bit, 4 adds paper and on-line, and 5 and 6 add
        // the interrupt bit.
        const char* const legends[] = {
            "2 READY", "0 PAPER  1 ON-LINE  2 READY", "0 PAPER  1 ON-LINE  2 READY  3 IRQ"};
        LedSockets(p, StatusLedsX, StatusLedsY, legends[n <= 3 ? 0 : n == 4 ? 1 : 2]);
        PictureText(p, 284, 82, QStringLiteral("STATUS"), 7);
    }
    if (n >= 3) {
        Boxed(p, QRect(112, 150, 124, 84));
        PictureText(p, 118, 164, QStringLiteral("REG 2  CONTROL  (+4)"), 8, true);
        PictureText(p, 118, 176,
            n == 6 ? QStringLiteral("write: DV strobe, MSK") : QStringLiteral("write: DV strobe"),
            7);
        LedSockets(p, ControlLedsX, ControlLedsY, n == 6 ? "0 MASK  1 DATA VALID" : "1 DATA VALID");
        Bus(p, QPoint(72, 190), QPoint(112, 190), "8");
        // The strobe runs to the printer.
        Arrow(p, QPoint(236, 196), QPoint(276, 196));
        PictureText(p, 242, 192, QStringLiteral("DV"), 7);
    }
    if (n >= 5) {
        // The request leaves the printer for the bus.
        p.drawPolyline(QPolygon({QPoint(340, 234), QPoint(340, 250), QPoint(72, 250)}));
        // The polyline has no head, so its last 28 pixels are drawn again as an arrow ending at
        // the bus edge.
        Arrow(p, QPoint(100, 250), QPoint(72, 250));
        PictureText(p, 200, 246,
            n == 6 ? QStringLiteral("IRQ = RDY AND NOT MSK") : QStringLiteral("IRQ = RDY"), 7,
            true);
    }

    // The print head, showing the latched character.
    Boxed(p, QRect(416, 212, 44, 38));
    PictureText(p, 420, 246, QStringLiteral("HEAD"), 7, true);
    // Joins the printer's right edge at 402 to the head's left edge at 416.
    p.drawLine(402, 228, 416, 228);

    // The operator's buttons on the printer's front.
    p.save();
    p.setPen(QPen(QColor(10, 120, 10), 1));
    p.setBrush(Strip);
    p.drawRoundedRect(QRect(412, 90, 64, 116), 4, 4);
    p.restore();
    p.save();
    p.setPen(Qt::black);
    PictureText(p, 416, 102, QStringLiteral("PANEL"), 7, true);
    PictureText(p, 437, 118, QStringLiteral("PAPER"), 7);
    PictureText(p, 437, 157, QStringLiteral("RESET"), 7);
    // Below interface 4 there is no off-line legend, and this part of the strip stays plain.
    if (n >= 4) {
        PictureText(p, 437, 196, QStringLiteral("OFF"), 7);
        PictureText(p, 437, 204, QStringLiteral("LINE"), 7);
    }
    p.restore();

    // The paper: four lines of forty characters, fed from the printer.
    QPainterPath paper;
    paper.moveTo(124, 258);
    // The torn edge is made of teeth 8 wide and 3 high. The width of 296 holds exactly 37 of them,
    // so the last ends at x 420, where the right side drops; a width that is no multiple of 8
    // would overshoot it.
    for (int x = 124; x < 420; x += 8)
        paper.lineTo(x + 4, 255), paper.lineTo(x + 8, 258);
    paper.lineTo(420, 324);
    paper.lineTo(124, 324);
    paper.closeSubpath();
    p.save();
    p.setPen(QPen(Pale, 1));
    p.setBrush(Qt::white);
    p.drawPath(paper);
    p.restore();
    PictureText(p, 86, 272, QStringLiteral("PAPER"), 7, true);
    PictureText(p, 86, 284, QStringLiteral("4 x 40"), 7);
}

}  // namespace panelux
