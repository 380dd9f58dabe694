/*
 * Exercises the plain data behind find and replace without opening a window: the fixed-size
 * history of texts, the bounded copy into a buffer, and the choice of the next editor when a
 * search spans several. The walk functions get made-up pointers, so these tests rely on them
 * comparing addresses without following them. Each test builds its own state and can run alone.
 */
#include "shell/editor/FindReplaceState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Copies the entries into strings, so a vector taken before a later AddToHistory() keeps the old
// order.
std::vector<std::string> Entries(const FindHistory& history)
{
    std::vector<std::string> out;
    for (const char* entry : history)
        out.emplace_back(entry);
    return out;
}

TEST(FindHistoryTest, MostRecentFirstSixteenKeptRepeatIgnored)
{
    FindHistory history = {};
    // Twenty texts go into sixteen entries: 0 to 3 fall off the end, leaving 19 in front and 4 at
    // the back.
    for (int i = 0; i < 20; ++i)
        AddToHistory(history, std::to_string(i).c_str());
    AddToHistory(history, "19");  // equal to entry 0: nothing moves
    std::vector<std::string> entries = Entries(history);
    ASSERT_EQ(entries.size(), 16u);
    EXPECT_EQ(entries.front(), "19");
    EXPECT_EQ(entries.back(), "4");

    AddToHistory(history, "");  // an empty text is an entry like any other
    EXPECT_EQ(Entries(history)[0], "");
    EXPECT_EQ(Entries(history)[1], "19");
    AddToHistory(history, "7");  // an older entry comes back on top, the old one stays
    EXPECT_EQ(Entries(history)[0], "7");
    // With "7" and "" on top, 19 sits at index 2 and 7 twelve places further down, at 14.
    EXPECT_EQ(Entries(history)[14], "7");
}

TEST(FindHistoryTest, LongTextIsCutToItsEntryWithoutSplittingACharacter)
{
    struct Case {
        std::string text;
        std::string kept;
    } cases[] = {
        {std::string(31, 'a'), std::string(31, 'a')},
        {std::string(40, 'b'), std::string(31, 'b')},
        // "é" is two bytes; its first byte would be the 31st.
        {std::string(30, 'c') + "\xC3\xA9" + "d", std::string(30, 'c')},
        {std::string(29, 'e') + "\xC3\xA9" + "f", std::string(29, 'e') + "\xC3\xA9"},
    };
    for (const Case& c : cases) {
        FindHistory history = {};
        history[1][0] = 'x';  // the neighbour entry must survive the write
        AddToHistory(history, c.text.c_str());
        EXPECT_EQ(std::string(history[0]), c.kept) << c.text;
        // The add moves the empty entry 0 to 1 and "x" to 2, so a text written past the end of
        // entry 0 would show up here.
        EXPECT_EQ(history[1][0], '\0') << "entry 1 holds the old entry 0";
        EXPECT_EQ(std::string(history[2]), "x");
    }
}

TEST(FindHistoryTest, DialogTextsAreCutToTheirBuffers)
{
    char text[FindTextSize];
    CopyTextCut(text, sizeof text, std::string(300, 'z').c_str());
    EXPECT_EQ(std::string(text), std::string(127, 'z'));
    CopyTextCut(text, sizeof text, nullptr);
    EXPECT_EQ(std::string(text), "");
}

TEST(FindWalkTest, VisitsTheOthersInListOrderSkippingTheStart)
{
    int a, b, c;
    std::vector<int*> list = {&a, &b, &c};
    // A null last means nothing was visited yet. With b as the start the walk gives a, then c,
    // then null.
    struct Case {
        int* last;
        int* start;
        int* next;
    } cases[] = {
        {nullptr, &b, &a},
        {&a, &b, &c},  // the start is skipped
        {&c, &b, nullptr},  // the list is exhausted
        {nullptr, &a, &b},
        {&b, &c, nullptr},
    };
    for (const Case& k : cases)
        EXPECT_EQ(NextWalkEditor(list, k.last, k.start), k.next);
    int gone;
    EXPECT_EQ(NextWalkEditor(list, &gone, &b), nullptr)
        << "a last editor not in the list ends the walk";
}

TEST(FindWalkTest, ClosedEditorLeavesTheWalk)
{
    auto* first = reinterpret_cast<EditorChild*>(0x1000);
    auto* second = reinterpret_cast<EditorChild*>(0x2000);
    FindReplaceState state;
    std::strcpy(state.walkText, "loop");
    state.walkStart = first;
    state.walkEditor = second;
    // Losing the start leaves the walk running. Losing the editor it stands on also clears the
    // text, which ends it.
    ForgetWalkEditor(state, first);
    EXPECT_EQ(state.walkStart, nullptr);
    EXPECT_EQ(state.walkEditor, second);
    EXPECT_STREQ(state.walkText, "loop");
    ForgetWalkEditor(state, second);
    EXPECT_EQ(state.walkEditor, nullptr);
    EXPECT_STREQ(state.walkText, "") << "the next Find Next begins a new walk";
}

}  // namespace
