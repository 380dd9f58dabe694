#pragma once
// The interrupt flip-flop: two Event buttons each set a flip-flop; either one
// set raises the interrupt request while interrupts are enabled, and the program
// reads which events happened and clears each one by writing a register.

#include "devices/SimDevice.h"

namespace panelux {

// Register 0 reads the latched events: bit 0 event 1, bit 1 event 2, bit 7 either.
constexpr uint8_t EventLatched = 0x80;
// How long a clicked Event button is shown pressed.
constexpr int EventPressedMs = 500;
// Where the register's LEDs stand in the picture.
constexpr int FlipFlopLedsX = 249;
constexpr int FlipFlopLedsY = 108;

// The timer that releases Event button k (1 or 2).
int EventTimer(int k);

void WriteFlipFlop(SimDevice& d, DeviceView& view, unsigned reg);
int FlipFlopCommand(SimDevice& d, DeviceView& view, int id);
void FlipFlopTimer(SimDevice& d, DeviceView& view, int id);

}  // namespace panelux
