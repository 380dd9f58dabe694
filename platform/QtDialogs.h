#pragma once
// The program's dialogs: QMessageBox, QFileDialog, QColorDialog and QPrintDialog,
// application-modal, owned by
// the given window (the frame).

#include "platform/Dialogs.h"

class QColor;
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
    // The file the last print went to in this run, offered again; empty after
    // a print to a printer.
    std::string printFile;
};

// The printer a print dialog chose, and the choice that sets a printer up again.
PrintChoice ReadPrinterChoice(const QPrinter& printer);
void SetUpPrinter(QPrinter& printer, const PrintChoice& choice);

// Device windows stay above every other window. A box or dialog joins their
// layer, where the window shown last is on top, so that none of them hides it;
// while another program is active it leaves the layer, so that it covers none
// of that program's windows.
void StayInTopLayer(QWidget* dialog);

// A colour kept as 0x00BBGGRR, as the colour dialog and the settings store it.
QColor FromColorRef(unsigned c);

}  // namespace platform
