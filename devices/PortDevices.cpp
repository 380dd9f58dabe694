#include "devices/PortDevices.h"

namespace panelux {

const uint8_t HexSegments[16] = {
    0x77, 0x22, 0x5B, 0x6B, 0x2E, 0x6D, 0x7D, 0x23, 0x7F, 0x2F, 0x3F, 0x7C, 0x55, 0x7A, 0x5D, 0x1D};

uint8_t HexDigitSegments(unsigned nibble) { return HexSegments[nibble & 15]; }

const SegmentLine SevenSegmentLines[7] = {
    {0, 88, 193, 103, 193},
    {3, 86, 208, 101, 208},
    {6, 84, 226, 99, 226},
    {1, 101, 208, 103, 193},
    {2, 86, 208, 88, 193},
    {4, 84, 226, 86, 208},
    {5, 99, 226, 101, 208},
};

const SegmentLine HexRightDigitLines[7] = {
    {0, 93, 63, 108, 63},
    {3, 91, 78, 106, 78},
    {6, 89, 96, 104, 96},
    {1, 106, 78, 108, 63},
    {2, 91, 78, 93, 63},
    {4, 89, 96, 92, 78},
    {5, 104, 96, 106, 78},
};

const SegmentLine HexLeftDigitLines[7] = {
    {0, 53, 63, 68, 63},
    {3, 51, 78, 66, 78},
    {6, 49, 96, 64, 96},
    {1, 66, 78, 68, 63},
    {2, 51, 78, 53, 63},
    {4, 49, 96, 52, 78},
    {5, 64, 96, 66, 78},
};

int LedRowX(int x, int i) { return x + 9 * i + (i >= 4 ? 19 : 0); }

// Until the first write has been drawn every write repaints; afterwards only a
// change of the output does.
void WriteParallelOutput(SimDevice& d, DeviceView& view, unsigned reg)
{
    if (!d.painted || d.shown != d.out[0]) {
        view.Invalidate(nullptr, true);
        d.painted = 1;
        d.shown = d.out[0];
    }
    d.previous[reg] = d.out[reg];
    view.UpdateSoon();
}

void WriteDipSwitchInput(SimDevice& d, DeviceView& view, unsigned reg)
{
    d.previous[reg] = d.out[reg];
    view.Invalidate(nullptr, false);
    view.UpdateNow();
}

void WriteSevenSegment(SimDevice& d, DeviceView& view, unsigned)
{
    if (d.shown != d.out[0]) {
        view.Invalidate(&SevenSegmentDigitArea, true);
        d.shown = d.out[0];
    }
    view.UpdateSoon();
}

// Whatever register was written, its byte becomes the two digits; the nibbles of
// a byte can never index past the table.
void WriteHexDisplay(SimDevice& d, DeviceView& view, unsigned reg)
{
    const uint8_t value = d.out[reg];
    d.out[0] = HexDigitSegments(value);
    d.out[1] = HexDigitSegments(value >> 4);
    d.previous[reg] = d.out[reg];
    view.Invalidate(nullptr, false);
    view.UpdateSoon();
}

int ToggleSwitch(SimDevice& d, DeviceView& view, int id)
{
    d.in[0] ^= static_cast<uint8_t>(id & 0xFF);
    view.Invalidate(nullptr, false);
    return 1;
}

// The opening paint draws the digit of out[0] (all dark), so that is what is shown;
// a first write of 0xFF must light the digit.
void SetUpSevenSegment(SimDevice& d) { d.shown = d.out[0]; }

void SetUpHexDisplay(SimDevice& d)
{
    d.out[0] = HexSegments[0];
    d.out[1] = HexSegments[0];
}

}  // namespace panelux
