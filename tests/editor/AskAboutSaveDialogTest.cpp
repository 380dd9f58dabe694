/*
 * Puts up the real save question and answers it by a button or a key, then checks the returned
 * number: 1 for button "1", 0 for button "7" and -1 for Escape. AnswerWith prepares the answer
 * before it asks, because AskAboutSave returns only after the dialog has closed.
 */
#include "shell/editor/AskAboutSaveDialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Answers the dialog once it is up, the way the user would.
int AnswerWith(const char* title, std::function<void(QDialog*)> act)
{
    // The shot is queued first and fires in the dialog's own event loop. The lambda holds its own
    // copy of act.
    QTimer::singleShot(0, [act] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "ASKABOUTSAVE" && w->isVisible())
                act(static_cast<QDialog*>(w));
    });
    return AskAboutSave(title);
}

TEST(AskAboutSave, YesNoAndEscape)
{
    bool topLayer = false;
    EXPECT_EQ(AnswerWith("p.s68",
                  [&](QDialog* d) {
                      topLayer = d->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
                      d->findChild<QPushButton*>("1")->click();
                  }),
        1);
    EXPECT_TRUE(topLayer);
    EXPECT_EQ(AnswerWith("p.s68", [](QDialog* d) { d->findChild<QPushButton*>("7")->click(); }), 0);
    EXPECT_EQ(AnswerWith("p.s68", [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }), -1);
}

TEST(AskAboutSave, ShowsALongNameWhole)
{
    std::string name = std::string(100, 'n') + ".s68";
    QString shown;
    AnswerWith(name.c_str(), [&](QDialog* d) {
        // The label is read before reject, while the dialog is still up.
        shown = d->findChild<QLabel*>("1191")->text();
        d->reject();
    });
    EXPECT_EQ(shown.toStdString(), "'" + name + "'");
}

}  // namespace
