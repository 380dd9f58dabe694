#include "devices/window/PrinterPainter.h"

#include <QPainter>
#include <algorithm>

#include "devices/PrinterDevice.h"
#include "devices/SimDevice.h"
#include "resources/DrawPrimitives.h"
#include "resources/PrinterPictures.h"

namespace panelux {
namespace {

bool Between(int n, int low, int high) { return n >= low && n <= high; }

void DrawPrinter(QPainter& dc, SimDevice& d)
{
    const int n = d.option;
    DrawLedRow(dc, DataLedsX, DataLedsY, d.out[0]);
    if (Between(n, 2, 6))
        DrawLedRow(dc, StatusLedsX, StatusLedsY, d.in[1]);
    if (Between(n, 3, 6))
        DrawLedRow(dc, ControlLedsX, ControlLedsY, d.out[2]);

    const DrawingObjects& shared = Drawing();
    dc.save();
    dc.setFont(shared.font);
    dc.setPen(Qt::black);
    dc.setBackgroundMode(Qt::TransparentMode);
    const auto put = [&](int x, int y, uint8_t c) {
        dc.drawText(QRect(x, y, shared.charWidth + 2, shared.lineHeight),
            Qt::AlignLeft | Qt::AlignTop, QString(QChar(c)));
    };
    if (d.latch != 0)
        put(LatchX, LatchY, d.latch);
    const int printed = std::min<int>(d.count, static_cast<int>(d.bufferA.size()));
    for (int i = 0; i < printed; ++i)
        put(PaperX + (i % PaperColumns) * shared.charWidth,
            PaperY + (i / PaperColumns) * shared.lineHeight, d.bufferA[i]);
    dc.restore();
}

void DrawButton(QPainter& dc, const SimDevice& d, int id, const QRect& face)
{
    const auto faceOn = [&](bool on) {
        DrawSwitchFace(dc, face.left(), face.top(), face.right() + 1, face.bottom() + 1, on);
    };
    switch (id) {
    case PaperButton: faceOn(d.state & 1); break;
    case ResetButton: faceOn(d.state & 2); break;
    case OffLineButton:
        if (Between(d.option, 4, 6))
            faceOn(d.state & 4);
        else
            dc.fillRect(face, Drawing().green);
        break;
    default: break;
    }
}

}  // namespace

const KindPainter PrinterPainter {DrawPrinter, DrawButton};

}  // namespace panelux
