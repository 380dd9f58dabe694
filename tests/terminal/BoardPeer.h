#pragma once
// The board at the far end of a COM port: a socat pseudo-terminal pair, one end
// named in KORVANE_COMn for the terminal, the other read and written here.

#include <QTemporaryDir>

#include <functional>
#include <string>
#include <sys/types.h>

class BoardPeer {
public:
    explicit BoardPeer(int portIndex = 0);
    ~BoardPeer();
    BoardPeer(const BoardPeer&) = delete;
    BoardPeer& operator=(const BoardPeer&) = delete;

    bool ready() const { return fd >= 0; }
    std::string portPath() const { return dir.filePath("com").toStdString(); }
    void send(const std::string& bytes);
    // What arrived within `quietMs` of the last byte (at most `waitMs` in all).
    std::string receive(int quietMs = 200, int waitMs = 5000);
    // Reads without waiting.
    std::string receiveNow();
    // Waits up to `ms` for bytes to read; false once the board has hung up.
    bool waitForBytes(int ms);
    // The board goes away: socat ends and its end of the line closes.
    void hangUp();

private:
    QTemporaryDir dir;
    pid_t socat = -1;
    int fd = -1;
    int portIndex;
};

// Runs the event loop until the condition holds or the time is up.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);
