// The library's Qt objects live only while an application object does: each
// test makes and destroys its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <thread>

#include "devices/DeviceKinds.h"
#include "devices/window/DeviceWindow.h"
#include "devices/window/QtDeviceHost.h"

namespace panelux {
namespace {

// QApplication keeps references to argc and argv, so they live at file scope and outlast each
// application object made here.
int argc = 1;
char name[] = "devices_lifetime_test";
char* argv[] = {name, nullptr};

TEST(DeviceLifetime, NoWindowWithoutAnApplicationAndTheHostIsToldWhy)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(Library().OpenSim(ParallelOutput, "$1", 0), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
        "panelux: OpenSim needs a Qt application (QApplication) in the host program\n");
    // The refused call must not leave a device behind in slot 0.
    EXPECT_EQ(Library().QuerySim(0), 0);

    // A console-only application has no windows either.
    QCoreApplication core(argc, argv);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Library().OpenSim(ParallelOutput, "$1", 0), -1);
    EXPECT_NE(
        testing::internal::GetCapturedStderr().find("needs a Qt application"), std::string::npos);
}

TEST(DeviceLifetime, OpenSimOffTheApplicationThreadIsRefusedAndTheHostIsToldWhy)
{
    QApplication app(argc, argv);
    // Starts at 0, a valid handle, so the -1 below can only come from the call on the other
    // thread.
    int handle = 0;
    testing::internal::CaptureStderr();
    std::thread other([&] { handle = Library().OpenSim(ParallelOutput, "$1", 0); });
    // Joining first makes the handle and the captured message complete before they are read.
    other.join();
    EXPECT_EQ(handle, -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
        "panelux: OpenSim must be called on the thread of the host's Qt application\n");
    EXPECT_EQ(Library().QuerySim(0), 0);
}

TEST(DeviceLifetime, WindowsGoWithTheApplicationAndComeBackWithTheNext)
{
    // The second round expects handles 0 and 1 again, which shows that the end of the first
    // application freed both slots.
    for (int round = 0; round < 2; ++round) {
        // Declared outside the inner block so that they outlive the application. A QPointer turns
        // null when its object is destroyed, which is what the checks after the block look at.
        QPointer<DeviceWindow> open, closedByUser;
        {
            QApplication app(argc, argv);
            const int a = Library().OpenSim(HexDisplay, "$1", 0);
            const int b = Library().OpenSim(IoPort, "$3", 0);
            ASSERT_EQ(a, 0) << round;
            ASSERT_EQ(b, 1) << round;
            open = static_cast<DeviceWindow*>(Library().Find(a)->window);
            closedByUser = static_cast<DeviceWindow*>(Library().Find(b)->window);
            closedByUser->close();  // its delete is still pending when the application goes
            Library().OutputSim(a, 0x12, 0);
            EXPECT_FALSE(open->surface()->grab().isNull());
        }
        EXPECT_FALSE(open) << round;
        EXPECT_FALSE(closedByUser) << round;
        // Goes through every slot, not just the two used, so no device may survive its
        // application.
        for (int h = 0; h < MaxDevices; ++h)
            EXPECT_EQ(Library().QuerySim(h), 0) << round;
    }
}

}  // namespace
}  // namespace panelux
