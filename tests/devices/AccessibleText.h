#pragma once
// What an assistive tool reads of a window: its description, asked for through
// the window's accessibility interface as a screen reader asks.

#include <QAccessible>
#include <QString>
#include <QWidget>

namespace panelux::test {

inline QString AccessibleDescription(QWidget* window)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(window);
    return face ? face->text(QAccessible::Description) : QString();
}

}  // namespace panelux::test
