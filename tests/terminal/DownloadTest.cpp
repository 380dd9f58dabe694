/*
 * Tests the parts of a download below the window: expanding the load command, reading and counting
 * lines, the progress text, the sending thread and the port writer. The thread tests run over an
 * in-process pseudo-terminal, where the writer has the slave side and the test reads the master
 * side as the board. A DownloadJob carries the file, the port and the stop flag to the thread
 * procedure and the line count and failure flag back. Leaving the master unread fills the line,
 * which is how a board that takes nothing is imitated.
 */
#include "shell/terminal/Download.h"
#include "PtyPair.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <future>
#include <string>
#include <thread>

namespace {

TEST(LoadCommand, EscapesBecomeLineEndsAndBadOnesAreNamed)
{
    // The stored command is text as typed, with a backslash and a letter for a line end. An
    // unknown escape disappears from the bytes and its letter is reported. An escaped backslash
    // counts as unknown too, so the fourth row reports both q and the backslash.
    struct Row {
        std::string stored, bytes, illegal;
    };
    const Row rows[] = {
        {"l\\n", "l\n", ""},
        {"l\\n\\r", "l\n\r", ""},
        {"l\\x", "l", "x"},
        {"a\\qb\\\\c", "abc", "q\\"},
        {"l\\", "l", ""},  // a trailing backslash is dropped
        {"", "", ""},
    };
    for (const Row& r : rows) {
        std::vector<char> illegal;
        EXPECT_EQ(ExpandLoadCommand(r.stored, illegal), r.bytes) << r.stored;
        EXPECT_EQ(std::string(illegal.begin(), illegal.end()), r.illegal) << r.stored;
    }
}

// The caller closes the file, which also removes it. The rewind is needed because the text has
// just been written and the readers start at the current position.
std::FILE* fileWith(const std::string& text)
{
    std::FILE* f = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    return f;
}

TEST(ReadDownloadLine, DropsCarriageReturnsAndEndsAnUnendedLastLine)
{
    std::string longLine(100000, 'A');
    std::FILE* f = fileWith("S0\r\n\n" + longLine + "\nS9 no end\r");
    // Four lines: S0, the empty one, the long one and the unended S9. The reads below begin with
    // S0, so counting has put the file back at its start.
    EXPECT_EQ(CountDownloadLines(f), 4);
    std::string line;
    // Returns 0 with a line and 1 at the end of the file. The line feed is part of the line and is
    // added where the file lacks it.
    ASSERT_EQ(ReadDownloadLine(f, line), 0);
    EXPECT_EQ(line, "S0\n");
    ASSERT_EQ(ReadDownloadLine(f, line), 0);
    EXPECT_EQ(line, "\n");
    ASSERT_EQ(ReadDownloadLine(f, line), 0);
    EXPECT_EQ(line, longLine + "\n") << "a long line stays whole";
    ASSERT_EQ(ReadDownloadLine(f, line), 0);
    EXPECT_EQ(line, "S9 no end\n") << "the last line is sent as every other";
    EXPECT_EQ(ReadDownloadLine(f, line), 1);
    std::fclose(f);

    // A lone carriage return is no line, since nothing is left once it is dropped, while "S1\nS9"
    // counts its unended second line.
    const std::pair<std::string, long> counts[] = {
        {"", 0}, {"\r", 0}, {"S1\n", 1}, {"S1\nS9", 2}, {"S1\r\n\r\n", 2}};
    for (const auto& [text, lines] : counts) {
        f = fileWith(text);
        EXPECT_EQ(CountDownloadLines(f), lines) << text;
        EXPECT_EQ(ReadDownloadLine(f, line) == 0, lines > 0) << "left at the start: " << text;
        std::fclose(f);
    }
}

TEST(DownloadProgress, CountsInGroupsOfThree)
{
    EXPECT_EQ(DownloadProgressText(4512, 13003), "Loading to target: 4,512 of 13,003 lines");
    EXPECT_EQ(DownloadProgressText(0, 999), "Loading to target: 0 of 999 lines");
    EXPECT_EQ(DownloadProgressText(1000, 1234567), "Loading to target: 1,000 of 1,234,567 lines");
    // The noun follows the total, so a total of one gives "line".
    EXPECT_EQ(DownloadProgressText(1, 1), "Loading to target: 1 of 1 line");
}

// The board's side reads what the writer sent.
struct BoardLine : PtyPair {
    // Everything that arrives until nothing came for a while.
    std::string drain(int quietMs = 300)
    {
        std::string got;
        // readOnce fails once quietMs pass without a byte, or when the line has closed.
        while (readOnce(got, quietMs))
            ;
        return got;
    }
    // Reads until `lines` line feeds have arrived; false when the deadline passes first.
    bool receiveLines(std::string& got, long lines)
    {
        // The limit keeps a download that stalls from hanging the test. Reads wait 100 ms at most,
        // so it is looked at often.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::count(got.begin(), got.end(), '\n') < lines) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            readOnce(got, 100);
        }
        return true;
    }
    // Waits, unread, until the writer's bytes stand in the line.
    bool holdsBytes()
    {
        // Only polls: reading here would make room, and the write under test could then go on.
        pollfd p {master, POLLIN, 0};
        return ::poll(&p, 1, 30000) > 0;
    }

private:
    bool readOnce(std::string& got, int waitMs)
    {
        char buffer[4096];
        pollfd p {master, POLLIN, 0};
        if (::poll(&p, 1, waitMs) <= 0)
            return false;
        ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        got.append(buffer, size_t(n));
        return true;
    }
};

// The job points to the stop flag in the same object, so a JobRun has to stay in place and outlive
// the thread that uses it. File and port belong to the test. Without the pauses a test takes only
// as long as the writing.
struct JobRun {
    DownloadJob job;
    std::atomic<int> stop {0};
    JobRun(std::FILE* file, PortWriter& port)
    {
        job.file = file;
        job.port = &port;
        job.stop = &stop;
        job.startPause = job.linePause = std::chrono::milliseconds(0);
    }
};

TEST(DownloadThread, SendsLinesUntilAnSXLine)
{
    BoardLine pty;
    PortWriter port(pty.slave);
    std::FILE* f = fileWith("S1 one\r\n\nS2 two\nSX end\nS3 after\n");
    JobRun run(f, port);
    EXPECT_EQ(DownloadThreadProc(run.job), 1);
    EXPECT_EQ(pty.drain(), "S1 one\n\nS2 two\n");
    // The empty line counts as sent. The SX line ends the download without being sent or counted,
    // and what follows it is not sent either.
    EXPECT_EQ(run.job.linesSent, 3);
    // Nobody else touched the flag: the thread sets it itself when it finishes.
    EXPECT_EQ(run.stop.load(), 1);
    EXPECT_FALSE(run.job.writeFailed);
    std::fclose(f);
}

TEST(DownloadThread, StopsBeforeTheNextLineWhenTheFlagIsSet)
{
    BoardLine pty;
    PortWriter port(pty.slave);
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += "S1" + std::to_string(i) + "\n";
    std::FILE* f = fileWith(text);
    JobRun run(f, port);
    // A thousand lines at 2 ms each take two seconds or more, which leaves time to set the flag
    // after the first 20 lines.
    run.job.linePause = std::chrono::milliseconds(2);
    std::thread t([&] { DownloadThreadProc(run.job); });
    std::string got;
    const bool someArrived = pty.receiveLines(got, 20);
    run.stop.store(1);
    // The join comes before the assertion, because an assertion that returned with the thread
    // still joinable would end the whole program.
    t.join();
    ASSERT_TRUE(someArrived);
    got += pty.drain();
    EXPECT_GT(run.job.linesSent, 0);
    EXPECT_LT(run.job.linesSent, 1000);
    EXPECT_EQ(got, text.substr(0, got.size())) << "whole lines, in order";
    EXPECT_EQ(got.back(), '\n');
    std::fclose(f);
}

// A line the board does not take (its buffer full, or flow control holding it)
// does not hold the stop up: the thread gives the line up, and the port is free
// for the stop byte at once. A stop is no failure of the port.
TEST(DownloadThread, AStopEndsALineTheBoardDoesNotTake)
{
    BoardLine pty;  // never read: the line fills up
    PortWriter port(pty.slave);
    // One line of a megabyte is far more than the line holds, so the thread is stuck inside a
    // single write when the stop comes.
    std::FILE* f = fileWith(std::string(1 << 20, 'S') + "\nS2 after\n");
    JobRun run(f, port);
    std::promise<void> ended;
    std::thread t([&] {
        DownloadThreadProc(run.job);
        ended.set_value();
    });
    EXPECT_TRUE(pty.holdsBytes()) << "the long line is being written";
    run.stop.store(1);
    // The outcome is recorded before Cancel is called. Otherwise Cancel could free the thread and
    // hide that the flag alone did not.
    const bool gaveUp =
        ended.get_future().wait_for(std::chrono::seconds(2)) == std::future_status::ready;
    port.Cancel();  // frees a thread still writing
    t.join();
    EXPECT_TRUE(gaveUp);
    EXPECT_FALSE(run.job.writeFailed);
    EXPECT_EQ(run.job.linesSent, 0);
    std::fclose(f);
}

TEST(DownloadThread, APeerThatGoesAwayEndsTheDownload)
{
    BoardLine pty;
    PortWriter port(pty.slave);
    ::close(pty.master);
    // Tells the destructor that the master is already closed, so that it does not close the same
    // number again.
    pty.master = -1;
    std::FILE* f = fileWith("S1 one\nS2 two\n");
    JobRun run(f, port);
    // The procedure returns 1 here as it does after a normal end, so a caller has to look at
    // writeFailed to tell them apart.
    EXPECT_EQ(DownloadThreadProc(run.job), 1);
    EXPECT_TRUE(run.job.writeFailed);
    EXPECT_EQ(run.job.linesSent, 0);
    std::fclose(f);
}

TEST(PortWriter, KeepsItsOwnDescriptor)
{
    BoardLine pty;
    PortWriter port(pty.slave);
    ASSERT_TRUE(port.valid());
    // The duplicate gives the destructor a descriptor it can still close. It is made before the
    // close, so it gets another number, and the writer cannot work by the old one.
    int original = ::dup(pty.slave);
    ::close(pty.slave);  // the interface thread closed the port
    pty.slave = original;
    EXPECT_TRUE(port.Write("still\n"));
    EXPECT_EQ(pty.drain(), "still\n");
    EXPECT_FALSE(PortWriter(-1).Write("x"));
}

TEST(PortWriter, ACancelledWriteToALineThatTakesNothingGivesUp)
{
    BoardLine pty;  // never read: the line fills up
    PortWriter port(pty.slave);
    // Starts as true, so the test passes only if the thread really stored false.
    bool written = true;
    std::thread writer([&] { written = port.Write(std::string(1 << 20, 'S')); });
    EXPECT_TRUE(pty.holdsBytes()) << "the write is under way";
    port.Cancel();
    writer.join();
    EXPECT_FALSE(written);
    // A cancel lasts: later writes through the same writer fail at once, even a short one.
    EXPECT_FALSE(port.Write("x"));
}

}  // namespace
