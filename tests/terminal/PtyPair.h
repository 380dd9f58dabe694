#pragma once
// A pseudo-terminal in raw mode, made in-process: the code under test writes the
// slave side, the test (or a benchmark) reads the master side as a board would.

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

struct PtyPair {
    int master = -1, slave = -1;
    PtyPair()
    {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(master);
        unlockpt(master);
        slave = ::open(ptsname(master), O_RDWR | O_NOCTTY | O_NONBLOCK);
        termios t {};
        tcgetattr(slave, &t);
        cfmakeraw(&t);
        tcsetattr(slave, TCSANOW, &t);
    }
    ~PtyPair()
    {
        if (master >= 0)
            ::close(master);
        ::close(slave);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;
};
