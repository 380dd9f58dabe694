#include "platform/Accelerators.h"

#include "platform/MdiFrame.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace platform {

AcceleratorFilter::AcceleratorFilter(MdiFrame* frame, std::vector<Accelerator> table, QObject* parent)
    : QObject(parent), frame(frame), table(std::move(table))
{
}

int AcceleratorFilter::find(int key, int modifiers) const
{
    modifiers &= ~int(Qt::KeypadModifier);
    for (const Accelerator& a : table)
        if (a.key == key && a.modifiers == modifiers)
            return a.command;
    return 0;
}

bool AcceleratorFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !event->spontaneous() || !watched->isWidgetType())
        return false;
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    int command = find(key->key(), int(key->modifiers()));
    if (!command || !frame)
        return false;
    frame->sendCommand(command, 0, true);
    return true;
}

} // namespace platform
