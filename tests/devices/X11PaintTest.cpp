// A device window on a real X server: what the server shows right after OpenSim
// returns, before the host runs its event loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>

#include "devices/DeviceKinds.h"
#include "devices/window/DeviceWindow.h"
#include "devices/window/QtDeviceHost.h"

namespace panelux {
namespace {

TEST(X11Paint, DeviceWindowIsPaintedWhenOpenSimReturns)
{
    for (int kind : {HexDisplay, ParallelOutput, SevenSegmentDisplay}) {
        SCOPED_TRACE(kind);
        const int handle = Library().OpenSim(kind, "$1", 0);
        ASSERT_GE(handle, 0);
        auto* window = static_cast<DeviceWindow*>(Library().Find(handle)->window);
        DeviceSurface* surface = window->surface();
        const QImage shown = surface->screen()
                                 ->grabWindow(surface->winId())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        const QImage drawn = surface->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), drawn.size());
        EXPECT_TRUE(shown == drawn);
        Library().CloseSim(handle);
    }
}

// A run of writes is painted when the host's event loop next runs, and the
// server then shows what the model holds.
TEST(X11Paint, WritesShowOnceTheEventLoopRuns)
{
    const int handle = Library().OpenSim(Console, "$3E0801", 0);
    ASSERT_GE(handle, 0);
    auto* window = static_cast<DeviceWindow*>(Library().Find(handle)->window);
    DeviceSurface* surface = window->surface();
    for (int line = 0; line < 25; ++line)
        for (char c : "a line of the run\r\n")
            if (c)
                Library().OutputSim(handle, static_cast<unsigned char>(c), 1);
    QCoreApplication::processEvents();
    const QImage shown = surface->screen()
                             ->grabWindow(surface->winId())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    const QImage drawn = surface->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(shown == drawn);
    Library().CloseSim(handle);
}

}  // namespace
}  // namespace panelux

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
