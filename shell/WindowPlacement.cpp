/*
 * Works out window rectangles by integer arithmetic and centres a widget over the frame. The
 * tiling and cascading functions touch no widget: they return rectangles relative to the area's
 * top left, entry i for window i, and leave it to the caller to apply them. CenterWindowInFrame
 * chooses an area and an origin and moves the widget itself.
 */
#include "shell/WindowPlacement.h"

#include "shell/Frame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

std::vector<WindowRect> TileHorizontally(int n, int W, int H)
{
    std::vector<WindowRect> cells;
    if (n <= 0)
        return cells;
    int columns = std::max(1, int(std::sqrt(double(n))));
    // With n = 5 there are 2 columns and longer is 1, so the first column gets 2 rows and the last
    // gets 3.
    int longer = n % columns;  // the last columns with one row more
    int x = 0;
    for (int c = 0; c < columns; ++c) {
        int rows = n / columns + (c >= columns - longer ? 1 : 0);
        int width = c == columns - 1 ? W - x : W / columns;
        int y = 0;
        for (int r = 0; r < rows; ++r) {
            int height = r == rows - 1 ? H - y : H / rows;
            cells.push_back({x, y, width, height});
            y += height;
        }
        x += width;
    }
    return cells;
}

std::vector<WindowRect> CascadeWindows(int n, int W, int H, int step)
{
    std::vector<WindowRect> cells;
    if (n <= 0)
        return cells;
    int offset = (n - 1) * step;
    int width = std::max(W * 3 / 4, W - offset);
    int height = std::max(H * 3 / 4, H - offset);
    // Steps that fit before a window would pass the area's edge.
    int room = std::min(W - width, H - height);
    // Ten windows in 800 x 600 with a step of 30 are 600 x 450, which leaves room for 150: six
    // positions, and window 6 is back at the top left.
    int steps = step > 0 ? room / step + 1 : 1;
    for (int i = 0; i < n; ++i) {
        int at = (i % steps) * step;
        cells.push_back({at, at, width, height});
    }
    return cells;
}

void CenterWindowInFrame(QWidget* window)
{
    if (!window)
        return;
    QSize area;
    QPoint origin(0, 0);
    if (FrameWindow) {
        QWidget* client = FrameWindow->centralWidget() ? FrameWindow->centralWidget() : FrameWindow;
        area = client->size();
        QWidget* parent = window->parentWidget();
        if (window->isWindow())
            origin = client->mapToGlobal(QPoint(0, 0));
        else if (parent && parent->isAncestorOf(client))
            // A child of the frame itself: its client area starts below the menu bar.
            origin = client->mapTo(parent, QPoint(0, 0));
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->size();
    }
    // The frame geometry includes the title bar and borders, which move() also counts for a
    // top-level window.
    QSize outer = window->frameGeometry().size();
    WindowPosition p = CenterInArea(area.width(), area.height(), outer.width(), outer.height());
    window->move(origin + QPoint(p.x, p.y));
}
