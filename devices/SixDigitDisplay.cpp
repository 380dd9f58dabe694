/*
 * Turns register writes into a load counter, a decode mode and stored digit codes, and works out
 * from them which segments a digit lights. The chosen interface decides how the registers are
 * read. Segments are computed on request, so a write only has to mark the window for painting.
 */
#include "devices/SixDigitDisplay.h"

#include "devices/KeypadDevice.h"

namespace panelux {
namespace {

// A raw digit byte's bits carry the segments in another order.
uint8_t Undecoded(uint8_t v)
{
    const auto bit = [v](int from, int to) {
        return static_cast<uint8_t>(((v >> from) & 1) << to);
    };
    // Bit 6 moves to bit 0, so 0x40 lights segment a and 0x01 lights d.
    return bit(6, 0) | bit(1, 1) | bit(5, 2) | bit(2, 3) | bit(3, 4) | bit(4, 5) | bit(0, 6) |
        bit(7, 7);
}

uint8_t Decoded(int mode, uint8_t v)
{
    switch (mode) {
    case CodeBMode: return CodeBSegments[v & 0x0F];
    case HexMode: return HexDecodeSegments[v & 0x0F];
    default: return Undecoded(v);
    }
}

}  // namespace

const uint8_t CodeBSegments[16] = {
    0x77, 0x24, 0x5D, 0x6D, 0x2E, 0x6B, 0x7B, 0x25, 0x7F, 0x6F, 0x08, 0x5B, 0x3E, 0x52, 0x1F, 0x00};
const uint8_t HexDecodeSegments[16] = {
    0x77, 0x24, 0x5D, 0x6D, 0x2E, 0x6B, 0x7B, 0x25, 0x7F, 0x6F, 0x3F, 0x7A, 0x58, 0x7C, 0x5B, 0x1B};

uint8_t DisplayDigitSegments(const SimDevice& d, int k)
{
    if (k < 0 || k >= DisplayDigits)
        return 0;
    if (d.option == 1)
        return d.state == DisplayLoaded ? Decoded(d.count, d.digits[k]) : 0;
    // Digit 0 answers to bit 5 and digit 5 to bit 0, so a select of 0x1F lights only the leftmost.
    if (d.option == 2 || d.option == 3)
        return (d.out[1] & (0x20 >> k)) == 0 ? d.out[0] : 0;
    return 0;
}

void WriteDisplay(SimDevice& d, DeviceView& view, unsigned reg)
{
    if (d.option == 1 && reg == 0) {
        // A 1-0 strobe with a control word loaded starts a load of eight codes.
        if (d.previous[0] == 1 && d.out[0] == 0 && (d.out[1] & 0x90) != 0) {
            d.state = 1;
            d.count = d.out[1] & 0x60;
        } else {
            // Any other write here, even the strobe's return to 1, drops the load and blanks the
            // digits.
            d.state = 0;
        }
    } else if (d.option == 1 && reg == 1 && d.state >= 1 && d.state <= 8) {
        d.digits[d.state - 1] = d.out[1];
        // The eighth code brings the counter to 9, DisplayLoaded; further codes are then ignored.
        ++d.state;
    }
    view.Invalidate(nullptr, false);
    // Must follow the strobe test, which compares with the value before this write.
    d.previous[reg] = d.out[reg];
    view.UpdateSoon();
}

int DisplayCommand(SimDevice& d, DeviceView& view, int id)
{
    if (id < ThirdInterfaceItem || id > KesloItem)
        return 0;
    // KesloItem gives option 1, and each id below it one more.
    d.option = KesloItem + 1 - id;
    CheckInterfaceMenu(d, view);
    view.Invalidate(nullptr, false);
    return 1;
}

}  // namespace panelux
