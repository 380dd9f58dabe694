#pragma once
// "TARGETSETUPDIALOG", "IOSETUPDIALOG" and "IODETACHDIALOG": Qt dialogs over
// the logic of simulator/TargetSetup.h. Each control carries its id as its
// object name.

#include <QDialog>

#include <map>

#include "simulator/TargetSetup.h"

class QListWidget;

// A dialog whose controls the logic reaches by id.
class ControlsDialog : public QDialog, public DialogControls {
    Q_OBJECT
public:
    explicit ControlsDialog(QWidget* parent);

    QWidget* control(int id) const;

    std::string Text(int id) override;
    void SetText(int id, const std::string& text) override;
    void FocusAndSelect(int id) override;
    void Enable(int id, bool enabled) override;
    void ClearList() override;
    void AddRow(const std::string& text) override;
    int SelectedRow() override;
    std::string RowText(int row) override;

protected:
    template <class W> W* add(int id, W* widget)
    {
        widget->setObjectName(QString::number(id));
        controls[id] = widget;
        return widget;
    }
    QListWidget* list = nullptr;

private:
    std::map<int, QWidget*> controls;
};

class TargetSetupDialog final : public ControlsDialog, public TargetSetupActions {
    Q_OBJECT
public:
    explicit TargetSetupDialog(QWidget* parent = nullptr);

    TargetSetupLogic& logic() { return procedure; }

    void EndDialog(int result) override { done(result); }
    void RunIoSetupDialog() override;
    void RunIoDetachDialog() override;

    // Esc and the close box are Default: the dialog ends through OK only.
    void reject() override { procedure.Command(SetupDefaultId); }

private:
    TargetSetupLogic procedure {*this, *this};
};

class IoSetupDialog final : public ControlsDialog {
    Q_OBJECT
public:
    explicit IoSetupDialog(QWidget* parent = nullptr);
    // Only Close ends the dialog.
    void reject() override { }
};

class IoDetachDialog final : public ControlsDialog {
    Q_OBJECT
public:
    explicit IoDetachDialog(QWidget* parent = nullptr);
    void reject() override { }
};

// The modal Target Setup dialog over the owner: 1 when the target changed
// (the window then reloads its load file), else 0. Not opened while the
// simulator runs.
int TargetSetupDlgProc(QWidget* owner);
