#pragma once
// The printer's schematics, one per interface, under the LEDs, print head, paper
// and buttons its window paints, and where those stand on them.

class QPainter;

namespace panelux {

// Where the printer paints: its LED rows, the latched character and the paper.
constexpr int DataLedsX = 289, DataLedsY = 203;
constexpr int StatusLedsX = 288, StatusLedsY = 113;
constexpr int ControlLedsX = 127, ControlLedsY = 204;
constexpr int LatchX = 430, LatchY = 224;
constexpr int PaperX = 130, PaperY = 266;

// The pictures "PRINTER1" to "PRINTER6": the schematic of interface n.
void DrawPrinterPicture(QPainter& p, int n);

}  // namespace panelux
