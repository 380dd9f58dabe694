/*
 * Drives the assemble command through the frame and its editors, then checks the output window,
 * the files on disk and the status bar. Each test writes its sources into the fixture's directory,
 * opens them, sends IDM_ASSEMBLE and settles before it reads a result. The current directory and
 * the assemble command's state outlive a test, so teardown puts both back.
 */
#include "tests/editor/EditorFixture.h"

#include "shell/AssembleCommand.h"
#include "shell/OutputWindow.h"
#include "shell/StatusBar.h"
#include "shell/editor/AssembleHooks.h"

#include <QtTest/QTest>

namespace {

class AssembleEndToEndTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        InstallAssembleHooks();
        start = std::filesystem::current_path();
    }
    void TearDown() override
    {
        std::filesystem::current_path(start);
        GetAssembleCommandState() = AssembleCommandState();
        EditorFixture::TearDown();
    }
    // Joins the finished lines, then adds the line still being written, so a search also finds
    // text that no newline has ended yet.
    std::string output() const
    {
        std::string all;
        for (const auto& line : OutputWindow->model().lines)
            all += line.raw + "\n";
        return all + OutputWindow->model().currentRaw;
    }
    std::filesystem::path start;
};

TEST_F(AssembleEndToEndTest, ErrorsGoToOutputAndTheFixedSourceGivesSRecords)
{
    std::string path = dir.write("prog.s68", " org $1000\n dc.w $4E71\n end\n");
    EditorChild* e = open(path);
    ASSERT_NE(e, nullptr);
    // An unsaved error line: Assemble saves it first.
    Sci* c = e->component();
    // Scintilla counts lines from 0, so the 7 bytes go in ahead of dc.w as the file's second line,
    // which the message reports as (2).
    c->SendScintilla(Sci::SCI_GOTOLINE, 1);
    c->SendScintilla(Sci::SCI_ADDTEXT, 7UL, " bogus\n");

    frame->sendCommand(IDM_ASSEMBLE);
    settle();
    ASSERT_NE(OutputWindow, nullptr);
    std::string shown = output();
    EXPECT_NE(shown.find("\"" + path + "\" (2): error: Illegal mnemonic"), std::string::npos)
        << shown;
    EXPECT_NE(shown.find("1 error"), std::string::npos) << shown;
    EXPECT_TRUE(std::filesystem::exists(dir.file("prog.lst")));
    // A failed run leaves a listing but no S-record file, so the later check for prog.s19 can only
    // be met by the second run.
    EXPECT_FALSE(std::filesystem::exists(dir.file("prog.s19")));
    EXPECT_EQ(std::filesystem::current_path(), start);
    EXPECT_EQ(StatusBarWindow->partText(0), "Ready");
    EXPECT_FALSE(e->isModified());

    // Back in the editor, fix the line and assemble again.
    frame->mdiClient()->setActiveSubWindow(frame->subWindowOf(e));
    // The selection ends at the start of the next line, so the newline goes too and no blank line
    // is left.
    c->SendScintilla(Sci::SCI_SETSEL, c->SendScintilla(Sci::SCI_POSITIONFROMLINE, 1),
        c->SendScintilla(Sci::SCI_POSITIONFROMLINE, 2));
    c->SendScintilla(Sci::SCI_CLEAR);
    frame->sendCommand(IDM_ASSEMBLE);
    settle();
    shown = output();
    // The search is case-sensitive: "No Errors" does not match, while a message left from the
    // first run would.
    EXPECT_EQ(shown.find("error"), std::string::npos) << shown;
    EXPECT_NE(shown.find("No Errors"), std::string::npos) << shown;
    EXPECT_TRUE(std::filesystem::exists(dir.file("prog.s19"))) << ReadFile(path);
    EXPECT_EQ(GetAssembleCommandState().LastAssembledPath, path);

    // Saved for assembling only: the close question still offers the opened text back.
    answers = {0};
    EXPECT_TRUE(close(e));
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(ReadFile(path), " org $1000\n dc.w $4E71\n end\n");
}

TEST_F(AssembleEndToEndTest, ADoubleClickOnAnIncludedFilesErrorOpensThatFile)
{
    std::string source = dir.write("prog.s68", " org $1000\n use \"part.s68\"\n end\n");
    std::string part = dir.write("part.s68", " nop\n bogus\n");
    ASSERT_NE(open(source), nullptr);
    frame->sendCommand(IDM_ASSEMBLE);
    settle();
    ASSERT_NE(OutputWindow, nullptr);
    const auto& lines = OutputWindow->model().lines;
    size_t row = 0;
    // Searching backwards from position 0 matches only at the line's start. Without a match, row
    // ends at lines.size() and the assertion stops the test before the click.
    while (row < lines.size() && lines[row].raw.rfind("\"part.s68\" (2)", 0) != 0)
        ++row;
    ASSERT_LT(row, lines.size()) << output();
    ASSERT_NE(std::filesystem::current_path(), dir.path);

    const int lineHeight = GetStartupState().lineHeight;
    // Aims at the row's middle: row 3 at a height of 16 gives y = 56. This counts from the top of
    // an unscrolled view.
    QTest::mouseDClick(OutputWindow->viewport(), Qt::LeftButton, Qt::NoModifier,
        QPoint(5, int(row) * lineHeight + lineHeight / 2));
    settle();
    EXPECT_TRUE(dialogs.boxes.empty());
    QWidget* shown = FindEditorByPath(part.c_str());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(frame->activeChild()->widget(), shown);
    Sci* c = static_cast<EditorChild*>(shown)->component();
    EXPECT_EQ(
        c->SendScintilla(Sci::SCI_LINEFROMPOSITION, c->SendScintilla(Sci::SCI_GETCURRENTPOS)), 1);
}

TEST_F(AssembleEndToEndTest, UnsavedNotesAreNotSavedBeforeAssembling)
{
    std::string notes = dir.write("notes.txt", "keep\n");
    EditorChild* n = open(notes);
    std::string path = dir.write("prog.s68", " end\n");
    EditorChild* p = open(path);
    ASSERT_TRUE(n && p);
    n->component()->SendScintilla(Sci::SCI_ADDTEXT, 1UL, "x");
    frame->sendCommand(IDM_ASSEMBLE);
    settle();
    EXPECT_EQ(ReadFile(notes), "keep\n");
    EXPECT_TRUE(n->isModified());
    // The listing proves that the command ran, so the untouched notes are not just the result of
    // nothing happening.
    EXPECT_TRUE(std::filesystem::exists(dir.file("prog.lst")));
}

}  // namespace
