/*
 * Paints the disc controller's panel and the front of a drive in its four states, straight onto
 * the painter it is given. The four drive functions turn a state into two flags for DrawDrive, so
 * a change to the front reaches all of them. A front is drawn from the painter's origin, while the
 * panel leaves a bay for it beside each StatusY, so the caller has to place the front. Later
 * shapes cover earlier ones, and pen, brush and font stay as the last step left them.
 */
#include "resources/FloppyPictures.h"

#include <QLinearGradient>
#include <QPainter>

namespace panelux {
namespace {

// The panel sizes its bays from these too: 17 + 184 + 5 puts a bay's right edge at 206, just short
// of the label strip at 207, so a wider front also needs StatusX moved.
constexpr int FrontWidth = 184;
constexpr int FrontHeight = 47;

const QColor PanelGrey(168, 170, 172);
const QColor PanelLight(206, 208, 210);
const QColor PanelDark(96, 98, 102);
const QColor Bezel(218, 212, 196);
const QColor BezelShade(150, 144, 128);
const QColor Ink(30, 32, 36);

// The light copy, one pixel lower, goes down first and the dark text covers it, which leaves a
// bright lower edge.
void Engrave(QPainter& p, const QRect& r, const QString& text, int pixels, bool bold = false)
{
    QFont f(QStringLiteral("Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    p.setFont(f);
    p.setPen(PanelLight);
    p.drawText(r.translated(0, 1), Qt::AlignCenter, text);
    p.setPen(Ink);
    p.drawText(r, Qt::AlignCenter, text);
}

void Screw(QPainter& p, QPoint c)
{
    p.setPen(QPen(PanelDark, 1));
    p.setBrush(PanelLight);
    p.drawEllipse(c, 4, 4);
    p.drawLine(c.x() - 3, c.y() + 2, c.x() + 3, c.y() - 2);
}

// One drive: its bezel, the slot, the door lever across it when a disc is in,
// the eject button and the activity lamp.
void DrawDrive(QPainter& p, bool disc, bool lamp)
{
    QLinearGradient body(0, 0, 0, FrontHeight);
    body.setColorAt(0, Bezel.lighter(108));
    body.setColorAt(1, Bezel.darker(108));
    p.setPen(QPen(BezelShade, 1));
    p.setBrush(body);
    // Half-pixel corners keep the one-pixel outline inside the front: it spans 0 to 184 across and
    // 0 to 47 down.
    p.drawRoundedRect(QRectF(0.5, 0.5, FrontWidth - 1, FrontHeight - 1), 3, 3);

    // The slot.
    const QRect slot(22, 14, 140, 9);
    p.setPen(QPen(BezelShade.darker(130), 1));
    p.setBrush(QColor(24, 24, 26));
    p.drawRoundedRect(slot, 2, 2);
    if (disc) {
        // The disc's edge and the top of its label in the slot.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 40, 46));
        p.drawRect(slot.adjusted(2, 3, -2, -1));
        p.setBrush(QColor(236, 232, 214));
        p.drawRect(QRect(slot.left() + 30, slot.top() + 4, 60, 3));
    }

    // The door lever: across the slot when closed, along it when open.
    p.setPen(QPen(QColor(60, 58, 52), 1));
    p.setBrush(QColor(110, 106, 96));
    const QPoint hub(92, 18);
    // With a disc the lever stands upright, y 4 to 32, crossing the slot at 14 to 23; without one
    // it lies flat, 48 wide.
    if (disc)
        p.drawRoundedRect(QRect(hub.x() - 5, hub.y() - 14, 10, 28), 3, 3);
    else
        p.drawRoundedRect(QRect(hub.x() - 24, hub.y() - 5, 48, 10), 3, 3);
    p.setBrush(QColor(80, 78, 70));
    p.drawEllipse(hub, 3, 3);

    // Lamp and its legend.
    const QRect lampBox(10, 32, 14, 6);
    p.setPen(QPen(QColor(40, 20, 20), 1));
    p.setBrush(lamp ? QColor(255, 0, 0) : QColor(144, 0, 0));
    p.drawRect(lampBox);
    if (lamp) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 170, 170));
        // The inset leaves a glint of 4 by 1 pixels at (12, 33), near the lamp's upper left
        // corner.
        p.drawRect(lampBox.adjusted(2, 1, -8, -4));
    }
    QFont f(QStringLiteral("Sans"));
    f.setPixelSize(7);
    p.setFont(f);
    p.setPen(QColor(90, 86, 76));
    p.drawText(QRect(28, 30, 40, 10), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("IN USE"));
    p.drawText(
        QRect(112, 30, 50, 10), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("DRAVO 96TPI"));

    // Eject button.
    p.setPen(QPen(BezelShade, 1));
    p.setBrush(Bezel.darker(112));
    p.drawRoundedRect(QRect(166, 28, 12, 10), 2, 2);
}

}  // namespace

void DrawFloppyPanel(QPainter& p)
{
    constexpr int W = 381, H = 161;
    QLinearGradient metal(0, 0, 0, H);
    metal.setColorAt(0, PanelLight);
    metal.setColorAt(1, PanelGrey);
    p.fillRect(0, 0, W, H, metal);
    p.setPen(QPen(PanelDark, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(1, 1, W - 2, H - 2);
    for (QPoint c : {QPoint(8, 8), QPoint(W - 9, 8), QPoint(8, H - 9), QPoint(W - 9, H - 9)})
        Screw(p, c);

    Engrave(p, QRect(20, 6, 341, 16), QStringLiteral("Click a drive to load or eject a disc"), 11);
    Engrave(p, QRect(20, 149, 341, 10), QStringLiteral("WD2797 FLOPPY DISC CONTROLLER"), 8, true);

    for (int n = 0; n < 2; ++n) {
        const int y = StatusY[n];
        // The bay each drive sits in, and its number.
        p.setPen(QPen(PanelDark, 1));
        p.setBrush(QColor(60, 62, 66));
        p.drawRect(17, y - 3, FrontWidth + 5, FrontHeight + 5);
        Engrave(p, QRect(3, y + 14, 12, 18), QString::number(n), 14, true);
        // The label strip the disc's name is written on.
        p.setPen(QPen(PanelDark, 1));
        p.setBrush(QColor(236, 236, 226));
        p.drawRect(StatusX - 3, y - 3, W - StatusX - 6, 48);
        p.setPen(QPen(QColor(200, 200, 188), 1));
        // Two rules, at y + 14 and y + 29, part the strip into three text rows 15 pixels apart;
        // text written there has to keep that spacing.
        for (int line = 1; line < 3; ++line)
            p.drawLine(StatusX, y + 15 * line - 1, W - 12, y + 15 * line - 1);
    }
}

void DrawDriveOpen(QPainter& p) { DrawDrive(p, false, false); }
void DrawDriveClosed(QPainter& p) { DrawDrive(p, true, false); }
void DrawDriveOpenOn(QPainter& p) { DrawDrive(p, false, true); }
void DrawDriveClosedOn(QPainter& p) { DrawDrive(p, true, true); }

}  // namespace panelux
