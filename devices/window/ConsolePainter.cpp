#include "devices/window/ConsolePainter.h"

#include <QPainter>

#include "devices/ConsoleDevice.h"
#include "resources/DrawPrimitives.h"

namespace panelux {
namespace {

const QColor ScreenGreen(0, 255, 0);

void DrawConsole(QPainter& dc, SimDevice& d)
{
    const ConsoleScreen* s = ScreenOf(d);
    if (!s)
        return;
    const DrawingObjects& o = Drawing();
    dc.save();
    dc.setFont(o.font);
    dc.setPen(ScreenGreen);
    dc.setBackgroundMode(Qt::OpaqueMode);
    dc.setBackground(Qt::black);
    // Each character in its own cell, so the text keeps to the caret's grid
    // whatever the font's fractional advance.
    for (int j = 0; j < ConsoleRows; ++j) {
        const char* line = ConsoleScreenLine(*s, j);
        for (int i = 0; i < ConsoleColumns; ++i) {
            if (line[i] == ' ')
                continue;
            dc.drawText(QRect(i * o.charWidth, j * o.lineHeight, o.charWidth, o.lineHeight),
                Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, QString(QLatin1Char(line[i])));
        }
    }
    dc.restore();
}

}  // namespace

const KindPainter ConsolePainter {DrawConsole, nullptr};

QPoint ConsoleCaretPosition(const SimDevice& device)
{
    const ConsoleScreen* s = ScreenOf(device);
    if (!s)
        return {};
    const DrawingObjects& o = Drawing();
    return {s->column * o.charWidth, s->screenRow * o.lineHeight};
}

// The caret inverts what it covers, so a character under it stays readable.
void DrawConsoleCaret(QPainter& dc, const SimDevice& device, const QPixmap& caret)
{
    dc.save();
    dc.setCompositionMode(QPainter::CompositionMode_Difference);
    dc.drawPixmap(ConsoleCaretPosition(device), caret);
    dc.restore();
}

}  // namespace panelux
