#pragma once
// "SETUPSERIAL": the serial line, the line-end translations and the board's load
// command. Each control carries its resource id as its object name.

#include "shell/terminal/TerminalSettings.h"

#include <QDialog>

#include <map>
#include <string>

class QAbstractButton;
class QLineEdit;

struct SerialDialogBlock {
    TerminalConfig* terminal = nullptr;  // colours, modes and load command
    SerialSettings* settings = nullptr;  // being edited
    std::string title;
    bool terminalMode = true;
};

class SerialSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit SerialSetupDialog(SerialDialogBlock& block, QWidget* parent = nullptr);

    QAbstractButton* button(int id) const;
    QLineEdit* loadCommandEdit() const { return loadCommand; }

    void FillSerialSetupDialog();
    // OK: the controls into the edited settings.
    void ReadControls();

private:
    void chooseColour(COLORREF& colour);
    void addButton(int id, QAbstractButton* button);

    SerialDialogBlock& block;
    std::map<int, QAbstractButton*> buttons;
    QLineEdit* loadCommand = nullptr;
};

// The modal dialog: 1 for OK, 0 for Cancel.
int SerialSetupDlgProc(SerialDialogBlock& block, QWidget* parent = nullptr);
