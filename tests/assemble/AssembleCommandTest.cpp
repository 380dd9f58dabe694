/*
 * Exercises source-type lookup by extension, the Assemble command and the debug target's load path
 * without real windows, dialogs or an assembler. Recorders are put in their place through
 * platform::ScopedInstall and append each call to a list of steps, so comparing one vector checks
 * both which services were called and in what order. The command and the debug target keep their
 * state in globals, which the tests using them reset before and after so that no result leaks into
 * the next test.
 */
#include "shell/AssembleCommand.h"
#include "platform/RecordingDialogs.h"
#include "platform/Seam.h"
#include "shell/Commands.h"
#include "shell/DebugTarget.h"
#include "shell/FileDialogs.h"
#include "simulator/MemoryMap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

TEST(FileTypes, ByExtensionIgnoringCase)
{
    // Only a dot in the last path component counts, so "dir.asm/file" has type 0. A double quote
    // ends the extension: both q.asm" and q.asm"x are type 1, while q.asmx, with no quote to cut
    // it, is 0.
    const struct {
        const char* path;
        int type;
    } cases[] = {
        {"PROG.ASM", 1},
        {"a/b.s68", 1},
        {"x.c", 2},
        {"x.H", 3},
        {"link.lsc", 4},
        {"p.adb", 10},
        {"p.ADS", 11},
        {"notes.txt", 0},
        {"noext", 0},
        {"dir.asm/file", 0},
        {"q.asm\"", 1},
        {"q.asm\"x", 1},
        {"q.asmx", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetSourceFileType(c.path), c.type) << c.path;
    // The wanted extension may be given with or without its dot, and case is ignored on both
    // sides.
    EXPECT_TRUE(HasExtension("prog.LST", ".lst"));
    EXPECT_TRUE(HasExtension("prog.s19", "S19"));
    EXPECT_FALSE(HasExtension("prog", "s19"));
    EXPECT_EQ(QueryBuildOption(), 1);
}

// Records the Assemble command's steps, and the command line and directory of
// each run, in place of the windows and the assembler.
struct RecordingAssembleServices : AssembleServices {
    // commandLines and directories grow together, one entry per run, so the same index in both
    // describes the same run.
    std::vector<std::string> steps, commandLines, directories;
    void ClearErrorArrows() override { steps.push_back("arrows"); }
    void SaveEditorsForAssembly() override { steps.push_back("save"); }
    void ClearOutputWindow() override { steps.push_back("output"); }
    void SetStatusText(const char* text) override
    {
        steps.push_back(std::string("status ") + text);
    }
    int RunAssembler(const char* commandLine) override
    {
        commandLines.push_back(commandLine);
        // The directory has to be read during the run, because the command changes back before it
        // returns. With a null buffer getcwd allocates the result, which is why it is freed below.
        char* cwd = getcwd(nullptr, 0);
        directories.push_back(cwd);
        std::free(cwd);
        steps.push_back("run");
        return 1;
    }
};

class AssembleCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetFileDialogState() = FileDialogState();
        GetAssembleCommandState() = AssembleCommandState();
        // Kept so that TearDown can return here even when a test stops early on a failed ASSERT;
        // the working directory belongs to the whole process.
        start = std::filesystem::current_path();
    }
    void TearDown() override
    {
        std::filesystem::current_path(start);
        GetAssembleCommandState() = AssembleCommandState();
    }

    platform::RecordingDialogs dialogs;
    RecordingAssembleServices services;
    // Must stay declared after services: members are destroyed in reverse order, so the
    // installation ends while the object it refers to still exists.
    platform::ScopedInstall<AssembleServices> install {services};
    // These references are aliases for the recorder's own vectors, so clearing one in a test
    // clears what was recorded.
    std::vector<std::string>& steps = services.steps;
    std::vector<std::string>& commandLines = services.commandLines;
    std::vector<std::string>& directories = services.directories;
    std::filesystem::path start;
};

TEST_F(AssembleCommandTest, RunsInTheSourcesDirectoryAndComesBack)
{
    std::filesystem::path dir = std::filesystem::temp_directory_path();
    // Only the directory has to exist; the test never creates PROG.ASM, since the recorder merely
    // notes the command line.
    std::string path = (dir / "PROG.ASM").string();
    AssembleSourceFile(path.c_str());
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(steps,
        (std::vector<std::string> {
            "arrows", "save", "output", "status Assembling", "run", "status Ready"}));
    ASSERT_EQ(commandLines.size(), 1u);
    EXPECT_EQ(commandLines[0], "  -L -w \"" + path + "\"");
    // getcwd reports a path with symbolic links resolved, so the expected directory is made
    // canonical in case the temporary directory is reached through a link.
    EXPECT_EQ(std::filesystem::path(directories[0]), std::filesystem::canonical(dir));
    EXPECT_EQ(std::filesystem::current_path(), start);
    EXPECT_EQ(GetAssembleCommandState().LastAssembledPath, path);
}

TEST_F(AssembleCommandTest, ExtensionDecidesWhetherToAskOrRefuse)
{
    const struct {
        const char* path;
        // 0 marks the rows that refuse outright; no answer is queued for them.
        int answer;  // to the question, when one comes
        const char* box;
        bool runs;
    } cases[] = {
        {"prog.txt", platform::IDYES, "'prog.txt' has wrong extension, assemble anyway?", true},
        {"prog.txt", platform::IDNO, "'prog.txt' has wrong extension, assemble anyway?", false},
        {"prog.lst", 0,
            "'prog.lst' can't be assembled since the filename conflicts with assembler generated "
            "files",
            false},
        {"PROG.S19", 0,
            "'PROG.S19' can't be assembled since the filename conflicts with assembler generated "
            "files",
            false},
        {"a\"b.s68", 0, "'a\"b.s68' can't be assembled since its name holds a double quote", false},
    };
    for (const auto& c : cases) {
        // The recorders outlive each row, so without clearing, the counts below would include
        // earlier rows.
        dialogs.boxes.clear();
        commandLines.clear();
        if (c.answer)
            dialogs.AnswerBox(c.answer);
        AssembleSourceFile(c.path);
        ASSERT_EQ(dialogs.boxes.size(), 1u) << c.path;
        EXPECT_EQ(dialogs.boxes[0].text, c.box);
        EXPECT_EQ(commandLines.size(), c.runs ? 1u : 0u) << c.path;
    }
}

TEST_F(AssembleCommandTest, WithoutAPathAsksWithTheLastAssembledFile)
{
    // Seeds the name that the file dialog should propose.
    GetAssembleCommandState().LastAssembledPath = "/tmp/last.s68";
    dialogs.CancelFile();
    AssembleSourceFile(nullptr);
    ASSERT_EQ(dialogs.fileDialogs.size(), 1u);
    EXPECT_NE(dialogs.fileDialogs[0].initialName.find("last.s68"), std::string::npos);
    EXPECT_TRUE(commandLines.empty());
    // The editors were saved and the Output window cleared before asking.
    EXPECT_EQ(steps, (std::vector<std::string> {"arrows", "save", "output"}));

    // The cancelled call ran nothing, so this run is the first entry in commandLines. The chosen
    // file then replaces last.s68 as the remembered path.
    dialogs.ChooseFile("/tmp/chosen.s68");
    AssembleSourceFile(nullptr);
    ASSERT_EQ(commandLines.size(), 1u);
    EXPECT_EQ(commandLines[0], "  -L -w \"/tmp/chosen.s68\"");
    EXPECT_EQ(GetAssembleCommandState().LastAssembledPath, "/tmp/chosen.s68");
}

TEST_F(AssembleCommandTest, LongPathIsPassedWhole)
{
    // The path is 5 + 600 + 6 = 611 characters, enough to expose truncation by a short fixed-size
    // buffer.
    std::string path = "/tmp/" + std::string(600, 'd') + "/p.s68";
    AssembleSourceFile(path.c_str());
    ASSERT_EQ(commandLines.size(), 1u);
    EXPECT_EQ(commandLines[0], "  -L -w \"" + path + "\"");
    // The directory does not exist: the assembler works where we were.
    EXPECT_EQ(std::filesystem::path(directories[0]), start);
}

// Records what the debug target asks of the simulator window and the frame.
struct DebugTargetRecorder final : DebugTargetSimulator, DebugTargetShell {
    // One object implements both interfaces, so window and frame calls land in a single list and
    // their relative order can be checked.
    std::vector<std::string> steps;
    // -1 means never called, distinct from a recorded 0 or 1.
    int viewsEnabled = -1;
    int loadAnswer = 1;
    void SetSimulatorViewsEnabled(int enabled) override { viewsEnabled = enabled; }
    int LoadFileIntoSimulator(const char* path) override
    {
        steps.push_back(std::string("load ") + path);
        return loadAnswer;
    }
    void SetStatusText(const char* text) override { steps.push_back(text); }
    void SetWaitCursor(bool busy) override { steps.push_back(busy ? "wait" : "arrow"); }
};

TEST(DebugTarget, SimulatorOnceChosenStaysTheTarget)
{
    GetDebugTargetState() = DebugTargetState();
    DebugTargetRecorder recorder;
    platform::ScopedInstall<DebugTargetSimulator> window(recorder);
    SetDebugTargetIsSimulator(false);
    EXPECT_FALSE(IsSimulatorTarget());
    ResetDebugTarget();  // nothing to reset yet
    SetDebugTarget(IDM_SIMULATOR);
    EXPECT_TRUE(IsSimulatorTarget());
    EXPECT_TRUE(DebugTargetIsSimulator());
    EXPECT_EQ(recorder.viewsEnabled, 1);
    // A marker value: the read answers 0 and must leave the caller's byte untouched, so a changed
    // 0x5A would show a stray write.
    uint8_t byte = 0x5A;
    EXPECT_EQ(DebugTargetReadByte(0x1000, &byte), 0);
    EXPECT_EQ(byte, 0x5A);
    GetDebugTargetState() = DebugTargetState();
}

TEST(DebugTarget, LoadTargetImageShowsProgressAndAnswersTheLoader)
{
    GetDebugTargetState() = DebugTargetState();
    DebugTargetRecorder recorder;
    platform::ScopedInstall<DebugTargetShell> frame(recorder);
    // No simulator window yet: nothing loads, and it is not reported as done.
    EXPECT_EQ(LoadTargetImage("p.s19"), 0);
    EXPECT_EQ(recorder.steps,
        (std::vector<std::string> {"wait", "Loading to Target", "arrow", "Load Failed"}));
    recorder.steps.clear();
    {
        // The window is installed for this block only, while the frame's installation spans the
        // whole test. The "load" step now appears between the progress text and the return of the
        // arrow cursor.
        platform::ScopedInstall<DebugTargetSimulator> window(recorder);
        EXPECT_EQ(LoadTargetImage("p.s19"), 1);
        EXPECT_EQ(recorder.steps,
            (std::vector<std::string> {
                "wait", "Loading to Target", "load p.s19", "arrow", "Load Done"}));
        recorder.steps.clear();
        // A load refused by the window must end like the case with no window: answer 0 and "Load
        // Failed".
        recorder.loadAnswer = 0;
        EXPECT_EQ(LoadTargetImage("p.s19"), 0);
        EXPECT_EQ(recorder.steps.back(), "Load Failed");
    }
    GetDebugTargetState() = DebugTargetState();
}

}  // namespace
