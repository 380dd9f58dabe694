#pragma once
// Tests that drive the library through its exports: the device windows found as
// the simulator's user sees them, and every device closed after each test.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "devices/panelux.h"
#include "tests/support/DeviceWindows.h"

namespace panelux::test {

// The item of a device window's menus with this id, or null.
inline QAction* MenuItem(QWidget* window, int id)
{
    for (QAction* a : window->findChild<QMenuBar*>()->findChildren<QAction*>())
        if (a->data().toInt() == id && !a->menu())
            return a;
    return nullptr;
}

// Whether the item so labelled in the window's first menu is checked.
inline bool MenuItemChecked(QWidget* window, const char* label)
{
    for (QAction* a : window->findChild<QMenuBar*>()->actions().at(0)->menu()->actions())
        if (a->text() == label)
            return a->isChecked();
    return false;
}

class ExportsFixture : public testing::Test {
protected:
    // Opens a device as the simulator does, with an option word when it is not 0,
    // and finds its window.
    int Open(int kind, const char* name, int option = 0)
    {
        handle = OpenSim(kind, name, 0);
        EXPECT_GE(handle, 0);
        if (option)
            SetOptionSim(handle, option);
        window = DeviceWindowTitled(name);
        EXPECT_NE(window, nullptr);
        return handle;
    }
    void TearDown() override
    {
        for (int h = 0; h < 20; ++h)
            CloseSim(h);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    int handle = -1;
    QWidget* window = nullptr;
};

}  // namespace panelux::test
