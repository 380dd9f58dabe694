#pragma once
// How each kind paints its live elements over its picture and draws the faces
// of its buttons.

#include <QRect>

class QPainter;

namespace panelux {

struct SimDevice;

struct KindPainter {
    void (*paint)(QPainter& dc, SimDevice& device);
    void (*drawButton)(QPainter& dc, const SimDevice& device, int id, const QRect& face);
};

// Null where the kind paints nothing beyond its picture.
const KindPainter* FindKindPainter(int kind);

}  // namespace panelux
