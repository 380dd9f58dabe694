#pragma once
// The sliding door: the program commands it to open or close, the motor moves it
// one step a second over ten steps, and two presence sensors are buttons on the
// board. Completed movements and sensor activations are events with an interrupt.

#include "devices/SimDevice.h"

namespace panelux {

// State word.
constexpr uint32_t DoorSensorA = 0x01;
constexpr uint32_t DoorSensorB = 0x02;
constexpr uint32_t DoorOpening = 0x04;
constexpr uint32_t DoorClosing = 0x08;
constexpr uint32_t DoorStopped = 0x10;
constexpr int DoorPositionShift = 8;
// Ten position bits fill from the top one down as the door opens.
constexpr uint32_t DoorFullyOpen = 0x3FF;
constexpr uint32_t DoorFirstStep = 0x200;

// Commands written to register 0.
constexpr uint8_t DoorOpenCommand = 1;
constexpr uint8_t DoorCloseCommand = 2;

// Status register bits.
constexpr uint8_t DoorStatusBetween = 0x04;
constexpr uint8_t DoorStatusOpen = 0x08;
constexpr uint8_t DoorStatusNearlyOpen = 0x10;
constexpr uint8_t DoorStatusClosed = 0x20;
constexpr uint8_t DoorStatusOpening = 0x40;
constexpr uint8_t DoorStatusClosing = 0x80;

// Event register bits.
constexpr uint8_t DoorEventOpened = 0x01;
constexpr uint8_t DoorEventClosed = 0x02;
constexpr uint8_t DoorEventSensorB = 0x04;
constexpr uint8_t DoorEventSensorA = 0x08;
constexpr uint8_t DoorEventLeftClosed = 0x10;
constexpr uint8_t DoorEventLeftOpen = 0x20;

// The sensor buttons' ids, the step timer and its period.
constexpr int DoorSensorAButton = 0x101;
constexpr int DoorSensorBButton = 0x102;
constexpr int DoorStepTimer = 1;
constexpr int DoorStepMs = 1000;

// The lamp column: lamp i (0 lowest) shows position bit 9 - i.
constexpr int DoorLampCount = 10;
constexpr int DoorLampX = 128;
int DoorLampY(int lamp);
bool DoorLampLit(const SimDevice& d, int lamp);

uint32_t DoorPosition(const SimDevice& d);
uint8_t DoorStatus(const SimDevice& d);

void SetUpDoor(SimDevice& d);
void WriteDoor(SimDevice& d, DeviceView& view, unsigned reg);
void ReadDoor(SimDevice& d, DeviceView& view, unsigned reg);
int DoorCommand(SimDevice& d, DeviceView& view, int id);
void DoorTimer(SimDevice& d, DeviceView& view, int id);

}  // namespace panelux
