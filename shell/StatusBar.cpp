#include "shell/StatusBar.h"

#include <QLabel>

StatusBar* StatusBarWindow = nullptr;

namespace {
// The caret position ends 20 pixels before the right edge (the grip) and starts 180 before it.
constexpr int caretPartWidth = 160;
}

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent)
{
    setObjectName("88");
    setSizeGripEnabled(true);
    parts[0] = new QLabel("Ready", this);
    parts[1] = new QLabel(this);
    parts[1]->setFixedWidth(caretPartWidth);
    addWidget(parts[0], 1);
    // A permanent widget stays visible while QStatusBar shows a temporary message; one added with
    // addWidget may be hidden by it.
    addPermanentWidget(parts[1]);
}

void StatusBar::setPartText(int part, const QString& text)
{
    if (part >= 0 && part < 2)
        parts[part]->setText(text);
}

QString StatusBar::partText(int part) const
{
    return part >= 0 && part < 2 ? parts[part]->text() : QString();
}

void SetStatusPartText(int part, const char* text)
{
    // A null text empties the part.
    if (StatusBarWindow)
        StatusBarWindow->setPartText(part, QString::fromUtf8(text ? text : ""));
}

void SetStatusText(const char* text) { SetStatusPartText(0, text); }

void SetStatusReady() { SetStatusPartText(0, "Ready"); }
