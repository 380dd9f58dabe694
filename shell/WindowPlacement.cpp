#include "shell/WindowPlacement.h"

#include "shell/Frame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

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
