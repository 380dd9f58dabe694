/*
 * Opens real Qt dialogs and plays their user from timers, because a dialog call blocks until its
 * dialog is closed. A timer set before the call fires inside the dialog's own event loop, finds
 * the active modal widget, copies what it shows and presses a button or accepts. The test then
 * compares the copies with the request and the returned choice. The last test needs no user: it
 * sends application state changes to an open dialog and watches its stay-on-top flag.
 */
#include "platform/QtDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

using namespace platform;

// Holds copies taken while the box is open, since the test can check them only after MessageBox
// has returned.
struct Seen {
    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int width = 0;
    bool topLayer = false;  // above the device windows, which stay on top
};

// Presses a button of the box that is about to open, once it shows.
void pressWhenShown(QMessageBox::StandardButton button, Seen& seen)
{
    // Queued before the blocking call; with a delay of 0 it runs as soon as the box's event loop
    // does. The caller's Seen is held by reference and must outlive that call.
    QTimer::singleShot(0, [button, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // U+200B is the zero width space, an invisible place where a line may break. Without it
        // the text can be compared with the string that was passed in.
        seen.text = box->text().remove(QChar(0x200B));
        seen.caption = box->windowTitle();
        seen.icon = box->icon();
        seen.width = box->width();
        seen.topLayer = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        box->button(button)->click();
    });
}

TEST(QtDialogs, BoxShowsItsWholeTextAndAnswersItsButton)
{
    QtDialogs dialogs;
    Seen seen;
    // A path of 1000 letters without a space has no natural line break, yet the box must stay
    // within the width of the screen.
    const std::string path = "/" + std::string(1000, 'p') + ".s68";
    pressWhenShown(QMessageBox::Ok, seen);
    EXPECT_EQ(
        dialogs.MessageBox("File '" + path + "' can't be accessed", "Title", MB_OK | MB_ICONERROR),
        IDOK);
    EXPECT_EQ(seen.text.toStdString(), "File '" + path + "' can't be accessed");
    EXPECT_EQ(seen.caption, "Title");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_LE(seen.width, QApplication::primaryScreen()->size().width());
    EXPECT_TRUE(seen.topLayer);

    pressWhenShown(QMessageBox::No, seen);
    EXPECT_EQ(dialogs.MessageBox("Save?", "Title", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    pressWhenShown(QMessageBox::Yes, seen);
    EXPECT_EQ(dialogs.MessageBox("Save?", "Title", MB_YESNO | MB_ICONQUESTION), IDYES);
}

}  // namespace

namespace {

TEST(QtDialogs, FileDialogShowsTheRequestAndAsksBeforeCreating)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Open;
    request.title = "Load File";
    request.filters = {{"Source File (.asm,.s68)", "*.asm;*.s68"}, {"Any File (*.*)", "*.*"}};
    request.directory = dir.path().toStdString();
    request.defaultExtension = "asm";
    request.createPrompt = true;
    const QString missing = dir.path() + "/new.s68";

    QStringList filters;
    QString title, directory;
    bool topLayer = false;
    int prompts = 0;
    // Plays the user: fills in the missing file, answers No to the creation question
    // (the dialog comes back), then fills it in again and answers Yes.
    QTimer user;
    // Repeats every 10 ms because the file dialog and the creation question become the active
    // modal widget in turn. The visibility checks skip ticks that come before a dialog is shown.
    QObject::connect(&user, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog && dialog->isVisible()) {
            filters = dialog->nameFilters();
            title = dialog->windowTitle();
            topLayer = dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            directory = dialog->directory().absolutePath();
            // Typed as a user types it: selectFile() does not always take a name
            // that is not in the folder while the dialog is still reading it.
            if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit"))
                name->setText(QFileInfo(missing).fileName());
            // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so
            // the file dialog's own version still runs.
            static_cast<QDialog*>(dialog)->accept();
        } else if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->isVisible()) {
            // The count before the increment picks the answer: No to the first question, Yes to
            // the second, which gives the 2 prompts checked below.
            box->button(prompts++ == 0 ? QMessageBox::No : QMessageBox::Yes)->click();
        }
    });
    user.start(10);
    QtDialogs dialogs;
    std::string chosen;
    ASSERT_TRUE(dialogs.FileDialog(request, chosen));
    EXPECT_EQ(QString::fromStdString(chosen), missing);
    EXPECT_EQ(prompts, 2);
    EXPECT_TRUE(topLayer);
    EXPECT_EQ(title, "Load File");
    EXPECT_EQ(directory, QDir(dir.path()).absolutePath());
    // Semicolons between patterns become spaces, the form Qt's name filters use, and *.* becomes
    // *, which also matches names without a dot.
    EXPECT_EQ(
        filters, (QStringList {"Source File (.asm,.s68) (*.asm *.s68)", "Any File (*.*) (*)"}));
}

TEST(QtDialogs, FileDialogsWriteNoSettingsFile)
{
    // Its own process under CTest, so Qt reads this configuration directory first.
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    // Both ways out are tried, as neither accepting nor cancelling may leave a file in the
    // configuration directory.
    for (bool accept : {true, false}) {
        QTimer::singleShot(0, [accept, &config] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                dialog->selectFile(config.path() + "/any.s68");
                accept ? static_cast<QDialog*>(dialog)->accept() : dialog->reject();
            }
        });
        QtDialogs dialogs;
        std::string chosen;
        FileDialogRequest request;
        request.kind = FileDialogRequest::Kind::Save;
        EXPECT_EQ(dialogs.FileDialog(request, chosen), accept);
    }
    // Hidden entries count too, so a settings file whose name starts with a dot would also fail
    // the test.
    EXPECT_TRUE(QDir(config.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        << QDir(config.path())
               .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
               .join(", ")
               .toStdString();
    qunsetenv("XDG_CONFIG_HOME");
}

TEST(QtDialogs, CancelledFileDialogChoosesNothing)
{
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    QtDialogs dialogs;
    // Starts with a value so the test can tell that cancelling leaves the caller's string as it
    // was, rather than clearing it.
    std::string chosen = "kept";
    EXPECT_FALSE(dialogs.FileDialog({}, chosen));
    EXPECT_EQ(chosen, "kept");
}

}  // namespace

namespace {

TEST(QtDialogs, PrintDialogKeepsTheOutputFileLastChosenInTheRun)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString chosen = dir.path() + "/listing.pdf";
    QString shown;
    int runs = 0;
    // Plays the user: the first time types a file, the second reads what is offered.
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        // The timer also ticks before the print dialog is up and between the two calls; those
        // ticks must not raise the run count.
        if (!dialog || !dialog->isVisible())
            return;
        auto* file = dialog->findChild<QLineEdit*>("filename");
        ASSERT_NE(file, nullptr);
        // Only the first run types a file. The second records the field before accepting, so what
        // it holds was put there by the dialog code.
        if (runs++ == 0)
            file->setText(chosen);
        else
            shown = file->text();
        dialog->accept();
    });
    user.start(10);
    QtDialogs dialogs;
    PrintDialogRequest request;
    PrintChoice choice;
    ASSERT_TRUE(dialogs.PrintDialog(request, choice));
    EXPECT_EQ(QString::fromStdString(choice.outputFile), chosen);
    ASSERT_TRUE(dialogs.PrintDialog(request, choice));
    EXPECT_EQ(shown, chosen);
    EXPECT_EQ(QString::fromStdString(choice.outputFile), chosen);
}

}  // namespace

namespace {

// Above the device windows while the program is active; while another program is,
// a dialog left open (Find/Replace) covers none of that program's windows.
TEST(QtDialogs, DialogLeavesTheTopLayerWhileAnotherProgramIsActive)
{
    QDialog dialog;
    StayInTopLayer(&dialog);
    dialog.show();
    QCoreApplication::processEvents();
    // The native window exists only once the dialog has been shown, and the lambda below needs it.
    ASSERT_NE(dialog.windowHandle(), nullptr);
    // Reads the flag from the widget and from its native window and expects them to agree, so a
    // change made to only one of the two is noticed.
    const auto onTop = [&] {
        const bool widget = dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        EXPECT_EQ(dialog.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), widget);
        return widget;
    };
    EXPECT_TRUE(onTop());
    // The signal is emitted by hand, so the test does not depend on real focus changes. Inactive
    // and hidden are each followed by active, to show that the dialog returns to the top layer
    // each time.
    for (Qt::ApplicationState state : {Qt::ApplicationInactive, Qt::ApplicationActive,
             Qt::ApplicationHidden, Qt::ApplicationActive}) {
        SCOPED_TRACE(int(state));
        emit qApp->applicationStateChanged(state);
        EXPECT_EQ(onTop(), state == Qt::ApplicationActive);
        // Changing a widget's window flags through setWindowFlags hides it in Qt, so the dialog
        // must be visible again after every switch.
        EXPECT_TRUE(dialog.isVisible()) << "it stays open all the while";
    }
}

}  // namespace
