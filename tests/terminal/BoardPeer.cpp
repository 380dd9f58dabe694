/*
 * Plays the board for the terminal tests by running socat as a child process that joins two
 * pseudo-terminals. The constructor starts socat, waits for both links, opens the board's end and
 * publishes the other end in an environment variable, so it has to run before the terminal opens
 * its port. Sending and receiving then go through the non-blocking descriptor, and hangUp ends the
 * child. The waiting helpers also run Qt's event loop, because the terminal lives on the same
 * thread.
 */
#include "BoardPeer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        // The condition is tested before the time, so one that already holds succeeds even with a
        // timeout of 0.
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Closed windows go through deleteLater, which a nested loop would not run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    return true;
}

BoardPeer::BoardPeer(int portIndex) : portIndex(portIndex)
{
    std::string com = "pty,raw,echo=0,link=" + dir.filePath("com").toStdString();
    std::string board = "pty,raw,echo=0,link=" + dir.filePath("board").toStdString();
    socat = ::fork();
    // The child becomes socat. If that fails it leaves by _exit, which skips the exit handlers it
    // inherited from the test program.
    if (socat == 0) {
        ::execlp("socat", "socat", com.c_str(), board.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (socat < 0)
        return;
    QString boardPath = dir.filePath("board");
    QString comPath = dir.filePath("com");
    // socat makes the links some time after the fork. If they do not appear within five seconds,
    // the open below fails, fd stays negative and ready() answers false.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!(QFileInfo::exists(boardPath) && QFileInfo::exists(comPath)) &&
        std::chrono::steady_clock::now() < deadline)
        QThread::msleep(5);
    fd = ::open(boardPath.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    // Ports count from 0 here and from 1 in the name, so index 0 sets KORVANE_COM1.
    std::string variable = "KORVANE_COM" + std::to_string(portIndex + 1);
    ::setenv(variable.c_str(), portPath().c_str(), 1);
}

BoardPeer::~BoardPeer()
{
    hangUp();
    std::string variable = "KORVANE_COM" + std::to_string(portIndex + 1);
    ::unsetenv(variable.c_str());
}

void BoardPeer::hangUp()
{
    // Both members are reset after use, so the destructor can call this again after a test has
    // hung up. Waiting for the child keeps it from staying behind as a zombie.
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    if (socat > 0) {
        ::kill(socat, SIGTERM);
        ::waitpid(socat, nullptr, 0);
    }
    socat = -1;
}

void BoardPeer::send(const std::string& bytes)
{
    size_t done = 0;
    // A full line makes the non-blocking write fail, so it is tried again after at most 100 ms
    // until the rest is out.
    while (fd >= 0 && done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += size_t(n);
        else {
            pollfd p {fd, POLLOUT, 0};
            ::poll(&p, 1, 100);
        }
    }
}

bool BoardPeer::waitForBytes(int ms)
{
    if (fd < 0)
        return false;
    pollfd p {fd, POLLIN, 0};
    ::poll(&p, 1, ms);
    // True also when the time ran out with nothing to read, so a caller must be ready for
    // receiveNow to return an empty string.
    return true;
}

std::string BoardPeer::receiveNow()
{
    std::string got;
    char buffer[65536];
    ssize_t n;
    while (fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0)
        got.append(buffer, size_t(n));
    return got;
}

std::string BoardPeer::receive(int quietMs, int waitMs)
{
    std::string got;
    auto start = std::chrono::steady_clock::now();
    auto last = start;
    for (;;) {
        std::string now = receiveNow();
        auto t = std::chrono::steady_clock::now();
        if (!now.empty()) {
            got += now;
            // Each arrival restarts the quiet time. A board that gets nothing at all returns an
            // empty string after waitMs.
            last = t;
        } else if ((!got.empty() && t - last > std::chrono::milliseconds(quietMs)) ||
            t - start > std::chrono::milliseconds(waitMs))
            return got;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        QThread::msleep(1);
    }
}
