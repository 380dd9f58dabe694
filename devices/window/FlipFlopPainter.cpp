#include "devices/window/FlipFlopPainter.h"

#include <QPainter>

#include "devices/FlipFlopDevice.h"
#include "devices/SimDevice.h"
#include "resources/DrawPrimitives.h"

namespace panelux {
namespace {

void Paint(QPainter& dc, SimDevice& d) { DrawLedRow(dc, FlipFlopLedsX, FlipFlopLedsY, d.in[0]); }

void DrawEventButton(QPainter& dc, const SimDevice& d, int id, const QRect& face)
{
    DrawSwitchFace(dc, face.left(), face.top(), face.right() + 1, face.bottom() + 1,
        (d.state & (1u << (id - 1))) != 0);
}

}  // namespace

const KindPainter FlipFlopPainter {Paint, DrawEventButton};

}  // namespace panelux
