#pragma once
// The five one-register port kinds: parallel output, DIP switches, 7-segment
// digit, IO port and hexadecimal display.

#include <cstdint>

#include "devices/SimDevice.h"

namespace panelux {

// Segment bits: 0 a (top), 1 b (upper right), 2 f (upper left), 3 g (middle),
// 4 e (lower left), 5 c (lower right), 6 d (bottom), 7 decimal point.
extern const uint8_t HexSegments[16];
uint8_t HexDigitSegments(unsigned nibble);

struct SegmentLine {
    int bit;
    int x1, y1, x2, y2;
};
extern const SegmentLine SevenSegmentLines[7];
extern const SegmentLine HexRightDigitLines[7];
extern const SegmentLine HexLeftDigitLines[7];
constexpr DeviceRect SevenSegmentDigitArea {82, 187, 109, 232};
constexpr DeviceRect SevenSegmentPointBox {106, 225, 108, 227};

// LED rows and bit texts of the kinds that have them.
struct LedRowPlace {
    int x, y;
};
constexpr LedRowPlace ParallelOutputLeds {102, 168};
constexpr LedRowPlace IoPortLeds {44, 113};
constexpr LedRowPlace DipSwitchBitTexts {25, 146};
constexpr LedRowPlace IoPortBitTexts {52, 33};

// X of LED i (0 for bit 7) of a row starting at x: a gap between the nibbles.
int LedRowX(int x, int i);

void WriteParallelOutput(SimDevice& d, DeviceView& view, unsigned reg);
void WriteDipSwitchInput(SimDevice& d, DeviceView& view, unsigned reg);
void WriteSevenSegment(SimDevice& d, DeviceView& view, unsigned reg);
void WriteHexDisplay(SimDevice& d, DeviceView& view, unsigned reg);
// A click on a switch: the id's low byte is its bit in the switch byte.
int ToggleSwitch(SimDevice& d, DeviceView& view, int id);
void SetUpSevenSegment(SimDevice& d);
void SetUpHexDisplay(SimDevice& d);

}  // namespace panelux
