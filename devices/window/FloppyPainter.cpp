#include "devices/window/FloppyPainter.h"

#include <QPainter>

#include "devices/FloppyDiscController.h"
#include "resources/DevicePictures.h"
#include "resources/DrawPrimitives.h"
#include "resources/FloppyPictures.h"

namespace panelux {
namespace {

// The device font on a transparent background, at the text's top left.
void StatusText(QPainter& dc, int x, int y, const QString& text)
{
    const DrawingObjects& o = Drawing();
    dc.drawText(QRect(x, y, 381 - x, o.lineHeight), Qt::AlignLeft | Qt::AlignTop, text);
}

void DrawFloppyStatus(QPainter& dc, SimDevice& d)
{
    if (!d.drives)
        return;
    dc.save();
    dc.setFont(Drawing().font);
    dc.setPen(Qt::black);
    dc.setBackgroundMode(Qt::TransparentMode);
    for (int n = 0; n < 2; ++n) {
        const FloppyDrive& drive = d.drives->drive[n];
        if (!drive.loaded)
            continue;
        const int y = StatusY[n];
        StatusText(dc, StatusX, y, QString::fromUtf8(drive.title.c_str()));
        StatusText(dc, StatusX, y + 15,
            QStringLiteral("/%1/%2/%3").arg(drive.side).arg(drive.track).arg(drive.sector));
        if (drive.writeProtected)
            StatusText(dc, StatusX, y + 30, QStringLiteral("Write Protected"));
    }
    dc.restore();
}

void DrawDriveFront(QPainter& dc, const SimDevice& d, int id, const QRect& face)
{
    if (id != 1 && id != 2)
        return;
    BlitPicture(dc, LoadPicture(DriveFrontPicture(d, id - 1)), face.left(), face.top());
}

}  // namespace

const KindPainter FloppyDiscDrivePainter {DrawFloppyStatus, DrawDriveFront};

}  // namespace panelux
