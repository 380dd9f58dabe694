#include "resources/ProgramIcon.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

QPixmap DrawProgramIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 64-unit grid.
    p.scale(size / 64.0, size / 64.0);

    // Pins: four a side, tinned.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC8, 0xCC, 0xD2));
    for (int i = 0; i < 4; ++i) {
        const double at = 15 + i * 10;
        p.drawRect(QRectF(at, 2, 5, 10));
        p.drawRect(QRectF(at, 52, 5, 10));
        p.drawRect(QRectF(2, at, 10, 5));
        p.drawRect(QRectF(52, at, 10, 5));
    }

    // The package, dark with a soft top light.
    const QRectF body(8, 8, 48, 48);
    QLinearGradient shade(body.topLeft(), body.bottomLeft());
    shade.setColorAt(0, QColor(0x3A, 0x40, 0x4A));
    shade.setColorAt(1, QColor(0x16, 0x19, 0x1E));
    p.setBrush(shade);
    p.setPen(QPen(QColor(0x0A, 0x0C, 0x10), 1.2));
    p.drawRoundedRect(body, 4, 4);

    // At the smallest sizes only the name stays, as large as it goes.
    const bool small = size <= 24;
    if (!small) {
        // Pin 1 mark.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x8A, 0x92, 0x9E));
        p.drawEllipse(QPointF(16, 16), 2.6, 2.6);
    }

    // "68k" across the package, with an amber line below as on the board's panel.
    QFont font("DejaVu Sans", 1);
    font.setPixelSize(small ? 26 : 20);
    font.setBold(true);
    font.setLetterSpacing(QFont::PercentageSpacing, small ? 88 : 92);
    p.setFont(font);
    p.setPen(QColor(0xF4, 0xF6, 0xF8));
    p.drawText(small ? body : QRectF(8, 18, 48, 26), Qt::AlignCenter, "68k");
    if (!small) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xF0, 0xA0, 0x20));
        p.drawRoundedRect(QRectF(17, 45, 30, 3.5), 1.5, 1.5);
    }
    return pixmap;
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(DrawProgramIcon(size));
    return icon;
}
