/*
 * Looks each key press up in the table and, on a match, sends the command to the frame at once and
 * swallows the key; any other key goes on to its widget.
 */
#include "platform/Accelerators.h"

#include "platform/MdiFrame.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QWidget>

namespace platform {

AcceleratorFilter::AcceleratorFilter(
    MdiFrame* frame, std::vector<Accelerator> table, QObject* parent)
    : QObject(parent), frame(frame), table(std::move(table))
{ }

int AcceleratorFilter::find(int key, int modifiers) const
{
    // The keypad flag is dropped so that a keypad key matches an entry for the same key; the first
    // match wins, and 0 is kept for no match.
    modifiers &= ~int(Qt::KeypadModifier);
    for (const Accelerator& a : table)
        if (a.key == key && a.modifiers == modifiers)
            return a.command;
    return 0;
}

bool AcceleratorFilter::eventFilter(QObject* watched, QEvent* event)
{
    // Qt offers a user's key to the native window object before the widget, so taking widgets only
    // keeps one press from being handled twice.
    if (event->type() != QEvent::KeyPress || !event->spontaneous() || !watched->isWidgetType())
        return false;
    // Menus and modal dialogs keep their own keys, as they run a loop of their own.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
        qobject_cast<QMenuBar*>(watched))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    int command = find(key->key(), int(key->modifiers()));
    if (!command || !frame)
        return false;
    frame->sendCommand(command, 0, true);
    return true;
}

}  // namespace platform
