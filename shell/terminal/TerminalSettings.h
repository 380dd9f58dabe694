#pragma once
// Target types and the terminal's settings: the defaults each type brings, one
// remembered record per COM port, and the values the settings dialog offers.
// Kept in memory only; every start begins from the target type's defaults.

#include <cstdint>
#include <string>

using COLORREF = std::uint32_t;  // 0x00BBGGRR

// Bits of SerialSettings::lineControl and ::flowControl.
constexpr std::uint32_t DtrControlMask = 0x03;  // 0 disable, 1 enable, 2 handshake
constexpr std::uint32_t RtsControlMask = 0x0C;  // (>> 2) 0 disable, 1 enable, 2 handshake, 3 toggle
constexpr std::uint32_t FlowCtsOut = 0x01;
constexpr std::uint32_t FlowDsrOut = 0x02;
constexpr std::uint32_t FlowXonXoffTransmit = 0x04;
constexpr std::uint32_t FlowXonXoffReceive = 0x08;
constexpr std::uint32_t FlowMask = 0x0F;

struct SerialSettings {
    std::uint32_t baudRate = 0;  // 0: unset
    std::uint32_t lineControl = 0;
    std::uint8_t dataBits = 8;  // 4 to 8
    std::uint8_t parity = 0;  // 0 none, 1 odd, 2 even, 3 mark, 4 space
    std::uint8_t stopBits = 0;  // 0 one, 1 one and a half, 2 two
    std::uint32_t flowControl = 0;

    int dtrControl() const { return int(lineControl & DtrControlMask); }
    int rtsControl() const { return int((lineControl & RtsControlMask) >> 2); }
    void setDtrControl(int value);
    void setRtsControl(int value);
    bool operator==(const SerialSettings&) const = default;
};

constexpr int LoadCommandSize = 32;  // the text holds at most 31 characters
constexpr int PortCount = 8;

// What a terminal takes from its port's record or the defaults, and leaves there.
struct TerminalConfig {
    COLORREF backgroundColour = 0xFFFF00;
    COLORREF textColour = 0x000000;
    int enterMode = 0;  // 0 NL/CR, 1 NL, 2 CR
    int receiveMode = 0;  // 0 NL/CR -> Linefeed, 1 NL -> Linefeed, 2 CR -> Linefeed
    std::string loadCommand;  // backslash escapes stored as two characters
    SerialSettings serial;
    bool operator==(const TerminalConfig&) const = default;
};

using TerminalDefaults = TerminalConfig;

struct PortSettingsRecord {
    std::uint32_t used = 0;
    TerminalConfig settings;
};

struct TerminalSettingsState {
    int TargetType = 0;
    TerminalDefaults defaults;
    PortSettingsRecord ports[PortCount];
    COLORREF customColours[16] = {};  // the colour dialog's, kept between calls
};

// The shell's one instance.
TerminalSettingsState& GetTerminalSettingsState();

// -1 outside 10 to 20 (the defaults stay); else loads the type's defaults and
// forgets every port's record.
int SetTargetType(int type);
int GetTargetType();

void LoadPortSettings(int port, TerminalConfig& terminal);
void SavePortSettings(int port, const TerminalConfig& terminal);
void MarkPortSettingsUsed(int port);

// The settings dialog's groups, in the order of their buttons.
inline constexpr std::uint32_t BaudRateChoices[] = {110, 300, 600, 1200, 2400, 4800, 9600, 14400,
    19200, 38400, 56000, 57600, 115200, 128000, 256000};
inline constexpr int DataBitChoices[] = {4, 5, 6, 7, 8};
inline constexpr int ParityChoices[] = {0, 1, 2, 3, 4};
inline constexpr int StopBitChoices[] = {0, 1, 2};
inline constexpr int DtrChoices[] = {1, 0, 2};  // Enable, Disable, Handshake
inline constexpr int RtsChoices[] = {1, 0, 2, 3};  // Enable, Disable, Handshake, Toggle

// What the dialog does to stored values it has no button for: 9600 baud, 8 data
// bits, no parity, one stop bit, DTR disabled.
void RepairDialogValues(SerialSettings& settings);
