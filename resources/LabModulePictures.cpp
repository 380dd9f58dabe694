#include "resources/LabModulePictures.h"

#include <QLinearGradient>
#include <QPainter>

#include "devices/KeypadDevice.h"
#include "resources/DrawPrimitives.h"

namespace panelux {
namespace {

// The modules are anodised panels with screen-printed legends.
const QColor PanelTop(70, 86, 108);
const QColor PanelBottom(44, 56, 74);
const QColor PanelRim(22, 28, 38);
const QColor Legend(230, 236, 244);
const QColor LegendDim(160, 176, 196);
const QColor Window(12, 12, 14);
const QColor Track(120, 150, 190);

void Label(QPainter& p, int x, int y, const QString& text, int size, const QColor& colour = Legend)
{
    p.setPen(colour);
    PictureText(p, x, y, text, size);
}

void Centred(QPainter& p, const QRect& box, const QString& text, int size, bool bold = false)
{
    p.setFont(PictureFont(size, bold));
    p.setPen(Legend);
    p.drawText(box, Qt::AlignCenter, text);
}

// The panel, its four screws and the maker's name across the top.
void Panel(QPainter& p, int w, int h, const char* maker, const char* what)
{
    p.fillRect(0, 0, w, h, PanelRim);
    QLinearGradient face(0, 0, 0, h);
    face.setColorAt(0, PanelTop);
    face.setColorAt(1, PanelBottom);
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    p.drawRoundedRect(QRectF(2, 2, w - 4, h - 4), 4, 4);
    // The lower left screw sits where the keypad has its row legends.
    for (QPoint c : {QPoint(9, 9), QPoint(w - 10, 9), QPoint(w - 10, h - 10)}) {
        p.setBrush(QColor(196, 200, 206));
        p.drawEllipse(c, 4, 4);
        p.setPen(QPen(QColor(90, 94, 100), 1.2));
        p.drawLine(c + QPoint(-3, -1), c + QPoint(3, 1));
        p.setPen(Qt::NoPen);
    }
    Centred(p, QRect(16, 3, w - 32, 14), QString::fromUtf8(maker), 11, true);
    Centred(p, QRect(16, 16, w - 32, 10), QString::fromUtf8(what), 7);
}

// A lamp's bezel; the lamp itself is painted live.
void Bezel(QPainter& p, QPoint at)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 156, 164));
    p.drawEllipse(at, 10, 10);
    p.setBrush(QColor(30, 30, 32));
    p.drawEllipse(at, 8, 8);
}

}  // namespace

const int DisplayDigitX[6] = {32, 52, 74, 94, 114, 134};

int RowLampY(int row) { return 108 + 26 * row; }
int ColumnLampX(int column) { return 58 + 26 * column; }

void DrawPektraPicture(QPainter& p)
{
    Panel(p, 173, 202, "PEKTRA", "4 x 4 KEYBOARD");
    // The key flag and its inverse.
    Bezel(p, QPoint(KeyFlagX, KeyFlagY));
    Bezel(p, QPoint(KeyFlagInverseX, KeyFlagY));
    Label(p, KeyFlagX - 9, KeyFlagY - 12, QStringLiteral("KEY"), 7);
    Label(p, KeyFlagInverseX - 10, KeyFlagY - 12, QStringLiteral("KEY"), 7);
    p.setPen(QPen(Legend, 1));
    p.drawLine(KeyFlagInverseX - 10, KeyFlagY - 20, KeyFlagInverseX + 6, KeyFlagY - 20);
    // The encoder, and the connector to the target.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(24, 24, 26));
    p.drawRoundedRect(QRect(114, 38, 44, 24), 2, 2);
    Label(p, 118, 53, QStringLiteral("ENCODER"), 7, LegendDim);
    p.setBrush(QColor(20, 20, 20));
    p.drawRect(QRect(16, 34, 26, 34));
    p.setBrush(QColor(200, 168, 80));
    for (int i = 0; i < 4; ++i) {
        p.drawRect(19, 37 + 8 * i, 5, 5);
        p.drawRect(33, 37 + 8 * i, 5, 5);
    }

    // The matrix: a row line under each row of keys, a column line down each column.
    p.setPen(QPen(Track, 2));
    for (int r = 0; r < 4; ++r) {
        const int y = RowLampY(r);
        p.drawLine(RowLampX + 8, y, 152, y);
    }
    for (int c = 0; c < 4; ++c) {
        const int x = ColumnLampX(c);
        p.drawLine(x, ColumnLampY + 8, x, 192);
    }
    for (int r = 0; r < 4; ++r) {
        Bezel(p, QPoint(RowLampX, RowLampY(r)));
        Label(p, 6, RowLampY(r) + 3, QStringLiteral("R%1").arg(r), 8);
    }
    for (int c = 0; c < 4; ++c) {
        Bezel(p, QPoint(ColumnLampX(c), ColumnLampY));
        Label(p, ColumnLampX(c) + 10, ColumnLampY - 6, QStringLiteral("C%1").arg(c), 7);
    }
    // Each key sits in a recessed well at a crossing.
    for (int i = 0; i < KeypadKeys; ++i) {
        const QRect well(51 + 26 * (i % 4) - 3, 99 + 26 * (i / 4) - 3, 21, 21);
        p.setPen(QPen(QColor(18, 22, 30), 1));
        p.setBrush(QColor(28, 34, 46));
        p.drawRoundedRect(well, 3, 3);
    }
}

void DrawSulvoPicture(QPainter& p)
{
    Panel(p, 167, 199, "SULVO", "6-DIGIT DISPLAY");
    // The controller and the multiplex drivers.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(24, 24, 26));
    p.drawRoundedRect(QRect(20, 40, 80, 26), 2, 2);
    Label(p, 26, 57, QStringLiteral("DISPLAY CTRL"), 7, LegendDim);
    p.drawRoundedRect(QRect(108, 40, 40, 26), 2, 2);
    Label(p, 113, 57, QStringLiteral("DRIVER"), 7, LegendDim);
    p.setPen(QPen(Track, 2));
    for (int x = 30; x <= 90; x += 12)
        p.drawLine(x, 66, x, 100);
    for (int x = 116; x <= 140; x += 8)
        p.drawLine(x, 66, x, 100);
    Label(p, 20, 84, QStringLiteral("REG 0"), 7);
    Label(p, 120, 84, QStringLiteral("REG 1"), 7);

    // The display window: a smoked red filter over the digits.
    p.setPen(QPen(QColor(150, 156, 164), 2));
    p.setBrush(Window);
    p.drawRoundedRect(QRect(18, 108, 134, 44), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 10, 10, 90));
    p.drawRect(QRect(20, 110, 130, 40));
    // Digit positions, bit 5 leftmost to bit 0 rightmost.
    for (int k = 0; k < 6; ++k)
        Label(p, DisplayDigitX[k] - 2, 166, QString::number(5 - k), 8, LegendDim);
    Label(p, 20, 180, QStringLiteral("SELECT BIT"), 7);
    Label(p, 104, 180, QStringLiteral("ACTIVE LOW"), 7);
}

}  // namespace panelux