// The terminal's two hot paths: the screen taking what the board sends, and the
// download pushing a file through the port. Each is measured beside a peer in the
// same run: a plain byte loop over the same text, and one raw write of the same
// bytes to the same kind of line.
#include "shell/terminal/Download.h"
#include "shell/terminal/TerminalScreen.h"
#include "tests/terminal/PtyPair.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

// What a board prints: lines of varied length with CR LF, tabs now and then.
std::string BoardOutput(size_t bytes)
{
    std::string text;
    for (unsigned i = 0; text.size() < bytes; ++i) {
        text += "D0=" + std::to_string(i * 2654435761u) + "\tA7=00FFF" + std::to_string(i % 10);
        text += std::string(i % 50, '.') + "\r\n";
    }
    text.resize(bytes);
    return text;
}

void BM_ReceiveByte(benchmark::State& state)
{
    const std::string text = BoardOutput(1 << 20);
    TerminalScreen screen;
    screen.Rebuild(80, 25);
    for (auto _ : state) {
        for (char c : text)
            screen.ReceiveByte(std::uint8_t(c));
        benchmark::DoNotOptimize(screen.cursorRow);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_ReceiveByte)->Unit(benchmark::kMillisecond);

// The peer: one pass over the same bytes that stores each printable one.
void BM_ByteLoopPeer(benchmark::State& state)
{
    const std::string text = BoardOutput(1 << 20);
    std::string cells(80 * 25, ' ');
    for (auto _ : state) {
        size_t at = 0;
        for (char c : text) {
            if (std::uint8_t(c) >= 0x20)
                cells[at] = c;
            at = at + 1 == cells.size() ? 0 : at + 1;
        }
        benchmark::DoNotOptimize(cells.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_ByteLoopPeer)->Unit(benchmark::kMillisecond);

// A raw pseudo-terminal whose master side a thread drains, as a board would.
struct DrainedLine : PtyPair {
    std::atomic<bool> stop {false};
    std::atomic<long> drained {0};
    std::thread reader;
    DrainedLine()
    {
        reader = std::thread([this] {
            char buffer[65536];
            pollfd p {master, POLLIN, 0};
            while (!stop.load())
                if (::poll(&p, 1, 10) > 0) {
                    ssize_t n = ::read(master, buffer, sizeof buffer);
                    if (n > 0)
                        drained += n;
                }
        });
    }
    void waitFor(long bytes)
    {
        while (drained.load() < bytes)
            std::this_thread::yield();
        drained = 0;
    }
    ~DrainedLine()
    {
        stop = true;
        reader.join();
    }
};

std::string SRecords(size_t bytes)
{
    std::string text;
    for (unsigned a = 0; text.size() < bytes; a += 32) {
        char line[96];
        std::snprintf(line, sizeof line, "S123%04X%064X00\n", a & 0xFFFF, a);
        text += line;
    }
    return text;
}

void BM_DownloadMegabyte(benchmark::State& state)
{
    const std::string text = SRecords(1 << 20);
    DrainedLine line;
    PortWriter port(line.slave);
    std::FILE* file = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), file);
    for (auto _ : state) {
        std::rewind(file);
        std::atomic<int> stop {0};
        DownloadJob job;
        job.file = file;
        job.port = &port;
        job.stop = &stop;
        job.startPause = job.linePause = std::chrono::milliseconds(0);
        DownloadThreadProc(job);
        line.waitFor(long(text.size()));
    }
    std::fclose(file);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_DownloadMegabyte)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer: the whole file in one write to the same kind of line.
void BM_RawWritePeer(benchmark::State& state)
{
    const std::string text = SRecords(1 << 20);
    DrainedLine line;
    PortWriter port(line.slave);
    for (auto _ : state) {
        port.Write(text);
        line.waitFor(long(text.size()));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_RawWritePeer)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
