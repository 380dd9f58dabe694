#pragma once
// Test dialogs: every box, file and print dialog is recorded, and answered from a queue.
// An empty box queue answers with the box's first button (IDOK or IDYES); an empty
// file, colour or print queue cancels. Installs itself for its lifetime.

#include "platform/Dialogs.h"

#include <deque>
#include <optional>

namespace platform {

struct RecordedBox {
    std::string text;
    std::string caption;
    unsigned flags = 0;
    unsigned buttons() const { return flags & MB_BUTTONMASK; }
    unsigned icon() const { return flags & MB_ICONMASK; }
};

class RecordingDialogs final : public Dialogs {
public:
    RecordingDialogs() = default;
    RecordingDialogs(const RecordingDialogs&) = delete;
    RecordingDialogs& operator=(const RecordingDialogs&) = delete;

    int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
    bool FileDialog(const FileDialogRequest& request, std::string& chosen) override;
    bool ColourDialog(const ColourDialogRequest& request, unsigned& chosen) override;
    bool PrintDialog(const PrintDialogRequest& request, PrintChoice& choice) override;

    void AnswerBox(int answer) { boxAnswers.push_back(answer); }
    void ChooseFile(std::string path) { fileAnswers.emplace_back(std::move(path)); }
    void CancelFile() { fileAnswers.emplace_back(std::nullopt); }
    void ChooseColour(unsigned colour) { colourAnswers.emplace_back(colour); }
    void CancelColour() { colourAnswers.emplace_back(std::nullopt); }
    void ChoosePrint(PrintChoice choice) { printAnswers.emplace_back(std::move(choice)); }
    void CancelPrint() { printAnswers.emplace_back(std::nullopt); }

    std::vector<RecordedBox> boxes;
    std::vector<FileDialogRequest> fileDialogs;
    std::deque<int> boxAnswers;
    std::deque<std::optional<std::string>> fileAnswers;
    std::vector<ColourDialogRequest> colourDialogs;
    std::deque<std::optional<unsigned>> colourAnswers;
    std::vector<PrintDialogRequest> printDialogs;
    std::deque<std::optional<PrintChoice>> printAnswers;

private:
    ScopedInstall<Dialogs> install {*this};
};

}  // namespace platform
