#pragma once
// The laboratory module pictures "Pektra" and "Sulvo", under the keypad's lamps
// and keys and the six-digit display's digits that their windows paint, and
// where those stand on them.

class QPainter;

namespace panelux {

// Where the display draws its digits: the anchor x of each, all with their top at y.
extern const int DisplayDigitX[6];
constexpr int DisplayDigitY = 120;

// Lamp positions of the keypad: the key flag and its inverse, the row lines
// (x fixed) and the column lines (y fixed).
constexpr int KeyFlagX = 70;
constexpr int KeyFlagInverseX = 95;
constexpr int KeyFlagY = 50;
constexpr int RowLampX = 35;
constexpr int ColumnLampY = 86;
int RowLampY(int row);
int ColumnLampX(int column);

void DrawPektraPicture(QPainter& p);
void DrawSulvoPicture(QPainter& p);

}  // namespace panelux
