#pragma once
// The program's dialogs: QMessageBox, QFileDialog and QColorDialog, application-modal,
// owned by
// the given window (the frame).

#include "platform/Dialogs.h"

class QWidget;

namespace platform {

class QtDialogs final : public Dialogs {
public:
    explicit QtDialogs(QWidget* owner = nullptr) : owner(owner) { }
    void setOwner(QWidget* window) { owner = window; }

    int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
    bool FileDialog(const FileDialogRequest& request, std::string& chosen) override;
    bool ColourDialog(const ColourDialogRequest& request, unsigned& chosen) override;

private:
    QWidget* owner;
};

}  // namespace platform
