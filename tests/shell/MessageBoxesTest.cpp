/*
 * Composes box texts from a format and an argument, then sends texts through the box functions to
 * dialogs that record them. The recorder has to exist before the first box call, and an answer is
 * set before the question that returns it. Boxes are read back in call order.
 */
#include "shell/MessageBoxes.h"

#include "platform/RecordingDialogs.h"

#include <gtest/gtest.h>

namespace {

struct ComposeCase {
    const char* format;
    const char* argument;
    std::optional<std::string> text;
};

TEST(MessageBoxes, ComposeText)
{
    // Without an argument the format stays as it is; without a format the argument is the text.
    // One argument fills both %s, %c takes its first character, %% shrinks to % and %d stays.
    // Inserted text isn't scanned again, so "100%s done" keeps its %s.
    const ComposeCase cases[] = {
        {nullptr, nullptr, std::nullopt},
        {"Can't set serial port parameters", nullptr, "Can't set serial port parameters"},
        {"File '%s' can't be accessed", nullptr, "File '%s' can't be accessed"},
        {nullptr, "just the argument", "just the argument"},
        {"File '%s' can't be accessed", "/tmp/a.s68", "File '/tmp/a.s68' can't be accessed"},
        {"'%s' or '%s'", "x", "'x' or 'x'"},
        {"%d%% of %c", "key", "%d% of k"},
        {"arg with %s", "100%s done", "arg with 100%s done"},
        {"", "a", ""},
    };
    for (const ComposeCase& c : cases)
        EXPECT_EQ(ComposeBoxText(c.format, c.argument), c.text)
            << (c.format ? c.format : "(null)") << " / " << (c.argument ? c.argument : "(null)");
}

TEST(MessageBoxes, ShowTheTextWholeWithTitleAndKind)
{
    platform::RecordingDialogs dialogs;
    const std::string longPath = "/" + std::string(1000, 'p') + ".s68";
    ProgramErrorBoxF("File '%s' can't be accessed", longPath.c_str());
    ProgramWarningBoxF(nullptr, "w");
    dialogs.AnswerBox(platform::IDNO);
    EXPECT_EQ(
        ProgramQuestionBoxF("'%s' has wrong extension, assemble anyway?", "p.txt"), platform::IDNO);
    dialogs.AnswerBox(platform::IDYES);
    EXPECT_EQ(ProgramQuestionBox("q"), platform::IDYES);
    ProgramErrorBox(nullptr);
    EXPECT_EQ(ProgramWarningBox(nullptr), 0);
    EXPECT_EQ(ProgramMessageBoxF(nullptr, nullptr, ErrorBoxKind), 0);
    ShowFatalErrorBox("Symbol table full");

    // Eight calls leave five boxes: the three with neither format nor argument show none.
    ASSERT_EQ(dialogs.boxes.size(), 5u);
    EXPECT_EQ(dialogs.boxes[0].text, "File '" + longPath + "' can't be accessed");
    for (const platform::RecordedBox& box : dialogs.boxes)
        EXPECT_EQ(box.caption, "Tarnik 6 for MC68000 (Kaltu)");
    EXPECT_EQ(dialogs.boxes[0].flags, 16u);
    EXPECT_EQ(dialogs.boxes[1].flags, 48u);
    // 32 for the question icon plus 4 for the Yes and No buttons.
    EXPECT_EQ(dialogs.boxes[2].flags, 36u);
    EXPECT_EQ(dialogs.boxes[2].text, "'p.txt' has wrong extension, assemble anyway?");
    EXPECT_EQ(dialogs.boxes[4].text,
        "FATAL ERROR: Symbol table full, Closing Tarnik 6 for MC68000 (Kaltu)");
    EXPECT_EQ(dialogs.boxes[4].flags, 16u);
}

}  // namespace
