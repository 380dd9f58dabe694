#pragma once
// Tests of one kind's window, reached from inside: opened through the library
// behind the exports, grabbed offscreen, every device closed after each test.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include "devices/window/DeviceWindow.h"
#include "devices/window/QtDeviceHost.h"

namespace panelux::test {

class KindWindowFixture : public testing::Test {
protected:
    void TearDown() override
    {
        Library().CloseAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    DeviceWindow* Open(int kind, const char* name)
    {
        handle = Library().OpenSim(kind, name, 0);
        return handle < 0 ? nullptr : static_cast<DeviceWindow*>(Library().Find(handle)->window);
    }
    static QImage Picture(DeviceWindow* w) { return w->surface()->grab().toImage(); }
    int handle = -1;
};

}  // namespace panelux::test
