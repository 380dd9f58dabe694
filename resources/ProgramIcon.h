#pragma once
// The program's icon, drawn in code: a 68000 chip with its pins and "68k".

#include <QIcon>
#include <QPixmap>

// The icon drawn at one size (square, in pixels).
QPixmap DrawProgramIcon(int size);

// Every size a desktop asks for: 16, 24, 32, 48, 64, 128 and 256.
QIcon ProgramIcon();
