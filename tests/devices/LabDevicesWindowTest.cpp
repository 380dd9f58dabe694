// The keypad's, the six-digit display's and the printer's windows, painted on
// the offscreen platform.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <string>

#include "devices/DeviceKinds.h"
#include "devices/KeypadDevice.h"
#include "devices/PortDevices.h"
#include "devices/PrinterDevice.h"
#include "devices/window/DeviceWindow.h"
#include "devices/window/QtDeviceHost.h"
#include "resources/DrawPrimitives.h"
#include "resources/LabModulePictures.h"
#include "resources/PrinterPictures.h"

namespace panelux {
namespace {

const QColor On(255, 0, 0), Off(144, 0, 0), Grey(192, 192, 192), DarkGrey(64, 64, 64);

class LabWindowTest : public testing::Test {
protected:
    void TearDown() override
    {
        // The devices belong to Library(), not to the fixture, so they would outlive the test and
        // shift the next one's handles and windows if they were not closed here.
        Library().CloseAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    DeviceWindow* Open(int kind, int option = 0)
    {
        handle = Library().OpenSim(kind, "$3E0A01", 0);
        if (handle < 0)
            return nullptr;
        // Zero means that the device keeps the option it was opened with, so a test that needs
        // option 0 set explicitly must call SetOptionSim itself.
        if (option)
            Library().SetOptionSim(handle, option);
        return static_cast<DeviceWindow*>(Library().Find(handle)->window);
    }
    // The whole window as the user sees it, kept when a picture folder is named.
    QImage Grab(DeviceWindow* w, const char* name)
    {
        // Work still queued by the preceding port writes and clicks is handled first, so that the
        // picture shows their result.
        QCoreApplication::processEvents();
        const QImage window = w->grab().toImage();
        if (const QByteArray dir = qgetenv("TARNIK_PICTURE_DIR"); !dir.isEmpty())
            window.save(QString::fromUtf8(dir) + '/' + name + ".png");
        // The saved file shows the whole window, but the returned image is the surface alone, so
        // pixel positions in the tests are relative to the surface.
        return w->surface()->grab().toImage();
    }
    QAbstractButton* Button(DeviceWindow* w, int id)
    {
        // Buttons are found by object name, which is their id in decimal: the key with id 1 << 6
        // is named "64". An id without a button gives null.
        return w->surface()->findChild<QAbstractButton*>(QString::number(id));
    }
    int handle = -1;
};

// Pixels dark enough to be ink inside an area.
int Inked(const QImage& image, const QRect& area)
{
    // Lightness runs from 0 to 255. The dark red of an unlit lamp has lightness 72 and would count
    // as ink, so the area must cover paper only.
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            dark += image.pixelColor(x, y).lightness() < 100;
    return dark;
}

TEST_F(LabWindowTest, KeypadLampsAndKeysShowTheMatrix)
{
    DeviceWindow* w = Open(Keyboard, 2);
    ASSERT_NE(w, nullptr);
    // Bit n of the value enables row n, so 0x02 leaves rows 0, 2 and 3 disabled.
    Library().OutputSim(handle, 0x02, 0);  // only row 1
    QAbstractButton* key6 = Button(w, 1 << 6);  // row 1, column 2
    ASSERT_NE(key6, nullptr);
    EXPECT_EQ(key6->geometry(), QRect(103, 125, 15, 15));
    // With this option a click latches the key: it stays down through the grab until the second
    // click below lets it up.
    key6->click();
    const QImage image = Grab(w, "keypad");
    EXPECT_EQ(image.size(), QSize(173, 202));
    EXPECT_EQ(image.pixelColor(KeyFlagX, KeyFlagY), On);
    EXPECT_EQ(image.pixelColor(KeyFlagInverseX, KeyFlagY), Off);
    // The row lamps show inverted levels: the enabled row is dark and the disabled ones are lit.
    for (int row = 0; row < 4; ++row)  // every row but row 1 disabled
        EXPECT_EQ(image.pixelColor(RowLampX, RowLampY(row)), row == 1 ? Off : On) << row;
    for (int column = 0; column < 4; ++column)  // the column line of a key down is low
        EXPECT_EQ(image.pixelColor(ColumnLampX(column), ColumnLampY), column == 2 ? Off : On)
            << column;
    EXPECT_EQ(image.pixelColor(103 + 1, 125 + 1), DarkGrey);
    // The key one column to the left, 26 pixels away, must keep its raised colour, so only the
    // clicked key is drawn as pressed.
    EXPECT_EQ(image.pixelColor(77 + 1, 125 + 1), Grey);

    key6->click();  // released
    const QImage released = Grab(w, "keypad-released");
    EXPECT_EQ(released.pixelColor(KeyFlagX, KeyFlagY), Off);
    EXPECT_EQ(released.pixelColor(103 + 1, 125 + 1), Grey);
}

TEST_F(LabWindowTest, DisplayLightsTheLoadedDigits)
{
    DeviceWindow* w = Open(Display);
    ASSERT_NE(w, nullptr);
    Library().OutputSim(handle, 0x90, 1);
    Library().OutputSim(handle, 1, 0);
    // Writing 1 to port 0 blanks the digits and writing 0 lights them again; without this line the
    // checks for lit segments would find a dark display.
    Library().OutputSim(handle, 0, 0);
    // Values fill the digits from index 0 upwards: 8 lands in digit 0, 1 in digit 1, and the
    // fourth value, 0x8A, appears as a minus sign in digit 3.
    for (unsigned v : {8u, 1u, 2u, 0x8Au, 4u, 5u, 0u, 0u})
        Library().OutputSim(handle, v, 1);
    const QImage image = Grab(w, "display");
    EXPECT_EQ(image.size(), QSize(167, 199));
    const auto top = [&](int k) { return image.pixelColor(DisplayDigitX[k] + 4, DisplayDigitY); };
    const auto middle = [&](int k) {
        return image.pixelColor(DisplayDigitX[k] + 2, DisplayDigitY + 9);
    };
    EXPECT_EQ(top(0), On);  // 8
    EXPECT_EQ(top(1), Grey);  // 1 has no top segment
    EXPECT_EQ(middle(3), On);  // the minus sign
    EXPECT_EQ(top(3), Grey);

    Library().OutputSim(handle, 1, 0);  // blanks
    const QImage dark = Grab(w, "display-dark");
    EXPECT_EQ(dark.pixelColor(DisplayDigitX[0] + 4, DisplayDigitY), Grey);
}

TEST_F(LabWindowTest, PrinterShowsEachInterfacesSchematicAndItsPaper)
{
    DeviceWindow* w = Open(SimplePrinter);
    ASSERT_NE(w, nullptr);
    // Six cells wide because the printer stays open through the loop and each pass adds one
    // character to the same line.
    const QRect firstLine(PaperX, PaperY, 6 * Drawing().charWidth, Drawing().lineHeight);
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        Library().SetOptionSim(handle, n);
        Library().OutputSim(handle, 'W', 0);
        // The character must already be on port 0 when DataValid is written to port 2, as this
        // write is what starts the printing.
        Library().OutputSim(handle, DataValid, 2);
        // The timers are fired by hand, busy before print, so a pass completes without waiting for
        // real time.
        for (int id : {BusyTimer, PrintTimer})
            Library().Timer(handle, id);
        const QImage image = Grab(w, ("printer-" + std::to_string(n)).c_str());
        EXPECT_EQ(image.size(), QSize(482, 326));
        // 'W' is 0x57: D6 lit, D7 dark.
        EXPECT_EQ(image.pixelColor(LedRowX(DataLedsX, 1) + 4, DataLedsY - 9), On);
        // LED index 0 is the highest bit, so index k shows bit 7 - k: 0x57 is 0101 0111, which
        // leaves index 0 dark and lights index 1.
        EXPECT_EQ(image.pixelColor(LedRowX(DataLedsX, 0) + 4, DataLedsY - 9), Off);
        const QColor ready = image.pixelColor(LedRowX(StatusLedsX, 5) + 4, StatusLedsY - 9);
        if (n == 1)
            EXPECT_NE(ready, On);  // no status register to show
        else
            EXPECT_EQ(ready, On);
        // The button is grabbed on its own, so (3, 3) is counted from the button's corner and not
        // from the surface's.
        const QColor offLine = Button(w, OffLineButton)->grab().toImage().pixelColor(3, 3);
        // Comparing two truth values checks both directions: interfaces 1 to 3 must show this
        // green and 4 to 6 must not.
        EXPECT_EQ(offLine == QColor(20, 255, 20), n <= 3);
        EXPECT_GT(Inked(image, firstLine), 10);
    }
    // One character for each of the six passes: changing the interface neither clears the paper
    // nor prints a character twice.
    EXPECT_EQ(Library().Find(handle)->count, 6);
}

// Four lines of forty: the 41st character starts the second line.
TEST_F(LabWindowTest, PrinterPaperHoldsFourLinesOfForty)
{
    DeviceWindow* w = Open(SimplePrinter, 4);
    ASSERT_NE(w, nullptr);
    SimDevice& d = *Library().Find(handle);
    const std::string text = "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 0123456789 ";
    // The paper is filled directly, past the port protocol. The text is 55 characters long, so
    // index 40 is the 'D' of "DOG" and index 159 is text[49], a '5'.
    for (int i = 0; i < PaperSize; ++i)
        d.bufferA[i] = text[i % text.size()];
    const int cw = Drawing().charWidth, lh = Drawing().lineHeight;
    const auto cell = [&](int column, int line) {
        return QRect(PaperX + column * cw, PaperY + line * lh, cw, lh);
    };
    // The buffer is full, but only the first 41 characters count as printed. The 'O' at index 41
    // must therefore stay invisible, which the check of cell (1, 1) proves.
    d.count = 41;
    // No DataValid follows on port 2, so the 'T' is not printed and the count set above still
    // holds when the window is painted.
    Library().OutputSim(handle, 'T', 0);  // repaints
    const QImage image = Grab(w, "printer-paper");
    EXPECT_GT(Inked(image, cell(0, 1)), 5);  // 'D', the 41st
    EXPECT_EQ(Inked(image, cell(1, 1)), 0);
    EXPECT_EQ(Inked(image, cell(40, 0)), 0);  // nothing past the fortieth column
    d.count = PaperSize;
    Library().OutputSim(handle, 'T', 0);
    const QImage full = Grab(w, "printer-full");
    EXPECT_GT(Inked(full, cell(39, 3)), 5);  // the 160th
}

}  // namespace
}  // namespace panelux
