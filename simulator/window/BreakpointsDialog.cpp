/*
 * Shows the breakpoints as text rows and edits them by text: the selected row's string is what the
 * toggle and remove functions receive. After a change the list is emptied and filled again from
 * SortedBreakpointRows, the first row is selected and the buttons are set to match it. Controls
 * sit at fixed places given in dialog units, which are converted with the dialog's own font.
 */
#include "simulator/window/BreakpointsDialog.h"

#include "platform/QtDialogs.h"
#include "shell/MessageBoxes.h"
#include "simulator/PanelEditing.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// The dialog's 8-point sans serif face at the screen's 96 dots an inch.
QFont DialogFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    // 8 points at 96 dots an inch are 8 * 96 / 72 = 10.67 pixels, rounded to 11.
    font.setPixelSize(11);
    return font;
}

}  // namespace

QRect DialogUnitsToPixels(const QFont& font, int x, int y, int width, int height)
{
    const QFontMetrics metrics(font);
    static const QString alphabet =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The average width over 52 letters, rounded to the nearest pixel: a width of 364 gives 364 /
    // 26 = 14 and (14 + 1) / 2 = 7.
    const int baseX = (metrics.horizontalAdvance(alphabet) / 26 + 1) / 2;
    const int baseY = metrics.height();
    // Multiplies before dividing, so that the fraction is dropped only once: with a base of 7 by
    // 13, a size of 48 by 12 units becomes 84 by 19 pixels.
    return QRect(x * baseX / 4, y * baseY / 8, width * baseX / 4, height * baseY / 8);
}

BreakpointsDialog::BreakpointsDialog(const QFont& addressFont, QWidget* parent) : QDialog(parent)
{
    setObjectName("NEWBPDIALOG");
    platform::StayInTopLayer(this);
    setWindowTitle("Breakpoints");
    setModal(true);
    // Must come before the first place(), which converts units with font().
    setFont(DialogFont());
    auto place = [this](QWidget* widget, int id, int x, int y, int w, int h) {
        widget->setObjectName(QString::number(id));
        widget->setGeometry(DialogUnitsToPixels(font(), x, y, w, h));
    };
    auto button = [this, &place](int id, const char* text, int x, int y, int w, int h) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        // Without this, Enter in the address edit could press Add; it belongs to OK, the default
        // button.
        b->setAutoDefault(false);
        place(b, id, x, y, w, h);
        return b;
    };

    address = new QLineEdit(this);
    address->setFont(addressFont);
    address->setAlignment(Qt::AlignRight);
    address->setMaxLength(255);
    place(address, BreakpointAddressEditId, 4, 4, 48, 12);
    // Letters show in upper case, as typed.
    connect(address, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            // setText moves the cursor to the end, so the position is kept and put back; otherwise
            // a letter typed in the middle would throw the cursor off. setText does not emit
            // textEdited, so this handler is not entered again.
            const int cursor = address->cursorPosition();
            address->setText(upper);
            address->setCursorPosition(cursor);
        }
    });

    connect(button(BreakpointAddId, "&Add", 56, 4, 40, 12), &QPushButton::clicked, this,
        [this] { Add(); });
    QPushButton* ok = button(BreakpointOkId, "&OK", 116, 4, 40, 12);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    rows = new QListWidget(this);
    rows->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    place(rows, BreakpointListId, 4, 24, 88, 40);
    connect(rows, &QListWidget::itemSelectionChanged, this, [this] { UpdateBreakpointButtons(); });

    toggle = button(BreakpointToggleId, "&Disable", 96, 24, 56, 12);
    connect(toggle, &QPushButton::clicked, this, [this] { ActOnSelectedRow(ToggleBreakpointRow); });
    remove = button(BreakpointRemoveId, "&Remove", 96, 52, 56, 12);
    connect(remove, &QPushButton::clicked, this, [this] { ActOnSelectedRow(RemoveBreakpointRow); });

    setFixedSize(DialogUnitsToPixels(font(), 0, 0, 160, 69).size());

    FillBreakpointList();
    UpdateBreakpointButtons();
    address->setText("00000000");
    address->setFocus();
}

// An ignored close event leaves the window open; accept() from the OK button is what ends exec().
void BreakpointsDialog::closeEvent(QCloseEvent* event) { event->ignore(); }

// Clearing drops the selection, so callers select a row and update the buttons afterwards.
void BreakpointsDialog::FillBreakpointList()
{
    rows->clear();
    for (const std::string& row : SortedBreakpointRows())
        rows->addItem(QString::fromStdString(row));
}

void BreakpointsDialog::UpdateBreakpointButtons()
{
    const QList<QListWidgetItem*> selected = rows->selectedItems();
    const std::string row = selected.isEmpty() ? std::string() : selected[0]->text().toStdString();
    // A null pointer stands for no selection. The string is a local copy that lives through the
    // call.
    const BreakpointButtons state = BreakpointButtonsFor(selected.isEmpty() ? nullptr : &row);
    toggle->setText(QString::fromStdString(state.toggleText));
    toggle->setEnabled(state.enabled);
    remove->setEnabled(state.enabled);
}

void BreakpointsDialog::Add()
{
    // A refused text changes nothing: the list stays and the typed address remains in the edit for
    // correction.
    if (!AddBreakpointText(address->text().toStdString())) {
        ProgramErrorBox(BadAddressMessage);
        return;
    }
    FillBreakpointList();
    // On an empty list this selects nothing. The first row need not be the one just added.
    rows->setCurrentRow(0);
    UpdateBreakpointButtons();
}

void BreakpointsDialog::ActOnSelectedRow(void (*action)(const std::string& row))
{
    const QList<QListWidgetItem*> selected = rows->selectedItems();
    if (selected.isEmpty())
        return;
    // The row's text is copied out before the action, because filling the list again deletes the
    // item it came from.
    action(selected[0]->text().toStdString());
    FillBreakpointList();
    rows->setCurrentRow(0);
    UpdateBreakpointButtons();
}

void BreakpointsDlgProc(QWidget* owner, const QFont& addressFont)
{
    BreakpointsDialog dialog(addressFont, owner);
    dialog.exec();
}
