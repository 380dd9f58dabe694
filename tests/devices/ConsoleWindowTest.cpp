// The console's and the flip-flop's windows, painted on the offscreen platform.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>

#include "KindWindowFixture.h"
#include "devices/DeviceKinds.h"
#include "devices/FlipFlopDevice.h"
#include "devices/PortDevices.h"
#include "devices/window/DeviceWindow.h"
#include "devices/window/QtDeviceHost.h"
#include "resources/DrawPrimitives.h"

namespace panelux {
namespace {

// Adds console output to the shared window fixture. The tests below open a device, write to it
// through Library() and then judge the pixels of Picture(), so they check what is drawn, not what
// the model holds.
class KindWindowTest : public test::KindWindowFixture {
protected:
    // Sends the text byte by byte to register 1 of the device in handle. The cast keeps a byte
    // above 127 from being sign-extended on its way to OutputSim.
    void Print(const char* text)
    {
        for (const char* p = text; *p; ++p)
            Library().OutputSim(handle, static_cast<unsigned char>(*p), 1);
    }
};

// Green and White cannot both hold for one pixel, since one needs red below 64 and the other above
// 200. The white caret is therefore never counted as text.
bool Green(QColor c) { return c.green() > 128 && c.red() < 64 && c.blue() < 64; }
bool White(QColor c) { return c.red() > 200 && c.green() > 200 && c.blue() > 200; }

// Columns holding green text within one screen line's band, as [first, last].
std::pair<int, int> GreenColumns(const QImage& image, int line)
{
    const int h = Drawing().lineHeight;
    int first = -1, last = -1;
    for (int y = line * h; y < (line + 1) * h; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (Green(image.pixelColor(x, y))) {
                // -1 stands for nothing found yet. The scan goes row by row, so a later row may
                // still widen the span on either side; a line without green text returns {-1, -1},
                // which the blank-line checks rely on.
                first = first < 0 || x < first ? x : first;
                last = x > last ? x : last;
            }
    return {first, last};
}

bool CaretAt(const QImage& image, int column, int line)
{
    const int x = column * Drawing().charWidth, y = line * Drawing().lineHeight;
    return White(image.pixelColor(x + 1, y + 1)) && White(image.pixelColor(x + 6, y + 11));
}

TEST_F(KindWindowTest, ConsoleShowsGreenTextOnItsLines)
{
    DeviceWindow* w = Open(Console, "$3E0801");
    ASSERT_NE(w, nullptr);
    const int cw = Drawing().charWidth;
    ASSERT_GT(cw, 0);
    // 80 columns and 20 lines have to fit the 640 by 260 picture, which allows a cell of at most 8
    // by 13.
    ASSERT_LE(80 * cw, 640);
    ASSERT_LE(20 * Drawing().lineHeight, 260);
    Print("X\r\n\r\n   Y");
    const QImage image = Picture(w);
    EXPECT_EQ(image.size(), QSize(640, 260));
    const auto [first0, last0] = GreenColumns(image, 0);
    EXPECT_GE(first0, 0);
    EXPECT_LT(last0, cw);  // X in column 0
    EXPECT_EQ(GreenColumns(image, 1).first, -1);
    const auto [first2, last2] = GreenColumns(image, 2);
    EXPECT_GE(first2, 3 * cw);  // Y in column 3
    EXPECT_LT(last2, 4 * cw);
    EXPECT_EQ(GreenColumns(image, 3).first, -1);
    EXPECT_EQ(image.pixelColor(600, 250), QColor(Qt::black));
}

TEST_F(KindWindowTest, ConsoleCaretStandsAtTheCursorWhileItHasTheFocus)
{
    DeviceWindow* w = Open(Console, "$3E0801");
    ASSERT_NE(w, nullptr);
    Print("ab\r\nc");
    EXPECT_FALSE(CaretAt(Picture(w), 1, 1));

    QApplication::setActiveWindow(w);
    w->activateWindow();
    w->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->hasFocus());
    EXPECT_TRUE(CaretAt(Picture(w), 1, 1));
    EXPECT_FALSE(CaretAt(Picture(w), 0, 0));

    Print("d");  // the caret follows the cursor
    EXPECT_TRUE(CaretAt(Picture(w), 2, 1));
    EXPECT_FALSE(CaretAt(Picture(w), 1, 1));

    w->clearFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(CaretAt(Picture(w), 2, 1));
}

TEST_F(KindWindowTest, ActivatedConsoleTakesTheFocusFromTheOther)
{
    DeviceWindow* first = Open(Console, "$3E0801");
    DeviceWindow* second = Open(Console, "$3E0901");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Pending activations have to be delivered here, or they could move the focus in the middle of
    // the loop.
    QCoreApplication::processEvents();  // the activations that showing them asked for
    // The window manager activates them in turn, as a click on a title bar does.
    for (DeviceWindow* active : {first, second, first}) {
        DeviceWindow* other = active == first ? second : first;
        QApplication::setActiveWindow(active);
        QCoreApplication::processEvents();
        EXPECT_TRUE(active->hasFocus());
        EXPECT_TRUE(CaretAt(Picture(active), 0, 0));
        EXPECT_FALSE(CaretAt(Picture(other), 0, 0));
    }
}

TEST_F(KindWindowTest, FlipFlopLightsItsRegisterAndShowsTheButtonPressed)
{
    DeviceWindow* w = Open(IrqFlipFlop, "$3E0901");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Picture(w).size(), QSize(347, 124));
    auto* event1 = w->findChild<QAbstractButton*>("1");
    ASSERT_NE(event1, nullptr);
    EXPECT_EQ(event1->geometry(), QRect(10, 9, 7, 14));
    // Taken before the click as the reference for the pressed look.
    const QColor released = event1->grab().toImage().pixelColor(3, 11);

    event1->click();
    w->surface()->repaint();
    const QImage image = Picture(w);
    const QColor on(255, 0, 0), off(144, 0, 0);
    for (int i = 0; i < 8; ++i) {
        const bool lit = i == 0 || i == 7;  // bit 7 and bit 0
        // An LED is 8 wide and 18 high and stands on the given y, so 4 right and 9 up is its
        // middle.
        EXPECT_EQ(
            image.pixelColor(LedRowX(FlipFlopLedsX, i) + 4, FlipFlopLedsY - 9), lit ? on : off)
            << i;
    }
    EXPECT_NE(event1->grab().toImage().pixelColor(3, 11), released);  // pressed

    // A write to register 2 puts out all eight LEDs, bit 7 included.
    Library().OutputSim(handle, 0, 2);
    const QImage cleared = Picture(w);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(cleared.pixelColor(LedRowX(FlipFlopLedsX, i) + 4, FlipFlopLedsY - 9), off) << i;
}

}  // namespace
}  // namespace panelux
