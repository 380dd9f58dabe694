// korvane and the device library on an X server with a window manager, where
// placement, stacking, focus and activation are the window manager's: checked
// with the server's own answers and grabs of its screen, driven with xdotool.

#include "DesktopSession.h"

#include "shell/Splash.h"
#include "tests/support/TempDirectory.h"

#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace desktop;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const char FrameCaption[] = "Tessik Tarnik 6 for MC68000 (Kaltu)";
const char ProgramTitle[] = "Tarnik 6 for MC68000 (Kaltu)";

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        if (!session.Start(error))
            FAIL() << "The desktop tests cannot run: " << error;
    }

    std::string Id(XWindow w) { return std::to_string(w); }

    // Clicks at a point of the screen with the first button.
    bool Click(int x, int y)
    {
        return session.Xdotool(
            {"mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"});
    }

    // Clicks as a hand does, the button held down a moment: what happens on the
    // press happens before the release.
    bool HeldClick(int x, int y)
    {
        return session.Xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y),
            "mousedown", "1", "sleep", "0.3", "mouseup", "1"});
    }

    bool Activate(XWindow w) { return session.Xdotool({"windowactivate", "--sync", Id(w)}); }

    // Waits until another window than the one given has the input focus.
    XWindow WaitForFocusAwayFrom(XWindow w)
    {
        XWindow focused = 0;
        DesktopSession::WaitUntil(
            [&] {
                focused = session.FocusedManagedWindow();
                return focused && focused != w;
            },
            20s);
        return focused && focused != w ? focused : 0;
    }

    std::string WriteFile(const std::string& name, const std::string& text)
    {
        const std::string path = session.Folder() + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    DesktopSession session;
};

// Where the splash picture shows on the screen, found from its pixels.
struct SplashSighting {
    bool seen = false;
    bool whole = false;  // every compared pixel showed, the picture inside the frame
    Rect at;  // the picture's place on the screen, parts outside the frame included
    int compared = 0;
};

// Parts of the picture that the splash's own text never covers.
const Rect PlainParts[] = {{230, 0, 170, 64}, {0, 64, 400, 3}, {0, 276, 400, 18}};

SplashSighting FindSplash(const Grab& grab, const Rect& frame, const QImage& picture)
{
    SplashSighting best;
    if (grab.pixels.empty())
        return best;
    const auto colour = [&](int x, int y) { return uint32_t(picture.pixel(x, y)) & 0xFFFFFF; };
    // The footer shows in every placement the frame leaves partly visible.
    const int ax = 300, ay = 288;
    const uint32_t anchor = colour(ax, ay);
    const Rect visible {std::max(frame.x, grab.area.x), std::max(frame.y, grab.area.y),
        std::min(frame.right(), grab.area.right()) - std::max(frame.x, grab.area.x),
        std::min(frame.bottom(), grab.area.bottom()) - std::max(frame.y, grab.area.y)};
    int tried = 0;
    for (int sy = visible.y; sy < visible.bottom(); ++sy)
        for (int sx = visible.x; sx < visible.right(); ++sx) {
            if (grab.at(sx, sy) != anchor || ++tried > 4000)
                continue;
            const int ox = sx - ax, oy = sy - ay;
            int compared = 0, wrong = 0, hidden = 0;
            for (const Rect& part : PlainParts)
                for (int y = part.y; y < part.bottom(); ++y)
                    for (int x = part.x; x < part.right(); x += 2) {
                        const int px = ox + x, py = oy + y;
                        if (px < visible.x || py < visible.y || px >= visible.right() ||
                            py >= visible.bottom()) {
                            ++hidden;
                            continue;
                        }
                        ++compared;
                        if (grab.at(px, py) != colour(x, y))
                            ++wrong;
                    }
            if (compared < 1000 || wrong * 50 > compared || compared <= best.compared)
                continue;
            best.seen = true;
            best.at = {ox, oy, picture.width(), picture.height()};
            best.compared = compared;
            best.whole = hidden == 0 && frame.contains(best.at);
        }
    return best;
}

TEST_F(DesktopTest, SplashIsCentredOverTheFrameAndGoesAfterItsTime)
{
    const auto launched = Clock::now();
    Program& korvane = session.Launch({KORVANE});
    const XWindow frame = session.WaitForWindow(FrameCaption, 30s);
    ASSERT_NE(frame, 0u) << session.ProgramOutput(korvane);
    const QImage picture = LoadDibResource(SplashPictureName).convertToFormat(QImage::Format_RGB32);

    // The splash as the screen shows it, once the frame holds still around it.
    SplashSighting sighting;
    Rect shownFrame;
    DesktopSession::WaitUntil(
        [&] {
            const Rect before = session.Geometry(frame);
            const Grab grab = session.GrabScreen(before);
            const Rect after = session.Geometry(frame);
            if (before.x != after.x || before.y != after.y || before.width != after.width ||
                before.height != after.height)
                return false;
            const SplashSighting now = FindSplash(grab, before, picture);
            if (now.seen) {
                sighting = now;
                shownFrame = before;
            }
            return now.whole;
        },
        15s);
    ASSERT_TRUE(sighting.seen) << "the splash never showed; the frame is "
                               << Describe(session.Geometry(frame));
    const Rect& s = sighting.at;
    const int dx = (s.x + s.width / 2) - (shownFrame.x + shownFrame.width / 2);
    const int dy = (s.y + s.height / 2) - (shownFrame.y + shownFrame.height / 2);
    ASSERT_TRUE(sighting.whole) << "the splash shows only in part: the picture is at "
                                << Describe(s) << ", the frame " << Describe(shownFrame);
    // Centred in the frame's client area, which the menu bar and the status bar
    // shift a little downwards from the frame's middle.
    EXPECT_LE(std::abs(dx), 4) << "splash " << Describe(s) << ", frame " << Describe(shownFrame);
    EXPECT_LE(std::abs(dy), 16) << "splash " << Describe(s) << ", frame " << Describe(shownFrame);

    // Its timer ends it; never before its four seconds from the program's start.
    const bool gone = DesktopSession::WaitUntil(
        [&] {
            const Rect now = session.Geometry(frame);
            return !FindSplash(session.GrabScreen(now), now, picture).seen;
        },
        20s);
    const auto shown = Clock::now() - launched;
    EXPECT_TRUE(gone) << "the splash still shows";
    EXPECT_GE(shown, std::chrono::milliseconds(SplashMilliseconds - 200));
}

TEST_F(DesktopTest, LibraryBoxOpensAboveTheDeviceWindowAtItsPlace)
{
    // A file of a size no disc has: the controller's unowned box says so.
    const std::string image = WriteFile("odd.dsk", std::string(1000, 'x'));
    Program& host = session.Launch({DESKTOP_HOST, "14", "Floppy"});
    const XWindow device = session.WaitForWindow("Floppy", 30s);
    ASSERT_NE(device, 0u) << session.ProgramOutput(host);

    // The device window where a box without owner opens: the screen's centre.
    const Rect screen = session.Screen();
    Rect place = session.Geometry(device);
    const int x = screen.width / 2 - place.width / 2, y = screen.height / 2 - place.height / 2;
    ASSERT_TRUE(session.Xdotool(
        {"windowmove", "--sync", Id(device), std::to_string(x), std::to_string(y)}));
    ASSERT_TRUE(DesktopSession::WaitUntil(
        [&] {
            place = session.Geometry(device);
            return place.intersects({screen.width / 2 - 20, screen.height / 2 - 20, 40, 40});
        },
        10s))
        << "the floppy window stays at " << Describe(place);

    // Drive 0's front inserts a disc: the file dialog, then the box.
    ASSERT_TRUE(Click(place.x + 20 + 92, place.y + 30 + 23));
    const XWindow chooser = session.WaitForWindow("Disk image file", 20s);
    ASSERT_NE(chooser, 0u) << "no file dialog; " << session.ProgramOutput(host);
    ASSERT_TRUE(
        DesktopSession::WaitUntil([&] { return session.FocusedManagedWindow() == chooser; }, 10s));
    ASSERT_TRUE(session.Xdotool({"type", "--delay", "5", image}));
    ASSERT_TRUE(session.Xdotool({"key", "Return"}));
    const XWindow box = session.WaitForWindow("Virtual disc properties", 20s);
    ASSERT_NE(box, 0u) << "no box; " << session.ProgramOutput(host);

    const Rect boxPlace = session.Geometry(box);
    place = session.Geometry(device);
    ASSERT_TRUE(boxPlace.intersects(place))
        << "box " << Describe(boxPlace) << ", device window " << Describe(place);
    EXPECT_GT(session.StackingPosition(box), session.StackingPosition(device))
        << "the box " << Describe(boxPlace) << " is under the device window " << Describe(place);
}

// The caret of a cleared console sits at its screen's top-left corner, the only
// pixels there that are not black.
bool CaretShows(DesktopSession& session, XWindow console)
{
    const Rect client = session.Geometry(console);
    const Rect caret {client.x, client.bottom() - 260, 8, 13};
    const Grab grab = session.GrabScreen(caret);
    for (uint32_t pixel : grab.pixels)
        if (pixel != 0)
            return true;
    return false;
}

TEST_F(DesktopTest, ActivatedConsoleTakesTheFocusAndDrawsItsCaret)
{
    Program& host = session.Launch({DESKTOP_HOST, "10", "Console A", "10", "Console B"});
    const XWindow a = session.WaitForWindow("Console A", 30s);
    const XWindow b = session.WaitForWindow("Console B", 30s);
    ASSERT_NE(a, 0u) << session.ProgramOutput(host);
    ASSERT_NE(b, 0u) << session.ProgramOutput(host);
    // One above the other, both whole on the screen.
    ASSERT_TRUE(session.Xdotool({"windowmove", "--sync", Id(a), "40", "60"}));
    ASSERT_TRUE(session.Xdotool({"windowmove", "--sync", Id(b), "40", "460"}));

    for (XWindow active : {a, b, a}) {
        const XWindow other = active == a ? b : a;
        SCOPED_TRACE(session.Name(active));
        ASSERT_TRUE(Activate(active));
        EXPECT_TRUE(DesktopSession::WaitUntil(
            [&] {
                return session.FocusedManagedWindow() == active && CaretShows(session, active) &&
                    !CaretShows(session, other);
            },
            10s))
            << "focus on " << session.Name(session.FocusedManagedWindow())
            << "; caret drawn in the activated console: " << CaretShows(session, active)
            << ", in the other: " << CaretShows(session, other);
    }
}

TEST_F(DesktopTest, ClickAfterTheOutsideChangeQuestionActivatesTheOtherEditor)
{
    const std::string first = WriteFile("first.s68", "\tnop\n");
    const std::string second = WriteFile("second.s68", "\trts\n");
    Program& korvane = session.Launch({KORVANE});
    const XWindow frame = session.WaitForWindow(FrameCaption, 30s);
    ASSERT_NE(frame, 0u) << session.ProgramOutput(korvane);
    const auto caption = [&](const std::string& name) {
        return std::string(FrameCaption) + " - [" + name + "]";
    };
    const auto captionBecomes = [&](const std::string& wanted) {
        return DesktopSession::WaitUntil([&] { return session.Name(frame) == wanted; }, 20s);
    };

    // File > Open through Ctrl+O and the dialog, as a user types a path.
    for (const std::string& path : {first, second}) {
        ASSERT_TRUE(Activate(frame));
        ASSERT_TRUE(session.Xdotool({"key", "ctrl+o"}));
        ASSERT_NE(WaitForFocusAwayFrom(frame), 0u) << "no Open dialog";
        ASSERT_TRUE(session.Xdotool({"type", "--delay", "5", path}));
        ASSERT_TRUE(session.Xdotool({"key", "Return"}));
        const std::string name = path.substr(path.rfind('/') + 1);
        ASSERT_TRUE(captionBecomes(caption(name))) << session.Name(frame);
    }
    // Windows > Tile: the second (top) editor above, the first below it.
    ASSERT_TRUE(session.Xdotool({"key", "alt+w"}));
    ASSERT_TRUE(session.Xdotool({"key", "t"}));

    // The first file changes outside; a click into its editor asks about it, once
    // the click is over: a box that comes up while the button is down takes its
    // release, and the next click would land in this editor whatever it hits.
    WriteFile("first.s68", "\tnop\n\tnop\n");
    struct timespec later[2] = {{std::time(nullptr) + 10, 0}, {std::time(nullptr) + 10, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, first.c_str(), later, 0), 0);
    const Rect area = session.Geometry(frame);
    ASSERT_TRUE(HeldClick(area.x + area.width / 2, area.y + area.height * 3 / 4));
    const XWindow question = session.WaitForWindow(ProgramTitle, 20s);
    ASSERT_NE(question, 0u) << "no question; the frame says " << session.Name(frame);
    ASSERT_TRUE(
        DesktopSession::WaitUntil([&] { return session.FocusedManagedWindow() == question; }, 10s));
    ASSERT_TRUE(session.Xdotool({"key", "Escape"}));  // No: keep the editor's text
    ASSERT_TRUE(
        DesktopSession::WaitUntil([&] { return session.FocusedManagedWindow() == frame; }, 10s));

    // The next click into the other editor activates it, and typing goes there.
    ASSERT_TRUE(Click(area.x + area.width / 2, area.y + area.height / 3));
    EXPECT_TRUE(captionBecomes(caption("second.s68"))) << session.Name(frame);
    ASSERT_TRUE(session.Xdotool({"type", "x"}));
    EXPECT_TRUE(captionBecomes(caption("second.s68 *"))) << session.Name(frame);
}

// The session's folder is made where TMPDIR says, not under a fixed /tmp.
TEST(DesktopSessionTest, FolderIsMadeInTheSystemsTemporaryFolder)
{
    TempDirectory temporary;
    const char* saved = std::getenv("TMPDIR");
    const std::string before = saved ? saved : "";
    setenv("TMPDIR", temporary.path.c_str(), 1);
    {
        DesktopSession session;
        std::string error;
        const bool started = session.Start(error);
        EXPECT_EQ(std::filesystem::path(session.Folder()).parent_path(), temporary.path);
        EXPECT_TRUE(started) << error;
    }
    if (saved)
        setenv("TMPDIR", before.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

// The test process that the next test kills: a session with korvane on it,
// then its folder and the ids it started on one line, and a wait for the end.
const char KilledSessionMode[] = "DESKTOP_TEST_KILLED_SESSION";

int RunSessionToBeKilled()
{
    DesktopSession session;
    std::string error;
    if (!session.Start(error)) {
        std::printf("error %s\n", error.c_str());
        return 1;
    }
    session.Launch({KORVANE});
    if (!session.WaitForWindow(FrameCaption, 30s)) {
        std::printf("error korvane showed no frame\n");
        return 1;
    }
    std::printf("%s", session.Folder().c_str());
    for (pid_t id : session.Started())
        std::printf(" %d", int(id));
    std::printf("\n");
    std::fflush(stdout);
    for (;;)
        pause();
}

// Still there, and not a zombie waiting for its parent to collect it.
bool Alive(pid_t id)
{
    std::ifstream stat("/proc/" + std::to_string(id) + "/stat");
    std::string pidText, name, state;
    return stat >> pidText >> name >> state && state != "Z" && state != "X";
}

// A run that is killed, by a timeout or a crash, leaves neither the server nor
// the window manager nor korvane running.
TEST(DesktopSessionTest, WhatASessionStartedEndsWhenItsTestIsKilled)
{
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(out[1], 1);
        close(out[0]);
        setenv(KilledSessionMode, "1", 1);
        execl("/proc/self/exe", "desktop_tests", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string line;
    char c = 0;
    while (read(out[0], &c, 1) == 1 && c != '\n')
        line += c;
    close(out[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_FALSE(line.empty() || line.rfind("error", 0) == 0) << line;

    std::istringstream fields(line);
    std::string folder;
    fields >> folder;
    std::vector<pid_t> started;
    for (int id = 0; fields >> id;)
        started.push_back(pid_t(id));
    ASSERT_EQ(started.size(), 3u) << line;
    const bool ended = DesktopSession::WaitUntil(
        [&] {
            for (pid_t id : started)
                if (Alive(id))
                    return false;
            return true;
        },
        20s);
    for (pid_t id : started)
        if (Alive(id))
            kill(id, SIGKILL);  // ours: started by the killed test
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    EXPECT_TRUE(ended) << "still running after the test was killed: " << line;
}

}  // namespace

int main(int argc, char** argv)
{
    if (std::getenv(KilledSessionMode))
        return RunSessionToBeKilled();
    // Only for the splash picture, drawn as korvane draws it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
