// Reads and restores a line's settings through the kernel's termios2, the one
// form that holds any baud rate (an arbitrary rate reads as BOTHER through
// <termios.h>). The kernel header and <termios.h> cannot share a file.

#include "shell/terminal/SerialLine.h"

#include <asm/termbits.h>
#include <cstring>
#include <sys/ioctl.h>

std::optional<LineParameters> ReadLineParameters(int fd)
{
    termios2 t {};
    if (fd < 0 || ::ioctl(fd, TCGETS2, &t) != 0)
        return std::nullopt;
    LineParameters p;
    p.baudRate = t.c_ospeed;
    switch (t.c_cflag & CSIZE) {
    case CS5: p.dataBits = 5; break;
    case CS6: p.dataBits = 6; break;
    case CS7: p.dataBits = 7; break;
    default: p.dataBits = 8; break;
    }
    if (t.c_cflag & PARENB) {
        bool odd = t.c_cflag & PARODD;
        if (t.c_cflag & CMSPAR)
            p.parity = odd ? 3 : 4;
        else
            p.parity = odd ? 1 : 2;
    }
    p.stopBits = t.c_cflag & CSTOPB ? 2 : 0;
    p.hardwareFlow = t.c_cflag & CRTSCTS;
    p.xonTransmit = t.c_iflag & IXON;
    p.xonReceive = t.c_iflag & IXOFF;
    return p;
}

std::vector<std::uint8_t> SaveLine(int fd)
{
    termios2 t {};
    if (fd < 0 || ::ioctl(fd, TCGETS2, &t) != 0)
        return {};
    std::vector<std::uint8_t> saved(sizeof t);
    std::memcpy(saved.data(), &t, sizeof t);
    return saved;
}

bool RestoreLine(int fd, const std::vector<std::uint8_t>& saved)
{
    termios2 t;
    if (saved.size() != sizeof t)
        return false;
    std::memcpy(&t, saved.data(), sizeof t);
    return ::ioctl(fd, TCSETS2, &t) == 0;
}
