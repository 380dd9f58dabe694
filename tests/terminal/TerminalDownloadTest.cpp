/*
 * Runs downloads through a whole terminal window, from the menu or downloadFile to the bytes that
 * reach the board over a socat line. The interface thread runs the event loop in WaitUntil while
 * the download sends on a thread of its own, and where much data flows, the fixture reads the
 * board on a third. What arrives is the load command, here "l" and a line feed, followed by the
 * file's lines without their carriage returns. The tests also check the status bar, the message
 * boxes, the caret and which commands are refused in the meantime.
 */
#include "TerminalFixture.h"
#include "tests/support/MenuDriver.h"

#include <QMouseEvent>

#include <atomic>
#include <cstdio>
#include <thread>

namespace {

// Motorola S-records of 32 data bytes each, CR LF line ends, about `bytes` long.
std::string SRecordFile(size_t bytes)
{
    std::string text = "S00600004844521B\r\n";
    char line[128];
    // Each record carries 32 bytes and takes 76 characters with its line end, so a file of a
    // megabyte has nearly 14,000 lines. The address field has four digits and starts again at 0000
    // after FFFF.
    for (unsigned address = 0; text.size() < bytes; address += 32) {
        // 0x23 is the record's byte count: two address bytes, 32 data bytes and the checksum
        // itself. The checksum is the complement of the low byte of the sum. For address 0 the
        // data adds up to 3472, the sum is 3507 or DB3, and the record ends in 4C.
        unsigned sum = 0x23 + (address >> 8 & 0xFF) + (address & 0xFF);
        int n = std::snprintf(line, sizeof line, "S123%04X", address & 0xFFFF);
        for (unsigned i = 0; i < 32; ++i) {
            unsigned b = (address + i * 7) & 0xFF;
            sum += b;
            n += std::snprintf(line + n, sizeof line - size_t(n), "%02X", b);
        }
        std::snprintf(line + n, sizeof line - size_t(n), "%02X\r\n", ~sum & 0xFF);
        text += line;
    }
    return text + "S9030000FC\r\n";
}

// 13003 as "13,003".
std::string grouped(long n)
{
    std::string text = std::to_string(n);
    // Works from the right, so an insertion does not move the places still to come. 1234567
    // becomes "1234,567" and then "1,234,567", and 999 stays as it is because i starts at 0.
    for (int i = int(text.size()) - 3; i > 0; i -= 3)
        text.insert(size_t(i), ",");
    return text;
}

std::string withoutCarriageReturns(std::string text)
{
    std::erase(text, '\r');
    return text;
}

class TerminalDownloadTest : public TerminalWindowTest {
protected:
    // A terminal that sends the command and the lines with the given pause.
    TerminalChild* openFast(int linePauseMs = 0)
    {
        TerminalChild* t = open();
        if (t) {
            // The pauses are fields of the window, so they have to be set between opening it and
            // starting a download.
            t->startPause = std::chrono::milliseconds(0);
            t->linePause = std::chrono::milliseconds(linePauseMs);
        }
        return t;
    }
    // A terminal downloading a file of the text; null when none opened.
    TerminalChild* downloading(const std::string& name, const std::string& text, int linePauseMs)
    {
        TerminalChild* t = openFast(linePauseMs);
        if (t) {
            std::string path = writeFile(name, text);
            // Returns while the download is still running. The caller has to wait for the
            // downloading flag to clear before it looks at the result.
            t->downloadFile(path.c_str());
        }
        return t;
    }
    // The board reads on its own thread while the interface thread goes on.
    void startReading()
    {
        reader = std::thread([this] {
            // The wait is cut to 20 ms so that the stop flag is noticed soon. The loop also ends
            // once the board has hung up.
            while (!stopReading.load() && board.waitForBytes(20)) {
                std::string got = board.receiveNow();
                // Bytes are read outside the lock and appended under it, since the interface
                // thread looks at the same string.
                std::lock_guard<std::mutex> lock(receivedMutex);
                received += got;
            }
        });
    }
    std::string stopAndTake()
    {
        // The flag is not cleared again, so a test can start the reader once.
        stopReading.store(true);
        if (reader.joinable())
            reader.join();
        // No lock is needed after the join. The last read picks up what arrived after the reader's
        // final round.
        return received + board.receiveNow();
    }
    size_t receivedSoFar()
    {
        std::lock_guard<std::mutex> lock(receivedMutex);
        return received.size();
    }
    void TearDown() override
    {
        // Joins the reader even when an assertion has left the test early, because destroying a
        // running std::thread ends the program. It comes before the base class takes down what the
        // reader uses.
        stopAndTake();
        TerminalWindowTest::TearDown();
    }

    std::thread reader;
    std::atomic<bool> stopReading {false};
    std::mutex receivedMutex;
    std::string received;
};

TEST_F(TerminalDownloadTest, AMegabyteReachesTheBoardWholeAndInOrder)
{
    TerminalChild* t = openFast();
    ASSERT_NE(t, nullptr);
    std::string text = SRecordFile(1 << 20);
    std::string path = writeFile("program.s19", text);
    // The board has to read from the start, or the line would fill and the download would never
    // finish.
    startReading();
    board.send("ready\r\n");
    t->downloadFile(path.c_str());
    ASSERT_TRUE(t->data().downloading);
    EXPECT_EQ(StatusBarWindow->partText(0).toStdString(),
        "Loading to target: 0 of " + grouped(std::count(text.begin(), text.end(), '\n')) +
            " lines");
    EXPECT_FALSE(t->data().caretShown);
    const std::vector<TerminalMenuItem> during = t->ContextMenuItems();
    // While a download runs the menu shrinks to this one item.
    ASSERT_EQ(during.size(), 1u);
    EXPECT_EQ(during[0].text, "Stop load");

    // Meanwhile the screen keeps showing the board, a second download and closing are refused.
    EXPECT_TRUE(shows(t, "ready"));
    t->downloadFile(path.c_str());
    EXPECT_FALSE(frame->closeChild(frame->subWindowOf(t)));
    // One box for two refused requests: the second download is dropped silently, and closing gives
    // the message.
    EXPECT_EQ(boxTexts(dialogs), std::vector<std::string> {"Download in progress, can't quit now"});

    ASSERT_TRUE(WaitUntil([&] { return !t->data().downloading; }, 120000));
    std::string got = stopAndTake();
    // The 2 is the load command with its line feed. Comparing the size first, and the text as a
    // plain bool, keeps a failure from printing a megabyte.
    ASSERT_EQ(got.size(), 2 + withoutCarriageReturns(text).size());
    EXPECT_TRUE(got == "l\n" + withoutCarriageReturns(text))
        << "the load command, then every line in order";
    EXPECT_EQ(StatusBarWindow->partText(0), "Ready");
    EXPECT_TRUE(t->data().caretShown);
    EXPECT_EQ(t->data().lastFile, path);
    EXPECT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(t->ContextMenuItems()[0].text.rfind("Reload ( ", 0), 0u);
}

TEST_F(TerminalDownloadTest, FileCloseAsksTheTerminalWhichRefusesWhileItDownloads)
{
    // The board reads nothing yet, so the line fills and the download waits on it.
    TerminalChild* t = downloading("held.s19", SRecordFile(1 << 20), 0);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->data().downloading);
    EXPECT_TRUE(ChooseMenuItem(*frame, frame->menu(0), IDM_CLOSE));
    EXPECT_EQ(boxTexts(dialogs), std::vector<std::string> {"Download in progress, can't quit now"});
    ASSERT_EQ(frame->childWindows().size(), 1);
    // The same window is still there and still downloading, so the refusal neither closed nor
    // stopped anything.
    EXPECT_EQ(frame->childWindows()[0]->widget(), t);
    EXPECT_TRUE(t->data().downloading);

    // Reading begins before the stop, so the line that filled up can drain.
    startReading();
    t->RunContextChoice(IDM_STOPLOAD);
    ASSERT_TRUE(WaitUntil([&] { return !t->data().downloading; }));
    EXPECT_TRUE(ChooseMenuItem(*frame, frame->menu(0), IDM_CLOSE));
    EXPECT_TRUE(WaitUntil([t] {
        // The window may be gone by now. The pointer is only compared with the list and not
        // followed.
        const auto& list = TerminalWindows();
        return std::find(list.begin(), list.end(), t) == list.end();
    }));
    EXPECT_TRUE(frame->childWindows().isEmpty());
    EXPECT_EQ(dialogs.boxes.size(), 1u);
}

TEST_F(TerminalDownloadTest, StopLoadSendsTheStopByteAndEndsBetweenLines)
{
    // The carriage returns are taken out beforehand, so what arrives can be compared with this
    // text position by position.
    const std::string text = withoutCarriageReturns(SRecordFile(200000));
    startReading();
    // More than 2,600 lines with a pause of 1 ms last over two seconds, so the download is still
    // under way after the first 20,000 bytes.
    TerminalChild* t = downloading("stop.s19", text, 1);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return receivedSoFar() > 20000; }));
    t->RunContextChoice(IDM_STOPLOAD);  // posted, as the menu does
    ASSERT_TRUE(WaitUntil([&] { return !t->data().downloading; }));
    std::string got = stopAndTake();
    // The stop byte must arrive exactly once. It is then taken out, wherever it stands, so that
    // the rest can be checked as the load command and a run of whole lines.
    ASSERT_EQ(std::count(got.begin(), got.end(), '\x04'), 1);
    std::erase(got, '\x04');
    ASSERT_EQ(got.rfind("l\n", 0), 0u);
    got.erase(0, 2);
    EXPECT_LT(got.size(), text.size());
    EXPECT_EQ(got, text.substr(0, got.size())) << "a prefix of whole lines";
    EXPECT_EQ(got.back(), '\n');
    EXPECT_EQ(StatusBarWindow->partText(0), "Ready");
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(TerminalDownloadTest, TheBoardHangingUpEndsTheDownloadWithAMessage)
{
    TerminalChild* t = downloading("gone.s19", SRecordFile(200000), 1);
    ASSERT_NE(t, nullptr);
    const std::string path = work.filePath("gone.s19").toStdString();
    // Waits for the first bytes, so that the line breaks during the download and not before it.
    ASSERT_TRUE(WaitUntil([&] { return !board.receiveNow().empty(); }));
    board.hangUp();
    ASSERT_TRUE(WaitUntil([&] { return !t->data().downloading; }, 30000));
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, "Can't write to the serial port, download aborted: " + path);
    EXPECT_EQ(StatusBarWindow->partText(0), "Ready");
    // The terminal does not go on looking alive.
    EXPECT_TRUE(WaitUntil([&] {
        return t->windowTitle().toStdString() == "(COM1:9600,N,8,1)  Disconnected";
    })) << t->windowTitle().toStdString();
    EXPECT_TRUE(closeTerminal(t));
}

// Often the termination record: without it the board never learns the start.
TEST_F(TerminalDownloadTest, ALastLineWithoutALineFeedIsSentWithOne)
{
    TerminalChild* t = openFast();
    ASSERT_NE(t, nullptr);
    // A line feed is added to a last line that has text but no end. A carriage return alone after
    // the last line feed makes no further line.
    const std::pair<std::string, std::string> files[] = {
        {"S1 a\r\nS9030000FC", "l\nS1 a\nS9030000FC\n"},
        {"S1 a\r\nS9030000FC\r", "l\nS1 a\nS9030000FC\n"},
        {"S1 a\r\n\r", "l\nS1 a\n"},  // nothing after the last line feed
    };
    for (const auto& [text, sent] : files) {
        std::string path = writeFile("unended.s19", text);
        t->downloadFile(path.c_str());
        ASSERT_TRUE(WaitUntil([&] { return !t->data().downloading; }));
        // Receiving until the line is quiet also empties it, so the next file's bytes are not
        // mixed with these.
        EXPECT_EQ(board.receive(), sent);
    }
    EXPECT_TRUE(dialogs.boxes.empty());
}

// The status bar counts the lines sent against the lines in the file, so that a
// slow download can be told from a hung one.
TEST_F(TerminalDownloadTest, TheStatusBarCountsTheLinesSent)
{
    const int lines = 600;
    std::string text;
    for (int i = 0; i < lines; ++i)
        text += "S1" + std::to_string(i) + "\r\n";
    startReading();
    // 600 lines with 2 ms after each take over a second, long enough to catch a count between the
    // first line and the last.
    TerminalChild* t = downloading("count.s19", text, 2);
    ASSERT_NE(t, nullptr);
    const std::string total = " of " + std::to_string(lines) + " lines";
    EXPECT_EQ(StatusBarWindow->partText(0).toStdString(), "Loading to target: 0" + total);
    long shown = 0;
    ASSERT_TRUE(WaitUntil(
        [&] {
            std::string status = StatusBarWindow->partText(0).toStdString();
            const std::string prefix = "Loading to target: ";
            // The length is tested first, because the subtraction in the comparison would wrap for
            // a shorter text such as "Ready".
            if (status.rfind(prefix, 0) != 0 || status.size() < prefix.size() + total.size() ||
                status.compare(status.size() - total.size(), total.size(), total) != 0)
                return false;
            // std::stol stops at the blank after the number. It would stop at a comma as well, so
            // this works because a total of 600 keeps the count below 1,000.
            shown = std::stol(status.substr(prefix.size()));
            return shown > 0 && shown < lines;
        },
        60000))
        << StatusBarWindow->partText(0).toStdString();
    // What the count says has gone reaches the board.
    EXPECT_TRUE(WaitUntil(
        [&] {
            std::lock_guard<std::mutex> lock(receivedMutex);
            // One more than the count, because the load command ends in a line feed too.
            return std::count(received.begin(), received.end(), '\n') >= shown + 1;
        },
        60000));
    ASSERT_TRUE(WaitUntil([&] { return !t->data().downloading; }, 60000));
    EXPECT_EQ(StatusBarWindow->partText(0), "Ready");
    EXPECT_EQ(stopAndTake(), "l\n" + withoutCarriageReturns(text));
}

TEST_F(TerminalDownloadTest, TheLoadCommandsEscapesAndAMissingFile)
{
    TerminalChild* t = openFast();
    ASSERT_NE(t, nullptr);
    t->data().config.loadCommand = "l\\x";
    std::string path = writeFile("short.s19", "S1 a\r\n\r\nSX stop\nS1 b\nS9 no line end");
    t->downloadFile(path.c_str());
    ASSERT_TRUE(WaitUntil([&] { return !t->data().downloading; }));
    // The bad escape is dropped and the "l" goes out without a line end, so the first record
    // follows directly. The empty line is sent, and SX ends the download before "S1 b".
    EXPECT_EQ(board.receive(), "lS1 a\n\n");
    EXPECT_EQ(boxTexts(dialogs),
        std::vector<std::string> {"Illegal escape character 'x' in load command, ignored"});

    // Nothing to send: no load command goes out, so the board is not left waiting.
    const std::string unsendable[] = {
        work.filePath("missing.s19").toStdString(), work.path().toStdString()};
    for (const std::string& bad : unsendable) {
        dialogs.boxes.clear();
        t->downloadFile(bad.c_str());
        EXPECT_FALSE(t->data().downloading) << bad;
        EXPECT_EQ(boxTexts(dialogs), std::vector<std::string> {"Can't open (load): " + bad});
        // Silence is expected here, so this waits 300 ms instead of the usual five seconds.
        EXPECT_EQ(board.receive(100, 300), "") << bad;
        EXPECT_EQ(t->data().lastFile, path) << "only a sent file is remembered";
    }
}

// Reports failure without running the function, as when the system has no thread to give.
struct FailingThreads : DownloadThreads {
    bool Start(std::thread&, std::function<void()>) override { return false; }
};

TEST_F(TerminalDownloadTest, AThreadThatCannotStartPutsEverythingBack)
{
    TerminalChild* t = openFast();
    ASSERT_NE(t, nullptr);
    FailingThreads failing;
    // Replaces the thread starter until the end of the test, so it has to be in place before the
    // download begins.
    platform::ScopedInstall<DownloadThreads> install(failing);
    std::string path = writeFile("p.s19", "S1 a\n");
    t->downloadFile(path.c_str());
    EXPECT_EQ(
        boxTexts(dialogs), std::vector<std::string> {"Can't create thread.Operation aborted"});
    EXPECT_FALSE(t->data().downloading);
    EXPECT_TRUE(t->data().caretShown);
    EXPECT_EQ(StatusBarWindow->partText(0), "Ready");
    // The load command is sent before the thread is started, so it has already gone when the start
    // fails.
    EXPECT_EQ(board.receive(), "l\n") << "the command went, no line";
    EXPECT_TRUE(closeTerminal(t));
}

TEST_F(TerminalDownloadTest, ADoubleClickDownloadsTheFileLastChosen)
{
    TerminalChild* t = openFast();
    ASSERT_NE(t, nullptr);
    std::string first = writeFile("first.s19", "S1 first\n");
    std::string chosen = writeFile("chosen.s19", "S1 chosen\n");
    dialogs.ChooseFile(chosen);
    t->RunContextChoice(IDM_LOADFILE);  // "Load New" asks
    ASSERT_TRUE(WaitUntil([&] { return !t->data().downloading; }));
    EXPECT_EQ(board.receive(), "l\nS1 chosen\n");

    // A file passed directly is sent but does not become the file for the double click, which
    // stays with the one chosen in the dialog.
    t->downloadFile(first.c_str());
    ASSERT_TRUE(WaitUntil([&] { return !t->data().downloading; }));
    // Takes away the output of the first file, so that the next check sees what the double click
    // sent and nothing else.
    board.receive();
    QTest::mouseDClick(t, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return !t->data().downloading; }));
    EXPECT_EQ(board.receive(), "l\nS1 chosen\n") << "the frame sends LoadFilePath";

    // Long enough that even a file of one line is still downloading when the double click arrives.
    // If the click were not ignored, the text would reach the board twice.
    t->linePause = std::chrono::milliseconds(300);
    t->RunContextChoice(ReloadItem);
    ASSERT_TRUE(t->data().downloading);
    QTest::mouseDClick(t, Qt::LeftButton);  // ignored while downloading
    ASSERT_TRUE(WaitUntil([&] { return !t->data().downloading; }));
    EXPECT_EQ(board.receive(), "l\nS1 chosen\n");
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(TerminalDownloadTest, AWindowDestroyedDuringADownloadEndsItsThreadFirst)
{
    // About 1,300 lines at 5 ms each last over six seconds, so the thread is certainly at work
    // when the frame goes.
    TerminalChild* t = downloading("long.s19", SRecordFile(100000), 5);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->data().downloading);
    // Destroys the terminal along with the frame, so t must not be used after this. The thread
    // works with the window's data and therefore has to end before that data is freed.
    frame.reset();  // the program ends under it
    EXPECT_TRUE(TerminalWindows().empty());
}

}  // namespace
