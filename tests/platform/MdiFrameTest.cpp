/*
 * Tests how an MDI frame shares commands with its children and how it closes, lists and stacks
 * them. A command is offered to the frame first and goes to the active child if the frame declines
 * it. Fake children record the commands and close questions they get and can refuse to close. The
 * tests address children by their index in childWindows(), which shifts when one closes.
 */
#include "platform/MdiFrame.h"

#include "tests/support/FakeChild.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

constexpr int OwnCommand = 5;

class TestFrame : public platform::MdiFrame {
public:
    std::vector<ReceivedCommand> own;

protected:
    bool frameCommand(int id, intptr_t param, bool fromAccelerator, intptr_t& result) override
    {
        if (id != OwnCommand)
            return false;
        own.push_back({id, param, fromAccelerator});
        // This value becomes the return value of sendCommand, so 99 shows that the frame's answer
        // reaches the sender.
        result = 99;
        return true;
    }
};

class MdiFrameTest : public ::testing::Test {
protected:
    void SetUp() override { frame.show(); }
    FakeChild* add(const QString& title)
    {
        auto* child = new FakeChild(title);
        frame.addChild(child);
        return child;
    }
    TestFrame frame;
};

TEST_F(MdiFrameTest, OwnCommandsStayOthersGoToTheActiveChildUnchanged)
{
    FakeChild* first = add("first");
    FakeChild* second = add("second");
    // The child added last is the active one, so the first must be activated by hand for the
    // commands to go there.
    frame.mdiClient()->setActiveSubWindow(frame.childWindows()[0]);

    EXPECT_EQ(frame.sendCommand(OwnCommand, 3), 99);
    first->answerId = 42002;
    first->answer = 1;
    EXPECT_EQ(frame.sendCommand(42002, 7, true), 1);
    EXPECT_EQ(frame.own, (std::vector<ReceivedCommand> {{OwnCommand, 3, false}}));
    EXPECT_EQ(first->commands, (std::vector<ReceivedCommand> {{42002, 7, true}}));
    EXPECT_TRUE(second->commands.empty());

    // A window-list id goes to the active child too, then activates its child.
    frame.sendCommand(platform::MdiFrame::FirstChildId + 1);
    EXPECT_EQ(frame.activeChild()->widget(), second);
    EXPECT_EQ(first->commands.size(), 2u);
}

TEST_F(MdiFrameTest, PostedCommandRunsAfterTheCaller)
{
    frame.postCommand(OwnCommand, 1);
    // Posting only queues the command. It runs when events are processed, so nothing may have
    // arrived yet.
    EXPECT_TRUE(frame.own.empty());
    QApplication::processEvents();
    EXPECT_EQ(frame.own.size(), 1u);
}

TEST_F(MdiFrameTest, EveryCloseAsksOnce)
{
    FakeChild* byFrame = add("by frame");
    FakeChild* byBox = add("by box");
    // These pointers turn null when the widgets are destroyed, which shows that a closed child is
    // deleted and not merely hidden.
    QPointer<QWidget> gone1(byFrame), gone2(byBox);

    EXPECT_TRUE(frame.closeChild(frame.childWindows()[0]));
    // Reading the child after its close works because deletion is deferred until the
    // DeferredDelete events are sent below. That also makes index 0 the second child now.
    EXPECT_EQ(byFrame->closeQuestions, 1);
    // The child's own close box.
    EXPECT_TRUE(frame.childWindows()[0]->close());
    EXPECT_EQ(byBox->closeQuestions, 1);
    EXPECT_TRUE(frame.childWindows().isEmpty());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone1.isNull());
    EXPECT_TRUE(gone2.isNull());
}

TEST_F(MdiFrameTest, RefusingChildStaysAndTheOthersStillClose)
{
    FakeChild* a = add("a");
    FakeChild* refusing = add("refusing");
    FakeChild* b = add("b");
    refusing->agrees = false;
    // Minimized beforehand, so the test can see that a child refusing to close is restored and its
    // user can find it.
    frame.childWindows()[1]->showMinimized();

    frame.closeAllChildren();
    EXPECT_EQ(a->closeQuestions, 1);
    EXPECT_EQ(refusing->closeQuestions, 1);
    EXPECT_EQ(b->closeQuestions, 1);
    ASSERT_EQ(frame.childWindows().size(), 1);
    EXPECT_EQ(frame.childWindows()[0]->widget(), refusing);
    EXPECT_FALSE(frame.childWindows()[0]->isMinimized());

    // A refusal is not remembered: a new attempt asks again, bringing the count to 2.
    EXPECT_FALSE(frame.childWindows()[0]->close());
    EXPECT_EQ(refusing->closeQuestions, 2);
}

TEST_F(MdiFrameTest, WindowListNumbersTheChildren)
{
    add("one");
    add("two");
    QMenu menu;
    menu.addAction("&Cascade");
    frame.fillWindowList(&menu);
    frame.fillWindowList(&menu);  // replaced, not appended twice
    QList<QAction*> actions = menu.actions();
    // Four entries: Cascade, the separator and two windows. A second fill that appended would
    // leave more. Each window entry carries 1000 plus the child's index as its command id.
    ASSERT_EQ(actions.size(), 4);
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[2]->text(), "&1 one");
    EXPECT_EQ(actions[2]->data().toInt(), 1000);
    EXPECT_EQ(actions[3]->text(), "&2 two");
    EXPECT_EQ(actions[3]->data().toInt(), 1001);
    EXPECT_TRUE(actions[3]->isChecked());
    // Only the active window has a mark; the others show no empty box either.
    EXPECT_FALSE(actions[2]->isCheckable());
}

TEST_F(MdiFrameTest, TopChildFollowsTheStackingOrder)
{
    EXPECT_EQ(frame.topChild(), nullptr);
    EXPECT_EQ(frame.activeChild(), nullptr);
    FakeChild* a = add("a");
    add("b");
    // "b" was added last and lies on top, so activating "a" must change both the stacking order
    // and the active child.
    frame.mdiClient()->setActiveSubWindow(frame.childWindows()[0]);
    EXPECT_EQ(frame.topChild()->widget(), a);
    EXPECT_EQ(frame.activeChild()->widget(), a);
}

}  // namespace
