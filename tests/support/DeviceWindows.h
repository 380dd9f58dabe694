#pragma once
// Device windows found as the simulator's user sees them: by their title.

#include <QApplication>
#include <QWidget>

namespace panelux::test {

// The shown device window with that title, or null.
inline QWidget* DeviceWindowTitled(const char* title)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "plux" && w->windowTitle() == title && w->isVisible())
            return w;
    return nullptr;
}

}  // namespace panelux::test
