// The door's and the drill's windows, painted on the offscreen platform.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>

#include "KindWindowFixture.h"
#include "devices/DeviceKinds.h"
#include "devices/DoorDevice.h"
#include "devices/DrillDevice.h"
#include "devices/window/DeviceWindow.h"
#include "devices/window/QtDeviceHost.h"

namespace panelux {
namespace {

// Lamp pixels are compared exactly with these two colours, so the sampled points must lie well
// inside a lamp, away from its edge.
const QColor On(255, 0, 0), Off(144, 0, 0);

class DoorDrillWindow : public test::KindWindowFixture {
protected:
    // Dereferences what Find gives for the handle, so it is for use after Open has succeeded.
    SimDevice& Device() { return *Library().Find(handle); }
};

TEST_F(DoorDrillWindow, DoorLampsFillFromTheBottomAsItOpens)
{
    DeviceWindow* w = Open(DoorSimulator, "$3E0C01");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->surface()->size(), QSize(392, 271));
    Library().OutputSim(handle, DoorOpenCommand, 0);
    // The timer is fired by hand, one call for one step of the door, so three steps pass without a
    // clock.
    for (int s = 0; s < 3; ++s)
        Library().Timer(handle, DoorStepTimer);
    const QImage image = Picture(w);
    for (int lamp = 0; lamp < DoorLampCount; ++lamp)
        EXPECT_EQ(image.pixelColor(DoorLampX + 9, DoorLampY(lamp) - 3), lamp < 3 ? On : Off)
            << lamp;
}

TEST_F(DoorDrillWindow, DoorSensorLatchesDarkUntilClickedAgain)
{
    DeviceWindow* w = Open(DoorSimulator, "$3E0C01");
    ASSERT_NE(w, nullptr);
    auto* sensorB = w->findChild<QAbstractButton*>(QString::number(DoorSensorBButton));
    ASSERT_NE(sensorB, nullptr);
    EXPECT_EQ(sensorB->geometry(), QRect(277, 58, 21, 21));
    // Grabs the button afresh at each call, so the colour is that of the moment; (10, 10) is the
    // middle of its 21 by 21 pixels.
    const auto face = [&] { return sensorB->grab().toImage().pixelColor(10, 10); };
    EXPECT_EQ(face(), QColor(192, 192, 192));
    sensorB->click();
    EXPECT_EQ(face(), QColor(64, 64, 64));
    Picture(w);
    sensorB->click();
    EXPECT_EQ(face(), QColor(192, 192, 192));
}

// Takes a range of reds, not one exact colour: On with red 255 passes, Off with red 144 does not.
bool Red(QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }

TEST_F(DoorDrillWindow, DrillShowsItsRegistersLampsAndTheHoleUnderTheDrill)
{
    DeviceWindow* w = Open(Drill, "$3E0D01");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->surface()->size(), QSize(440, 344));
    SimDevice& d = Device();
    // The step bit is never set in this test, so the disc does not turn and the same pixel can be
    // compared before and after drilling.
    const DiscPoint underDrill = DiscMark(0, 74);
    const QColor undrilled = Picture(w).pixelColor(underDrill.x, underDrill.y);
    EXPECT_FALSE(Red(undrilled));

    Library().OutputSim(handle, DrillMotor | DrillFeed | DrillAlarm, 0);
    Library().Timer(handle, DrillingTimer);
    // Asks about the position the disc stands at now, not a fixed one, so the test does not depend
    // on where the disc starts.
    ASSERT_TRUE(PositionDrilled(d, DiscRotation(d)));
    const QImage image = Picture(w);
    EXPECT_TRUE(Red(image.pixelColor(underDrill.x, underDrill.y)));
    EXPECT_EQ(image.pixelColor(417, 53), On);  // motor
    EXPECT_EQ(image.pixelColor(417, 72), On);  // alarm
    // Control 0x1C on the upper row, status "down" on the lower one.
    for (int i = 0; i < 8; ++i) {
        // Lamps are 9 pixels apart with 19 more after the fourth, and 4 leads into the lamp. Bit 7
        // is leftmost, so 0x1C lights i = 3, 4 and 5, at x = 38, 66 and 75.
        const int x = 7 + 9 * i + (i >= 4 ? 19 : 0) + 4;
        EXPECT_EQ(image.pixelColor(x, 26), (0x1C & (0x80 >> i)) ? On : Off) << i;
        EXPECT_EQ(image.pixelColor(x, 73), (d.in[1] & (0x80 >> i)) ? On : Off) << i;
    }
}

TEST_F(DoorDrillWindow, DrillMarksAHoleOutsideThePatternBlack)
{
    DeviceWindow* w = Open(Drill, "$3E0D01");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(Library().Command(handle, NewDiscItem + 1), 1);  // disc 2: even positions
    // Position 1 is odd and so outside disc 2's pattern; setting it directly saves stepping the
    // disc there.
    Device().bufferA[0] = 1;
    const DiscPoint underDrill = DiscMark(0, 74), next = DiscMark(1, 74);
    const QImage before = Picture(w);
    EXPECT_EQ(before.pixelColor(underDrill.x, underDrill.y), QColor(20, 255, 20));  // bare disc
    Library().OutputSim(handle, DrillMotor | DrillFeed, 0);
    Library().Timer(handle, DrillingTimer);
    const QImage after = Picture(w);
    EXPECT_EQ(after.pixelColor(underDrill.x, underDrill.y), QColor(0, 0, 0));
    // The neighbouring mark must look as before: drilling one position may not repaint another.
    EXPECT_EQ(after.pixelColor(next.x, next.y), before.pixelColor(next.x, next.y));
}

// Each state shows its own picture: compare a pixel of the head's column.
TEST_F(DoorDrillWindow, DrillPicturesDifferByPosition)
{
    DeviceWindow* w = Open(Drill, "$3E0D01");
    ASSERT_NE(w, nullptr);
    const QImage up = Picture(w);
    // The states are reached in one run and in this order: the motor turns halfway into drilling,
    // the timer ends it, and a step with the drill down crashes.
    Library().OutputSim(handle, DrillFeed, 0);  // halfway, no motor
    const QImage halfway = Picture(w);
    Library().OutputSim(handle, DrillFeed | DrillMotor, 0);
    const QImage drilling = Picture(w);
    Library().Timer(handle, DrillingTimer);
    const QImage down = Picture(w);
    Library().OutputSim(handle, DrillFeed | DrillMotor | DrillStep, 0);
    const QImage crashed = Picture(w);
    const QImage all[] = {up, halfway, drilling, down, crashed};
    // Starts at y = 100, below the register lamps at y = 26 and 73, which change with the writes
    // and would make the pictures differ on their own.
    const QRect machine(10, 100, 240, 240);
    for (int a = 0; a < 5; ++a)
        for (int b = a + 1; b < 5; ++b)
            EXPECT_NE(all[a].copy(machine), all[b].copy(machine)) << a << " " << b;
}

}  // namespace
}  // namespace panelux
