/*
 * Checks the start-up steps one by one, then a whole run of WinMain. Start-up changes the current
 * directory, which belongs to the whole process, so each test that may move it puts it back.
 * WinMain blocks in its event loop, so whatever is to happen during the run is queued beforehand.
 */
#include "ShellFixture.h"

#include "shell/Program.h"
#include "shell/Startup.h"
#include "tests/support/TempDirectory.h"

#include <QApplication>
#include <QFontInfo>
#include <QMenuBar>
#include <QTimer>

#include "shell/Commands.h"
#include "shell/StatusBar.h"

#include <filesystem>

namespace {

class StartupTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        before = std::filesystem::current_path();
    }
    void TearDown() override
    {
        // Runs even when an assertion ended the test early, so later tests start in the usual
        // directory.
        std::filesystem::current_path(before);
        ShellFixture::TearDown();
    }
    std::filesystem::path before;
};

TEST_F(StartupTest, ProgramDirectoryBecomesCurrent)
{
    TempDirectory scratch;
    const std::filesystem::path dir = scratch.path;
    // A leftover path that start-up must clear.
    GetFileDialogState().LoadFilePath = "/old.s19";

    // Only the directory part matters: the test creates no file of this name.
    EXPECT_EQ(InitStartupPaths((dir / "korvane").c_str()), 1);
    EXPECT_EQ(std::filesystem::current_path(), dir);
    EXPECT_EQ(GetStartupState().programDirectory, dir.string());
    EXPECT_EQ(GetStartupState().helpFilePath, (dir / "tarnik_kaltu.chm").string());
    EXPECT_EQ(hooks.calls, std::vector<std::string> {"target type 12"});
    EXPECT_TRUE(GetFileDialogState().LoadFilePath.empty());
    EXPECT_TRUE(dialogs.boxes.empty());
    // Leaves the scratch directory before its object goes out of scope, which is earlier than
    // TearDown.
    std::filesystem::current_path(before);
}

TEST_F(StartupTest, NoProgramPathShowsTheBoxAndSetsNoTarget)
{
    EXPECT_EQ(InitStartupPaths(""), 0);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, "Can't retrieve start directory");
    EXPECT_TRUE(hooks.calls.empty());
    EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST_F(StartupTest, FixedFontsAreFixedPitchAndMeasured)
{
    CreateFixedFonts(frame.get());
    const StartupState& state = GetStartupState();
    // QFontInfo describes the font really in use, so a substitute of varying pitch would fail
    // here.
    EXPECT_TRUE(QFontInfo(state.FixedFont).fixedPitch());
    EXPECT_GT(state.lineHeight, 0);
    EXPECT_GT(state.charWidth, 0);
    // Lines of output text must fit the row height used for both drawing and clicks.
    EXPECT_LE(QFontMetrics(state.OutputFont).height(), state.lineHeight);
}

}  // namespace

namespace {

// The whole start-up on the offscreen screen: the loop runs until the frame closes,
// and its result is the exit code.
TEST(WinMain, RunsTheFrameUntilItClosesAndReturnsTheLoopsResult)
{
    // This test has no fixture, so it saves and restores the directory itself.
    std::filesystem::path before = std::filesystem::current_path();
    std::string title, status;
    int menus = 0;
    bool visible = false, stayed = false;
    FakeChild* refusing = nullptr;
    QTimer::singleShot(0, [&] {
        ASSERT_NE(FrameWindow, nullptr);
        title = FrameWindow->windowTitle().toStdString();
        menus = int(FrameWindow->menuBar()->actions().size());
        visible = FrameWindow->isVisible();
        status = StatusBarWindow->partText(0).toStdString();
        // A child that does not agree to close keeps the frame open. Once it agrees, the Exit
        // command can close the frame and end the loop.
        refusing = new FakeChild("terminal");
        refusing->agrees = false;
        FrameWindow->addChild(refusing);
        FrameWindow->close();
        stayed = FrameWindow->isVisible();
        refusing->agrees = true;
        FrameWindow->sendCommand(IDM_EXIT);
    });
    int code = WinMain(*static_cast<QApplication*>(QCoreApplication::instance()));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(title, "Tessik Tarnik 6 for MC68000 (Kaltu)");
    EXPECT_EQ(menus, 5);
    EXPECT_TRUE(visible);
    EXPECT_EQ(status, "Ready");
    EXPECT_TRUE(stayed);
    EXPECT_EQ(FrameWindow, nullptr);
    EXPECT_EQ(std::filesystem::current_path().string(),
        QCoreApplication::applicationDirPath().toStdString());

    // A second run in the same process, ended with code 3, shows that the loop's result is passed
    // on and is not a fixed 0.
    QTimer::singleShot(0, [] { QCoreApplication::exit(3); });
    EXPECT_EQ(WinMain(*static_cast<QApplication*>(QCoreApplication::instance())), 3);
    std::filesystem::current_path(before);
}

}  // namespace
