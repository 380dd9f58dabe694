#pragma once
// The COM ports on Linux: which device each name stands for, which settings a
// Linux serial line can take, what the terminal's title says about them, and the
// termios part that Qt Serial Port has no setter for.

#include "shell/terminal/TerminalSettings.h"

#include <string>

// COMn: the device in KORVANE_COMn, else /dev/ttyS(n-1); empty outside COM1 to COM8.
std::string ComPortPath(int portIndex);

// Repairs before the settings reach the port: baud 0 becomes 9600, data bits
// outside 4-8 become 8, parity above 4 none, stop bits above 2 one.
void RepairSerialSettings(SerialSettings& settings);

// False for what no Linux serial line has: 4 data bits, 1.5 stop bits, DSR flow
// control, DTR handshake and RTS toggle.
bool LinuxCanSet(const SerialSettings& settings);

// Uses CTS/RTS hardware flow control (the CTS output bit or RTS handshake).
bool UsesHardwareFlow(const SerialSettings& settings);

// XON/XOFF per direction and the board's XON and XOFF characters (0x12 and 0x10)
// on an open line; false when the line refuses them.
bool ApplyXonXoff(int fd, const SerialSettings& settings);

// "(COM1:9600,N,8,1)", followed by "  Terminal log= logfile.log" while logging.
std::string TerminalTitle(int portIndex, const SerialSettings& settings, bool logging);

inline constexpr char TerminalLogFileName[] = "logfile.log";
