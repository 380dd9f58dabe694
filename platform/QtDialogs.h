#pragma once
// The program's dialogs: QMessageBox, QFileDialog, QColorDialog and QPrintDialog,
// application-modal, owned by
// the given window (the frame).

#include "platform/Dialogs.h"

class QPrinter;
class QWidget;

namespace platform {

class QtDialogs final : public Dialogs {
public:
    explicit QtDialogs(QWidget* owner = nullptr) : owner(owner) { }
    void setOwner(QWidget* window) { owner = window; }

    int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
    bool FileDialog(const FileDialogRequest& request, std::string& chosen) override;
    bool ColourDialog(const ColourDialogRequest& request, unsigned& chosen) override;
    bool PrintDialog(const PrintDialogRequest& request, PrintChoice& choice) override;

private:
    QWidget* owner;
};

// The printer a print dialog chose, and the choice that sets a printer up again.
PrintChoice ReadPrinterChoice(const QPrinter& printer);
void SetUpPrinter(QPrinter& printer, const PrintChoice& choice);

}  // namespace platform
