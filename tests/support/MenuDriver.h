#pragma once
// Chooses a menu item as the user does: a click on the menu bar opens the menu
// (so the frame greys its items and the active child enables its own), and a
// click on the item chooses it.

#include "shell/Frame.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QtTest/QTest>

// False when the item was grey, so the click did nothing.
inline bool ChooseMenuItem(Frame& frame, QMenu* menu, int id)
{
    QAction* item = frame.action(id);
    if (!menu || !item)
        return false;
    QMenuBar* bar = frame.menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    if (!menu->isVisible())
        return false;
    const bool enabled = item->isEnabled();
    const QPoint at = menu->actionGeometry(item).center();
    QTest::mouseMove(menu, at);
    QTest::mouseClick(menu, Qt::LeftButton, {}, at);
    menu->hide();
    return enabled;
}
