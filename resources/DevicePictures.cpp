/*
 * Paints the device boards in code and hands them out as pixmaps by name. LoadPicture looks the
 * name up in the Pictures table, makes a pixmap of the entry's size and lets the entry's draw
 * function paint on it. The board pictures drawn here are built from small helpers: Board goes
 * first because it fills the whole area, and headers, traces, chips and labels are then laid over
 * it, later parts hiding the ends of earlier ones. The helpers share one painter and leave its
 * pen, brush and font as they last set them, so each helper sets what it depends on.
 */
#include "resources/DevicePictures.h"

#include <QPainter>
#include <QPainterPath>
#include <cstring>

#include "devices/PortDevices.h"
#include "resources/DoorPicture.h"
#include "resources/DrillPictures.h"
#include "resources/FlipFlopPicture.h"
#include "resources/FloppyPictures.h"
#include "resources/LabModulePictures.h"
#include "resources/PrinterPictures.h"

namespace panelux {
namespace {

const QColor BoardGreen(22, 96, 58);
// Used for the three pixel rim and again for the middle of the mounting holes.
const QColor BoardEdge(12, 60, 34);
const QColor Trace(44, 136, 84);
const QColor Silk(236, 240, 228);
const QColor Copper(200, 168, 80);
const QColor ChipBlack(30, 30, 34);
const QColor HousingRed(176, 28, 32);

// Covers the whole w by h area, so it has to run before anything else on the board. The right and
// lower holes sit at w - 11 and h - 11 because that mirrors pixel 10: on a board 216 wide, pixel
// 205 is as far from the last pixel as 10 is from the first. The two text boxes start at x 18,
// clear of the holes, which reach to about 14.
void Board(QPainter& p, int w, int h, const char* maker, const char* what)
{
    p.fillRect(0, 0, w, h, BoardEdge);
    p.fillRect(3, 3, w - 6, h - 6, BoardGreen);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(170, 170, 160));
    for (QPoint c :
        {QPoint(10, 10), QPoint(w - 11, 10), QPoint(10, h - 11), QPoint(w - 11, h - 11)})
        p.drawEllipse(c, 4, 4);
    p.setBrush(BoardEdge);
    for (QPoint c :
        {QPoint(10, 10), QPoint(w - 11, 10), QPoint(10, h - 11), QPoint(w - 11, h - 11)})
        p.drawEllipse(c, 2, 2);
    p.setPen(Silk);
    QFont f(QStringLiteral("Sans"));
    f.setBold(true);
    f.setPixelSize(11);
    p.setFont(f);
    p.drawText(QRect(18, 4, w - 36, 14), Qt::AlignCenter, QString::fromUtf8(maker));
    f.setBold(false);
    f.setPixelSize(8);
    p.setFont(f);
    p.drawText(QRect(18, 16, w - 36, 10), Qt::AlignCenter, QString::fromUtf8(what));
}

// The y given is the baseline of the text, not its top. The pen stays on the silk colour
// afterwards, so code that draws shapes next has to set its own pen.
void SilkText(QPainter& p, int x, int y, const char* text, int size = 8)
{
    QFont f(QStringLiteral("Sans"));
    f.setPixelSize(size);
    p.setFont(f);
    p.setPen(Silk);
    p.drawText(x, y, QString::fromUtf8(text));
}

// A DIL chip with its pins along the long sides.
void Chip(QPainter& p, int x, int y, int w, int h, const char* label)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(190, 190, 190));
    // Pins are 3 wide at a pitch of 6, and the condition keeps the last one at least 2 short of
    // the body's right end. For x 40 and w 110 they run from 43 to 145, which gives 18 on each
    // side. They lie wholly outside the body, so the chip takes up 3 more pixels above y and below
    // y + h.
    for (int px = x + 3; px + 3 <= x + w - 2; px += 6) {
        p.drawRect(px, y - 3, 3, 3);
        p.drawRect(px, y + h, 3, 3);
    }
    p.setBrush(ChipBlack);
    p.drawRect(x, y, w, h);
    p.setBrush(QColor(70, 70, 74));
    p.drawEllipse(QPoint(x + 4, y + h / 2), 2, 2);
    SilkText(p, x + 8, y + h / 2 + 3, label, 7);
}

// A pin header with its pads, standing on the board's edge.
void Header(QPainter& p, int x, int y, int pins, bool vertical)
{
    // Pads are 8 apart and the 2 extra pixels even out the ends. With 10 pins the strip is 82
    // long, the first pad starts at 3 and the last ends at 79, leaving 3 at both ends.
    const int w = vertical ? 10 : pins * 8 + 2;
    const int h = vertical ? pins * 8 + 2 : 10;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 20, 20));
    p.drawRect(x, y, w, h);
    p.setBrush(Copper);
    for (int i = 0; i < pins; ++i) {
        const int cx = vertical ? x + 5 : x + 5 + 8 * i;
        const int cy = vertical ? y + 5 + 8 * i : y + 5;
        p.drawRect(cx - 2, cy - 2, 4, 4);
    }
}

void Traces(QPainter& p, const QList<QLine>& lines)
{
    p.setPen(QPen(Trace, 2));
    for (const QLine& l : lines)
        p.drawLine(l);
}

void Resistors(QPainter& p, int x, int y, int count, int pitch)
{
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        p.setBrush(QColor(210, 190, 140));
        p.drawRoundedRect(x + i * pitch, y, 6, 16, 2, 2);
        p.setBrush(QColor(140, 60, 30));
        p.drawRect(x + i * pitch, y + 4, 6, 2);
        p.setBrush(QColor(30, 30, 30));
        p.drawRect(x + i * pitch, y + 9, 6, 2);
    }
}

// The black body behind an LED row; the LEDs themselves are painted live.
void LedBar(QPainter& p, int x, int y)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ChipBlack);
    // Leaves 5 pixels round the row on every side. An LED drawn by DrawLed is 8 wide and reaches
    // from y - 18 to y, so the body runs from y - 23 to y + 5 and ends 8 + 5 past the left edge of
    // the last LED.
    p.drawRect(LedRowX(x, 0) - 5, y - 23, LedRowX(x, 7) + 8 + 5 - (LedRowX(x, 0) - 5), 28);
}

void BitLabels(QPainter& p, int x, int y)
{
    for (int i = 0; i < 8; ++i) {
        // Counts down from '7' at the left, in the bit order of DrawLedRow; the second element
        // ends the string.
        const char label[2] = {static_cast<char>('7' - i), 0};
        SilkText(p, LedRowX(x, i) + 1, y, label, 7);
    }
}

// The switch block: the levers are buttons over it; the bit texts sit below on
// a white label.
void SwitchBlock(QPainter& p, int x, int y, int textY)
{
    p.setPen(Qt::NoPen);
    p.setBrush(HousingRed);
    p.drawRect(x - 5, y - 9, 8 * 9 + 9, 9 + 14 + 2);
    SilkText(p, x - 3, y - 2, "ON", 6);
    p.setBrush(Silk);
    // Painted after the housing because the two overlap: with y 133 the housing ends at 149, while
    // the label starts at textY 147 and must cover those two rows.
    p.drawRect(x - 3, textY, 8 * 9 + 5, 13);
}

void Digit(QPainter& p, const QRect& body)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(16, 16, 16));
    p.drawRoundedRect(body, 3, 3);
}

void DrawTobrikOut(QPainter& p)
{
    Board(p, 216, 237, "TOBRIK", "PARALLEL OUTPUT");
    Header(p, 8, 40, 10, true);
    // The traces come before the chip so that its body hides their inner ends. The last three
    // start at y 76, inside the chip's span of 62 to 88, and seem to come out from under it.
    Traces(p,
        {{18, 50, 40, 70}, {18, 66, 40, 80}, {18, 82, 40, 90}, {18, 98, 40, 100},
            {150, 76, 170, 120}, {130, 76, 150, 120}, {110, 76, 120, 120}});
    Chip(p, 40, 62, 110, 26, "74HC574");
    const LedRowPlace leds = ParallelOutputLeds;
    // One resistor per call, so that each stands over its LED at the place LedRowX gives instead
    // of at a fixed pitch.
    for (int i = 0; i < 8; ++i)
        Resistors(p, LedRowX(leds.x, i) + 1, 118, 1, 0);
    LedBar(p, leds.x, leds.y);
    BitLabels(p, leds.x, 186);
    SilkText(p, 30, 214, "D7 ... D0  ACTIVE HIGH");
}

void DrawTobrikIn(QPainter& p)
{
    Board(p, 139, 272, "TOBRIK", "DIP-SWITCH INPUT");
    Header(p, 30, 36, 8, false);
    // The upper four start at the header's lower edge, y 46, under every second pad: x 35, 51, 67
    // and 83. The lower three end at 124, where the switch housing begins.
    Traces(p,
        {{35, 46, 35, 70}, {51, 46, 51, 70}, {67, 46, 67, 70}, {83, 46, 83, 70}, {40, 100, 40, 124},
            {60, 100, 60, 124}, {80, 100, 80, 124}});
    Chip(p, 24, 72, 86, 24, "74HC244");
    SwitchBlock(p, 26, 133, 147);
    Resistors(p, 30, 182, 8, 9);
    SilkText(p, 24, 226, "UP = 1   BIT 7 LEFT");
}

void DrawSevenSeg(QPainter& p)
{
    Board(p, 140, 273, "TOBRIK", "7-SEGMENT DISPLAY");
    Header(p, 30, 36, 8, false);
    Chip(p, 24, 72, 90, 24, "74HC574");
    Resistors(p, 30, 120, 8, 10);
    Digit(p, QRect(74, 180, 42, 60));
    // The legend: which bit drives which segment.
    const QPen legend(Silk, 2, Qt::SolidLine, Qt::RoundCap);
    p.setPen(legend);
    const QLine legendLines[] = {{26, 186, 40, 186}, {40, 186, 38, 204}, {26, 186, 24, 204},
        {24, 204, 38, 204}, {24, 204, 22, 222}, {38, 204, 36, 222}, {22, 222, 36, 222}};
    // The lines need the legend pen, so they come before the labels, whose SilkText calls replace
    // it.
    for (const QLine& l : legendLines)
        p.drawLine(l);
    p.drawEllipse(QPoint(42, 222), 1, 1);
    // Each label joins a segment's letter and its bit number. The bits do not follow the alphabet:
    // f is on bit 2 and c on bit 5.
    SilkText(p, 29, 183, "a0", 6);
    SilkText(p, 42, 197, "b1", 6);
    SilkText(p, 12, 197, "f2", 6);
    SilkText(p, 27, 201, "g3", 6);
    SilkText(p, 10, 216, "e4", 6);
    SilkText(p, 40, 216, "c5", 6);
    SilkText(p, 25, 232, "d6", 6);
    SilkText(p, 44, 230, "dp7", 6);
}

void DrawIoPort(QPainter& p)
{
    Board(p, 145, 138, "", "");
    SilkText(p, 8, 30, "IN", 9);
    SwitchBlock(p, 52, 20, 34);
    Chip(p, 40, 58, 66, 18, "IO-PORT");
    Header(p, 112, 56, 3, true);
    Traces(p,
        {{60, 50, 60, 58}, {80, 50, 80, 58}, {100, 50, 100, 58}, {60, 79, 60, 88},
            {90, 79, 90, 88}});
    SilkText(p, 8, 106, "OUT", 9);
    LedBar(p, IoPortLeds.x, IoPortLeds.y);
    // Only x comes from IoPortLeds; the baseline 126 is fixed, so moving the LEDs up or down means
    // changing it here too.
    BitLabels(p, IoPortLeds.x, 126);
}

void DrawHexDisplay(QPainter& p)
{
    Board(p, 145, 138, "HEXDISPLAY", "");
    Digit(p, QRect(41, 55, 36, 48));
    Digit(p, QRect(81, 55, 36, 48));
    SilkText(p, 48, 114, "MSN", 9);
    SilkText(p, 88, 114, "LSN", 9);
    Header(p, 50, 30, 8, false);
}

// The picture "CONSOLE": the black screen.
void DrawConsolePicture(QPainter& p) { p.fillRect(0, 0, 640, 260, Qt::black); }

void DrawConsoleCursor(QPainter& p) { p.fillRect(0, 0, 8, 13, Qt::white); }

// The draw functions paint at fixed coordinates and never see the size. Width and height must
// therefore match what the function covers: a smaller size cuts the picture off, a larger one
// leaves black at the right or bottom.
struct PictureEntry {
    const char* name;
    int width, height;
    void (*draw)(QPainter&);
};

// The printer entries use lambdas to bind the picture number; they must stay without captures to
// convert to the plain function pointer.
const PictureEntry Pictures[] = {
    {"TOBRIKOUT", 216, 237, DrawTobrikOut},
    {"TOBRIKIN", 139, 272, DrawTobrikIn},
    {"7SEG", 140, 273, DrawSevenSeg},
    {"DFLIPIRQ", 347, 124, DrawFlipFlopPicture},
    {"Vandok", 392, 271, DrawDoorPicture},
    {"RDRILL_A", 440, 344, DrawDrillUp},
    {"RDRILL_B", 440, 344, DrawDrillDown},
    {"RDRILL_MID", 440, 344, DrawDrillDrilling},
    {"RDRILL_MID_NODRILL", 440, 344, DrawDrillHalfway},
    {"RDRILL_CRASHED", 440, 344, DrawDrillCrashed},
    {"CONSOLE", 640, 260, DrawConsolePicture},
    {"IOPORT", 145, 138, DrawIoPort},
    {"HEXDISPLAY", 145, 138, DrawHexDisplay},
    {"CCURSOR", 8, 13, DrawConsoleCursor},
    {"FLOPPY", 381, 161, DrawFloppyPanel},
    {"FD_OPEN", 184, 47, DrawDriveOpen},
    {"FD_CLOSED", 184, 47, DrawDriveClosed},
    {"FD_OPEN_ON", 184, 47, DrawDriveOpenOn},
    {"FD_CLOSED_ON", 184, 47, DrawDriveClosedOn},
    {"Pektra", 173, 202, DrawPektraPicture},
    {"Sulvo", 167, 199, DrawSulvoPicture},
    {"PRINTER1", 482, 326, [](QPainter& p) { DrawPrinterPicture(p, 1); }},
    {"PRINTER2", 482, 326, [](QPainter& p) { DrawPrinterPicture(p, 2); }},
    {"PRINTER3", 482, 326, [](QPainter& p) { DrawPrinterPicture(p, 3); }},
    {"PRINTER4", 482, 326, [](QPainter& p) { DrawPrinterPicture(p, 4); }},
    {"PRINTER5", 482, 326, [](QPainter& p) { DrawPrinterPicture(p, 5); }},
    {"PRINTER6", 482, 326, [](QPainter& p) { DrawPrinterPicture(p, 6); }},
};

}  // namespace

// Names are compared exactly, including case, and the first match wins. Nothing is cached: a call
// paints the picture anew, so a caller that repaints often does well to keep the result. As with
// any QPixmap, the application object has to exist first.
QPixmap LoadPicture(const char* name)
{
    if (!name)
        return {};
    for (const PictureEntry& e : Pictures) {
        if (std::strcmp(e.name, name) != 0)
            continue;
        QPixmap picture(e.width, e.height);
        // A new QPixmap holds undefined pixels, so it is filled before painting begins.
        picture.fill(Qt::black);
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        e.draw(p);
        return picture;
    }
    return {};
}

}  // namespace panelux
