/*
 * Runs each dialog modally with exec() and turns the user's answer back into the caller's terms:
 * an ID code, a UTF-8 path, a 0x00BBGGRR colour or a PrintChoice. The four dialogs pass through
 * StayInTopLayer before they are shown, which ties their layer to the program's being active. The
 * chosen and choice arguments are written only when the call returns true, so a cancelled dialog
 * leaves the caller's value alone. ReadPrinterChoice and SetUpPrinter are a pair: the first
 * flattens a printer into plain values, the second applies them to another printer.
 */
#include "platform/QtDialogs.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>
#include <QStringList>
#include <QWindow>

namespace platform {
namespace {

struct ButtonRow {
    unsigned buttons;
    QMessageBox::StandardButtons qt;
    int dismissed;  // the answer when the box is closed without a button
};

// The first row doubles as the fallback: MessageBox starts from it, so a button value with no row
// here shows a single OK.
const ButtonRow buttonRows[] = {
    {MB_OK, QMessageBox::Ok, IDOK},
    {MB_OKCANCEL, QMessageBox::Ok | QMessageBox::Cancel, IDCANCEL},
    {MB_YESNOCANCEL, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, IDCANCEL},
    {MB_YESNO, QMessageBox::Yes | QMessageBox::No, IDNO},
};

struct IconRow {
    unsigned icon;
    QMessageBox::Icon qt;
};

const IconRow iconRows[] = {
    {MB_ICONERROR, QMessageBox::Critical},
    {MB_ICONQUESTION, QMessageBox::Question},
    {MB_ICONEXCLAMATION, QMessageBox::Warning},
    {MB_ICONINFORMATION, QMessageBox::Information},
};

struct AnswerRow {
    QMessageBox::StandardButton qt;
    int answer;
};

const AnswerRow answerRows[] = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL},
    {QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};

// Strings cross this interface as UTF-8 in both directions; a path goes back to the caller through
// toUtf8.
QString fromBytes(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// "*.*" means any file, also one without a dot.
QString qtFilter(const FileFilter& filter)
{
    QStringList patterns;
    // Description "Text" with patterns "*.txt;*.*" becomes "Text (*.txt *)", the form QFileDialog
    // parses. Empty pieces between semicolons are dropped.
    for (const QString& p : fromBytes(filter.patterns).split(';', Qt::SkipEmptyParts))
        patterns << (p == "*.*" ? QString("*") : p.trimmed());
    return fromBytes(filter.description) + " (" + patterns.join(' ') + ")";
}

// A long path has no blank to wrap at: allow a break every few characters, so the
// whole text shows in a box no wider than the screen. Display only.
QString wrappable(const QString& text)
{
    constexpr int longestRun = 40;
    QString out;
    int run = 0;
    for (QChar ch : text) {
        if (ch.isSpace())
            run = 0;
        else if (++run > longestRun) {
            // A zero width space, put in before the 41st character of an unbroken run. The count
            // restarts at 1 because that character is appended below, so a run of 100 characters
            // gets breaks before the 41st and the 81st.
            out += QChar(0x200B);
            run = 1;
        }
        out += ch;
    }
    return out;
}

bool confirm(QWidget* owner, const QString& caption, const QString& text)
{
    return QMessageBox::question(owner, caption, text, QMessageBox::Yes | QMessageBox::No) ==
        QMessageBox::Yes;
}

}  // namespace

namespace {

// Moves a dialog into the top layer while the program is active and out of it
// while another program is: a Find/Replace left open must not cover the user's
// other programs.
class TopLayerWhileActive final : public QObject {
public:
    // The dialog is the parent, so this object and its connection go when the dialog does and the
    // stored pointer does not outlive it.
    explicit TopLayerWhileActive(QWidget* dialog) : QObject(dialog), dialog(dialog)
    {
        connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { follow(state == Qt::ApplicationActive); });
    }

private:
    void follow(bool top)
    {
        // Any state other than ApplicationActive counts as leaving. Nothing is touched when the
        // flag already has the wanted value.
        if (dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == top)
            return;
        // Set on the shown window itself: QWidget::setWindowFlags would hide it.
        dialog->overrideWindowFlags(dialog->windowFlags().setFlag(Qt::WindowStaysOnTopHint, top));
        // overrideWindowFlags changes only the widget's record of its flags, so the native window
        // has to be told separately. The handle is null until that window has been created.
        if (QWindow* window = dialog->windowHandle())
            window->setFlag(Qt::WindowStaysOnTopHint, top);
    }

    QWidget* dialog;
};

}  // namespace

// Call this before the dialog is shown, because setWindowFlag hides a visible widget.
void StayInTopLayer(QWidget* dialog)
{
    // A dialog opens on the user's action in this program, so in the top layer.
    dialog->setWindowFlag(Qt::WindowStaysOnTopHint);
    new TopLayerWhileActive(dialog);
}

int QtDialogs::MessageBox(const std::string& text, const std::string& caption, unsigned flags)
{
    const ButtonRow* row = &buttonRows[0];
    for (const ButtonRow& r : buttonRows)
        if (r.buttons == (flags & MB_BUTTONMASK))
            row = &r;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    for (const IconRow& r : iconRows)
        if (r.icon == (flags & MB_ICONMASK))
            icon = r.qt;
    QMessageBox box(icon, fromBytes(caption), wrappable(fromBytes(text)), row->qt, owner);
    box.setWindowModality(Qt::ApplicationModal);
    StayInTopLayer(&box);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // Without a clicked button this is NoButton, which matches no answer row, so the row's
    // dismissed code is returned: IDNO for a Yes/No box.
    QMessageBox::StandardButton pressed =
        clicked ? box.standardButton(clicked) : QMessageBox::NoButton;
    for (const AnswerRow& r : answerRows)
        if (r.qt == pressed)
            return r.answer;
    return row->dismissed;
}

namespace {

// A file dialog saves its folder history in the user's settings as it goes,
// and the program keeps no settings: the user's settings of Qt's own are sent
// where no file can be made (a path below a device, which no mkdir can make).
void KeepNoSettings()
{
    // A static initializer runs once per process, so later calls cost nothing.
    static const bool done = [] {
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, "/dev/null/no-settings");
        return true;
    }();
    (void)done;
}

}  // namespace

bool QtDialogs::FileDialog(const FileDialogRequest& request, std::string& chosen)
{
    // setPath affects only QSettings objects made after it, so this has to come before the dialog
    // is constructed.
    KeepNoSettings();
    bool save = request.kind == FileDialogRequest::Kind::Save;
    QString directory =
        request.directory.empty() ? QDir::currentPath() : fromBytes(request.directory);
    QFileDialog dialog(owner, fromBytes(request.title), directory);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The patterns that qtFilter puts in parentheses still filter, but the list shows just the
    // description.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setWindowModality(Qt::ApplicationModal);
    StayInTopLayer(&dialog);
    QStringList filters;
    for (const FileFilter& f : request.filters)
        filters << qtFilter(f);
    dialog.setNameFilters(filters);
    // The index counts from 0; one out of range leaves the dialog's own initial filter in place.
    if (request.filterIndex >= 0 && request.filterIndex < filters.size())
        dialog.selectNameFilter(filters[request.filterIndex]);
    if (!request.defaultExtension.empty())
        dialog.setDefaultSuffix(fromBytes(request.defaultExtension));
    if (!request.initialName.empty())
        dialog.selectFile(fromBytes(request.initialName));

    QString caption = dialog.windowTitle();
    // A path that fails a check brings the same dialog object back, so the user goes on from the
    // folder reached. The loop ends on a cancel or on a path that passes every check that was
    // asked for.
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        QString path = dialog.selectedFiles().first();
        QFileInfo info(path);
        if (request.fileMustExist && !info.exists()) {
            QMessageBox::warning(
                &dialog, caption, path + "\nFile not found.\nCheck the file name and try again.");
            continue;
        }
        // Only the folder part is tested: for /a/b/c.txt that is /a/b, so a new file name in an
        // existing folder passes.
        if (request.pathMustExist && !info.absoluteDir().exists()) {
            QMessageBox::warning(
                &dialog, caption, path + "\nPath does not exist.\nCheck the path and try again.");
            continue;
        }
        // Asked only when opening a file that is not there; answering No returns to the dialog
        // instead of cancelling the call.
        if (!save && request.createPrompt && !info.exists() &&
            !confirm(
                &dialog, caption, path + "\nThis file does not exist.\nDo you want to create it?"))
            continue;
        chosen = path.toUtf8().toStdString();
        return true;
    }
}

// Red sits in the lowest byte: 0x00FF8000 gives red 0, green 128 and blue 255. The top byte is
// ignored.
QColor FromColorRef(unsigned c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

namespace {

// The inverse of FromColorRef; alpha is dropped and the top byte stays 0.
unsigned toColorRef(const QColor& c)
{
    return unsigned(c.red()) | (unsigned(c.green()) << 8) | (unsigned(c.blue()) << 16);
}

}  // namespace

bool QtDialogs::ColourDialog(const ColourDialogRequest& request, unsigned& chosen)
{
    constexpr int customCount = 16;
    // When not null, customColours must point to 16 values, which are read here and overwritten
    // below. Qt keeps its custom colours for the whole process, so they are loaded afresh for each
    // call that brings its own.
    if (request.customColours)
        for (int i = 0; i < customCount; ++i)
            QColorDialog::setCustomColor(i, FromColorRef(request.customColours[i]));
    QColorDialog dialog(FromColorRef(request.initialColour), nullptr);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setWindowModality(Qt::ApplicationModal);
    StayInTopLayer(&dialog);
    bool accepted = dialog.exec() == QDialog::Accepted;
    // Copied back even after a cancel, so custom colours defined in the dialog are kept although
    // no colour was chosen.
    if (request.customColours)
        for (int i = 0; i < customCount; ++i)
            request.customColours[i] = toColorRef(QColorDialog::customColor(i));
    if (accepted)
        chosen = toColorRef(dialog.selectedColor());
    return accepted;
}

PrintChoice ReadPrinterChoice(const QPrinter& printer)
{
    PrintChoice choice;
    switch (printer.printRange()) {
    case QPrinter::Selection: choice.range = PrintChoice::Range::Selection; break;
    case QPrinter::PageRange: choice.range = PrintChoice::Range::Pages; break;
    // Also taken for a current-page range, which has no counterpart in this switch.
    default: choice.range = PrintChoice::Range::All; break;
    }
    choice.fromPage = printer.fromPage();
    choice.toPage = printer.toPage();
    choice.copies = printer.copyCount();
    choice.collate = printer.collateCopies();
    choice.printerName = printer.printerName().toUtf8().toStdString();
    // Filled only for PDF output. SetUpPrinter takes a non-empty outputFile as the sign to write a
    // PDF.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        choice.outputFile = printer.outputFileName().toUtf8().toStdString();
    QPageLayout layout = printer.pageLayout();
    // The sheet's size before rotation: A4 in landscape still gives 210 by 297, with landscape
    // set. SetUpPrinter hands size and orientation over separately in the same way, so swapping
    // the sides here would turn the page twice.
    QSizeF paper = layout.pageSize().size(QPageSize::Millimeter);
    choice.paperWidthMm = paper.width();
    choice.paperHeightMm = paper.height();
    choice.landscape = layout.orientation() == QPageLayout::Landscape;
    QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    choice.marginLeftMm = margins.left();
    choice.marginTopMm = margins.top();
    choice.marginRightMm = margins.right();
    choice.marginBottomMm = margins.bottom();
    return choice;
}

void SetUpPrinter(QPrinter& printer, const PrintChoice& choice)
{
    // A file wins over a printer name; with both empty the printer keeps the output it was
    // constructed with.
    if (!choice.outputFile.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(fromBytes(choice.outputFile));
    } else if (!choice.printerName.empty()) {
        printer.setPrinterName(fromBytes(choice.printerName));
    }
    QPageSize size(QSizeF(choice.paperWidthMm, choice.paperHeightMm), QPageSize::Millimeter);
    QMarginsF margins(
        choice.marginLeftMm, choice.marginTopMm, choice.marginRightMm, choice.marginBottomMm);
    printer.setPageLayout(
        QPageLayout(size, choice.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
            margins, QPageLayout::Millimeter));
    printer.setCopyCount(choice.copies);
    printer.setCollateCopies(choice.collate);
    // For All and Selection the printer's own page range is left as it is.
    if (choice.range == PrintChoice::Range::Pages)
        printer.setFromTo(choice.fromPage, choice.toPage);
}

bool QtDialogs::PrintDialog(const PrintDialogRequest& request, PrintChoice& choice)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setCopyCount(request.copies);
    // Answers with the default printer's settings and shows no dialog; it fails when there is no
    // valid printer.
    if (request.returnDefault) {
        if (!printer.isValid())
            return false;
        choice = ReadPrinterChoice(printer);
        return true;
    }
    if (!printFile.empty())
        printer.setOutputFileName(fromBytes(printFile));
    QPrintDialog dialog(&printer, owner);
    dialog.setWindowModality(Qt::ApplicationModal);
    StayInTopLayer(&dialog);
    dialog.setMinMax(request.minPage, request.maxPage);
    dialog.setFromTo(request.fromPage, request.toPage);
    // The selection choice is offered only when the request presets it, and it is then also the
    // one picked at the start.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, request.selectionPreset);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (request.selectionPreset)
        dialog.setPrintRange(QAbstractPrintDialog::Selection);
    // An accepted dialog still fails if the printer is not valid; choice and printFile then keep
    // their earlier values.
    if (dialog.exec() != QDialog::Accepted || !printer.isValid())
        return false;
    choice = ReadPrinterChoice(printer);
    // Empty after a choice of a real printer, so the next dialog starts without a file.
    printFile = choice.outputFile;
    return true;
}

}  // namespace platform
