#include "shell/terminal/Download.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

std::string ExpandLoadCommand(const std::string& command, std::vector<char>& illegalEscapes)
{
    std::string bytes;
    for (size_t i = 0; i < command.size(); ++i) {
        char c = command[i];
        if (c != '\\') {
            bytes += c;
            continue;
        }
        // Steps onto the escaped character: the five characters l\n\r become the three bytes 'l',
        // 10 and 13.
        if (++i == command.size())
            break;
        if (command[i] == 'n')
            bytes += '\n';
        else if (command[i] == 'r')
            bytes += '\r';
        else
            illegalEscapes.push_back(command[i]);
    }
    return bytes;
}

std::FILE* OpenDownloadFile(const std::string& path)
{
    // O_NONBLOCK lets the open of a pipe return at once, so that fstat can turn it down.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info;
    std::FILE* file = nullptr;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        file = ::fdopen(fd, "rb");
    if (!file)
        ::close(fd);
    return file;
}

int ReadDownloadLine(std::FILE* file, std::string& line)
{
    line.clear();
    for (;;) {
        int c = getc_unlocked(file);
        if (c == EOF) {
            // Often the termination record: without it the board never learns
            // where the program starts.
            if (line.empty())
                return 1;
            line += '\n';
            return 0;
        }
        if (c == '\r')
            continue;
        line += char(c);
        if (c == '\n')
            return 0;
    }
}

long CountDownloadLines(std::FILE* file)
{
    std::rewind(file);
    long count = 0;
    std::string line;
    while (ReadDownloadLine(file, line) == 0)
        ++count;
    std::rewind(file);
    return count;
}

namespace {

std::string grouped(long n)
{
    std::string digits = std::to_string(n < 0 ? 0 : n);
    for (size_t i = digits.size(); i > 3; i -= 3)
        digits.insert(i - 3, ",");
    return digits;
}

}  // namespace

std::string DownloadProgressText(long sent, long total)
{
    return "Loading to target: " + grouped(sent) + " of " + grouped(total) +
        (total == 1 ? " line" : " lines");
}

PortWriter::PortWriter(int portDescriptor)
    : fd(portDescriptor >= 0 ? ::dup(portDescriptor) : -1) { }

PortWriter::~PortWriter()
{
    if (fd >= 0)
        ::close(fd);
}

bool PortWriter::Write(const char* data, size_t length, const std::atomic<int>* giveUp)
{
    // Held through the waits too, so lines from two threads cannot mix; a second caller's time-out
    // starts once it has the lock.
    std::lock_guard<std::mutex> lock(mutex);
    if (fd < 0)
        return false;
    using Clock = std::chrono::steady_clock;
    // Five bytes get 1000 + 50000 ms, which is 51 s.
    const auto deadline = Clock::now() + std::chrono::milliseconds(1000 + 10000 * long(length));
    while (length > 0) {
        ssize_t n = ::write(fd, data, length);
        if (n > 0) {
            data += n;
            length -= size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || cancelled.load() || (giveUp && giveUp->load()))
            return false;
        pollfd p {fd, POLLOUT, 0};
        // Short slices let Cancel and giveUp be noticed while the port stays full.
        int ready = ::poll(&p, 1, int(std::min<long>(left.count(), 100)));
        if (ready < 0 && errno != EINTR)
            return false;
        if (ready > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)))
            return false;
    }
    return true;
}

int DownloadThreadProc(DownloadJob& job)
{
    std::this_thread::sleep_for(job.startPause);
    std::string line;
    while (ReadDownloadLine(job.file, line) == 0) {
        if (line.size() >= 2 && line[0] == 'S' && line[1] == 'X')
            job.stop->store(1);
        if (job.stop->load())
            break;
        std::this_thread::sleep_for(job.linePause);
        // A stop gives up a line the board holds back, so the stop byte goes out.
        if (!job.port->Write(line, job.stop)) {
            job.writeFailed = !job.stop->load();
            break;
        }
        job.linesSent.fetch_add(1);
        std::this_thread::sleep_for(job.linePause);
    }
    return 1;
}
