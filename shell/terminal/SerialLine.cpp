/*
 * Turns a port index and stored settings into what a Linux serial line needs: a device path,
 * repaired and checked values, the XON/XOFF part of termios, and the parameters the line should
 * read back. The functions share no state and work on what they are given. RepairSerialSettings
 * has to run before the values go to a line, because WantedLineParameters copies them unchecked.
 */
#include "shell/terminal/SerialLine.h"

#include <cstdlib>
#include <sys/stat.h>
#include <termios.h>

std::string ComPortPath(int portIndex)
{
    if (portIndex < 0 || portIndex >= PortCount)
        return {};
    // The index counts from 0 and the names from 1: index 2 looks up KORVANE_COM3 and falls back
    // to /dev/ttyS2. A variable set to an empty text counts as unset.
    std::string variable = "KORVANE_COM" + std::to_string(portIndex + 1);
    if (const char* path = std::getenv(variable.c_str()); path && *path)
        return path;
    return "/dev/ttyS" + std::to_string(portIndex);
}

void RepairSerialSettings(SerialSettings& s)
{
    if (s.baudRate == 0)
        s.baudRate = 9600;
    if (s.dataBits < 4 || s.dataBits > 8)
        s.dataBits = 8;
    if (s.parity > 4)
        s.parity = 0;
    // 0, 1 and 2 are the only stop-bit values a line has.
    if (s.stopBits > 2)
        s.stopBits = 0;
}

bool LinuxCanSet(const SerialSettings& s)
{
    return s.dataBits != 4 && s.stopBits != 1 && !(s.flowControl & FlowDsrOut) &&
        s.dtrControl() != 2 && s.rtsControl() != 3;
}

bool UsesHardwareFlow(const SerialSettings& s)
{
    return (s.flowControl & FlowCtsOut) || s.rtsControl() == 2;
}

bool ApplyXonXoff(int fd, const SerialSettings& s)
{
    termios t {};
    if (tcgetattr(fd, &t) != 0)
        return false;
    // Cleared first, so a direction the settings leave out is also switched off on a line that had
    // it on.
    t.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY);
    if (s.flowControl & FlowXonXoffTransmit)
        t.c_iflag |= IXON;
    if (s.flowControl & FlowXonXoffReceive)
        t.c_iflag |= IXOFF;
    t.c_cc[VSTART] = 0x12;
    t.c_cc[VSTOP] = 0x10;
    return tcsetattr(fd, TCSANOW, &t) == 0;
}

LineParameters WantedLineParameters(const SerialSettings& s)
{
    LineParameters p;
    p.baudRate = s.baudRate;
    p.dataBits = s.dataBits;
    p.parity = s.parity;
    p.stopBits = s.stopBits;
    p.hardwareFlow = UsesHardwareFlow(s);
    p.xonTransmit = s.flowControl & FlowXonXoffTransmit;
    p.xonReceive = s.flowControl & FlowXonXoffReceive;
    return p;
}

std::optional<PortDevice> PathDevice(const std::string& path)
{
    struct stat info;
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    // Two nodes for the same hardware differ in inode but share st_rdev, so the inode stays 0
    // here.
    if (S_ISCHR(info.st_mode))
        return PortDevice {std::uint64_t(info.st_rdev), 0};
    return PortDevice {std::uint64_t(info.st_dev), std::uint64_t(info.st_ino)};
}

std::string TerminalTitle(int portIndex, const SerialSettings& s, bool logging, bool disconnected)
{
    static const char parityLetters[] = "NOEMS";
    static const char* const stopTexts[] = {"1)", "1.5)", "2)"};
    std::string title =
        "(COM" + std::to_string(portIndex + 1) + ":" + std::to_string(s.baudRate) + ",";
    // Out-of-range values show as N and 1, which keeps both lookups inside their tables.
    title += s.parity <= 4 ? parityLetters[s.parity] : 'N';
    title += ",";
    title += std::to_string(int(s.dataBits)) + ",";
    title += stopTexts[s.stopBits <= 2 ? s.stopBits : 0];
    if (disconnected)
        title += "  Disconnected";
    if (logging)
        title += std::string("  Terminal log= ") + TerminalLogFileName;
    return title;
}
