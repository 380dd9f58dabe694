#include "devices/window/DoorPainter.h"

#include <QPainter>

#include "devices/DoorDevice.h"
#include "devices/SimDevice.h"
#include "resources/DrawPrimitives.h"

namespace panelux {
namespace {

void Paint(QPainter& dc, SimDevice& d)
{
    for (int lamp = 0; lamp < DoorLampCount; ++lamp)
        DrawBarLed(dc, DoorLampX, DoorLampY(lamp), DoorLampLit(d, lamp));
}

// A sensor latches: its face stays dark while it reports presence.
void DrawSensor(QPainter& dc, const SimDevice& d, int id, const QRect& face)
{
    const uint32_t sensor = id == DoorSensorAButton ? DoorSensorA : DoorSensorB;
    const bool active = (d.state & sensor) != 0;
    dc.fillRect(face, active ? QColor(64, 64, 64) : QColor(192, 192, 192));
}

}  // namespace

const KindPainter DoorPainter {Paint, DrawSensor};

}  // namespace panelux
