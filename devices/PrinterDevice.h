#pragma once
// The simple printer: a character printer behind six interfaces, from one that
// keeps printing whatever stands on its data lines to one with busy and ready
// status, a data-valid strobe and a maskable interrupt. What it prints lands on
// four lines of 40 characters of paper.

#include <cstdint>

#include "devices/SimDevice.h"

namespace panelux {

constexpr int PaperColumns = 40;
constexpr int PaperLines = 4;
constexpr int PaperSize = PaperColumns * PaperLines;

// Status register bits.
constexpr uint8_t PaperPresent = 0x01;
constexpr uint8_t OnLine = 0x02;
constexpr uint8_t Ready = 0x04;
constexpr uint8_t InterruptFlag = 0x08;
// Control register bits.
constexpr uint8_t InterruptMask = 0x01;
constexpr uint8_t DataValid = 0x02;

// Timers: busy begins, a character is printed, and the three buttons let go.
constexpr int BusyTimer = 5;
constexpr int PrintTimer = 10;
constexpr int PaperTimer = 20;
constexpr int ResetTimer = 30;
constexpr int OffLineTimer = 40;
constexpr int BusyDelayMs = 50;
constexpr int PrintDelayMs = 200;
constexpr int ButtonHeldMs = 400;

constexpr int PaperButton = 0x400;
constexpr int ResetButton = 0x500;
constexpr int OffLineButton = 0x600;
// The "&Interface" items "&1" to "&6".
constexpr int FirstInterfaceItem = 4000;

void SetPrinterInterface(SimDevice& d, DeviceView& view, int n);
// Interfaces 5 and 6 raise their request while ready; the window shows the
// status as this leaves it.
void RefreshPrinter(SimDevice& d);

void SetUpPrinter(SimDevice& d);
void WritePrinter(SimDevice& d, DeviceView& view, unsigned reg);
int PrinterCommand(SimDevice& d, DeviceView& view, int id);
void PrinterTimer(SimDevice& d, DeviceView& view, int id);
void ApplyPrinterOption(SimDevice& d, DeviceView& view);

}  // namespace panelux
