// The door simulator and the drill robot as the simulator drives them: the
// exports of libpanelux.so, with sensors clicked and menu items chosen in their
// windows and their timers run by a virtual clock.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QMenuBar>
#include <QWidget>
#include <vector>

#include "ExportsFixture.h"
#include "WindowClock.h"
#include "devices/panelux.h"

namespace {

constexpr int DoorKind = 8;
constexpr int DrillKind = 9;
constexpr const char* Name = "$3E0C01";

using panelux::test::DeviceWindowTitled;
using panelux::test::WindowClock;

class LabDevice : public panelux::test::ExportsFixture {
protected:
    void Open(int kind)
    {
        handle = OpenSim(kind, Name, 0);
        ASSERT_GE(handle, 0);
        window = DeviceWindowTitled(Name);
        ASSERT_NE(window, nullptr);
        clock = std::make_unique<WindowClock>(window);
    }
    uint8_t Read(unsigned reg) { return static_cast<uint8_t>(InputSim(handle, reg)); }
    void Click(int id) { window->findChild<QAbstractButton*>(QString::number(id))->click(); }
    void Choose(int id)
    {
        QAction* item = panelux::test::MenuItem(window, id);
        ASSERT_NE(item, nullptr) << id;
        item->trigger();
    }
    int handle = -1;
    QWidget* window = nullptr;
    std::unique_ptr<WindowClock> clock;
};

// ---- Door ----

// One second after another: the status and events each step leaves.
struct DoorStep {
    uint8_t status, events;
};

TEST_F(LabDevice, DoorOpensInTenStepsThenClosesInTen)
{
    Open(DoorKind);
    EXPECT_EQ(Read(0), 0x20);  // closed, stopped
    Choose(5000);
    ASSERT_EQ(OutputSim(handle, 1, 0), 1);
    EXPECT_EQ(Read(0), 0x60);  // closed, opening
    clock->Advance(999);
    EXPECT_EQ(Read(1), 0);
    const DoorStep opening[] = {{0x44, 0x10}, {0x44, 0x10}, {0x44, 0x10}, {0x44, 0x10},
        {0x44, 0x10}, {0x44, 0x10}, {0x44, 0x10}, {0x44, 0x10}, {0x54, 0x10}, {0x08, 0x11}};
    clock->Advance(1);
    for (int s = 0; s < 10; ++s) {
        if (s)
            clock->Advance(1000);
        EXPECT_EQ(Read(0), opening[s].status) << "opening step " << s + 1;
        EXPECT_EQ(Read(1), opening[s].events) << "opening step " << s + 1;
        EXPECT_EQ(IsPluxPendingIrq(handle), 1);
    }
    EXPECT_TRUE(clock->Running().empty());
    clock->Advance(5000);
    EXPECT_EQ(Read(0), 0x08);
    EXPECT_EQ(Read(1), 0x11);  // events stay until register 1 is written

    OutputSim(handle, 0x77, 1);
    EXPECT_EQ(Read(1), 0);
    EXPECT_EQ(IsPluxPendingIrq(handle), 0);
    OutputSim(handle, 2, 0);
    EXPECT_EQ(Read(0), 0x88);  // fully open, closing
    const DoorStep closing[] = {{0x94, 0x20}, {0x84, 0x20}, {0x84, 0x20}, {0x84, 0x20},
        {0x84, 0x20}, {0x84, 0x20}, {0x84, 0x20}, {0x84, 0x20}, {0x84, 0x20}, {0x20, 0x22}};
    for (int s = 0; s < 10; ++s) {
        clock->Advance(1000);
        EXPECT_EQ(Read(0), closing[s].status) << "closing step " << s + 1;
        EXPECT_EQ(Read(1), closing[s].events) << "closing step " << s + 1;
    }
    EXPECT_TRUE(clock->Running().empty());
}

TEST_F(LabDevice, DoorReversesWhereItStandsOnItsRunningStep)
{
    Open(DoorKind);
    OutputSim(handle, 1, 0);
    clock->Advance(5500);  // five steps open
    OutputSim(handle, 1, 0);  // again: nothing changes
    OutputSim(handle, 2, 0);
    EXPECT_EQ(Read(0), 0x84);
    clock->Advance(499);  // the step already running turns the door
    EXPECT_EQ(Read(1), 0x10);
    clock->Advance(4000);
    EXPECT_EQ(Read(0), 0x84) << "the fifth step back is still to come";
    clock->Advance(1);
    EXPECT_EQ(Read(0), 0x20);
    EXPECT_EQ(Read(1), 0x12);  // left closed, closed again; never left fully open
    EXPECT_TRUE(clock->Running().empty());
}

TEST_F(LabDevice, DoorCommandsOtherThanOpenAndCloseDoNothing)
{
    Open(DoorKind);
    for (unsigned value : {0u, 3u, 4u, 0xFFu, 0x100u}) {  // only the low byte counts
        OutputSim(handle, value, 0);
        EXPECT_TRUE(clock->Running().empty()) << value;
    }
    // Registers 2 to 7 command like register 0 and read 0.
    OutputSim(handle, 1, 6);
    EXPECT_EQ(Read(0), 0x60);
    ASSERT_EQ(clock->Running().size(), 1u);
    EXPECT_EQ(clock->Running().begin()->first, 1000);
    for (unsigned reg = 2; reg <= 7; ++reg)
        EXPECT_EQ(Read(reg), 0) << reg;
}

// Sensor clicks: what the status, the events and the request show afterwards.
struct SensorCase {
    const char* what;
    int option;
    std::vector<int> clicks;
    uint8_t status, events;
    int pending;
};

const SensorCase SensorCases[] = {
    {"sensor A, interrupts disabled: event, request masked", 0, {0x101}, 0x21, 0x08, 0},
    {"sensor A, interrupts enabled", 1, {0x101}, 0x21, 0x08, 1},
    {"sensor B, interrupts disabled: event, no request", 0, {0x102}, 0x22, 0x04, 0},
    {"sensor B, interrupts enabled", 1, {0x102}, 0x22, 0x04, 1},
    {"a second click releases the sensor and raises nothing", 1, {0x102, 0x102}, 0x20, 0x04, 1},
    {"both sensors", 1, {0x101, 0x102}, 0x23, 0x0C, 1},
};

class DoorSensors : public LabDevice, public testing::WithParamInterface<SensorCase> { };

TEST_P(DoorSensors, LatchAndReport)
{
    const SensorCase& c = GetParam();
    Open(DoorKind);
    SetOptionSim(handle, c.option);
    for (int id : c.clicks)
        Click(id);
    EXPECT_EQ(Read(0), c.status);
    EXPECT_EQ(Read(1), c.events);
    EXPECT_EQ(IsPluxPendingIrq(handle), c.pending);
}

INSTANTIATE_TEST_SUITE_P(Cases, DoorSensors, testing::ValuesIn(SensorCases));

TEST_F(LabDevice, DoorReleasedSensorRaisesNoNewEvent)
{
    Open(DoorKind);
    Click(0x102);
    OutputSim(handle, 0, 1);
    Click(0x102);
    EXPECT_EQ(Read(0), 0x20);
    EXPECT_EQ(Read(1), 0);
}

TEST_F(LabDevice, DoorInterruptMenuSetsTheOptionAndItsCheckMarks)
{
    Open(DoorKind);
    auto* menu = window->findChild<QMenuBar*>()->actions().at(0)->menu();
    const auto checked = [&](const char* label) {
        return panelux::test::MenuItemChecked(window, label);
    };
    Click(0x101);  // a request stands, masked
    EXPECT_EQ(IsPluxPendingIrq(handle), 0);
    Choose(5000);
    EXPECT_EQ(GetOptionSim(handle), 1);
    EXPECT_TRUE(checked("Enable"));
    EXPECT_EQ(IsPluxPendingIrq(handle), 1);
    SetOptionSim(handle, 2);  // nonzero, yet bit 0 clear: masked
    emit menu->aboutToShow();
    EXPECT_TRUE(checked("Disable"));
    EXPECT_FALSE(checked("Enable"));
    EXPECT_EQ(IsPluxPendingIrq(handle), 0);
}

// ---- Drill ----

constexpr unsigned Step = 0x01, Forwards = 0x02, Motor = 0x04, Feed = 0x08;

class DrillRobot : public LabDevice {
protected:
    void SetUp() override { Open(DrillKind); }
    // One step of the disc: the step bit up, held for the step, then down.
    void StepDisc(unsigned direction = Forwards)
    {
        OutputSim(handle, Step | direction, 0);
        clock->Advance(200);
        OutputSim(handle, direction, 0);
    }
    // Steps forwards until the disc stands at position 0; false if it never does.
    bool FindZero()
    {
        for (int i = 0; i < 48 && !(Read(1) & 1); ++i)
            StepDisc();
        return Read(1) & 1;
    }
};

TEST_F(DrillRobot, RegistersAtOpening)
{
    EXPECT_EQ(GetOptionSim(handle), 1);
    EXPECT_EQ(Read(1) & 6, 2);  // drill up
    EXPECT_EQ(Read(0), 0);
    EXPECT_EQ(GetDeviceIOType(handle, 0), 2);
    EXPECT_EQ(GetDeviceIOType(handle, 1), 1);
    EXPECT_EQ(IsPluxPendingIrq(handle), 0);
}

TEST_F(DrillRobot, StepsWrapRoundTheDiscBothWays)
{
    ASSERT_TRUE(FindZero());
    StepDisc(Forwards);
    EXPECT_EQ(Read(1), 2);
    StepDisc(0);  // backwards to 0
    EXPECT_EQ(Read(1), 3);
    StepDisc(0);  // backwards past 0: 47
    EXPECT_EQ(Read(1), 2);
    StepDisc(Forwards);  // forwards from 47 wraps to 0
    EXPECT_EQ(Read(1), 3);
    for (int i = 0; i < 48; ++i)
        StepDisc();
    EXPECT_EQ(Read(1), 3) << "48 steps are one turn";
}

TEST_F(DrillRobot, StepBitClearedWithinTheStepMovesNothing)
{
    ASSERT_TRUE(FindZero());
    OutputSim(handle, Step | Forwards, 0);
    clock->Advance(150);
    OutputSim(handle, Forwards, 0);
    clock->Advance(50);
    EXPECT_EQ(Read(1), 3);
    EXPECT_TRUE(clock->Running().empty());
    // Held high, the bit steps once only: the rising edge counts.
    OutputSim(handle, Step | Forwards, 0);
    clock->Advance(200);
    OutputSim(handle, Step | Forwards | Motor, 0);
    clock->Advance(1000);
    EXPECT_EQ(Read(1), 2);
    OutputSim(handle, 0, 0);
    StepDisc(0);
    EXPECT_EQ(Read(1), 3);
}

TEST_F(DrillRobot, DrillingTakesThreeSecondsOnceAPosition)
{
    OutputSim(handle, Motor | Feed, 0);
    EXPECT_EQ(Read(1) & 6, 0);  // on its way: neither up nor down
    clock->Advance(2999);
    EXPECT_EQ(Read(1) & 6, 0);
    clock->Advance(1);
    EXPECT_EQ(Read(1) & 6, 4);  // down
    OutputSim(handle, Motor, 0);
    EXPECT_EQ(Read(1) & 6, 2);  // up
    OutputSim(handle, Motor | Feed, 0);
    EXPECT_EQ(Read(1) & 6, 4) << "the hole is there: down at once";
    EXPECT_TRUE(clock->Running().empty());
}

TEST_F(DrillRobot, FeedWithoutMotorStopsHalfway)
{
    OutputSim(handle, Feed, 0);
    EXPECT_EQ(Read(1) & 6, 0);
    clock->Advance(5000);
    EXPECT_EQ(Read(1) & 6, 0);
    StepDisc(Forwards | Feed);  // halfway is not down: the disc still turns
    EXPECT_EQ(Read(0), 0);
    OutputSim(handle, 0, 0);
    EXPECT_EQ(Read(1) & 6, 2);
}

TEST_F(DrillRobot, SteppingWithTheDrillDownCrashesUntilANewDisc)
{
    ASSERT_TRUE(FindZero());
    OutputSim(handle, Motor | Feed, 0);
    clock->Advance(3000);
    ASSERT_EQ(Read(1) & 6, 4);
    OutputSim(handle, Motor | Feed | Step | Forwards, 0);
    EXPECT_TRUE(clock->Running().empty());
    // Crashed: writes change nothing, the disc stays.
    for (unsigned c : {0u, Step | Forwards, 0u, Motor | Feed})
        OutputSim(handle, c, 0);
    clock->Advance(5000);
    EXPECT_EQ(Read(1), 1 | 4);
    EXPECT_TRUE(clock->Running().empty());

    Choose(4004);  // disc 2
    EXPECT_EQ(Read(1) & 6, 2);
    OutputSim(handle, Motor | Feed, 0);
    clock->Advance(3000);
    EXPECT_EQ(Read(1) & 6, 4) << "the new disc drills again";
}

TEST_F(DrillRobot, NewDiscStopsAStepAndADrillingInProgress)
{
    OutputSim(handle, Motor | Feed, 0);
    clock->Advance(1000);
    Choose(4006);
    EXPECT_TRUE(clock->Running().empty());
    clock->Advance(5000);
    EXPECT_EQ(Read(1) & 6, 2) << "the old disc's hole does not lower the drill";
    // The first write after a new disc counts no edge of the step bit.
    const uint8_t at = Read(1) & 1;
    OutputSim(handle, Step | Forwards, 0);
    EXPECT_TRUE(clock->Running().empty());
    clock->Advance(200);
    EXPECT_EQ(Read(1) & 1, at);
}

TEST_F(DrillRobot, RaisingTheFeedAbandonsTheHole)
{
    OutputSim(handle, Motor | Feed, 0);
    clock->Advance(1500);
    OutputSim(handle, Motor, 0);
    EXPECT_EQ(Read(1) & 6, 2);
    EXPECT_TRUE(clock->Running().empty());
    clock->Advance(5000);
    EXPECT_EQ(Read(1) & 6, 2) << "the drill stays up";
    StepDisc(Forwards | Motor);  // and stepping does not crash
    OutputSim(handle, Motor | Feed, 0);
    EXPECT_EQ(Read(1) & 6, 0) << "the abandoned hole was not drilled";
}

}  // namespace
