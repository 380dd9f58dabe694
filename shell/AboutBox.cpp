/*
 * Builds the About dialog and runs it modally until OK ends it. ShowAboutBox makes the dialog on
 * the stack and blocks in exec(); the constructor lays out the labels and ties OK to done(1),
 * while reject() and closeEvent() turn other requests to close away. Field labels carry their id
 * as object name and their unaltered text as a property, which is how field() later finds and
 * returns them.
 */
#include "shell/AboutBox.h"

#include "platform/QtDialogs.h"
#include "resources/ProgramIcon.h"
#include "shell/Frame.h"
#include "shell/MessageBoxes.h"
#include "shell/WindowPlacement.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

const char MakerNotice[] = "Copyright (C) 2026 Tessik Laboratories. All rights reserved.";
const char ComponentNotice[] = "Editing component: Scintilla, Copyright 1998-2003 by Neil "
                               "Hodgson; QScintilla, Copyright Riverbank Computing Limited.";
const char FreeUse[] = "This program may be used and copied freely for teaching and learning.";
const char ProductText[] = "TARNIK 6\r\nIntegrated Development Environment";
const char VersionText[] = "Version 6.0, released 27 December 2026";
const char TermsText[] = "Provided as is, without warranty of any kind; use it at your own risk.";
const char ContactLine[] =
    "Tessik Laboratories  \u00b7  info@tessik.example  \u00b7  tessik.example";

// The dialog's fields keep CR LF between lines; a label breaks at LF alone.
QString Shown(const QString& text) { return QString(text).replace("\r\n", "\n"); }

// The label shows the text with LF breaks while the property keeps CR LF, so field(1251) returns
// the two product lines still joined by CR LF.
QLabel* Field(QWidget* parent, int id, const QString& text)
{
    auto* label = new QLabel(Shown(text), parent);
    label->setObjectName(QString::number(id));
    label->setProperty("fieldText", text);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

AboutDialog::AboutDialog(QWidget* owner) : QDialog(owner)
{
    setObjectName("IDD_ABOUT");
    platform::StayInTopLayer(this);
    setWindowTitle("About");

    auto* icon = new QLabel(this);
    // The icon has an id but no fieldText property, so field(153) gives an empty string.
    icon->setObjectName(QString::number(ProgramIconId));
    icon->setPixmap(DrawProgramIcon(32));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    icon->setFixedWidth(40);

    QLabel* product = Field(this, IDC_ABOUT_PRODUCT, ProductText);
    QFont bold = product->font();
    bold.setBold(true);
    product->setFont(bold);
    QLabel* version = Field(this, IDC_ABOUT_VERSION, VersionText);
    QLabel* notices = Field(this, IDC_ABOUT_NOTICES,
        QString(MakerNotice) + "\r\n" + ComponentNotice + "\r\n" + FreeUse);
    notices->setWordWrap(true);
    notices->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    notices->setMargin(6);
    QLabel* terms = Field(this, IDC_ABOUT_TERMS, TermsText);
    terms->setWordWrap(true);
    auto* contact = new QLabel(QString::fromUtf8(ContactLine), this);
    contact->setObjectName("contact");
    contact->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setDefault(true);
    // Enter presses the default button and so takes this path too; done(1) hides the dialog
    // without going through reject() and makes exec() return 1.
    connect(ok, &QPushButton::clicked, this, [this] { done(1); });

    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(14);
    grid->setColumnStretch(1, 1);
    grid->addWidget(icon, 0, 0, 3, 1);
    grid->addWidget(product, 0, 1);
    grid->addWidget(version, 1, 1);
    grid->addWidget(notices, 2, 1);
    grid->addWidget(terms, 3, 1);
    grid->addWidget(contact, 4, 1);
    grid->addWidget(buttons, 5, 0, 1, 2);
    // With the width fixed, the word-wrapped labels can settle their line breaks, and with them
    // the dialog's height.
    setFixedWidth(560);

    // WM_INITDIALOG: the caption becomes the program title.
    setWindowTitle(ProgramTitle);
}

// Centred once its wrapped lines have their final height, as it shows.
void AboutDialog::showEvent(QShowEvent* event)
{
    // The base class goes first because it may position the dialog itself, which would undo an
    // earlier centring.
    QDialog::showEvent(event);
    CenterWindowInFrame(this);
}

QString AboutDialog::field(int id) const
{
    auto* label = findChild<QLabel*>(QString::number(id));
    return label ? label->property("fieldText").toString() : QString();
}

void AboutDialog::reject() { }

// Ignoring the event makes close() fail and the window stay, so code that wants the box gone must
// call done().
void AboutDialog::closeEvent(QCloseEvent* event) { event->ignore(); }

int ShowAboutBox()
{
    AboutDialog box(FrameWindow);
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec();
}
