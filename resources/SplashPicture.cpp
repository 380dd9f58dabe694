/*
 * Paints the splash picture in code each time it is asked for and finds it by name.
 * LoadDibResource searches a table that pairs names with drawing functions, and its entry runs
 * DrawTarnik65, which works from back to front on a 400 x 294 image because later shapes cover
 * earlier ones. DrawTraces and DrawChip paint through the same QPainter and leave their pen, brush
 * and render hint behind, so code after them sets its own. Drawing text needs a running
 * QGuiApplication.
 */
#include "resources/SplashPicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstring>

namespace {

const QColor Navy(0x10, 0x2a, 0x4c);
const QColor Steel(0x2c, 0x5d, 0x8f);
const QColor Gold(0xd9, 0xa4, 0x41);
const QColor Paper(0xf4, 0xf6, 0xf9);

// Copper traces from pads, bending down towards the right edge.
void DrawTraces(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    const int rows[] = {14, 26, 38, 50};
    for (int i = 0; i < 4; ++i) {
        // Pads step right and bends step left from row to row: row 0 runs at y 10 from x 196 to
        // 300 and drops to 18, row 3 runs at y 46 from x 226 to 258 and drops to 54, still inside
        // the 64-pixel band.
        const int y = rows[i] - 4;
        const int pad = 196 + i * 10;
        const int bend = 300 - i * 14;
        QPainterPath path(QPointF(pad, y));
        path.lineTo(bend, y);
        path.lineTo(bend + 8, y + 8);
        path.lineTo(400, y + 8);
        p.setPen(QPen(QColor(0xd9, 0xa4, 0x41, 160), 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        p.setPen(Qt::NoPen);
        p.setBrush(Gold);
        p.drawEllipse(QPointF(pad, y), 3.5, 3.5);
        p.setBrush(Navy);
        p.drawEllipse(QPointF(pad, y), 1.5, 1.5);
    }
}

// A 64-pin DIP package seen from above, its pins along the two long sides.
void DrawChip(QPainter& p, const QRect& body)
{
    p.setRenderHint(QPainter::Antialiasing);
    const int pins = 16;
    // For the 136-pixel body the step is (136 - 12) / 16 = 7.75, so 6-pixel pins leave gaps of
    // 1.75. Integer division would give 7 and end the row short on the right.
    const double step = double(body.width() - 12) / pins;
    p.setPen(QPen(QColor(0x70, 0x74, 0x7a), 1));
    p.setBrush(QColor(0xc8, 0xcc, 0xd2));
    for (int i = 0; i < pins; ++i) {
        double x = body.left() + 6 + i * step + step / 2 - 3;
        // The pins reach a pixel into the body, which is painted later and hides the joint.
        p.drawRect(QRectF(x, body.top() - 9, 6, 10));
        p.drawRect(QRectF(x, body.bottom(), 6, 10));
    }
    // Shadow, body and a lighter rim.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRoundedRect(body.translated(3, 4), 4, 4);
    QLinearGradient shade(body.topLeft(), body.bottomLeft());
    shade.setColorAt(0, QColor(0x3a, 0x3d, 0x44));
    shade.setColorAt(1, QColor(0x1c, 0x1e, 0x22));
    p.setBrush(shade);
    p.setPen(QPen(QColor(0x55, 0x59, 0x61), 1));
    p.drawRoundedRect(body, 4, 4);
    // The notch, cut into the body, and the pin 1 mark.
    p.setBrush(QColor(0x9a, 0xa4, 0xb2));
    p.setPen(Qt::NoPen);
    // Angles count in sixteenths of a degree: 180 degrees from -90 gives the right half of a
    // circle centred on the left edge, the half that lies on the body.
    p.drawChord(QRect(body.left() - 8, body.center().y() - 8, 16, 16), -90 * 16, 180 * 16);
    p.setBrush(QColor(0x50, 0x54, 0x5c));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(body.left() + 12, body.bottom() - 10), 3, 3);
    // Markings.
    QFont mark("DejaVu Sans");
    mark.setPixelSize(15);
    mark.setBold(true);
    p.setFont(mark);
    p.setPen(QColor(0xd8, 0xdb, 0xe0));
    p.drawText(body.adjusted(0, -8, 0, 0), Qt::AlignCenter, "MC68000");
    QFont small("DejaVu Sans");
    small.setPixelSize(9);
    p.setFont(small);
    p.setPen(QColor(0x9a, 0x9f, 0xa8));
    p.drawText(body.adjusted(0, 22, 0, 0), Qt::AlignCenter, "16/32-BIT  8 MHz");
}

QImage DrawTarnik65()
{
    // A new QImage holds undefined pixels, so the full fill with Paper has to come first.
    QImage image(400, 294, QImage::Format_RGB888);
    QPainter p(&image);
    p.fillRect(image.rect(), Paper);

    // Header band.
    QLinearGradient band(0, 0, 400, 64);
    band.setColorAt(0, Navy);
    band.setColorAt(1, Steel);
    p.fillRect(QRect(0, 0, 400, 64), band);
    DrawTraces(p);
    p.setRenderHint(QPainter::Antialiasing);
    QFont brand("DejaVu Sans");
    brand.setPixelSize(30);
    brand.setBold(true);
    p.setFont(brand);
    p.setPen(QColor(0xff, 0xff, 0xff, 235));
    p.drawText(QRect(22, 8, 200, 48), Qt::AlignLeft | Qt::AlignVCenter, "Tarnik");
    QRect six(132, 12, 40, 40);
    p.setBrush(Gold);
    p.setPen(Qt::NoPen);
    p.drawEllipse(six);
    p.setPen(Navy);
    p.drawText(six, Qt::AlignCenter, "6");
    p.fillRect(QRect(0, 64, 400, 3), Gold);

    // A soft light behind the chip.
    QRadialGradient glow(QPointF(95, 128), 90);
    glow.setColorAt(0, QColor(0xd6, 0xe4, 0xf3));
    glow.setColorAt(1, Paper);
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    // The glow fades to Paper 90 pixels from x 95, at 185, just where the rectangle ends, so no
    // edge shows on the right.
    p.drawRect(QRect(0, 67, 185, 113));
    DrawChip(p, QRect(28, 100, 136, 58));

    // Rules that frame the text area and a footer strip.
    p.fillRect(QRect(185, 130, 190, 2), Gold);
    p.fillRect(QRect(20, 182, 360, 1), QColor(0xc3, 0xcc, 0xd8));
    p.fillRect(QRect(20, 244, 360, 1), QColor(0xc3, 0xcc, 0xd8));
    QLinearGradient foot(0, 280, 400, 294);
    foot.setColorAt(0, Steel);
    foot.setColorAt(1, Navy);
    p.fillRect(QRect(0, 280, 400, 14), foot);
    p.fillRect(QRect(0, 278, 400, 2), Gold);
    return image;
}

struct NamedPicture {
    const char* name;
    QImage (*draw)();
};
const NamedPicture Pictures[] = {{SplashPictureName, DrawTarnik65}};

}  // namespace

// Null is tested before strcmp, which needs a valid string, and ends in the null image like an
// unknown name.
QImage LoadDibResource(const char* name)
{
    for (const NamedPicture& picture : Pictures)
        if (name && std::strcmp(name, picture.name) == 0)
            return picture.draw();
    return QImage();
}
