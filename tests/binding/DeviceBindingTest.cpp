/*
 * Connects devices of the real library to addresses of the simulated machine and checks what a
 * program would see there. A byte access goes through target memory to the binding, which finds a
 * slot by address and passes the register on to the library under that slot's handle. The device's
 * window decides its life: once it is closed, the handle is dead and the slot is released. The
 * binding, the library's function table and the faked interrupt answers are global, so the fixture
 * and the tests put them back into a known state. Reading the kind list has to come before
 * connecting, since the register counts used for decoding addresses come from it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <string>
#include <vector>

#include "simulator/RunControl.h"
#include "simulator/Simulator.h"
#include "tests/support/DeviceWindows.h"
#include "tests/support/RecordingShellServices.h"

namespace {

constexpr int IoPortKind = 11;
constexpr int HexDisplayKind = 12;
constexpr int PrinterKind = 5;
constexpr int KeyboardKind = 6;

class Binding : public testing::Test {
protected:
    void SetUp() override
    {
        simulator::TheSimulator() = simulator::Simulator {};
        // Taken afresh because a test may replace an entry of this table, as the interrupt test
        // does.
        Panelux = LibraryExports();
        ASSERT_EQ(InitTargetMemory(), 1);
        LoadDeviceKindList();
    }
    void TearDown() override
    {
        // The real functions come back first, so that disconnecting below goes through the library
        // and not through a test's replacement.
        Panelux = LibraryExports();
        DisconnectAllDevices();
        // No event loop runs here, so windows marked for deferred deletion would otherwise stay
        // and could be found by title in a later test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::Seam<simulator::DeviceAccess>::Install(nullptr);
        platform::Seam<simulator::DeviceIrqQuery>::Install(nullptr);
        FreeTargetMemory();
    }
    static uint8_t Read(uint32_t address)
    {
        // A start value that no test expects, so a read that succeeds without storing a byte is
        // noticed.
        uint8_t value = 0x5A;
        EXPECT_EQ(ReadTargetByte(address, &value), 0);
        return value;
    }
    // Closes the window as a user would, without telling the binding; the tests then watch how it
    // finds out. The title is the base address in upper-case hex after a dollar sign.
    static void CloseWindowByHand(const char* title)
    {
        if (QWidget* w = panelux::test::DeviceWindowTitled(title))
            w->close();
    }
    RecordingShellServices shell;
};

TEST_F(Binding, KindTableFromTheLibraryList)
{
    struct Case {
        int kind, registers;
        const char* direction;
        const char* description;
    } cases[] = {
        {1, 1, "O", "Tobrik Parallel output"},
        {4, 4, "IO", "IRQ flip flop"},
        {6, 2, "I", "Pektra Keyboard"},
        {10, 4, "IO", "Console"},
        {12, 1, "O", "Hexdisplay"},
        {14, 4, "IO", "WD2797/Floppy Disc Drive"},
    };
    ASSERT_TRUE(DeviceBinding.kindListLoaded);
    for (const Case& c : cases) {
        const DeviceKindEntry* e = FindDeviceKindEntry(c.kind);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->registerCount, c.registers) << c.kind;
        EXPECT_STREQ(e->direction, c.direction) << c.kind;
        EXPECT_STREQ(e->description, c.description) << c.kind;
    }
    // Valid kinds run from 1 to 14, so these lie just outside and far outside both ends.
    for (int kind : {0, -1, 15, 1000})
        EXPECT_EQ(FindDeviceKindEntry(kind), nullptr) << kind;
}

TEST_F(Binding, KindListIsReadOncePerRun)
{
    // The library's own row gives this kind 1 register; a second reading of the list would put
    // that back.
    DeviceBinding.kinds[1].registerCount = 3;
    LoadDeviceKindList();
    EXPECT_EQ(DeviceBinding.kinds[1].registerCount, 3);
}

// Feeds rows straight to the parser, without the fixture or the library.
TEST(DeviceKindLine, RowsAreBoundedAndShortOnesIgnored)
{
    // A row needs a kind from 1 to 14, a direction and a register count, or it changes nothing.
    // The count is held between 0 and 8, so -4 becomes 0 and 100 becomes 8. The direction keeps 15
    // characters, and a carriage return ends the row. Blanks may separate the first fields, but
    // the description needs a tab before it. For ignored rows the table names an entry that has to
    // stay empty.
    struct Case {
        const char* row;
        int kind;  // the entry to look at
        int registers;
        const char* direction;
        const char* description;
    } cases[] = {
        {"3\tO\t1\tTobrik 7-segment display", 3, 1, "O", "Tobrik 7-segment display"},
        {"3\tO\t1\tfirst\rsecond row", 3, 1, "O", "first"},
        {"3\tIO\t2", 3, 2, "IO", ""},
        {"3 IO 2 no tab", 3, 2, "IO", ""},
        {"3\tIO\t-4\tx", 3, 0, "IO", "x"},
        {"3\tIO\t100\tx", 3, 8, "IO", "x"},
        {"3\tABCDEFGHIJKLMNOPQRSTUVWXYZ\t1\tx", 3, 1, "ABCDEFGHIJKLMNO", "x"},
        {"", 3, 0, "", ""},
        {"3", 3, 0, "", ""},
        {"3\tO", 3, 0, "", ""},
        {"3\tO\t", 3, 0, "", ""},
        {"3\r\tO\t1\tx", 3, 0, "", ""},
        {"0\tO\t1\tx", 0, 0, "", ""},
        {"15\tO\t1\tx", 3, 0, "", ""},
        {"-3\tO\t1\tx", 3, 0, "", ""},
    };
    for (const Case& c : cases) {
        // Cleared for each row, or an ignored row would show what the one before it had stored.
        DeviceBinding = DeviceBindingState {};
        ParseDeviceKindLine(c.row);
        const DeviceKindEntry& e = DeviceBinding.kinds[c.kind];
        EXPECT_EQ(e.registerCount, c.registers) << c.row;
        EXPECT_STREQ(e.direction, c.direction) << c.row;
        EXPECT_STREQ(e.description, c.description) << c.row;
    }
    DeviceBinding = DeviceBindingState {};
    const std::string longText = "7\tIO\t2\t" + std::string(200, 'd');
    ParseDeviceKindLine(longText.c_str());
    // 200 characters are cut to 63, which with the terminator makes 64.
    EXPECT_EQ(std::string(DeviceBinding.kinds[7].description), std::string(63, 'd'));
    // Nothing to compare: the call has to return on a null row.
    ParseDeviceKindLine(nullptr);
}

TEST_F(Binding, ConnectIntoAnIoBankReachesTheDevice)
{
    const int slot = ConnectDevice(0x3E0001, 0, HexDisplayKind);
    ASSERT_EQ(slot, 0);
    EXPECT_EQ(DeviceBinding.deviceSlots[0].base, 0x3E0001u);
    EXPECT_EQ(DeviceBinding.deviceSlots[0].kind, HexDisplayKind);
    const int handle = DeviceBinding.deviceSlots[0].handle;
    EXPECT_EQ(Panelux.QuerySim(handle), 1);
    EXPECT_EQ(Panelux.GetOptionSim(handle), 0);
    bool titled = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        titled |= w->windowTitle() == "$3E0001";
    EXPECT_TRUE(titled);

    EXPECT_EQ(WriteTargetByte(0x3E0001, 0xA5), 0);
    // Plain memory would give back the 0xA5 just written, so the 0 proves that the access reached
    // the device.
    EXPECT_EQ(Read(0x3E0001), 0);  // the display reads 0
    EXPECT_EQ(Read(0x3E0003), 0xFF);  // past its one register
    EXPECT_TRUE(shell.errors.empty());
}

TEST_F(Binding, RegisterWindowOfAFourRegisterDeviceAtAnOddBase)
{
    const uint32_t base = 0x3E0801;
    ASSERT_EQ(ConnectDevice(base, 0, PrinterKind), 0);
    // Registers lie two bytes apart, so the register is the offset divided by 2: offset 3 gives
    // register 1. The window ends at the last register's own byte, which leaves 7 bytes for 4
    // registers, and offset 7 finds nothing. Adding 0xFFFFFFFF wraps around to the address just
    // below the base.
    struct Case {
        uint32_t offset;
        int slot;
        uint32_t reg;
    } cases[] = {
        {0, 0, 0}, {1, 0, 0}, {2, 0, 1}, {3, 0, 1}, {6, 0, 3}, {7, -1, 0}, {0xFFFFFFFF, -1, 0}};
    for (const Case& c : cases) {
        // Compared only where a slot is found; a miss says nothing about this value.
        uint32_t reg = 99;
        EXPECT_EQ(FindDeviceAtAddress(base + c.offset, &reg), c.slot) << c.offset;
        if (c.slot >= 0) {
            EXPECT_EQ(reg, c.reg) << c.offset;
        }
    }
    // The printer's status register (1) reads 7 until something happens.
    EXPECT_EQ(Read(base), 0);
    EXPECT_EQ(Read(base + 2), 7);
    EXPECT_EQ(Read(base + 3), 7);
    EXPECT_EQ(Read(base + 7), 0xFF);
    EXPECT_EQ(FindConsoleDevice(), DeviceBinding.deviceSlots[0].handle);
}

TEST_F(Binding, OverlappingWindowsGoToTheLowerSlot)
{
    ASSERT_EQ(ConnectDevice(0x3E0003, 0, IoPortKind), 0);
    ASSERT_EQ(ConnectDevice(0x3E0001, 0, PrinterKind), 1);
    uint32_t reg = 0;
    // The printer's window reaches from 0x3E0001 to 0x3E0007 and also covers this address, as its
    // register 1. The IO port wins because it was connected first and has the lower slot.
    EXPECT_EQ(FindDeviceAtAddress(0x3E0003, &reg), 0);
    EXPECT_EQ(reg, 0u);
    EXPECT_EQ(FindDeviceAtAddress(0x3E0001, &reg), 1);
    EXPECT_EQ(FindDeviceAtAddress(0x3E0005, &reg), 1);
    // Offset 4 from the printer's base, divided by 2.
    EXPECT_EQ(reg, 2u);
    EXPECT_EQ(Read(0x3E0003), 0);  // the IO port's switches, not the printer's status
}

TEST_F(Binding, ClosedDeviceReadsFFAndFreesItsSlot)
{
    ASSERT_EQ(ConnectDevice(0x3E0101, 0, IoPortKind), 0);
    ASSERT_EQ(ConnectDevice(0x3E0201, 0, IoPortKind), 1);
    EXPECT_EQ(Read(0x3E0101), 0);
    CloseWindowByHand("$3E0101");
    // The access itself discovers the closed window: it answers 0xFF and clears the slot. The
    // other device keeps its slot number.
    EXPECT_EQ(Read(0x3E0101), 0xFF);
    EXPECT_EQ(DeviceBinding.deviceSlots[0].handle, -1);
    EXPECT_EQ(DeviceBinding.deviceSlots[0].base, 0u);
    EXPECT_EQ(DeviceBinding.deviceSlots[1].base, 0x3E0201u);

    CloseWindowByHand("$3E0201");
    // The write still reports success, so a program does not get a bus error from a device that
    // has gone.
    EXPECT_EQ(WriteTargetByte(0x3E0201, 1), 0);  // dropped
    EXPECT_EQ(DeviceBinding.deviceSlots[1].handle, -1);
    // Both slots are free again, and the lowest one is taken.
    EXPECT_EQ(ConnectDevice(0x3E0301, 0, IoPortKind), 0);
}

TEST_F(Binding, DropDeadDevicesForgetsClosedWindowsOnly)
{
    ASSERT_EQ(ConnectDevice(0x3E0101, 0, IoPortKind), 0);
    ASSERT_EQ(ConnectDevice(0x3E0201, 0, IoPortKind), 1);
    CloseWindowByHand("$3E0201");
    // Finds the closed window without an access to its address.
    DropDeadDevices();
    EXPECT_GE(DeviceBinding.deviceSlots[0].handle, 0);
    EXPECT_EQ(DeviceBinding.deviceSlots[1].handle, -1);
}

TEST_F(Binding, TwentyFirstConnectIsRefused)
{
    // Slots are given out in rising order, so the loop index is the expected slot.
    for (int i = 0; i < MaxDevices; ++i)
        ASSERT_EQ(ConnectDevice(0x3E0001 + 2 * i, 0, IoPortKind), i);
    EXPECT_EQ(ConnectDevice(0x3E1001, 0, IoPortKind), -1);
    ASSERT_EQ(shell.errors.size(), 1u);
    EXPECT_EQ(shell.errors[0],
        "You already have max (20) devices connected, disconnect one and try again");
    DisconnectAllDevices();
    // A free slot is marked by the handle -1.
    for (const DeviceSlot& slot : DeviceBinding.deviceSlots)
        EXPECT_EQ(slot.handle, -1);
    EXPECT_EQ(ConnectDevice(0x3E1001, 0, IoPortKind), 0);
    EXPECT_EQ(DeviceBinding.deviceSlots[0].handle, 0);  // the library's handles were freed too
}

TEST_F(Binding, OptionAboveZeroIsApplied)
{
    struct Case {
        // Zero and negative options are not passed on, so the printer stays at the 1 it starts
        // with.
        int option, expected;
    } cases[] = {{3, 3}, {0, 1}, {-2, 1}};
    for (const Case& c : cases) {
        const int slot = ConnectDevice(0x3E0001, c.option, PrinterKind);
        ASSERT_GE(slot, 0);
        EXPECT_EQ(Panelux.GetOptionSim(DeviceBinding.deviceSlots[slot].handle), c.expected)
            << c.option;
        // Without this the devices would pile up at one address and keep their windows open.
        DisconnectAllDevices();
    }
}

TEST_F(Binding, ConsoleIsWhateverSitsAtItsAddress)
{
    EXPECT_EQ(FindConsoleDevice(), -1);
    // This keyboard's window starts above the console's address and so does not cover it.
    ASSERT_EQ(ConnectDevice(0x3E0803, 0, KeyboardKind), 0);
    EXPECT_EQ(FindConsoleDevice(), -1);
    ASSERT_EQ(ConnectDevice(0x3E0801, 0, KeyboardKind), 1);
    // A keyboard is accepted here: the address decides, not the kind.
    EXPECT_EQ(FindConsoleDevice(), DeviceBinding.deviceSlots[1].handle);
}

TEST_F(Binding, KindsWithoutAnEntryAnswerNoAddress)
{
    // The connection succeeds and takes a slot, but without a kind entry there is no register
    // count, and so no window of addresses to answer for.
    ASSERT_EQ(ConnectDevice(0x3E0001, 0, 99), 0);
    uint32_t reg = 0;
    EXPECT_EQ(FindDeviceAtAddress(0x3E0001, &reg), -1);
    EXPECT_EQ(Read(0x3E0001), 0xFF);
    // The drive select register has the library's row, so it answers at its base.
    ASSERT_EQ(ConnectDevice(0x3E0101, 0, 13), 1);
    EXPECT_EQ(FindDeviceAtAddress(0x3E0101, &reg), 1);
}

// Interrupt requests, with the library's irq answers replaced.
int pendingIrq[MaxDevices];
// Handles outside the array, such as the -1 of a free slot, count as having no request.
int FakeIrq(int handle) { return handle >= 0 && handle < MaxDevices ? pendingIrq[handle] : 0; }
// As run control asks before each instruction.
int IsDeviceIrqPendingForRunControl()
{
    // Goes through the installed seam, so the test also covers the binding having put its query
    // there.
    return platform::Seam<simulator::DeviceIrqQuery>::Get().IsDeviceIrqPending();
}

TEST_F(Binding, IrqPendingWhileAnyRequestStands)
{
    Panelux.IsPluxPendingIrq = FakeIrq;
    // The array is global and may hold values from an earlier run of the test.
    for (int& p : pendingIrq)
        p = 0;
    ASSERT_EQ(ConnectDevice(0x3E0001, 0, KeyboardKind), 0);
    ASSERT_EQ(ConnectDevice(0x3E0011, 0, KeyboardKind), 1);
    // The fake is asked by handle, not by slot number, so the flags are set under the handles.
    const int a = DeviceBinding.deviceSlots[0].handle, b = DeviceBinding.deviceSlots[1].handle;
    EXPECT_EQ(IsDeviceIrqPendingForRunControl(), 0);
    pendingIrq[a] = pendingIrq[b] = 1;
    EXPECT_EQ(IsDeviceIrqPendingForRunControl(), 1);
    pendingIrq[a] = 0;
    // One request withdrawn must not hide the other that still stands.
    EXPECT_EQ(IsDeviceIrqPendingForRunControl(), 1);
    pendingIrq[b] = 0;
    EXPECT_EQ(IsDeviceIrqPendingForRunControl(), 0);
    // A device whose window went no longer counts.
    pendingIrq[b] = 1;
    // The fake would still answer 1 for this handle, so the 0 below comes from the binding leaving
    // out the closed device.
    CloseWindowByHand("$3E0011");
    EXPECT_EQ(IsDeviceIrqPendingForRunControl(), 0);
}

}  // namespace
