// The "Breakpoints" dialog offscreen: its controls and texts, Add, Enable/
// Disable and Remove through the real widgets, and the keys that end it.

#include "simulator/window/BreakpointsDialog.h"
#include "platform/RecordingDialogs.h"
#include "simulator/Breakpoints.h"
#include "simulator/PanelEditing.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The dialog works on the global breakpoint table, so the table is emptied before and after each
// test. Each test creates the dialog itself, which lets it fill the table first. As boxes is
// declared before dialog, it is destroyed after it.
class BreakpointsDialogTest : public ::testing::Test {
protected:
    void SetUp() override { Breakpoints = BreakpointTable {}; }
    void TearDown() override { Breakpoints = BreakpointTable {}; }

    QPushButton* Button(int id) const
    {
        // Each control carries its numeric id as its Qt object name; an id that no button has
        // gives null.
        return dialog->findChild<QPushButton*>(QString::number(id));
    }
    QStringList Rows() const
    {
        QStringList rows;
        for (int i = 0; i < dialog->list()->count(); ++i)
            rows << dialog->list()->item(i)->text();
        return rows;
    }
    void TypeAddress(const char* text)
    {
        // Key clicks insert into the text already there, so the last address has to go first.
        // Typing through the widget also runs its own input handling, such as the change to upper
        // case.
        dialog->addressEdit()->clear();
        QTest::keyClicks(dialog->addressEdit(), text);
    }

    platform::RecordingDialogs boxes;
    QFont viewFont {QStringLiteral("DejaVu Sans Mono"), 10};
    std::unique_ptr<BreakpointsDialog> dialog;
};

TEST_F(BreakpointsDialogTest, ControlsTextsAndPlacesInDialogUnits)
{
    SetBreakpoint(0x2000, false);
    SetBreakpoint(0x10000, false);
    DisableBreakpoint(0x10000);
    dialog = std::make_unique<BreakpointsDialog>(viewFont);
    EXPECT_EQ(dialog->objectName(), "NEWBPDIALOG");
    EXPECT_EQ(dialog->windowTitle(), "Breakpoints");
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(dialog->isModal());
    struct Control {
        int id;
        const char* text;
        int x, y, w, h;
    };
    const Control controls[] = {
        {BreakpointAddressEditId, "00000000", 4, 4, 48, 12},
        {BreakpointAddId, "&Add", 56, 4, 40, 12},
        {BreakpointOkId, "&OK", 116, 4, 40, 12},
        {BreakpointListId, nullptr, 4, 24, 88, 40},
        {BreakpointToggleId, "&Disable", 96, 24, 56, 12},
        {BreakpointRemoveId, "&Remove", 96, 52, 56, 12},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.id);
        auto* widget = dialog->findChild<QWidget*>(QString::number(c.id));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), DialogUnitsToPixels(dialog->font(), c.x, c.y, c.w, c.h));
        if (auto* b = qobject_cast<QPushButton*>(widget)) {
            EXPECT_EQ(b->text(), c.text);
        }
        if (auto* e = qobject_cast<QLineEdit*>(widget)) {
            EXPECT_EQ(e->text(), c.text);
        }
    }
    // Dialog units scale with the font: a wider font, a wider dialog.
    QFont large = dialog->font();
    large.setPixelSize(22);
    EXPECT_GT(DialogUnitsToPixels(large, 0, 0, 160, 69).width(),
        DialogUnitsToPixels(dialog->font(), 0, 0, 160, 69).width() * 3 / 2);
    EXPECT_EQ(dialog->size(), DialogUnitsToPixels(dialog->font(), 0, 0, 160, 69).size());

    EXPECT_EQ(dialog->addressEdit()->font().family(), viewFont.family());
    EXPECT_TRUE(dialog->addressEdit()->alignment() & Qt::AlignRight);
    EXPECT_TRUE(Button(BreakpointOkId)->isDefault());
    EXPECT_EQ(Rows(), (QStringList {"10000 (Disabled)", "2000"}));
    // Nothing selected at first: both buttons off.
    EXPECT_FALSE(Button(BreakpointToggleId)->isEnabled());
    EXPECT_FALSE(Button(BreakpointRemoveId)->isEnabled());
}

TEST_F(BreakpointsDialogTest, AddEnableDisableAndRemoveThroughTheButtons)
{
    dialog = std::make_unique<BreakpointsDialog>(viewFont);
    dialog->show();
    TypeAddress("1f00");
    EXPECT_EQ(dialog->addressEdit()->text(), "1F00");  // shown upper case
    QTest::mouseClick(Button(BreakpointAddId), Qt::LeftButton);
    EXPECT_EQ(FindBreakpoint(0x1F00)->state, BreakpointEnabled);
    // 0300 sorts before 1F00, so the new row lands at 0 and the selection is expected there.
    TypeAddress("300");
    QTest::mouseClick(Button(BreakpointAddId), Qt::LeftButton);
    EXPECT_EQ(Rows(), (QStringList {"0300", "1F00"}));  // four digits at least
    EXPECT_EQ(dialog->list()->currentRow(), 0);
    EXPECT_EQ(Button(BreakpointToggleId)->text(), "&Disable");

    // The toggle changes the row's text but must keep it selected, and the button then offers the
    // opposite action.
    QTest::mouseClick(Button(BreakpointToggleId), Qt::LeftButton);
    EXPECT_EQ(Rows(), (QStringList {"0300 (Disabled)", "1F00"}));
    EXPECT_EQ(dialog->list()->currentRow(), 0);
    EXPECT_EQ(Button(BreakpointToggleId)->text(), "&Enable");

    // A bad address says so and changes nothing.
    for (const char* bad : {"$10", "1 0", "123456789"}) {
        // Each text fails for its own reason: a character that is no hexadecimal digit, a space
        // inside, and nine digits, which need more than 32 bits. One box is expected for each.
        TypeAddress(bad);
        QTest::mouseClick(Button(BreakpointAddId), Qt::LeftButton);
    }
    ASSERT_EQ(boxes.boxes.size(), 3u);
    EXPECT_EQ(boxes.boxes[0].text, "Badly formed address");
    EXPECT_EQ(Rows(), (QStringList {"0300 (Disabled)", "1F00"}));

    // Row 1 is 1F00, still enabled, so the button's text has to follow the selection and not the
    // last toggle.
    dialog->list()->setCurrentRow(1);
    EXPECT_EQ(Button(BreakpointToggleId)->text(), "&Disable");
    // Removing the last row moves the selection to the row that remains, so a second click removes
    // that one without a new selection.
    QTest::mouseClick(Button(BreakpointRemoveId), Qt::LeftButton);
    EXPECT_EQ(Rows(), (QStringList {"0300 (Disabled)"}));
    EXPECT_FALSE(HasBreakpoint(0x1F00));
    EXPECT_EQ(dialog->list()->currentRow(), 0);
    QTest::mouseClick(Button(BreakpointRemoveId), Qt::LeftButton);
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_FALSE(Button(BreakpointToggleId)->isEnabled());
    EXPECT_FALSE(Button(BreakpointRemoveId)->isEnabled());
    EXPECT_FALSE(HasBreakpoint(0x300));
}

TEST_F(BreakpointsDialogTest, OnlyOkAndEnterEndItAndEnterAddsNothing)
{
    dialog = std::make_unique<BreakpointsDialog>(viewFont);
    dialog->show();
    // A QDialog normally closes on Escape and on close(); this one has to stay visible after both.
    QTest::keyClick(dialog->addressEdit(), Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    dialog->close();
    EXPECT_TRUE(dialog->isVisible());
    TypeAddress("4000");
    // Return presses the default button, OK, so the dialog is accepted and the address still in
    // the edit is dropped without being added.
    QTest::keyClick(dialog->addressEdit(), Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(HasBreakpoint(0x4000));
}

}  // namespace
