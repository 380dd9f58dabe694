/*
 * Checks the device library's calls without real windows: the device list, opening and closing
 * slots, register access, options and interrupt reporting. Most tests build a LibraryFixture of
 * their own, drive its library by handle and then look at the SimDevice record, at the fake view
 * and at the messages the fake host collected. A handle is a slot index, so the expected handles
 * depend on the order of opens and closes within a test. The last test goes through GuardedExports
 * instead, with a library that cannot be made and a host that throws, and expects a plain failure
 * result from each call.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "FakeDeviceHost.h"
#include "devices/DeviceKinds.h"
#include "devices/GuardedExports.h"

namespace panelux::test {
namespace {

// Fields are separated by tabs and entries by a carriage return, with none after the last entry.
// The numbers at the line starts are the kinds, so the order matters.
const char* const ExpectedIOList = "1\tO\t1\tTobrik Parallel output\r"
                                   "2\tI\t1\tTobrik Dip-switch input\r"
                                   "3\tO\t1\tTobrik 7-segment display\r"
                                   "4\tIO\t4\tIRQ flip flop\r"
                                   "5\tIO\t4\tSimple printer\r"
                                   "6\tI\t2\tPektra Keyboard\r"
                                   "7\tIO\t2\tSulvo Display\r"
                                   "8\tIO\t2\tVandok Door Simulator\r"
                                   "9\tIO\t2\tDrill\r"
                                   "10\tIO\t4\tConsole\r"
                                   "11\tIO\t1\tIO-Port\r"
                                   "12\tO\t1\tHexdisplay\r"
                                   "13\tO\t1\tDravo drive select/density\r"
                                   "14\tIO\t4\tWD2797/Floppy Disc Drive";

TEST(DeviceList, TextSizeAndVersion)
{
    EXPECT_STREQ(IOList(), ExpectedIOList);
    // The text has 334 characters and needs 335 bytes with its NUL; the reported size is 336, one
    // more than GetIOList writes.
    EXPECT_EQ(IOListLength(), 334);
    EXPECT_EQ(DeviceLibrary::QueryIOListSize(), 336);
    EXPECT_EQ(DeviceLibrary::GetIOVersion(), 14);
}

TEST(DeviceList, CopiesTextWithItsNulAndNoMore)
{
    EXPECT_EQ(DeviceLibrary::GetIOList(nullptr), 0);
    // The filler shows where the copy ends: the text fills indexes 0 to 333, the NUL is at 334,
    // and index 335 must still hold '#' although the call returns 336.
    std::string buffer(400, '#');
    EXPECT_EQ(DeviceLibrary::GetIOList(buffer.data()), 336);
    EXPECT_STREQ(buffer.c_str(), ExpectedIOList);
    EXPECT_EQ(buffer[335], '#');
}

TEST(DeviceList, KindTableIsInKindOrder)
{
    // Looking up each kind and comparing the entry's own kind catches a table row that was added
    // or moved out of order. Kinds outside 1 to 14 must give null, the extreme ints included.
    for (int kind = FirstKind; kind <= LastKind; ++kind) {
        ASSERT_NE(FindKindInfo(kind), nullptr);
        EXPECT_EQ(FindKindInfo(kind)->kind, kind);
    }
    for (int kind : {INT_MIN, -1, 0, 15, INT_MAX})
        EXPECT_EQ(FindKindInfo(kind), nullptr) << kind;
}

TEST(DeviceList, PictureShownPerKindAndPrinterOption)
{
    // For the printer the picture is option - 1, so options 1 to 6 give 0 to 5 and anything else
    // gives -1, no picture. Other kinds ignore the option: HexDisplay with option 5 still shows
    // picture 0. DriveSelect has no picture at all.
    const struct {
        int kind, option, picture;
    } cases[] = {
        {ParallelOutput, 0, 0},
        {HexDisplay, 5, 0},
        // The printer's option picks one of its six interface pictures.
        {SimplePrinter, 1, 0},
        {SimplePrinter, 6, 5},
        {SimplePrinter, 0, -1},
        {SimplePrinter, 7, -1},
        {SimplePrinter, -1, -1},
        {DriveSelect, 0, -1},
        {0, 0, -1},
        {LastKind + 1, 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShownPicture(c.kind, c.option), c.picture)
            << "kind " << c.kind << " option " << c.option;
}

TEST(DeviceAddress, ReadFromName)
{
    // The address needs a leading '$' and is read as hex digits of either case up to the first
    // other character, so "$12zz" gives 0x12. Without the '$', without digits or with a null name
    // the result is 0.
    struct Case {
        const char* name;
        uint32_t address;
    } cases[] = {
        {"$3E0801", 0x3E0801},
        {"$3e0a01", 0x3E0A01},
        {"3E0801", 0},
        {"$", 0},
        {"$12zz", 0x12},
        {"", 0},
        {nullptr, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseDeviceAddress(c.name), c.address) << (c.name ? c.name : "null");
}

TEST(OpenSim, FillsTheRecordAndShowsTheWindow)
{
    LibraryFixture f;
    const int h = f.library.OpenSim(ParallelOutput, "$3E0001", 0);
    ASSERT_EQ(h, 0);
    const SimDevice* d = f.library.Find(h);
    EXPECT_EQ(d->kind, ParallelOutput);
    EXPECT_EQ(d->slot, 0);
    EXPECT_EQ(d->address, 0x3E0001u);
    EXPECT_EQ(d->title, "$3E0001");
    EXPECT_TRUE(f.ViewOf(h).shown);
    EXPECT_TRUE(f.host.messages.empty());
}

TEST(OpenSim, TitleKeepsAtMost255Characters)
{
    LibraryFixture f;
    // The name is 302 characters long, so the cut at 255 really happens.
    const std::string name = "$1" + std::string(300, '0');
    const int h = f.library.OpenSim(HexDisplay, name.c_str(), 0);
    EXPECT_EQ(f.library.Find(h)->title, name.substr(0, 255));
}

TEST(OpenSim, VersionCheck)
{
    LibraryFixture f;
    // The third argument is the version the caller asks for. 14 equals GetIOVersion and is
    // accepted; 15 is newer than the library, so the open fails with a message and slot 1 stays
    // free.
    EXPECT_EQ(f.library.OpenSim(ParallelOutput, "$1", 14), 0);
    EXPECT_EQ(f.library.OpenSim(ParallelOutput, "$1", 15), -1);
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0], "Pane-lux: Sorry, to old DLL, You need an upgrade");
    EXPECT_EQ(f.library.QuerySim(1), 0);
}

TEST(OpenSim, TwentyFirstIsRefusedAndLowestFreeSlotIsReused)
{
    LibraryFixture f;
    // Handles are handed out as 0 to 19 in order; the next open finds no slot, returns -1 and
    // tells the user.
    for (int i = 0; i < MaxDevices; ++i)
        ASSERT_EQ(f.library.OpenSim(IoPort, "$1", 0), i);
    EXPECT_EQ(f.library.OpenSim(IoPort, "$1", 0), -1);
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0], "Pane-lux: To many concurrent simulators");

    // The slots are freed in the order 12, 5 but come back as 5, 12: the search starts at the
    // lowest slot, not at the one freed last. The kind check shows that the record was filled
    // anew.
    EXPECT_EQ(f.library.CloseSim(12), 1);
    EXPECT_EQ(f.library.CloseSim(5), 1);
    EXPECT_EQ(f.library.OpenSim(HexDisplay, "$2", 0), 5);
    EXPECT_EQ(f.library.OpenSim(HexDisplay, "$3", 0), 12);
    EXPECT_EQ(f.library.Find(5)->kind, HexDisplay);
}

TEST(OpenSim, WindowFailureLeavesTheSlotFreeWithoutMessage)
{
    LibraryFixture f;
    f.host.refuseWindows = true;
    // A window that cannot be made is reported by the -1 alone. The slot must be given back, or
    // the retry below would not get handle 0 again.
    EXPECT_EQ(f.library.OpenSim(ParallelOutput, "$1", 0), -1);
    EXPECT_EQ(f.library.QuerySim(0), 0);
    EXPECT_TRUE(f.host.messages.empty());
    f.host.refuseWindows = false;
    EXPECT_EQ(f.library.OpenSim(ParallelOutput, "$1", 0), 0);
}

TEST(OpenSim, DriveSelectIsNeverShownAndKindsOutsideTheListAreBare)
{
    LibraryFixture f;
    const int drive = f.library.OpenSim(DriveSelect, "$1", 0);
    ASSERT_GE(drive, 0);
    // The device is open and answers by handle like the others; just its window is never shown.
    EXPECT_EQ(f.library.QuerySim(drive), 1);
    EXPECT_FALSE(f.ViewOf(drive).shown);

    // An unknown kind still opens, with a shown window but no behaviour: a write is accepted, a
    // read gives 0 even after 0x55 was written, and no command is known. The option is the one
    // thing it stores.
    for (int kind : {0, 15, -3, INT_MAX, INT_MIN}) {
        const int h = f.library.OpenSim(kind, "$1", 0);
        ASSERT_GE(h, 0) << kind;
        EXPECT_TRUE(f.ViewOf(h).shown);
        EXPECT_EQ(f.library.OutputSim(h, 0x55, 0), 1);
        EXPECT_EQ(f.library.InputSim(h, 0), 0);
        EXPECT_EQ(f.library.GetDeviceIOType(h, 0), 0);
        EXPECT_EQ(f.library.IsPluxPendingIrq(h), 0);
        EXPECT_EQ(f.library.Command(h, 0x80), 0);
        f.library.SetOptionSim(h, 3);
        EXPECT_EQ(f.library.GetOptionSim(h), 3);
    }
}

TEST(OpenSim, DefaultOptionsAndBuffersPerKind)
{
    struct Case {
        int kind, option;
        size_t bufferA, bufferB;
    } cases[] = {
        {ParallelOutput, 0, 0, 0},
        {IrqFlipFlop, 0, 0, 0},
        {SimplePrinter, 1, 160, 0},
        {Keyboard, 1, 0, 0},
        {Display, 1, 0, 0},
        {DoorSimulator, 0, 0, 0},
        {Drill, 1, 100, 0},
        {Console, 1, 0, 1704},
        {HexDisplay, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // A fresh library per case keeps one kind's option or buffers from showing up in the next.
        LibraryFixture f;
        const int h = f.library.OpenSim(c.kind, "$1", 0);
        EXPECT_EQ(f.library.GetOptionSim(h), c.option) << c.kind;
        EXPECT_EQ(f.library.Find(h)->bufferA.size(), c.bufferA) << c.kind;
        EXPECT_EQ(f.library.Find(h)->bufferB.size(), c.bufferB) << c.kind;
    }
}

// Every export on a handle that names no device: -1, 20, a freed one.
TEST(Exports, BadHandles)
{
    LibraryFixture f;
    const int freed = f.library.OpenSim(ParallelOutput, "$1", 0);
    ASSERT_EQ(f.library.CloseSim(freed), 1);
    // The handles just outside the range, -1 and MaxDevices, are joined by the extreme ints, since
    // a wrong bounds check can pass the near ones. The freed handle is in range but its slot is
    // empty.
    for (int h : {-1, MaxDevices, freed, INT_MIN, INT_MAX}) {
        EXPECT_EQ(f.library.QuerySim(h), 0) << h;
        EXPECT_EQ(f.library.CloseSim(h), -1) << h;
        EXPECT_EQ(f.library.OutputSim(h, 1, 0), -1) << h;
        EXPECT_EQ(f.library.InputSim(h, 0), 0) << h;
        EXPECT_EQ(f.library.IsPluxPendingIrq(h), 0) << h;
        // Returns nothing, so the read that follows is the check: the option was not stored
        // anywhere.
        f.library.SetOptionSim(h, 5);
        EXPECT_EQ(f.library.GetOptionSim(h), 0) << h;
        EXPECT_EQ(f.library.GetDeviceIOType(h, 0), 0) << h;
        EXPECT_EQ(f.library.Command(h, 1), 0) << h;
        f.library.Timer(h, 1);
    }
    // The one destroyed window belongs to the CloseSim before the loop; the failed closes destroy
    // none.
    EXPECT_EQ(f.host.destroyed, 1);
}

TEST(Exports, RegisterOutsideZeroToSevenChangesNothing)
{
    LibraryFixture f;
    const int h = f.library.OpenSim(ParallelOutput, "$1", 0);
    // A copy of the record, not a reference, so that the writes below cannot change what they are
    // compared with.
    const SimDevice before = *f.library.Find(h);
    const size_t marks = f.ViewOf(h).marks.size();
    // The register is unsigned here, so a caller's -1 arrives as 0xFFFFFFFF and one upper bound
    // covers it. Register 7, the last valid one, is written at the end to show where the limit
    // lies.
    for (unsigned reg : {8u, 9u, 0xFFFFFFFFu}) {
        EXPECT_EQ(f.library.OutputSim(h, 0xAA, reg), -1);
        EXPECT_EQ(f.library.InputSim(h, reg), 0);
    }
    EXPECT_EQ(std::memcmp(f.library.Find(h)->out, before.out, 8), 0);
    EXPECT_EQ(f.library.Find(h)->painted, 0);
    EXPECT_EQ(f.ViewOf(h).marks.size(), marks);
    EXPECT_EQ(f.library.OutputSim(h, 0xAA, 7), 1);
    EXPECT_EQ(f.library.Find(h)->out[7], 0xAA);
}

TEST(Exports, DeviceIOTypes)
{
    // 1 stands for input, 2 for output and 3 for both, as with IoPort. The answer is per register:
    // Drill has output at 0 and input at 1. Some kinds, such as Console, give 0 for both although
    // they can be written. The register is a signed int in this call, so -1 is tried as well.
    struct Case {
        int kind;
        char reg0, reg1;
    } cases[] = {
        {ParallelOutput, 2, 0},
        {DipSwitchInput, 1, 0},
        {Drill, 2, 1},
        {IoPort, 3, 0},
        {SevenSegmentDisplay, 0, 0},
        {Console, 0, 0},
        {HexDisplay, 0, 0},
    };
    for (const Case& c : cases) {
        LibraryFixture f;
        const int h = f.library.OpenSim(c.kind, "$1", 0);
        EXPECT_EQ(f.library.GetDeviceIOType(h, 0), c.reg0) << c.kind;
        EXPECT_EQ(f.library.GetDeviceIOType(h, 1), c.reg1) << c.kind;
        for (int reg : {-1, 2, 7, 8, INT_MAX})
            EXPECT_EQ(f.library.GetDeviceIOType(h, reg), 0) << c.kind;
    }
}

// The irq byte stays; only what the export reports follows the option.
TEST(Interrupts, MaskedByOption)
{
    // The kinds read their option differently. The flip-flop reports for both 1 and 2, the door
    // simulator for 1 but not 2. For the keyboard 0x11 and 0x80 let the interrupt through, while
    // 0x01 and 0x100 do not. The console and the printer report even with option 0.
    struct Case {
        int kind, option, reported;
    } cases[] = {
        {IrqFlipFlop, 0, 0},
        {IrqFlipFlop, 1, 1},
        {IrqFlipFlop, 2, 1},
        {Keyboard, 0x01, 0},
        {Keyboard, 0x11, 1},
        {Keyboard, 0x80, 1},
        {Keyboard, 0x100, 0},
        {DoorSimulator, 0, 0},
        {DoorSimulator, 1, 1},
        {DoorSimulator, 2, 0},
        {Console, 0, 1},
        {SimplePrinter, 0, 1},
    };
    for (const Case& c : cases) {
        LibraryFixture f;
        const int h = f.library.OpenSim(c.kind, "$1", 0);
        // Set directly in the record, so the test does not depend on what raises an interrupt in
        // each kind.
        f.library.Find(h)->irq = 1;
        f.library.SetOptionSim(h, c.option);
        EXPECT_EQ(f.library.IsPluxPendingIrq(h), c.reported) << c.kind << " option " << c.option;
        EXPECT_EQ(f.library.Find(h)->irq, 1);
    }
}

TEST(Interrupts, FlipFlopMaskFollowsTheOptionBothWays)
{
    LibraryFixture f;
    const int h = f.library.OpenSim(IrqFlipFlop, "$1", 0);
    f.library.Find(h)->irq = 1;
    f.library.SetOptionSim(h, 0);
    EXPECT_EQ(f.library.IsPluxPendingIrq(h), 0);
    // SetOptionSim has to move the menu's check marks along with the mask: 5001 is ticked for
    // option 0 and 5000 for option 1, the same marks the menu commands leave.
    EXPECT_FALSE(f.ViewOf(h).checks[5000]);
    EXPECT_TRUE(f.ViewOf(h).checks[5001]);
    f.library.SetOptionSim(h, 1);
    EXPECT_EQ(f.library.IsPluxPendingIrq(h), 1);
    EXPECT_TRUE(f.ViewOf(h).checks[5000]);
    EXPECT_FALSE(f.ViewOf(h).checks[5001]);
}

TEST(Lifecycle, CloseReleasesBuffersAndDestroysTheWindowOnce)
{
    LibraryFixture f;
    const int h = f.library.OpenSim(Console, "$3E0801", 0);
    EXPECT_EQ(f.library.CloseSim(h), 1);
    EXPECT_EQ(f.host.destroyed, 1);
    EXPECT_EQ(f.library.QuerySim(h), 0);
    // A second close finds the slot empty and returns -1; the destroyed count must stay at 1.
    EXPECT_EQ(f.library.CloseSim(h), -1);
    EXPECT_EQ(f.host.destroyed, 1);
}

TEST(Lifecycle, WindowClosedByTheUserFreesItsSlot)
{
    LibraryFixture f;
    const int h = f.library.OpenSim(SimplePrinter, "$1", 0);
    const int other = f.library.OpenSim(SimplePrinter, "$3", 0);
    // Fetched now, because the record no longer leads to the window once the slot is freed.
    DeviceView* window = f.library.Find(h)->window;
    // The window has to match the one in the slot. Otherwise a late notice about one window would
    // free a slot that meanwhile belongs to another.
    f.library.WindowDestroyed(h, f.library.Find(other)->window);  // not its window
    EXPECT_EQ(f.library.QuerySim(h), 1);
    f.library.WindowDestroyed(h, window);
    EXPECT_EQ(f.library.QuerySim(h), 0);
    EXPECT_EQ(f.library.CloseSim(h), -1);
    EXPECT_EQ(f.library.QuerySim(other), 1);
    // Slots outside the range must be ignored before they are used as an index. There is no result
    // to compare; the calls just have to return.
    for (int slot : {-1, MaxDevices})
        f.library.WindowDestroyed(slot, window);
}

TEST(Lifecycle, CloseAllEmptiesEverySlot)
{
    LibraryFixture f;
    for (int i = 0; i < 5; ++i)
        f.library.OpenSim(IoPort, "$1", 0);
    // Five windows are destroyed, one per open device, and the empty slots add none.
    f.library.CloseAll();
    EXPECT_EQ(f.host.destroyed, 5);
    for (int h = 0; h < MaxDevices; ++h)
        EXPECT_EQ(f.library.QuerySim(h), 0);
}

// A window system that fails: every call on a window throws, and making a
// window throws while refuse is set.
struct FailingView final : DeviceView {
    void Invalidate(const DeviceRect*, bool) override { throw std::runtime_error("paint"); }
    void UpdateNow() override { throw std::runtime_error("paint"); }
    void CheckMenuItem(int, bool) override { throw std::runtime_error("menu"); }
    void SetTimer(int, int) override { throw std::runtime_error("timer"); }
    void KillTimer(int) override { throw std::runtime_error("timer"); }
};

struct FailingHost final : DeviceHost {
    void ShowMessage(const char*, const char*) override { throw std::bad_alloc(); }
    DeviceView* CreateDeviceWindow(SimDevice&) override
    {
        if (refuse)
            throw std::bad_alloc();
        // The same view is handed out for each device and belongs to the host, so there is nothing
        // to free when a window is destroyed.
        return &view;
    }
    void ShowDeviceWindow(DeviceView&) override { }
    void DestroyDeviceWindow(DeviceView&) override { throw std::runtime_error("destroy"); }
    FailingView view;
    bool refuse = false;
};

// Globals, because GuardedExports takes a plain function that cannot carry a host with it. The
// host is declared first: the library refers to it and must be built after it and destroyed before
// it.
FailingHost failingHost;
DeviceLibrary failingLibrary {failingHost};
DeviceLibrary& FailingLibrary() { return failingLibrary; }
// Throws on each call, so an export fails before it has any library to work with.
DeviceLibrary& NoLibrary() { throw std::bad_alloc(); }

TEST(Exports, NoExceptionCrossesAndEachAnswersItsFailureResult)
{
    // A library that cannot be made at all.
    const GuardedExports none {&NoLibrary};
    char buffer[400] = {};
    // The calls run while this array is being filled. An exception that got out of one would end
    // the test here, before any comparison. Calls that return a handle or a success flag fail with
    // -1, the queries with 0.
    const struct {
        const char* call;
        int result, expected;
    } cases[] = {
        {"OpenSim", none.OpenSim(ParallelOutput, "$3E0001", 0), -1},
        {"CloseSim", none.CloseSim(0), -1},
        {"OutputSim", none.OutputSim(0, 1, 0), -1},
        {"QuerySim", none.QuerySim(0), 0},
        {"InputSim", none.InputSim(0, 0), 0},
        {"IsPluxPendingIrq", none.IsPluxPendingIrq(0), 0},
        {"GetOptionSim", none.GetOptionSim(0), 0},
        {"GetDeviceIOType", none.GetDeviceIOType(0, 0), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.call;
    // Has no result to report a failure with, so returning normally is what is tested.
    none.SetOptionSim(0, 1);
    // The list needs no library.
    EXPECT_EQ(none.GetIOVersion(), IOVersion);
    // The list is still copied in full, so the returned size equals the one QueryIOListSize gives;
    // the buffer's 400 bytes are enough for it.
    EXPECT_EQ(none.GetIOList(buffer), none.QueryIOListSize());

    // A host whose windows fail.
    const GuardedExports exports {&FailingLibrary};
    failingHost.refuse = true;
    EXPECT_EQ(exports.OpenSim(ParallelOutput, "$3E0001", 0), -1);
    EXPECT_EQ(exports.QuerySim(0), 0);  // the failed open holds no slot
    EXPECT_EQ(exports.OpenSim(DipSwitchInput, "$3E0001", 2), -1);  // its box throws
    failingHost.refuse = false;
    const int handle = exports.OpenSim(ParallelOutput, "$3E0001", 0);
    // Handle 0 again shows that the refused opens before it left no slot taken.
    ASSERT_EQ(handle, 0);
    EXPECT_EQ(exports.OutputSim(handle, 0xA5, 0), -1);  // its repaint throws
    EXPECT_EQ(exports.InputSim(handle, 0), 0);
    // The caller is told of the failure, yet the slot is free afterwards, as the next line checks.
    // A window that cannot be destroyed must not block its slot for good.
    EXPECT_EQ(exports.CloseSim(handle), -1);  // destroying its window throws
    EXPECT_EQ(exports.QuerySim(handle), 0);
}

}  // namespace
}  // namespace panelux::test
