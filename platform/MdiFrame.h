#pragma once
// An MDI frame: a main window whose central widget is the MDI client, with command
// routing by id. The frame runs its own commands (frameCommand) and hands every
// other one, unchanged, to the active child; the ids of the numbered window list
// then activate their child.

#include "platform/MdiChild.h"

#include <QList>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

class QMenu;
class QAction;

namespace platform {

// The subwindow around one child: asks the child's close question on every close
// that the frame has not asked already.
class ChildSubWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit ChildSubWindow(QWidget* parent = nullptr);
    MdiChild* child() const;
    bool isClosing() const { return closing; }
    void approveClose() { approved = true; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool approved = false;
    bool closing = false;
};

class MdiFrame : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int FirstChildId = 1000;  // the window list's first id

    explicit MdiFrame(QWidget* parent = nullptr);

    QMdiArea* mdiClient() const { return client; }

    // Wraps a widget that derives from MdiChild in a new subwindow and shows it.
    ChildSubWindow* addChild(QWidget* widget);

    // A sent command: runs now and returns its answer.
    intptr_t sendCommand(int id, intptr_t param = 0, bool fromAccelerator = false);
    // A posted command: runs from the event loop once the caller has returned.
    void postCommand(int id, intptr_t param = 0, bool fromAccelerator = false);

    // Live children (those not closing), in creation or stacking order.
    QList<ChildSubWindow*> childWindows(
        QMdiArea::WindowOrder order = QMdiArea::CreationOrder) const;
    // The current child (kept while a modeless dialog has the focus), or null.
    ChildSubWindow* activeChild() const;
    // The child on top of the stacking order, or null.
    ChildSubWindow* topChild() const;

    // Asks the child once; when it agrees, the child is destroyed. True when closed.
    bool closeChild(ChildSubWindow* window);
    // Asks every child in turn; a refusing child stays and the others still close.
    void closeAllChildren();

    // Replaces the numbered window list at the end of the menu.
    void fillWindowList(QMenu* menu);

protected:
    // The frame's own commands: true when handled, with the answer in result.
    virtual bool frameCommand(int id, intptr_t param, bool fromAccelerator, intptr_t& result) = 0;

private:
    QMdiArea* client;
};

}  // namespace platform
