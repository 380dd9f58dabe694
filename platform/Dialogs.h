#pragma once
// Message boxes and file dialogs, as one small interface so that every flow that
// asks the user something runs headless in a test. The program installs the Qt
// implementation (QtDialogs.h); a test installs a RecordingDialogs.
// No Qt here: the device library and the headless cores may include it.

#include <string>
#include <vector>

#include "platform/Seam.h"

namespace platform {

// Box flags and answers keep the numbers the callers compare with.
constexpr unsigned MB_OK = 0x00;
constexpr unsigned MB_OKCANCEL = 0x01;
constexpr unsigned MB_YESNOCANCEL = 0x03;
constexpr unsigned MB_YESNO = 0x04;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONEXCLAMATION = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr unsigned MB_BUTTONMASK = 0x0F;
constexpr unsigned MB_ICONMASK = 0xF0;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

struct FileFilter {
    std::string description;  // shown as it stands
    std::string patterns;  // "*.asm;*.s68"
};

struct FileDialogRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    std::string title;  // empty: the dialog's own title
    std::vector<FileFilter> filters;
    int filterIndex = 0;  // the pair selected when the dialog opens
    std::string initialName;  // proposed file name or path, may be empty
    std::string directory;  // empty: the current directory
    std::string defaultExtension;  // without the dot; empty: none
    bool pathMustExist = false;  // the chosen file's directory must exist
    bool fileMustExist = false;
    bool createPrompt = false;  // a missing file is accepted after a confirmation
    bool overwritePrompt = false;  // an existing file is replaced only after a confirmation
};

// Colours are 0x00BBGGRR. The custom colours belong to the caller, who keeps them
// between calls; the dialog shows them and leaves the user's changes in them.
struct ColourDialogRequest {
    unsigned initialColour = 0x808080;
    bool fullOpen = true;
    unsigned* customColours = nullptr;  // 16 entries, or null
};

struct PrintDialogRequest {
    bool selectionPreset = false;  // a selection exists: the dialog offers it, chosen
    bool returnDefault = false;  // the default printer, without showing the dialog
    int fromPage = 1, toPage = 1;
    int minPage = 1, maxPage = 0xFFFF;
    int copies = 1;
};

// What the print dialog chose; the program sets its printer up from it.
struct PrintChoice {
    enum class Range { All, Selection, Pages };
    Range range = Range::All;
    int fromPage = 1, toPage = 1;  // with Range::Pages
    int copies = 1;
    bool collate = false;
    std::string printerName;  // empty: the default printer
    std::string outputFile;  // not empty: a PDF file instead of a printer
    double paperWidthMm = 210, paperHeightMm = 297;  // upright
    bool landscape = false;
    // The unprintable edges.
    double marginLeftMm = 10, marginTopMm = 10, marginRightMm = 10, marginBottomMm = 10;
};

// The answer of a box dismissed with its first button (IDOK or IDYES).
int FirstButton(unsigned flags);

// Installed through platform::Seam<Dialogs>. With none installed a box answers
// as if dismissed with its first button and a file, colour or print dialog
// cancels.
struct Dialogs {
    virtual ~Dialogs() = default;
    // Application-modal box; answers IDOK, IDCANCEL, IDYES or IDNO.
    virtual int MessageBox(const std::string& text, const std::string& caption, unsigned flags)
    {
        (void)text;
        (void)caption;
        return FirstButton(flags);
    }
    // True with the chosen path; false when the user cancelled.
    virtual bool FileDialog(const FileDialogRequest& request, std::string& chosen)
    {
        (void)request;
        (void)chosen;
        return false;
    }
    // True with the chosen colour; false when the user cancelled.
    virtual bool ColourDialog(const ColourDialogRequest& request, unsigned& chosen)
    {
        (void)request;
        (void)chosen;
        return false;
    }
    // True with the printer chosen; false when the user cancelled or there is none.
    virtual bool PrintDialog(const PrintDialogRequest& request, PrintChoice& choice)
    {
        (void)request;
        (void)choice;
        return false;
    }
};

// The installed dialogs, or the defaults.
inline Dialogs& GetDialogs() { return Seam<Dialogs>::Get(); }

}  // namespace platform
