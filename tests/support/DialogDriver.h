#pragma once
// Driving the setup dialogs through their widgets: each control is found by
// its id, and a modal dialog is acted on once its event loop runs.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace dialogdriver {

template <class W> W* Control(QWidget* dialog, int id)
{
    return dialog->findChild<W*>(QString::number(id));
}

// Runs `act` on the modal dialog of type D once it is up.
template <class D> void WhenModal(std::function<void(D&)> act)
{
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
}

// Replaces the edit's text by typing.
inline void Type(QWidget* dialog, int id, const QString& text)
{
    auto* edit = Control<QLineEdit>(dialog, id);
    ASSERT_NE(edit, nullptr) << id;
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

inline void Click(QWidget* dialog, int id)
{
    auto* button = Control<QPushButton>(dialog, id);
    ASSERT_NE(button, nullptr) << id;
    QTest::mouseClick(button, Qt::LeftButton);
}

}  // namespace dialogdriver
