/*
 * Checks a double for the dialogs that installs itself for its lifetime, records each request and
 * replies from queues filled beforehand. The calls go through GetDialogs, as a caller unaware of
 * the double would make them.
 */
#include "platform/RecordingDialogs.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

TEST(RecordingDialogs, RecordsAndAnswersFromTheQueue)
{
    Dialogs* before = &GetDialogs();
    {
        RecordingDialogs dialogs;
        EXPECT_EQ(&GetDialogs(), &dialogs);
        dialogs.AnswerBox(IDNO);
        EXPECT_EQ(GetDialogs().MessageBox("q?", "T", MB_YESNO | MB_ICONQUESTION), IDNO);
        EXPECT_EQ(
            GetDialogs().MessageBox("q?", "T", MB_YESNO | MB_ICONQUESTION), IDYES);  // queue empty
        EXPECT_EQ(GetDialogs().MessageBox("e", "T", MB_OK | MB_ICONERROR), IDOK);
        ASSERT_EQ(dialogs.boxes.size(), 3u);
        EXPECT_EQ(dialogs.boxes[0].text, "q?");
        EXPECT_EQ(dialogs.boxes[0].buttons(), MB_YESNO);
        // The type value is split into parts: the buttons and the icon can be read separately.
        EXPECT_EQ(dialogs.boxes[2].icon(), MB_ICONERROR);

        std::string chosen = "unchanged";
        dialogs.ChooseFile("/a/b.s19");
        dialogs.CancelFile();
        FileDialogRequest request;
        request.title = "Load File";
        EXPECT_TRUE(GetDialogs().FileDialog(request, chosen));
        EXPECT_EQ(chosen, "/a/b.s19");
        // The queued cancel comes after the queued file, and replies are used in order; chosen
        // keeps its earlier path.
        EXPECT_FALSE(GetDialogs().FileDialog(request, chosen));
        EXPECT_FALSE(GetDialogs().FileDialog(request, chosen));  // queue empty: cancel
        EXPECT_EQ(chosen, "/a/b.s19");
        EXPECT_EQ(dialogs.fileDialogs.size(), 3u);
    }
    // Leaving the scope puts back the previous dialogs, which also cancel files and answer Yes.
    EXPECT_EQ(&GetDialogs(), before);
    std::string chosen;
    EXPECT_FALSE(GetDialogs().FileDialog({}, chosen));
    EXPECT_EQ(GetDialogs().MessageBox("x", "T", MB_YESNO), IDYES);
}

}  // namespace
