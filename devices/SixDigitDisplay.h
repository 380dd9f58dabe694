#pragma once
// The six-digit display: a display controller loaded with eight digit codes that
// it decodes itself ("Keslo", interface 1), or a multiplexed segment port and an
// active-low digit select ("Fennor", interface 2, and a third variant).

#include <cstdint>

#include "devices/SimDevice.h"

namespace panelux {

constexpr int DisplayDigits = 6;
// The load counter once all eight codes are in: the controller shows them.
constexpr uint32_t DisplayLoaded = 9;

// Decode modes, the control word's bits 5 and 6.
constexpr int CodeBMode = 0x00;
constexpr int HexMode = 0x40;

// The display's segment bits: 0 a, 1 f, 2 b, 3 g, 4 e, 5 c, 6 d, 7 decimal point.
extern const uint8_t CodeBSegments[16];
extern const uint8_t HexDecodeSegments[16];

// What digit k (0 leftmost to 5) shows, in the display's segment bits.
uint8_t DisplayDigitSegments(const SimDevice& d, int k);

void WriteDisplay(SimDevice& d, DeviceView& view, unsigned reg);
int DisplayCommand(SimDevice& d, DeviceView& view, int id);

}  // namespace panelux
