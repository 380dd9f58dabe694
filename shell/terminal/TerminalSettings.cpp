/*
 * Keeps the terminal settings in one shared state object. SetTargetType loads the defaults for a
 * type and clears the ports' used marks; LoadPortSettings then hands out a port's record if it is
 * marked used and the defaults otherwise. SavePortSettings and MarkPortSettingsUsed set that mark.
 * The state has no lock, so its callers must not overlap across threads.
 */
#include "shell/terminal/TerminalSettings.h"

#include <algorithm>
#include <iterator>

void SerialSettings::setDtrControl(int value)
{
    lineControl = (lineControl & ~DtrControlMask) | (std::uint32_t(value) & DtrControlMask);
}

void SerialSettings::setRtsControl(int value)
{
    // RTS sits in bits 2 and 3: handshake (2) is stored as 0x08, and the other bits are kept.
    lineControl = (lineControl & ~RtsControlMask) | ((std::uint32_t(value) << 2) & RtsControlMask);
}

TerminalSettingsState& GetTerminalSettingsState()
{
    static TerminalSettingsState state;
    return state;
}

namespace {

// The range includes both ends. The load command keeps its escapes as typed, so "l\\r" is three
// characters until ExpandLoadCommand turns it into two bytes.
struct TypeDefaults {
    int first, last;
    std::uint32_t baud;
    int enterMode, receiveMode;
    const char* loadCommand;
};

const TypeDefaults typeDefaults[] = {
    {10, 10, 9600, 2, 2, "l\\r"},
    {11, 11, 9600, 2, 2, "l\\n\\r"},
    {12, 14, 9600, 1, 1, "l\\n"},
    {15, 16, 9600, 2, 2, "l\\n"},
    {17, 20, 4800, 2, 1, "l\\r"},
};

bool validPort(int port) { return port >= 0 && port < PortCount; }

// Both arguments must have the same type T, hence the int casts on the byte-sized fields in
// RepairDialogValues.
template <class T, size_t N> bool offered(const T (&choices)[N], T value)
{
    return std::find(std::begin(choices), std::end(choices), value) != std::end(choices);
}

}  // namespace

int SetTargetType(int type)
{
    TerminalSettingsState& state = GetTerminalSettingsState();
    // Recorded even when no row matches, so GetTargetType returns it although the defaults stay as
    // they were.
    state.TargetType = type;
    const TypeDefaults* row = nullptr;
    for (const TypeDefaults& r : typeDefaults)
        if (type >= r.first && type <= r.last)
            row = &r;
    if (!row)
        return -1;
    TerminalDefaults& d = state.defaults;
    d.serial.baudRate = row->baud;
    d.serial.dataBits = 8;
    d.serial.parity = 0;
    d.serial.stopBits = 0;
    d.serial.lineControl &= ~(DtrControlMask | RtsControlMask);
    d.serial.flowControl &= ~FlowMask;
    d.enterMode = row->enterMode;
    d.receiveMode = row->receiveMode;
    d.loadCommand = row->loadCommand;
    d.backgroundColour = 0xFFFF00;
    d.textColour = 0x000000;
    // Clearing the mark is enough: the old settings stay in the record but are not loaded.
    for (PortSettingsRecord& record : state.ports)
        record.used = 0;
    return 0;
}

int GetTargetType() { return GetTerminalSettingsState().TargetType; }

void LoadPortSettings(int port, TerminalConfig& terminal)
{
    TerminalSettingsState& state = GetTerminalSettingsState();
    // A port index out of range also gets the defaults.
    if (validPort(port) && state.ports[port].used)
        terminal = state.ports[port].settings;
    else
        terminal = state.defaults;
}

void SavePortSettings(int port, const TerminalConfig& terminal)
{
    if (!validPort(port))
        return;
    PortSettingsRecord& record = GetTerminalSettingsState().ports[port];
    record.settings = terminal;
    record.used = 1;
}

void MarkPortSettingsUsed(int port)
{
    if (!validPort(port))
        return;
    TerminalSettingsState& state = GetTerminalSettingsState();
    PortSettingsRecord& record = state.ports[port];
    // A record marked before any terminal saved into it holds the defaults, not zeros.
    if (!record.used)
        record.settings = state.defaults;
    record.used = 1;
}

void RepairDialogValues(SerialSettings& s)
{
    if (!offered(BaudRateChoices, s.baudRate))
        s.baudRate = 9600;
    if (!offered(DataBitChoices, int(s.dataBits)))
        s.dataBits = 8;
    if (!offered(ParityChoices, int(s.parity)))
        s.parity = 0;
    if (!offered(StopBitChoices, int(s.stopBits)))
        s.stopBits = 0;
    // Two bits can hold 3, which has no DTR button. RTS needs no such check, since its four
    // possible values all have one.
    if (!offered(DtrChoices, s.dtrControl()))
        s.setDtrControl(0);
}
