#pragma once
// The S-record download's headless side: the load command with its escapes, the
// line reader, the port writer that both threads share, and the download
// thread's procedure. The terminal window drives them (TerminalWindow.h).

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

// The bytes a stored load command sends ("\n" line feed, "\r" carriage return),
// and the characters of the illegal escapes it holds, in order; a backslash that
// ends the command is dropped.
std::string ExpandLoadCommand(const std::string& command, std::vector<char>& illegalEscapes);

// The file to send, open for reading; null when it cannot be opened or is no
// plain file (a directory reads as empty, a pipe would wait for a writer).
std::FILE* OpenDownloadFile(const std::string& path);

// 0 with the next line in `line` (carriage returns dropped, ending in its line
// feed, of any length; a last line without one gets one); 1 at the end of the
// file.
int ReadDownloadLine(std::FILE* file, std::string& line);

// The lines ReadDownloadLine gives from the file's start; leaves it at its start.
long CountDownloadLines(std::FILE* file);

// "Loading to target: 4,512 of 13,003 lines".
std::string DownloadProgressText(long sent, long total);

// Writes to the open port from either thread, one whole write at a time. Owns
// its own descriptor of the port, so a port the interface thread has closed is
// never written to by mistake.
class PortWriter {
public:
    explicit PortWriter(int portDescriptor);  // duplicates it
    ~PortWriter();
    PortWriter(const PortWriter&) = delete;
    PortWriter& operator=(const PortWriter&) = delete;

    bool valid() const { return fd >= 0; }
    // False when the port refused the bytes or took longer than the write
    // time-out: 10 s per byte plus 1 s; also when `giveUp` is set while the
    // line takes nothing.
    bool Write(const char* data, size_t length, const std::atomic<int>* giveUp = nullptr);
    bool Write(const std::string& bytes, const std::atomic<int>* giveUp = nullptr)
    {
        return Write(bytes.data(), bytes.size(), giveUp);
    }
    // A write waiting for a line that takes nothing gives up within a tenth of a
    // second, and so does every later one: the terminal is going away.
    void Cancel() { cancelled.store(true); }

private:
    std::mutex mutex;
    std::atomic<bool> cancelled {false};
    int fd;
};

struct DownloadJob {
    std::FILE* file = nullptr;
    PortWriter* port = nullptr;
    std::atomic<int>* stop = nullptr;  // DownloadStopFlag
    std::chrono::milliseconds startPause {250};  // after the load command
    std::chrono::milliseconds linePause {50};  // before and after each line
    // Out: the port failed a write (the peer went away), and how many lines went
    // (read by the interface thread while the download runs).
    bool writeFailed = false;
    std::atomic<long> linesSent {0};
};

// Sends the file's lines until its end, a line beginning with "SX", or the stop
// flag. Touches only the file, the port writer and the flag. Returns 1.
int DownloadThreadProc(DownloadJob& job);
