/*
 * Checks which key presses an application-wide accelerator filter turns into commands for the MDI
 * frame while the focus is in a line edit of another window. A matching key goes to the frame,
 * which keeps Open for itself and leaves the rest to the active child. Any other key must still
 * act on the edit, so its cursor and selection show whether the key got through.
 */
#include "platform/Accelerators.h"

#include "platform/MdiFrame.h"
#include "tests/support/FakeChild.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

constexpr int Left = 40030, Open = 40025;

class TestFrame : public platform::MdiFrame {
public:
    std::vector<int> own;

protected:
    bool frameCommand(int id, intptr_t, bool fromAccelerator, intptr_t&) override
    {
        // Returning false leaves the id to the active child, which is how Left reaches
        // child->commands.
        if (id != Open)
            return false;
        EXPECT_TRUE(fromAccelerator);
        own.push_back(id);
        return true;
    }
};

class AcceleratorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame.show();
        child = new FakeChild("child");
        frame.addChild(child);
        // The filter sits on the application because the keys are sent to the dialog's edit and
        // not to the frame.
        qApp->installEventFilter(&filter);
        auto* layout = new QVBoxLayout(&dialog);
        edit = new QLineEdit("abcdef", &dialog);
        layout->addWidget(edit);
        dialog.show();
        dialog.activateWindow();
        edit->setFocus();
        // In the middle of the text a Left that gets through is visible: the cursor moves from 3
        // to 2, or with Shift the "c" is selected.
        edit->setCursorPosition(3);
    }
    void TearDown() override { qApp->removeEventFilter(&filter); }

    TestFrame frame;
    platform::AcceleratorFilter filter {
        &frame, {{Qt::Key_Left, Qt::NoModifier, Left}, {Qt::Key_O, Qt::ControlModifier, Open}}};
    FakeChild* child = nullptr;
    QDialog dialog {nullptr};  // modeless, like a find dialog
    QLineEdit* edit = nullptr;
};

TEST_F(AcceleratorTest, ArrowInAModelessDialogGoesToTheActiveChild)
{
    QTest::keyClick(edit, Qt::Key_Left);
    EXPECT_EQ(child->commands, (std::vector<ReceivedCommand> {{Left, 0, true}}));
    EXPECT_EQ(edit->cursorPosition(), 3);
    // The keypad's arrow is the same key.
    QTest::keyClick(edit, Qt::Key_Left, Qt::KeypadModifier);
    EXPECT_EQ(child->commands.size(), 2u);
}

TEST_F(AcceleratorTest, OtherModifiersAreNotCaptured)
{
    QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_TRUE(child->commands.empty());
    EXPECT_EQ(edit->selectedText(), "c");
    QTest::keyClick(edit, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(frame.own.empty());
    QTest::keyClick(edit, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(frame.own, std::vector<int> {Open});
    EXPECT_TRUE(child->commands.empty());
}

TEST_F(AcceleratorTest, ModalDialogKeepsItsKeys)
{
    QDialog modal;
    auto* modalEdit = new QLineEdit("xyz", &modal);
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    modalEdit->setFocus();
    modalEdit->setCursorPosition(2);
    // A modal dialog blocks the frame, so the arrow edits the dialog's own text, moving the cursor
    // from 2 to 1.
    QTest::keyClick(modalEdit, Qt::Key_Left);
    EXPECT_TRUE(child->commands.empty());
    EXPECT_EQ(modalEdit->cursorPosition(), 1);
}

TEST_F(AcceleratorTest, KeySentAgainByAWindowIsNotCaught)
{
    // An event from sendEvent is not marked spontaneous, unlike those keyClick makes. It must go
    // straight to the edit and not become a command again.
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(edit, &again);
    EXPECT_TRUE(child->commands.empty());
    EXPECT_EQ(edit->cursorPosition(), 2);
}

}  // namespace
