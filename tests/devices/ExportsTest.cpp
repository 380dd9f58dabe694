// The library as the simulator sees it: only the twelve exports of libpanelux.so.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <string>
#include <vector>

#include "ExportsFixture.h"
#include "devices/panelux.h"

namespace {

// Answers the library's message boxes and keeps what they said.
struct BoxCatcher {
    BoxCatcher()
    {
        // A message box runs its own event loop inside the library call, and the timer fires
        // within that loop. Accepting the box there lets the blocked call return; without it the
        // test would hang.
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes.push_back(
                    box->windowTitle().toStdString() + ": " + box->text().toStdString());
                box->accept();
            }
        });
        timer.start(5);
    }
    QTimer timer;
    std::vector<std::string> boxes;
};

using panelux::test::DeviceWindowTitled;

// TearDown closes handles 0 to 19 after each test, so a test can expect its first OpenSim to give
// handle 0.
class Exports : public panelux::test::ExportsFixture { };

TEST_F(Exports, ListAndVersion)
{
    EXPECT_EQ(GetIOVersion(), 14);
    EXPECT_EQ(QueryIOListSize(), 336);
    EXPECT_EQ(GetIOList(nullptr), 0);
    std::vector<char> buffer(QueryIOListSize(), '#');
    EXPECT_EQ(GetIOList(buffer.data()), 336);
    EXPECT_EQ(std::string(buffer.data()).size(), 334u);
    // The reported size is one more than what is written: 334 characters and the terminating null
    // fill bytes 0 to 334, and byte 335 keeps its filler.
    EXPECT_EQ(buffer[335], '#');
    EXPECT_EQ(std::string(buffer.data(), 25), "1\tO\t1\tTobrik Parallel out");
}

TEST_F(Exports, BadHandles)
{
    const int freed = OpenSim(11, "$3E0001", 0);
    ASSERT_GE(freed, 0);
    ASSERT_EQ(CloseSim(freed), 1);
    // One handle below the range, one just past the last of the twenty, and one that was valid
    // until it was closed.
    for (int h : {-1, 20, freed}) {
        EXPECT_EQ(QuerySim(h), 0) << h;
        EXPECT_EQ(CloseSim(h), -1) << h;
        EXPECT_EQ(OutputSim(h, 1, 0), -1) << h;
        EXPECT_EQ(InputSim(h, 0), 0) << h;
        EXPECT_EQ(IsPluxPendingIrq(h), 0) << h;
        SetOptionSim(h, 1);
        EXPECT_EQ(GetOptionSim(h), 0) << h;
        EXPECT_EQ(GetDeviceIOType(h, 0), 0) << h;
    }
}

TEST_F(Exports, RegisterEight)
{
    const int h = OpenSim(11, "$3E0001", 0);
    // Register 8 is one past the last, 7; it is refused and not wrapped round to register 0.
    EXPECT_EQ(OutputSim(h, 0xFF, 8), -1);
    EXPECT_EQ(InputSim(h, 8), 0);
    EXPECT_EQ(OutputSim(h, 0xFF, 0), 1);
    EXPECT_EQ(GetDeviceIOType(h, 0), 3);
}

TEST_F(Exports, RequiredVersion)
{
    BoxCatcher catcher;
    // Asking for exactly the library's own version, 14, is accepted without a box; 15 is refused
    // with one, hence a single box at the end.
    EXPECT_EQ(OpenSim(1, "$3E0001", 14), 0);
    EXPECT_EQ(OpenSim(1, "$3E0003", 15), -1);
    ASSERT_EQ(catcher.boxes.size(), 1u);
    EXPECT_EQ(catcher.boxes[0], "Pane-lux: Sorry, to old DLL, You need an upgrade");
}

TEST_F(Exports, TwentyOneOpensAndTheLowestFreeHandle)
{
    BoxCatcher catcher;
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(OpenSim(12, "$3E0001", 0), i);
    EXPECT_EQ(OpenSim(12, "$3E0001", 0), -1);
    ASSERT_EQ(catcher.boxes.size(), 1u);
    EXPECT_EQ(catcher.boxes[0], "Pane-lux: To many concurrent simulators");
    // Freed as 7 and then 3 but handed out as 3 and then 7, so the lowest free handle wins, not
    // the one freed last.
    CloseSim(7);
    CloseSim(3);
    EXPECT_EQ(OpenSim(1, "$3E0001", 0), 3);
    EXPECT_EQ(OpenSim(1, "$3E0001", 0), 7);
}

TEST_F(Exports, UserClosingTheWindowIsSeenByQuerySim)
{
    const int h = OpenSim(1, "$3E0101", 0);
    // A QPointer turns null when its widget is deleted, which tells a deleted window from one
    // merely closed.
    QPointer<QWidget> w = DeviceWindowTitled("$3E0101");
    ASSERT_TRUE(w);
    EXPECT_EQ(QuerySim(h), 1);
    w->close();
    EXPECT_EQ(QuerySim(h), 0);
    EXPECT_EQ(CloseSim(h), -1);
    // No event loop runs here, so a deferred deletion has to be delivered by hand before the
    // pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    EXPECT_EQ(OpenSim(1, "$3E0101", 0), h);
}

TEST_F(Exports, AWriteShowsInThePicture)
{
    const int h = OpenSim(1, "$3E0201", 0);
    QWidget* w = DeviceWindowTitled("$3E0201");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->size(), QSize(216, 237));
    // Sets the top bit alone, so one sampled lamp must be lit and the other stay dark.
    OutputSim(h, 0x80, 0);
    const QImage image = w->grab().toImage();
    EXPECT_EQ(image.pixelColor(106, 159), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(188, 159), QColor(144, 0, 0));
}

TEST_F(Exports, DriveSelectHasNoWindowShown)
{
    const int h = OpenSim(13, "$3E0301", 0);
    ASSERT_GE(h, 0);
    EXPECT_EQ(QuerySim(h), 1);
    // The device is open all the same, as QuerySim has just said; there is just no window to be
    // found.
    EXPECT_EQ(DeviceWindowTitled("$3E0301"), nullptr);
}

TEST_F(Exports, OptionsAndInterruptMask)
{
    const int h = OpenSim(4, "$3E0401", 0);
    EXPECT_EQ(GetOptionSim(h), 0);
    SetOptionSim(h, 1);
    EXPECT_EQ(GetOptionSim(h), 1);
    EXPECT_EQ(IsPluxPendingIrq(h), 0);  // nothing requested
}

}  // namespace
