#pragma once
// The COM ports on Linux: which device each name stands for, which settings a
// Linux serial line can take, what the terminal's title says about them, and the
// termios part that Qt Serial Port has no setter for.

#include "shell/terminal/TerminalSettings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

// What a Linux line's termios holds of the settings: a line may answer success
// and still drop some (a pseudo-terminal drops parity and data bits), so the
// settings count as set only when the line reads back what was asked.
struct LineParameters {
    std::uint32_t baudRate = 0;
    int dataBits = 8, parity = 0, stopBits = 0;
    bool hardwareFlow = false, xonTransmit = false, xonReceive = false;
    bool operator==(const LineParameters&) const = default;
};
LineParameters WantedLineParameters(const SerialSettings& settings);
// What the open line runs; nullopt when it cannot be read.
std::optional<LineParameters> ReadLineParameters(int fd);
// The line's whole state, to put back with RestoreLine after a change it did not
// take; empty when it cannot be read.
std::vector<std::uint8_t> SaveLine(int fd);
bool RestoreLine(int fd, const std::vector<std::uint8_t>& saved);

// One device under any of its names (a link, the real path): a character
// device's number, else the file's device and inode.
struct PortDevice {
    std::uint64_t device = 0, inode = 0;
    bool operator==(const PortDevice&) const = default;
};
std::optional<PortDevice> PathDevice(const std::string& path);

// "(COM1:9600,N,8,1)"; "  Disconnected" follows once the line has gone away, and
// "  Terminal log= logfile.log" while logging.
std::string TerminalTitle(
    int portIndex, const SerialSettings& settings, bool logging, bool disconnected);

inline constexpr char TerminalLogFileName[] = "logfile.log";
