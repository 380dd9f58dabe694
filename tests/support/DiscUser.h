#pragma once
// Plays the user at a disc controller's window: clicks a drive's front and
// answers the file dialog and the boxes that follow, as a person would.

#include "tests/support/DeviceWindows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <string>
#include <vector>

namespace panelux::test {

struct DiscClick {
    bool clicked = false;  // the window had that drive's front
    std::vector<std::string> boxes;  // "caption: text" of each box answered
};

// An empty path cancels the file dialog; a question is answered Yes when
// writeProtected is set.
inline DiscClick ClickDriveFront(
    QWidget* controller, int drive, const std::string& path = "", bool writeProtected = false)
{
    DiscClick result;
    auto* front =
        controller ? controller->findChild<QAbstractButton*>(QString::number(drive + 1)) : nullptr;
    if (!front)
        return result;
    QTimer player;
    QObject::connect(&player, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            if (path.empty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(QString::fromStdString(path));
            QMetaObject::invokeMethod(dialog, "accept");
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            result.boxes.push_back(
                box->windowTitle().toStdString() + ": " + box->text().toStdString());
            QAbstractButton* answer =
                box->button(writeProtected ? QMessageBox::Yes : QMessageBox::No);
            if (!answer)
                answer = box->button(QMessageBox::Ok);
            if (answer)
                answer->click();
            else
                box->reject();
        }
    });
    player.start(2);
    front->click();
    player.stop();
    result.clicked = true;
    return result;
}

}  // namespace panelux::test
