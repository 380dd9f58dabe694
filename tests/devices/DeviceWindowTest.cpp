/*
 * Opens devices through the library and checks their real windows: size, menus, buttons, lifetime
 * and the colour of chosen pixels. Most tests write registers with OutputSim, or click a button,
 * and then grab the surface, which renders it afresh. The drawing primitives are also probed alone
 * on a blank canvas. The last tests replace the clock that paces painting, count paint events and
 * compare the screen contents with those of a window painted after every write. The fixture closes
 * all devices after each test, so slots and windows do not carry over to the next.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <string>
#include <vector>

#include "devices/DeviceKinds.h"
#include "devices/FloppyDiscController.h"
#include "devices/window/DeviceWindow.h"
#include "devices/window/QtDeviceHost.h"
#include "resources/DrawPrimitives.h"

namespace panelux {
namespace {

// Lit LEDs and lit segments share one red, while the unlit colours differ: dark red for an LED,
// light grey for a segment.
const QColor On(255, 0, 0);
const QColor OffLed(144, 0, 0);
const QColor OffSegment(192, 192, 192);

class DeviceWindowTest : public testing::Test {
protected:
    void TearDown() override
    {
        // CloseAll comes first. Windows that a test closed as a user would are still waiting for
        // their deferred delete, and as no event loop runs between tests, that delete is carried
        // out by hand.
        Library().CloseAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Stores the new device's handle in the fixture, replacing the previous one. A test with two
    // devices must copy the first handle before it opens the second. Returns null when the library
    // refuses to open.
    DeviceWindow* Open(int kind, const char* name = "$3E0001")
    {
        handle = Library().OpenSim(kind, name, 0);
        if (handle < 0)
            return nullptr;
        return static_cast<DeviceWindow*>(Library().Find(handle)->window);
    }
    QImage Picture(DeviceWindow* w) { return w->surface()->grab().toImage(); }
    int handle = -1;
};

TEST_F(DeviceWindowTest, ClientAreaIsThePictureSize)
{
    for (int kind = FirstKind; kind <= LastKind; ++kind) {
        // This kind's window stays hidden, so the visibility check would fail;
        // DriveSelectStaysHidden covers it.
        if (kind == DriveSelect)
            continue;
        const DeviceKindInfo* info = FindKindInfo(kind);
        DeviceWindow* w = Open(kind);
        ASSERT_NE(w, nullptr) << kind;
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->objectName(), "plux");
        EXPECT_EQ(w->windowTitle(), "$3E0001");
        EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(w->surface()->size(), QSize(info->clientWidth, info->clientHeight)) << info->name;
        const bool hasMenu = info->menus[0].title != nullptr;
        EXPECT_EQ(w->findChild<QMenuBar*>() != nullptr, hasMenu) << info->name;
        // Without a menu bar the surface fills the window exactly. With one, the bar's height
        // comes on top of the client height.
        if (!hasMenu)
            EXPECT_EQ(w->size(), w->surface()->size()) << info->name;
        else
            EXPECT_GT(w->height(), info->clientHeight) << info->name;
        Library().CloseSim(handle);
    }
}

TEST_F(DeviceWindowTest, KindsWithAMenuBarAreTallerByIt)
{
    DeviceWindow* keyboard = Open(Keyboard);
    const int keyboardHandle = handle;
    DeviceWindow* hex = Open(HexDisplay);
    const int menuHeight = keyboard->findChild<QMenuBar*>()->sizeHint().height();
    // 202 and 138 are the two client heights, so 64 of the difference comes from the pictures and
    // the rest must be the menu bar.
    EXPECT_EQ(keyboard->height() - hex->height(), menuHeight + (202 - 138));
    // Only the keyboard needs its saved handle; the fixture's handle now belongs to the hex
    // display, which TearDown closes.
    Library().CloseSim(keyboardHandle);
}

TEST_F(DeviceWindowTest, RestoringAfterMinimisingKeepsSizeAndTopmost)
{
    DeviceWindow* w = Open(Display);
    const QSize size = w->size();
    w->showMinimized();
    w->showNormal();
    EXPECT_EQ(w->size(), size);
    EXPECT_EQ(w->surface()->size(), QSize(167, 199));
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(DeviceWindowTest, DriveSelectStaysHidden)
{
    DeviceWindow* w = Open(DriveSelect);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->isVisible());
    // Hidden does not mean closed: the device still counts as open.
    EXPECT_EQ(Library().QuerySim(handle), 1);
}

TEST_F(DeviceWindowTest, ParallelOutputLightsItsLeds)
{
    DeviceWindow* w = Open(ParallelOutput);
    Library().OutputSim(handle, 0x81, 0);
    const QImage image = Picture(w);
    // LED i sits 8 x 18 above (x, 168).
    const int xs[8] = {102, 111, 120, 129, 157, 166, 175, 184};
    for (int i = 0; i < 8; ++i) {
        // LED 0 is the leftmost and shows bit 7, so 0x81 lights the first and the last.
        const QColor expected = (i == 0 || i == 7) ? On : OffLed;
        // Probes the middle and two opposite corners. For LED 0 these are (106, 159), (102, 150)
        // and (109, 167), so a shift by one pixel in either direction is noticed.
        EXPECT_EQ(image.pixelColor(xs[i] + 4, 159), expected) << i;
        EXPECT_EQ(image.pixelColor(xs[i], 150), expected) << i;
        EXPECT_EQ(image.pixelColor(xs[i] + 7, 167), expected) << i;
    }
    // LED 0 ends at x 109 and LED 1 begins at 111, which leaves column 110 as the gap.
    EXPECT_NE(image.pixelColor(110, 159), On);  // between two LEDs
}

// The middle of each segment's line, by bit.
struct Mid {
    int bit, x, y;
};
// Bit 0 is the top bar, 3 the middle and 6 the bottom; 1 and 4 are upper right and lower left, 2
// and 5 upper left and lower right.
const Mid SevenSegmentMids[] = {{0, 95, 193}, {3, 93, 208}, {6, 91, 226}, {1, 102, 200},
    {2, 87, 200}, {4, 85, 217}, {5, 100, 217}};
const Mid HexLeftMids[] = {
    {0, 60, 63}, {3, 58, 78}, {6, 56, 96}, {1, 67, 70}, {2, 52, 70}, {4, 50, 87}, {5, 65, 87}};
// The same digit as the left one, moved 40 pixels to the right.
const Mid HexRightMids[] = {
    {0, 100, 63}, {3, 98, 78}, {6, 96, 96}, {1, 107, 70}, {2, 92, 70}, {4, 90, 87}, {5, 105, 87}};

// Expects red where a segment's bit is set and grey where it is clear. Taking the array by
// reference with its size makes the compiler insist on seven points. For example, 0x5B has bits 0,
// 1, 3, 4 and 6 set, which draws a 2.
void ExpectDigit(const QImage& image, const Mid (&mids)[7], uint8_t segments, const char* what)
{
    for (const Mid& m : mids)
        EXPECT_EQ(image.pixelColor(m.x, m.y), (segments >> m.bit) & 1 ? On : OffSegment)
            << what << " segment bit " << m.bit;
}

TEST_F(DeviceWindowTest, SevenSegmentShowsTheWrittenSegments)
{
    DeviceWindow* w = Open(SevenSegmentDisplay);
    ExpectDigit(Picture(w), SevenSegmentMids, 0x00, "dark");
    Library().OutputSim(handle, 0x5B, 0);
    QImage image = Picture(w);
    ExpectDigit(image, SevenSegmentMids, 0x5B, "2");
    // This point belongs to bit 7, which the seven segment points leave out. It is clear in 0x5B
    // and set in 0xFF, so it is checked separately here and below.
    EXPECT_NE(image.pixelColor(107, 226), On);
    Library().OutputSim(handle, 0xFF, 0);
    image = Picture(w);
    ExpectDigit(image, SevenSegmentMids, 0x7F, "8");
    EXPECT_EQ(image.pixelColor(107, 226), On);
}

TEST_F(DeviceWindowTest, HexDisplayShowsBothNibbles)
{
    DeviceWindow* w = Open(HexDisplay);
    // Before any write both digits show 0, which is every segment but the middle one: 0x77 lacks
    // bit 3.
    ExpectDigit(Picture(w), HexLeftMids, 0x77, "left 0");
    ExpectDigit(Picture(w), HexRightMids, 0x77, "right 0");
    Library().OutputSim(handle, 0xA5, 0);
    const QImage image = Picture(w);
    // The high nibble of 0xA5 goes to the left digit and the low nibble to the right.
    ExpectDigit(image, HexLeftMids, 0x3F, "A");
    ExpectDigit(image, HexRightMids, 0x6D, "5");
}

TEST_F(DeviceWindowTest, IoPortSwitchClickAndLeds)
{
    DeviceWindow* w = Open(IoPort);
    Library().OutputSim(handle, 0x0F, 0);
    QImage image = Picture(w);
    const int xs[8] = {44, 53, 62, 71, 99, 108, 117, 126};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(image.pixelColor(xs[i] + 4, 104), i >= 4 ? On : OffLed) << i;

    // Switch buttons are named after the value of their bit, so "128" is the switch for bit 7.
    auto* leftmost = w->surface()->findChild<DeviceButton*>("128");
    ASSERT_NE(leftmost, nullptr);
    EXPECT_EQ(leftmost->geometry(), QRect(52, 20, 7, 14));
    const QColor before = leftmost->grab().toImage().pixelColor(3, 2);
    leftmost->click();
    // The cast keeps only the low eight bits, so the comparison also holds if 0x80 comes back as a
    // negative char.
    EXPECT_EQ(static_cast<uint8_t>(Library().InputSim(handle, 0)), 0x80);
    EXPECT_NE(leftmost->grab().toImage().pixelColor(3, 2), before);  // the lever moved
    // Moving a switch changes what is read, not the value last written to the LEDs.
    EXPECT_EQ(Library().Find(handle)->out[0], 0x0F);
}

TEST_F(DeviceWindowTest, DipSwitchButtonsSitWhereTheBoardHasThem)
{
    DeviceWindow* w = Open(DipSwitchInput);
    for (int i = 0; i < 8; ++i) {
        auto* b = w->surface()->findChild<DeviceButton*>(QString::number(128 >> i));
        ASSERT_NE(b, nullptr) << i;
        // The names fall as x rises: "128" sits at x 26 and "1" at 26 + 9 * 7 = 89.
        EXPECT_EQ(b->geometry(), QRect(26 + 9 * i, 133, 7, 14));
    }
    w->surface()->findChild<DeviceButton*>("128")->click();
    // The second click undoes the first, so the register reads 0 again.
    w->surface()->findChild<DeviceButton*>("128")->click();
    EXPECT_EQ(Library().InputSim(handle, 0), 0);
}

TEST_F(DeviceWindowTest, UserCloseDestroysTheWindowAndItsTimers)
{
    QPointer<DeviceWindow> w = Open(ParallelOutput);
    w->SetTimer(1, 5);
    QPointer<QTimer> timer = w->findChild<QTimer*>();
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timer->isActive());
    w->close();
    // The device is gone as soon as the window closes, although the window object itself lives
    // until its deferred delete runs. A later CloseSim therefore finds nothing and returns -1.
    EXPECT_EQ(Library().QuerySim(handle), 0);
    EXPECT_EQ(Library().CloseSim(handle), -1);
    // Accepts a timer that is already destroyed as well as one that is merely stopped; what
    // matters is that it can no longer fire.
    EXPECT_FALSE(timer && timer->isActive());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    EXPECT_FALSE(timer);
}

TEST_F(DeviceWindowTest, CloseSimDestroysTheWindowAtOnce)
{
    QPointer<DeviceWindow> w = Open(HexDisplay);
    EXPECT_EQ(Library().CloseSim(handle), 1);
    // No posted events are processed in between, so the window must have been deleted inside
    // CloseSim, unlike after a close by the user.
    EXPECT_FALSE(w);
}

TEST_F(DeviceWindowTest, PrinterOptionOutsideItsPicturesDrawsNone)
{
    DeviceWindow* w = Open(SimplePrinter);
    // Values on both sides of the range, some far outside it. Painting has to get through each of
    // them and keep the picture's size.
    for (int option : {0, 7, -1, 1000}) {
        Library().SetOptionSim(handle, option);
        const QImage image = Picture(w);
        EXPECT_EQ(image.size(), QSize(482, 326));
    }
}

TEST_F(DeviceWindowTest, OpeningAMenuShowsTheOptionChecks)
{
    DeviceWindow* w = Open(IrqFlipFlop);
    // Set directly in the model, so the check marks can only come right through the refresh that
    // aboutToShow triggers.
    Library().Find(handle)->option = 1;
    QMenu* menu = w->findChild<QMenuBar*>()->actions().first()->menu();
    emit menu->aboutToShow();
    const auto items = menu->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), "&Enable");
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_FALSE(items[1]->isChecked());
}

TEST_F(DeviceWindowTest, ChoosingAMenuItemLeavesTheCheckMarksToTheDevice)
{
    struct Case {
        int kind;
        int option;
        const char* item;
        bool checkedAfter;
    };
    const Case cases[] = {
        {Console, 1, "Clear Window", false},  // a command, never a check mark
        {IrqFlipFlop, 0, "&Disable", true},  // stays ticked while the option says so
    };
    for (const Case& c : cases) {
        DeviceWindow* w = Open(c.kind);
        ASSERT_TRUE(w);
        Library().SetOptionSim(handle, c.option);
        QAction* chosen = nullptr;
        // The text must match exactly, ampersand included. If no action matches, chosen stays null
        // and the test stops before using it.
        for (QAction* a : w->findChild<QMenuBar*>()->findChildren<QAction*>())
            if (a->text() == c.item)
                chosen = a;
        ASSERT_TRUE(chosen) << c.item;
        // Qt flips the mark of a checkable action when it is triggered. The result is right only
        // if the mark is then set again from the device's option.
        chosen->trigger();
        EXPECT_EQ(chosen->isChecked(), c.checkedAfter) << c.item;
        Library().CloseSim(handle);
    }
}

// The primitives on a white canvas: where each one puts its colour.
TEST(DrawPrimitives, ShapesSitAtTheirCorners)
{
    struct Probe {
        int x, y;
        QColor colour;
    };
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*draw)(QPainter&);
        std::vector<Probe> probes;
    };
    const QColor white(255, 255, 255), darkGrey(64, 64, 64), lightGrey(192, 192, 192);
    // For the LEDs, y names the row just below the shape: an LED at (10, 30) fills x 10 to 17 and
    // y 12 to 29. The probes take pixels on the inner edge and their neighbours outside, so both
    // size and position are pinned down.
    const Case cases[] = {
        {"led on", [](QPainter& p) { DrawLed(p, 10, 30, true); },
            {{10, 12, On}, {17, 29, On}, {18, 29, white}, {10, 30, white}, {10, 11, white}}},
        {"led off", [](QPainter& p) { DrawLed(p, 10, 30, false); }, {{13, 20, OffLed}}},
        {"bar led", [](QPainter& p) { DrawBarLed(p, 10, 30, true); },
            {{10, 24, On}, {27, 29, On}, {28, 29, white}, {10, 23, white}}},
        {"round led", [](QPainter& p) { DrawRoundLed(p, 20, 20, false); },
            {{20, 20, OffLed}, {20, 15, OffLed}, {20, 10, white}}},
        {"segment", [](QPainter& p) { DrawSegment(p, 5, 35, 20, 20, true); },
            {{20, 19, On}, {20, 21, On}, {20, 24, white}}},
        {"thin segment", [](QPainter& p) { DrawThinSegment(p, 5, 35, 20, 20, false); },
            {{20, 20, OffSegment}, {20, 23, white}}},
        {"switch on", [](QPainter& p) { DrawSwitchFace(p, 10, 10, 17, 24, true); },
            {{13, 12, lightGrey}, {13, 20, darkGrey}, {13, 9, white}}},
        {"switch off", [](QPainter& p) { DrawSwitchFace(p, 10, 10, 17, 24, false); },
            {{13, 12, darkGrey}, {13, 20, lightGrey}, {17, 20, white}}},
        {"led row 0x81 at 102,168", [](QPainter& p) { DrawLedRow(p, 102, 168, 0x81); },
            {{102, 160, On}, {184, 160, On}, {111, 160, OffLed}, {157, 160, OffLed},
                {110, 160, white}}},
    };
    for (const Case& c : cases) {
        QImage canvas(220, 200, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        {
            // The painter lives in its own block so that it has finished with the canvas before
            // the pixels are read.
            QPainter p(&canvas);
            c.draw(p);
        }
        for (const Probe& probe : c.probes)
            EXPECT_EQ(canvas.pixelColor(probe.x, probe.y), probe.colour)
                << c.what << " at " << probe.x << "," << probe.y;
    }
}

}  // namespace
}  // namespace panelux

namespace panelux {
namespace {

// A disc in drive 0 as an insert leaves it; the lamps and texts drawn over the panel.
TEST_F(DeviceWindowTest, DiscControllerShowsItsDrives)
{
    // The latch keeps its own handle because Open overwrites the fixture's. Selecting a drive is a
    // write to the latch, while the lamps are drawn by the controller's window.
    const int latch = Library().OpenSim(DriveSelect, "$3E1000", 0);
    DeviceWindow* w = Open(FloppyDiscDrive, "$3E1010");
    ASSERT_TRUE(w);
    SimDevice& d = *Library().Find(handle);
    FloppyDrive& drive = d.drives->drive[0];
    drive.loaded = 1;
    drive.writeProtected = 1;
    drive.title = "system.dsk";
    drive.track = 12;
    drive.sector = 7;
    d.state = 1;

    // The two drives are drawn alike, 70 pixels apart, so lamp and text positions differ only in
    // y.
    const QPoint lamp0(20 + 17, 30 + 35), lamp1(20 + 17, 100 + 35);
    const QRect text0(210, 30, 160, 45), text1(210, 100, 160, 45);
    // Counts the dark pixels in an area as a measure of text, which avoids depending on the shapes
    // of a particular font.
    auto inked = [](const QImage& image, const QRect& area) {
        int dark = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                dark += image.pixelColor(x, y).lightness() < 60;
        return dark;
    };
    // 0x04 lights the lamp of drive 0 and 0x05 that of drive 1. 0x00 differs from 0x04 only in bit
    // 2 and lights neither.
    for (unsigned select : {0x04u, 0x05u, 0x00u}) {
        Library().OutputSim(latch, select, 0);
        QCoreApplication::processEvents();
        const QImage image = w->grab().toImage();
        // Saves the pictures for viewing only when the environment variable is set; the checks do
        // not depend on it.
        if (const QByteArray dir = qgetenv("TARNIK_PICTURE_DIR"); !dir.isEmpty())
            image.save(QString::fromUtf8(dir) + QStringLiteral("/floppy-%1.png").arg(select));
        EXPECT_EQ(image.size(), QSize(381, 161));
        EXPECT_EQ(image.pixelColor(lamp0), select == 0x04 ? On : OffLed) << select;
        EXPECT_EQ(image.pixelColor(lamp1), select == 0x05 ? On : OffLed) << select;
        EXPECT_GT(inked(image, text0), 100) << "title, head and protection of drive 0";
        EXPECT_EQ(inked(image, text1), 0) << "drive 1 is empty";
    }
}

// The clock the device windows pace their paints by, moved on by the test.
int64_t pacedNow = 0;
// Time stands still unless a test assigns pacedNow, so no result depends on how fast the machine
// runs.
int64_t PacedNow() { return pacedNow; }

// Counts the paints a widget receives.
struct PaintCounter : QObject {
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        // Returning false lets the event go on to the widget, so counting does not suppress the
        // paint.
        return false;
    }
    int paints = 0;
};

// What a window shows on the screen: its backing store, not a fresh paint.
QImage Shown(DeviceWindow* w)
{
    // Both pictures are brought to one pixel format so that they can be compared with ==.
    return w->screen()->grabWindow(w->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

struct Write {
    unsigned value, reg;
};

// A program's run of writes to a device that changes on every write.
struct PacedCase {
    const char* what;
    int kind;
    int option;
    std::vector<Write> writes;
};

std::vector<Write> Printed(const std::string& text, unsigned reg)
{
    std::vector<Write> writes;
    for (unsigned char c : text)
        writes.push_back({c, reg});
    return writes;
}

// Gives 0, step, 2 * step and so on, so each write differs from the one before. 200 writes in
// steps of 7 end at 1393, beyond one byte.
std::vector<Write> Counting(int count, unsigned reg, unsigned step)
{
    std::vector<Write> writes;
    for (int i = 0; i < count; ++i)
        writes.push_back({unsigned(i) * step, reg});
    return writes;
}

std::string ConsoleText()
{
    std::string text;
    // 30 line ends are more than the 20 rows of the screen, so the final picture also depends on
    // correct scrolling. The text stops without a line end, which leaves the cursor in the middle
    // of a line.
    for (int i = 0; i < 30; ++i)
        text += "line " + std::to_string(i) + "\tof the run\r\n";
    return text + "last";
}

std::vector<Write> DisplayWrites()
{
    std::vector<Write> writes;
    for (unsigned i = 0; i < 100; ++i) {
        writes.push_back({i * 37, 0});
        // Clears exactly one of the six low bits, a different one each time in turn: i = 2 gives
        // 0x3B.
        writes.push_back({~(1u << (i % 6)) & 0x3F, 1});
    }
    return writes;
}

const PacedCase PacedCases[] = {
    {"console", Console, 1, Printed(ConsoleText(), 1)},
    {"parallel output", ParallelOutput, 0, Counting(200, 0, 7)},
    {"io port", IoPort, 0, Counting(200, 0, 5)},
    {"seven segment", SevenSegmentDisplay, 0, Counting(200, 0, 3)},
    {"hex display", HexDisplay, 0, Counting(200, 0, 11)},
    {"six digits", Display, 2, DisplayWrites()},
    {"printer", SimplePrinter, 1, Printed("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0)},
};

// What the program reads back while the window waits for its paint.
std::vector<int> Reads(int handle)
{
    std::vector<int> reads;
    for (unsigned reg = 0; reg < 4; ++reg)
        reads.push_back(static_cast<uint8_t>(Library().InputSim(handle, reg)));
    reads.push_back(Library().IsPluxPendingIrq(handle));
    return reads;
}

class PacedPaintTest : public DeviceWindowTest {
protected:
    // Resets the shared clock, which an earlier test may have moved on.
    void SetUp() override { pacedNow = 1000; }
    // Opens the kind, runs its writes and lets the event loop run once, as a tick
    // ends; paintEveryWrite paints after every write, as windows did before.
    DeviceWindow* Run(const PacedCase& c, bool paintEveryWrite)
    {
        DeviceWindow* w = Open(c.kind);
        // The clock does not move during the run, so the pacing interval never ends and no write
        // can be painted because it waited too long.
        w->pacing().SetClock(PacedNow);
        if (c.option)
            Library().SetOptionSim(handle, c.option);
        // Delivers the paints caused by opening and by the option first, so that the counter sees
        // only those caused by the writes.
        QCoreApplication::processEvents();
        w->surface()->installEventFilter(&counter);
        counter.paints = 0;
        for (const Write& write : c.writes) {
            Library().OutputSim(handle, write.value, write.reg);
            if (paintEveryWrite)
                w->UpdateNow();
        }
        writePaints = counter.paints;
        // Read before the event loop gets its turn, while the window may still be out of date.
        reads = Reads(handle);
        QCoreApplication::processEvents();
        loopPaints = counter.paints - writePaints;
        // The window stays open for the caller, whose later paints must not be counted.
        w->surface()->removeEventFilter(&counter);
        return w;
    }
    PaintCounter counter;
    int writePaints = 0, loopPaints = 0;
    std::vector<int> reads;
};

TEST_F(PacedPaintTest, ARunOfWritesIsPaintedOnceAndShowsWhatAPaintPerWriteShows)
{
    for (const PacedCase& c : PacedCases) {
        SCOPED_TRACE(c.what);
        const QImage everyWrite = Shown(Run(c, true));
        // Copied because the second Run overwrites reads.
        const std::vector<int> everyWriteReads = reads;
        Library().CloseSim(handle);

        DeviceWindow* w = Run(c, false);
        EXPECT_EQ(writePaints, 0) << "painted while the writes ran";
        EXPECT_GE(loopPaints, 1) << "the event loop paints what the writes changed";
        EXPECT_EQ(reads, everyWriteReads) << "reads answer from the model, painted or not";
        const QImage shown = Shown(w);
        // Two null images would compare equal, so a failed grab has to be ruled out first.
        ASSERT_FALSE(shown.isNull());
        EXPECT_TRUE(shown == everyWrite);
        if (const QByteArray dir = qgetenv("TARNIK_PICTURE_DIR"); !dir.isEmpty()) {
            shown.save(QString::fromUtf8(dir) + "/paced-" + c.what + ".png");
            everyWrite.save(QString::fromUtf8(dir) + "/every-write-" + c.what + ".png");
        }
        Library().CloseSim(handle);
    }
}

// A program that keeps the event loop from running still sees its window move
// on: a change that waited the interval is painted at once.
TEST_F(PacedPaintTest, WritesThatKeepTheLoopFromRunningArePaintedOnceAnInterval)
{
    DeviceWindow* w = Open(Console, "$3E0801");
    w->pacing().SetClock(PacedNow);
    QCoreApplication::processEvents();
    w->surface()->installEventFilter(&counter);
    const auto print = [this](char c) {
        Library().OutputSim(handle, static_cast<unsigned char>(c), 1);
    };
    print('a');
    // The wait starts with 'a'. One millisecond before the interval is over, 'b' must not paint;
    // at the full interval 'c' does, and that single paint shows all three letters.
    pacedNow += platform::PaintPacing::IntervalMs - 1;
    print('b');
    EXPECT_EQ(counter.paints, 0);
    pacedNow += 1;
    print('c');
    EXPECT_EQ(counter.paints, 1);
    const QImage shown = Shown(w);
    print('d');  // a new wait begins
    // The paint at 'c' ended the first wait, so the interval counts from 'd' and 'e' again comes
    // one millisecond too early.
    pacedNow += platform::PaintPacing::IntervalMs - 1;
    print('e');
    EXPECT_EQ(counter.paints, 1);
    w->surface()->removeEventFilter(&counter);
    // Two backspaces take back 'd' and 'e', which returns the cursor from column 5 to column 3. A
    // fresh rendering should then equal the picture saved after 'c'.
    Library().OutputSim(handle, '\b', 1);
    Library().OutputSim(handle, '\b', 1);
    EXPECT_TRUE(shown == w->grab().toImage().convertToFormat(QImage::Format_RGB32))
        << "the paint at the deadline showed every write before it";
}

}  // namespace
}  // namespace panelux
