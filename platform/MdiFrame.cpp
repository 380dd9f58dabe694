/*
 * Puts child widgets into subwindows, routes command ids to them and sees that a closing child is
 * asked once. A command goes to frameCommand first, then to the active child, and last to the
 * window list, whose ids are positions in childWindows() counted from FirstChildId. Two flags in
 * the subwindow steer a close: approved tells closeEvent that closeChild has already asked, and
 * closing keeps a dying window out of childWindows and activeChild until the event loop deletes
 * it.
 */
#include "platform/MdiFrame.h"

#include "platform/Calls.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QPointer>

namespace platform {

namespace {
const char* const windowListProperty = "windowListEntry";
}

ChildSubWindow::ChildSubWindow(QWidget* parent) : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

// Null when there is no widget or it does not derive from MdiChild; closeEvent and closeChild then
// close the window without a question.
MdiChild* ChildSubWindow::child() const { return dynamic_cast<MdiChild*>(widget()); }

void ChildSubWindow::closeEvent(QCloseEvent* event)
{
    if (closing) {
        event->accept();
        return;
    }
    MdiChild* c = child();
    bool agreed = approved || !c || c->queryClose();
    // An approval covers one close only: if the window stays open after all, the next attempt asks
    // again.
    approved = false;
    if (!agreed) {
        event->ignore();
        return;
    }
    closing = true;
    QMdiSubWindow::closeEvent(event);
    // The base class closes the inner widget, which can still refuse; the window then counts as
    // live again.
    if (!event->isAccepted())
        closing = false;
}

MdiFrame::MdiFrame(QWidget* parent) : QMainWindow(parent), client(new QMdiArea(this))
{
    client->setObjectName("MDICLIENT");
    setCentralWidget(client);
}

ChildSubWindow* MdiFrame::addChild(QWidget* widget)
{
    auto* window = new ChildSubWindow;
    window->setWidget(widget);
    client->addSubWindow(window);
    window->show();
    return window;
}

intptr_t MdiFrame::sendCommand(int id, intptr_t param, bool fromAccelerator)
{
    intptr_t result = 0;
    if (frameCommand(id, param, fromAccelerator, result))
        return result;
    if (ChildSubWindow* active = activeChild())
        if (MdiChild* c = active->child())
            result = c->command(id, param, fromAccelerator);
    // Taken after the child has run the command, so windows it opened or closed are counted. Id
    // 1002 gives index 2, the third child.
    QList<ChildSubWindow*> list = childWindows();
    int index = id - FirstChildId;
    if (index >= 0 && index < list.size())
        client->setActiveSubWindow(list[index]);
    return result;
}

void MdiFrame::postCommand(int id, intptr_t param, bool fromAccelerator)
{
    PostCall(this, [this, id, param, fromAccelerator] { sendCommand(id, param, fromAccelerator); });
}

QList<ChildSubWindow*> MdiFrame::childWindows(QMdiArea::WindowOrder order) const
{
    QList<ChildSubWindow*> list;
    for (QMdiSubWindow* window : client->subWindowList(order))
        if (auto* child = qobject_cast<ChildSubWindow*>(window); child && !child->isClosing())
            list.push_back(child);
    return list;
}

ChildSubWindow* MdiFrame::activeChild() const
{
    auto* current = qobject_cast<ChildSubWindow*>(client->currentSubWindow());
    return current && !current->isClosing() ? current : nullptr;
}

ChildSubWindow* MdiFrame::topChild() const
{
    QList<ChildSubWindow*> list = childWindows(QMdiArea::StackingOrder);
    return list.isEmpty() ? nullptr : list.last();
}

bool MdiFrame::closeChild(ChildSubWindow* window)
{
    if (!window || window->isClosing())
        return false;
    MdiChild* c = window->child();
    if (c && !c->queryClose())
        return false;
    window->approveClose();
    // The client drops a closed child from its list at once; the widget itself goes
    // from the event loop, so a child may ask to be closed from its own handler.
    return window->close();
}

void MdiFrame::closeAllChildren()
{
    // A child's question may run an event loop in which other subwindows are deleted; a guarded
    // pointer turns null then.
    QList<QPointer<ChildSubWindow>> windows;
    for (ChildSubWindow* window : childWindows())
        windows.push_back(window);
    for (const QPointer<ChildSubWindow>& window : windows) {
        if (!window || window->isClosing())
            continue;
        if (window->isMinimized() || window->isMaximized())
            window->showNormal();
        closeChild(window);
    }
}

void MdiFrame::fillWindowList(QMenu* menu)
{
    // actions() returns a copy, so deleting an action, which also takes it out of the menu, does
    // not disturb the loop.
    for (QAction* action : menu->actions())
        if (action->property(windowListProperty).toBool())
            delete action;
    QList<ChildSubWindow*> list = childWindows();
    if (list.isEmpty())
        return;
    QAction* separator = menu->addSeparator();
    separator->setProperty(windowListProperty, true);
    ChildSubWindow* active = activeChild();
    for (int i = 0; i < list.size(); ++i) {
        QString title = list[i]->windowTitle();
        // The first nine entries get their digit as mnemonic: "&1 title" for i = 0, but plain "10
        // title" for i = 9.
        QString label = i < 9 ? QString("&%1 %2").arg(i + 1).arg(title)
                              : QString("%1 %2").arg(i + 1).arg(title);
        QAction* action = menu->addAction(label);
        action->setProperty(windowListProperty, true);
        action->setData(FirstChildId + i);
        // The active window's mark; the others have no box at all.
        action->setCheckable(list[i] == active);
        action->setChecked(list[i] == active);
    }
}

}  // namespace platform
