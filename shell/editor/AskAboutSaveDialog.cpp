#include "shell/editor/AskAboutSaveDialog.h"

#include "platform/QtDialogs.h"
#include "shell/Frame.h"
#include "shell/MessageBoxes.h"
#include "shell/WindowPlacement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AskAboutSaveDialog::AskAboutSaveDialog(const char* title, QWidget* owner) : QDialog(owner)
{
    setObjectName("ASKABOUTSAVE");
    platform::StayInTopLayer(this);
    setWindowTitle(ProgramTitle);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("File:", this));
    // The whole name, wrapped: a long one is never cut.
    auto* name = new QLabel(QString("'%1'").arg(QString::fromUtf8(title)), this);
    name->setObjectName("1191");
    name->setWordWrap(true);
    layout->addWidget(name);
    layout->addWidget(new QLabel("is not yet saved. Save it now?", this));
    auto* buttons = new QHBoxLayout;
    auto* yes = new QPushButton("&Yes", this);
    yes->setObjectName("1");
    yes->setDefault(true);
    auto* no = new QPushButton("&No", this);
    no->setObjectName("7");
    buttons->addWidget(yes);
    buttons->addWidget(no);
    layout->addLayout(buttons);
    connect(yes, &QPushButton::clicked, this, [this] { done(1); });
    connect(no, &QPushButton::clicked, this, [this] { done(NoAnswer); });
}

int AskAboutSave(const char* title)
{
    AskAboutSaveDialog dialog(title, MdiClientWindow);
    // Placed before exec() shows it, so it does not first appear elsewhere.
    CenterWindowInFrame(&dialog);
    // Escape and the close box reject: "cancel", not "No".
    switch (dialog.exec()) {
    case 1: return 1;
    case AskAboutSaveDialog::NoAnswer: return 0;
    default: return -1;
    }
}
