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

void CenterWindowInFrame(QWidget* window)
{
    if (!window)
        return;
    QSize area;
    QPoint origin(0, 0);
    if (FrameWindow) {
        QWidget* client = FrameWindow->centralWidget() ? FrameWindow->centralWidget() : FrameWindow;
        area = client->size();
        if (window->isWindow())
            origin = client->mapToGlobal(QPoint(0, 0));
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->size();
    }
    QSize outer = window->frameGeometry().size();
    WindowPosition p = CenterInArea(area.width(), area.height(), outer.width(), outer.height());
    window->move(origin + QPoint(p.x, p.y));
}
