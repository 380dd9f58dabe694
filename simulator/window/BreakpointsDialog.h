#pragma once
// "NEWBPDIALOG", the "Breakpoints" dialog: the table as a list, an address to
// add, and Enable/Disable and Remove for the selected row. Each control
// carries its id as its object name; the logic is PanelEditing's.

#include <QDialog>
#include <QFont>
#include <QRect>

#include <string>

class QLineEdit;
class QListWidget;
class QPushButton;

// Dialog units of a font: x in quarters of its average character width, y in
// eighths of its height.
QRect DialogUnitsToPixels(const QFont& font, int x, int y, int width, int height);

class BreakpointsDialog final : public QDialog {
    Q_OBJECT
public:
    // `addressFont` is the simulator's view font, for the address edit.
    BreakpointsDialog(const QFont& addressFont, QWidget* parent = nullptr);

    QLineEdit* addressEdit() const { return address; }
    QListWidget* list() const { return rows; }

    void FillBreakpointList();
    void UpdateBreakpointButtons();

    // Escape and the close box leave the dialog open; only OK ends it.
    void reject() override { }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Add();
    void ActOnSelectedRow(void (*action)(const std::string& row));

    QLineEdit* address = nullptr;
    QListWidget* rows = nullptr;
    QPushButton* toggle = nullptr;
    QPushButton* remove = nullptr;
};

// Opens the dialog modal over the owner and returns when OK ends it.
void BreakpointsDlgProc(QWidget* owner, const QFont& addressFont);
