#include "shell/FileDialogs.h"

#include "platform/RecordingDialogs.h"

#include <gtest/gtest.h>

namespace {

using platform::FileDialogRequest;

class FileDialogs : public ::testing::Test {
protected:
    // The state outlives a single test, so it is reset here; otherwise the directory chosen in one
    // test would show up as the proposal in the next.
    void SetUp() override { GetFileDialogState() = FileDialogState(); }
    platform::RecordingDialogs dialogs;
};

TEST_F(FileDialogs, LoadFileRemembersOnlyAChoice)
{
    FileDialogState& state = GetFileDialogState();
    dialogs.ChooseFile("/work/board/blink.s19");
    EXPECT_EQ(BrowseLoadFile(), 1);
    EXPECT_EQ(state.LoadFilePath, "/work/board/blink.s19");
    EXPECT_EQ(state.LoadFileDirectory, "/work/board");

    // A cancelled dialog returns 0 and must leave both the path and its directory as the first
    // choice set them.
    dialogs.CancelFile();
    EXPECT_EQ(BrowseLoadFile(), 0);
    EXPECT_EQ(state.LoadFilePath, "/work/board/blink.s19");
    EXPECT_EQ(state.LoadFileDirectory, "/work/board");

    ASSERT_EQ(dialogs.fileDialogs.size(), 2u);
    const FileDialogRequest& first = dialogs.fileDialogs[0];
    EXPECT_EQ(first.title, "Load File");
    EXPECT_EQ(first.kind, FileDialogRequest::Kind::Open);
    EXPECT_TRUE(first.pathMustExist);
    EXPECT_EQ(first.filterIndex, 0);
    EXPECT_EQ(first.initialName, "");
    EXPECT_EQ(first.directory, "");
    ASSERT_EQ(first.filters.size(), 3u);
    EXPECT_EQ(first.filters[0].description, "Motorola S-format (.s19)");
    EXPECT_EQ(first.filters[0].patterns, "*.s19");
    EXPECT_EQ(first.filters[1].description, "Intel HEX-format (.ihx) ");
    EXPECT_EQ(first.filters[2].description, "Any File (*.*)");
    EXPECT_EQ(first.filters[2].patterns, "*.*");
    // The second dialog proposes the previous choice where it was made.
    EXPECT_EQ(dialogs.fileDialogs[1].initialName, "/work/board/blink.s19");
    EXPECT_EQ(dialogs.fileDialogs[1].directory, "/work/board");
}

// Open and save share the remembered directory. The open leaves /src/a, the save moves it to
// /other, and the cancelled open that follows starts in /other and does not change it.
TEST_F(FileDialogs, SourceDialogsOpenWhereTheLastChoiceWas)
{
    SourceFileDialog& record = GetFileDialogState().sourceDialog;
    dialogs.ChooseFile("/src/a/prog.s68");
    ASSERT_EQ(BrowseSourceFileOpen(record, nullptr, GetSourceFileFilter()), 1);
    EXPECT_EQ(record.fileName, "/src/a/prog.s68");
    EXPECT_EQ(record.fileTitle, "prog.s68");

    dialogs.ChooseFile("/other/new.asm");
    // The proposed path has a doubled slash; the request must carry it tidied, as /src/a/prog.s68.
    // The 1 asks for the overwrite question.
    ASSERT_EQ(BrowseSourceFileSave(record, "/src//a/prog.s68", 1, GetSourceFileFilter()), 1);
    dialogs.CancelFile();
    EXPECT_EQ(BrowseSourceFileOpen(record, nullptr, GetSourceFileFilter()), 0);
    EXPECT_EQ(GetFileDialogState().SourceDialogDirectory, "/other");

    ASSERT_EQ(dialogs.fileDialogs.size(), 3u);
    const FileDialogRequest& open = dialogs.fileDialogs[0];
    EXPECT_EQ(open.kind, FileDialogRequest::Kind::Open);
    EXPECT_TRUE(open.createPrompt);
    EXPECT_FALSE(open.overwritePrompt);
    EXPECT_EQ(open.defaultExtension, "asm");
    EXPECT_EQ(open.directory, "");
    ASSERT_EQ(open.filters.size(), 3u);
    EXPECT_EQ(open.filters[0].description, "Source File (.asm,.s68)");
    EXPECT_EQ(open.filters[0].patterns, "*.asm;*.s68");
    EXPECT_EQ(open.filters[1].description, "List Files (.lst)");
    EXPECT_EQ(open.filters[2].description, "Any File (*.*)");

    const FileDialogRequest& save = dialogs.fileDialogs[1];
    EXPECT_EQ(save.kind, FileDialogRequest::Kind::Save);
    EXPECT_TRUE(save.overwritePrompt);
    EXPECT_EQ(save.defaultExtension, "asm");
    EXPECT_EQ(save.initialName, "/src/a/prog.s68");
    EXPECT_EQ(save.directory, "/src/a");
    EXPECT_EQ(dialogs.fileDialogs[2].directory, "/other");
}

TEST_F(FileDialogs, SaveWithoutOverwriteQuestion)
{
    SourceFileDialog& record = GetFileDialogState().sourceDialog;
    // A bare file name has no directory part, so the remembered directory stays empty.
    dialogs.ChooseFile("x.s68");
    ASSERT_EQ(BrowseSourceFileSave(record, nullptr, 0, GetSourceFileFilter()), 1);
    EXPECT_FALSE(dialogs.fileDialogs[0].overwritePrompt);
    EXPECT_EQ(GetFileDialogState().SourceDialogDirectory, "");
}

}  // namespace
