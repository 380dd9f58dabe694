#include "ShellFixture.h"

#include "shell/Startup.h"

#include <QFontInfo>

#include <filesystem>
#include <unistd.h>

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
        std::filesystem::current_path(before);
        ShellFixture::TearDown();
    }
    std::filesystem::path before;
};

TEST_F(StartupTest, ProgramDirectoryBecomesCurrent)
{
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("korvane-start-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::vector<int> types;
    frame->hooks.SetTargetType = [&](int type) {
        types.push_back(type);
        return 0;
    };
    GetFileDialogState().LoadFilePath = "/old.s19";

    EXPECT_EQ(InitStartupPaths((dir / "korvane").c_str()), 1);
    EXPECT_EQ(std::filesystem::current_path(), dir);
    EXPECT_EQ(GetStartupState().programDirectory, dir.string());
    EXPECT_EQ(GetStartupState().helpFilePath, (dir / "tarnik_kaltu.chm").string());
    EXPECT_EQ(types, std::vector<int>{12});
    EXPECT_TRUE(GetFileDialogState().LoadFilePath.empty());
    EXPECT_TRUE(dialogs.boxes.empty());
    std::filesystem::current_path(before);
    std::filesystem::remove_all(dir);
}

TEST_F(StartupTest, NoProgramPathShowsTheBoxAndSetsNoTarget)
{
    bool typeSet = false;
    frame->hooks.SetTargetType = [&](int) {
        typeSet = true;
        return 0;
    };
    EXPECT_EQ(InitStartupPaths(""), 0);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, "Can't retrieve start directory");
    EXPECT_FALSE(typeSet);
    EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST_F(StartupTest, FixedFontsAreFixedPitchAndMeasured)
{
    CreateFixedFonts(frame.get());
    const StartupState& state = GetStartupState();
    EXPECT_TRUE(QFontInfo(state.FixedFont).fixedPitch());
    EXPECT_GT(state.lineHeight, 0);
    EXPECT_GT(state.charWidth, 0);
    EXPECT_LE(QFontMetrics(state.OutputFont).height(), state.lineHeight);
}

} // namespace
