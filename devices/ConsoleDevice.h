#pragma once
// The console: a screen of 20 lines of 80 characters that the program prints on,
// and typed characters handed to the program through one of three register
// interfaces (the option word): a data port, a serial controller, a channel of a
// dual serial controller. Keys typed faster than the program takes them wait in
// their order, up to ConsoleTypeAhead behind the one in the register.

#include <cstdint>
#include <string>

#include "devices/SimDevice.h"

namespace panelux {

constexpr int ConsoleRows = 20;
constexpr int ConsoleColumns = 80;
constexpr int ConsoleClearItem = 4000;
constexpr size_t ConsoleTypeAhead = 64;

// The console's buffer B.
struct ConsoleScreen {
    char chars[ConsoleRows][ConsoleColumns];
    int lengths[ConsoleRows];
    int top;  // the buffer row shown as the first screen line
    int scrolling;  // on once the cursor has passed the last row
    int column;  // 0 to 80
    int row;  // 0 to 19, in the buffer
    int screenRow;  // 0 to 19, on the screen
    int spare;
};
static_assert(sizeof(ConsoleScreen) == 1704);

// Null when the device holds no screen.
ConsoleScreen* ScreenOf(SimDevice& d);
const ConsoleScreen* ScreenOf(const SimDevice& d);

void ClearConsole(SimDevice& d);
void ConsolePutChar(SimDevice& d, unsigned character);
// A typed character: into the interface's receiving register when the program
// has taken the key before it, else behind the keys that wait (dropped when
// ConsoleTypeAhead wait already). Each key the program takes (interface 1:
// register 0 written; interfaces 2 and 3: the data register read) brings the
// next one in; a reset of interface 2 or 3 empties the receiver and drops the
// keys typed before it.
void ConsoleKey(SimDevice& d, unsigned character);
// The 80 characters of screen line j (0 to 19).
const char* ConsoleScreenLine(const ConsoleScreen& screen, int j);
// The screen lines top to bottom, each without its trailing spaces, joined by LF.
std::string ConsoleScreenText(const SimDevice& d);

void SetUpConsole(SimDevice& d);
void WriteConsole(SimDevice& d, DeviceView& view, unsigned reg);
void ReadConsole(SimDevice& d, DeviceView& view, unsigned reg);
int ConsoleCommand(SimDevice& d, DeviceView& view, int id);

// Characters typed into a console that wait in the window system's queue while
// the program reads a register (a read may come from inside a simulator step).
// The host hands them to the consoles' models, which keep them in order, and
// runs nothing else.
struct WaitingCharacters {
    virtual ~WaitingCharacters() = default;
    virtual void DeliverWaitingCharacters() { }
};

}  // namespace panelux
