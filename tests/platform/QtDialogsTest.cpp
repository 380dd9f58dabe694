#include "platform/QtDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace platform;

struct Seen {
    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int width = 0;
};

// Presses a button of the box that is about to open, once it shows.
void pressWhenShown(QMessageBox::StandardButton button, Seen& seen)
{
    QTimer::singleShot(0, [button, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen.text = box->text().remove(QChar(0x200B));
        seen.caption = box->windowTitle();
        seen.icon = box->icon();
        seen.width = box->width();
        box->button(button)->click();
    });
}

TEST(QtDialogs, BoxShowsItsWholeTextAndAnswersItsButton)
{
    QtDialogs dialogs;
    Seen seen;
    const std::string path = "/" + std::string(1000, 'p') + ".s68";
    pressWhenShown(QMessageBox::Ok, seen);
    EXPECT_EQ(dialogs.MessageBox("File '" + path + "' can't be accessed", "Title", MB_OK | MB_ICONERROR), IDOK);
    EXPECT_EQ(seen.text.toStdString(), "File '" + path + "' can't be accessed");
    EXPECT_EQ(seen.caption, "Title");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_LE(seen.width, QApplication::primaryScreen()->size().width());

    pressWhenShown(QMessageBox::No, seen);
    EXPECT_EQ(dialogs.MessageBox("Save?", "Title", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    pressWhenShown(QMessageBox::Yes, seen);
    EXPECT_EQ(dialogs.MessageBox("Save?", "Title", MB_YESNO | MB_ICONQUESTION), IDYES);
}

} // namespace
