/*
 * Builds three modal Qt dialogs and keeps their input and command controls in a map by number, so
 * that logic written against DialogControls can read and change them without knowing Qt. A
 * constructor creates the widgets, registers them through add(), connects the signals and only
 * then lets the logic fill them, because the logic finds controls by number. The setup dialog
 * sends its commands to its procedure member, which holds the dialog as its actions interface and
 * can open the two smaller dialogs through it. Those run nested on the stack and pass themselves
 * to free functions. Text crosses the interface as Latin-1.
 */
#include "simulator/setup/TargetSetupDialog.h"

#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/FixedFont.h"
#include "platform/QtDialogs.h"
#include "shell/Startup.h"
#include "shell/WindowPlacement.h"

namespace {

// QDialog makes its push buttons auto-default, so Enter would press whichever had the focus.
// Clearing that leaves Enter to the button marked as default. The button is returned so that the
// call can wrap its creation.
QPushButton* NoAutoDefault(QPushButton* button)
{
    button->setAutoDefault(false);
    return button;
}

QFont ListFont()
{
    // Before start-up has made the shell's fonts (tests), a fixed face of the same kind.
    QFont fixed = GetStartupState().FixedFont;
    // QFontInfo describes the face really matched, while QFont would only repeat what was asked
    // for.
    if (!QFontInfo(fixed).fixedPitch()) {
        fixed = QFont(FixedFontFamily);
        // The hint lets Qt fall back on another typewriter face when the family is not installed;
        // the headings and rows are columns padded with spaces and need equal widths.
        fixed.setStyleHint(QFont::TypeWriter);
        fixed.setFixedPitch(true);
    }
    return fixed;
}

}  // namespace

ControlsDialog::ControlsDialog(QWidget* parent) : QDialog(parent)
{
    platform::StayInTopLayer(this);
}

// Null for an id that was never registered; the accessors below turn that into an empty text or no
// action.
QWidget* ControlsDialog::control(int id) const
{
    auto it = controls.find(id);
    return it == controls.end() ? nullptr : it->second;
}

std::string ControlsDialog::Text(int id)
{
    // qobject_cast accepts null, so an unknown id and a control that is not a line edit both give
    // an empty text, just like an empty edit.
    auto* edit = qobject_cast<QLineEdit*>(control(id));
    return edit ? edit->text().toLatin1().toStdString() : std::string();
}

// setText does not emit textEdited, so a text written by the logic never reaches
// procedure.EditChanged() as if the user had typed it.
void ControlsDialog::SetText(int id, const std::string& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control(id)))
        edit->setText(QString::fromLatin1(text.c_str()));
}

void ControlsDialog::FocusAndSelect(int id)
{
    QWidget* w = control(id);
    if (!w)
        return;
    w->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->selectAll();
}

void ControlsDialog::Enable(int id, bool enabled)
{
    if (QWidget* w = control(id))
        w->setEnabled(enabled);
}

void ControlsDialog::ClearList()
{
    if (list)
        list->clear();
}

void ControlsDialog::AddRow(const std::string& text)
{
    if (list)
        list->addItem(QString::fromLatin1(text.c_str()));
}

// Asks for the selection and not the current row, since a list may have a current row with nothing
// selected. Gives -1 for no selection.
int ControlsDialog::SelectedRow()
{
    if (!list || list->selectedItems().isEmpty())
        return -1;
    return list->row(list->selectedItems().first());
}

std::string ControlsDialog::RowText(int row)
{
    // item() gives null for a row out of range, so RowText(SelectedRow()) with nothing selected
    // looks up -1 and gives an empty text.
    QListWidgetItem* item = list ? list->item(row) : nullptr;
    return item ? item->text().toLatin1().toStdString() : std::string();
}

TargetSetupDialog::TargetSetupDialog(QWidget* parent) : ControlsDialog(parent)
{
    setObjectName("TARGETSETUPDIALOG");
    setWindowTitle("Target Setup");
    auto* top = new QVBoxLayout(this);
    auto* banks = new QHBoxLayout;
    top->addLayout(banks);

    // One group of four rows, each a base and a size edit.
    auto bankGroup = [this, banks](const char* title, const BankEditIds& ids) {
        auto* box = new QGroupBox(title);
        auto* grid = new QGridLayout(box);
        grid->addWidget(new QLabel("Base"), 0, 1);
        grid->addWidget(new QLabel("Size"), 0, 2);
        for (int i = 0; i < 4; ++i) {
            grid->addWidget(new QLabel(QString::number(i)), i + 1, 0);
            for (int column = 0; column < 2; ++column) {
                // Grid row 0 holds the headings and column 0 the bank numbers, hence the shifts by
                // one: i = 2 with column 1 takes ids.size[2] and lands in row 3, column 2.
                const int id = column == 0 ? ids.base[i] : ids.size[i];
                auto* edit = add(id, new QLineEdit);
                edit->setMaxLength(31);
                edit->setFont(ListFont());
                // Measured after setFont, because the width comes from the edit's own font: eight
                // wide hex digits and 12 pixels to spare.
                edit->setMinimumWidth(
                    QFontMetrics(edit->font()).horizontalAdvance("FFFFFFFF") + 12);
                // textEdited fires for the user's changes only, so filling the edits from code
                // does not count as an edit.
                connect(edit, &QLineEdit::textEdited, this, [this] { procedure.EditChanged(); });
                grid->addWidget(edit, i + 1, column + 1);
            }
        }
        banks->addWidget(box);
    };
    bankGroup("R/W Memory banks", RamBankEdits);
    bankGroup("RO Memory banks", RomBankEdits);
    bankGroup("IO banks", IoBankEdits);
    top->addWidget(new QLabel("Base addresses and sizes are interpreted as hex numbers"));

    auto* middle = new QHBoxLayout;
    top->addLayout(middle);
    auto* devices = new QGroupBox("Controller specific devices");
    auto* deviceGrid = new QGridLayout(devices);
    auto* heading = new QLabel("Base       Con.   Device");
    heading->setFont(ListFont());
    deviceGrid->addWidget(heading, 0, 0);
    // The base class's row methods work on this member and do nothing while it is null, so it must
    // be set before the logic fills the list.
    list = add(DeviceListId, new QListWidget);
    list->setFont(ListFont());
    list->setMinimumHeight(64);
    // Spans two grid rows, so that the two buttons stack beside it.
    deviceGrid->addWidget(list, 1, 0, 2, 1);
    deviceGrid->addWidget(NoAutoDefault(add(ConnectButtonId, new QPushButton("Connect"))), 1, 1);
    deviceGrid->addWidget(
        NoAutoDefault(add(DisconnectButtonId, new QPushButton("Disconnect"))), 2, 1);
    middle->addWidget(devices, 1);

    auto* right = new QVBoxLayout;
    middle->addLayout(right);
    auto* file = new QGroupBox("Configuration from file");
    auto* fileLayout = new QVBoxLayout(file);
    auto command = [this](int id, const char* label) {
        QPushButton* b = NoAutoDefault(add(id, new QPushButton(label)));
        // The id is captured by value, since the connection outlives this call of the lambda.
        connect(b, &QPushButton::clicked, this, [this, id] { procedure.Command(id); });
        return b;
    };
    fileLayout->addWidget(command(SelectFileId, "Select"));
    fileLayout->addWidget(command(SaveAsId, "Save As"));
    right->addWidget(file);
    right->addWidget(command(AttachDeviceId, "Attach New Device"));
    right->addWidget(command(ShowDetachId, "Show/Detach Device(s)"));
    right->addStretch();

    auto* buttons = new QHBoxLayout;
    top->addLayout(buttons);
    buttons->addStretch();
    QPushButton* ok = command(SetupOkId, "OK");
    // command() has just taken auto-default away; this explicit default makes Enter press OK.
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(command(SetupDefaultId, "Default"));

    // Must stay last: the logic may now address any control by id, so all of them have to exist.
    procedure.Initialise();
}

void TargetSetupDialog::RunIoSetupDialog()
{
    // exec() returns only once the dialog is closed, so the caller goes on with the devices as the
    // user left them.
    IoSetupDialog dialog(this);
    dialog.exec();
}

void TargetSetupDialog::RunIoDetachDialog()
{
    IoDetachDialog dialog(this);
    dialog.exec();
}

IoSetupDialog::IoSetupDialog(QWidget* parent) : ControlsDialog(parent)
{
    setObjectName("IOSETUPDIALOG");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(" Select a device from the list..."));
    auto* heading = new QLabel(" Num   Type  Space  Description");
    heading->setFont(ListFont());
    layout->addWidget(heading);
    list = add(DeviceListId, new QListWidget);
    list->setFont(ListFont());
    // Room for 44 wide characters and 13 lines, measured in the list's own font, which is
    // therefore set first.
    list->setMinimumSize(QFontMetrics(list->font()).horizontalAdvance(QString(44, 'M')),
        QFontMetrics(list->font()).lineSpacing() * 13);
    layout->addWidget(list);
    layout->addWidget(new QLabel("Select a valid IO device base address"));
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    auto* edit = add(BaseAddressEditId, new QLineEdit);
    edit->setFont(ListFont());
    row->addWidget(edit, 1);
    QPushButton* connectButton = add(ConnectButtonId, new QPushButton("C&onnect"));
    connectButton->setDefault(true);
    row->addWidget(connectButton);
    QPushButton* close = NoAutoDefault(add(IoCloseId, new QPushButton("&Close")));
    row->addWidget(close);

    connect(list, &QListWidget::itemSelectionChanged, this,
        [this] { UpdateIoSetupControls(*this, false); });
    connect(connectButton, &QPushButton::clicked, this, [this] {
        ConnectSelectedDevice(*this);
        // Connecting need not change the selection, so no selection signal can be relied on to
        // refresh the controls.
        UpdateIoSetupControls(*this, false);
    });
    // Calls done() directly, because reject() is overridden to do nothing and would leave the
    // dialog open.
    connect(close, &QPushButton::clicked, this, [this] { done(1); });

    FillDeviceKindList(*this);
    UpdateIoSetupControls(*this, true);
    setWindowTitle(QString::fromLatin1(IoSetupTitle().c_str()));
    adjustSize();
    // Comes after adjustSize(), as the centred position depends on the final size.
    CenterWindowInFrame(this);
}

IoDetachDialog::IoDetachDialog(QWidget* parent) : ControlsDialog(parent)
{
    setObjectName("IODETACHDIALOG");
    setWindowTitle("Detach device");
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel("Address / Device");
    heading->setFont(ListFont());
    layout->addWidget(heading);
    list = add(DeviceListId, new QListWidget);
    list->setFont(ListFont());
    list->setMinimumSize(QFontMetrics(list->font()).horizontalAdvance(QString(36, 'M')),
        QFontMetrics(list->font()).lineSpacing() * 8);
    layout->addWidget(list);
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    QPushButton* disconnectButton =
        NoAutoDefault(add(DisconnectButtonId, new QPushButton("Disconnect")));
    QPushButton* doneButton = add(IoCloseId, new QPushButton("Done"));
    doneButton->setDefault(true);
    row->addStretch();
    row->addWidget(disconnectButton);
    row->addWidget(doneButton);

    // Disconnect needs a row to act on, so it follows the selection.
    connect(list, &QListWidget::itemSelectionChanged, this,
        [this] { Enable(DisconnectButtonId, SelectedRow() >= 0); });
    connect(disconnectButton, &QPushButton::clicked, this, [this] {
        DisconnectSelectedDevice(*this);
        // The rows are plain texts that do not follow the devices, so the list is filled again
        // after each disconnection.
        FillDetachList(*this);
    });
    connect(doneButton, &QPushButton::clicked, this, [this] { done(1); });

    FillDetachList(*this);
    adjustSize();
    CenterWindowInFrame(this);
}

int TargetSetupDlgProc(QWidget* owner)
{
    // Refusal gives 0, the same answer as a dialog that changed nothing.
    if (!TargetSetupAllowed())
        return 0;
    TargetSetupDialog dialog(owner);
    dialog.adjustSize();
    CenterWindowInFrame(&dialog);
    // The result is the number the logic handed to EndDialog(), which passes it to done().
    return dialog.exec();
}
