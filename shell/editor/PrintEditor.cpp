#include "shell/editor/PrintEditor.h"

#include "platform/Dialogs.h"
#include "platform/QtDialogs.h"
#include "shell/editor/EditorWindow.h"

#include <Qsci/qsciscintillabase.h>

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>

using Sci = QsciScintillaBase;

namespace {

constexpr int ExtraLeftMargin = 300;  // device units beyond the unprintable edge
constexpr unsigned long PrintBlackOnWhite = 2;  // SC_PRINT_BLACKONWHITE

struct PageGeometry {
    QRect text;  // where the component lays out, relative to the printable area
    int headerLine = 0;
};

PageGeometry MeasurePage(QPrinter& printer, const QFont& headerFont)
{
    const int resolution = printer.resolution();
    const QPageLayout layout = printer.pageLayout();
    const QRect page = layout.fullRectPixels(resolution);
    const QRect printable = layout.paintRectPixels(resolution);
    const int unprintableLeft = printable.left() - page.left();
    const int unprintableTop = printable.top() - page.top();
    const int unprintableRight = page.width() - printable.width() - unprintableLeft;
    const int unprintableBottom = page.height() - printable.height() - unprintableTop;
    // The margins are the unprintable edges, the left one widened.
    const int leftMargin = unprintableLeft + ExtraLeftMargin;
    const int topMargin = unprintableTop;
    const int rightMargin = unprintableRight;
    const int bottomMargin = unprintableBottom;

    PageGeometry g;
    QFontMetrics metrics(headerFont, &printer);
    g.headerLine = metrics.height() + metrics.leading();
    const int band = g.headerLine * 3 / 2;
    g.text.setCoords(leftMargin - unprintableLeft, topMargin - unprintableTop + band,
        page.width() - rightMargin - unprintableLeft,
        page.height() - bottomMargin - unprintableTop - band);
    return g;
}

void DrawPageHeader(
    QPainter& painter, const QFont& font, const PageGeometry& g, int page, const std::string& title)
{
    const QString header =
        QString("Page %1 of file \"%2\" ").arg(page).arg(QString::fromUtf8(title.c_str()));
    const int bottom = g.text.top() - g.headerLine / 2;
    painter.save();
    painter.fillRect(
        QRect(g.text.left(), bottom - g.headerLine, g.text.width(), g.headerLine), Qt::white);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(
        g.text.left() + 5, bottom - QFontMetrics(font, painter.device()).descent(), header);
    const int rule = g.text.top() - g.headerLine / 4;
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    painter.drawLine(g.text.left(), rule, g.text.right(), rule);
    painter.restore();
}

// Whether the text from start reaches page fromPage. Laid out on a PDF writer of
// the printer's page and resolution, so the printer itself opens no document,
// whose first page would come out blank.
bool ReachesPage(
    Sci* c, const QPrinter& printer, const QRect& text, long start, long end, int fromPage)
{
    QBuffer discarded;
    discarded.open(QIODevice::WriteOnly);
    QPdfWriter probe(&discarded);
    probe.setResolution(printer.resolution());
    probe.setPageLayout(printer.pageLayout());
    QPainter painter;
    if (!painter.begin(&probe))
        return true;
    long printed = start;
    for (int page = 1; page < fromPage && printed < end; ++page) {
        long next = c->SendScintilla(Sci::SCI_FORMATRANGE, 0UL, &painter, text, printed, end);
        if (next <= printed)
            break;
        printed = next;
    }
    c->SendScintilla(Sci::SCI_FORMATRANGE, 0UL, 0L);
    painter.end();
    return printed < end;
}

}  // namespace

int PrintEditorPages(
    EditorChild* editor, QPrinter& printer, long start, long end, int fromPage, int toPage)
{
    // Nothing to print opens no document, so no empty page comes out.
    if (start >= end)
        return 0;
    Sci* c = editor->component();
    c->SendScintilla(Sci::SCI_SETPRINTCOLOURMODE, PrintBlackOnWhite);
    QFont headerFont("Arial");
    headerFont.setPixelSize(std::max(1, 9 * printer.resolution() / 72));
    headerFont.setWeight(QFont::Bold);
    printer.setDocName(QString::fromUtf8(editor->data().path.c_str()));
    const PageGeometry g = MeasurePage(printer, headerFont);
    const bool someOnly = fromPage > 0;
    // Chosen pages past the text's end: no page is drawn, so nothing comes out.
    if (someOnly && fromPage > 1 && !ReachesPage(c, printer, g.text, start, end, fromPage))
        return 0;
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    int drawn = 0;
    long printed = start;
    for (int page = 1; printed < end; ++page) {
        const bool draw = !someOnly || (page >= fromPage && page <= toPage);
        if (draw) {
            if (drawn)
                printer.newPage();
            DrawPageHeader(painter, headerFont, g, page, editor->data().title);
            ++drawn;
        }
        // Pages left out are laid out all the same, so the numbers go on.
        long next = c->SendScintilla(
            Sci::SCI_FORMATRANGE, draw ? 1UL : 0UL, &painter, g.text, printed, end);
        // A page that takes no text would be followed by the same page for ever.
        if (next <= printed)
            break;
        printed = next;
        if (someOnly && page >= toPage)
            break;
    }
    // Releases the component's layout cache.
    c->SendScintilla(Sci::SCI_FORMATRANGE, 0UL, 0L);
    painter.end();
    return drawn;
}

void PrintEditor(EditorChild* editor, int showDialog)
{
    if (!editor)
        return;
    Sci* c = editor->component();
    long anchor = c->SendScintilla(Sci::SCI_GETSELECTIONSTART);
    long caret = c->SendScintilla(Sci::SCI_GETSELECTIONEND);
    platform::PrintDialogRequest request;
    request.selectionPreset = anchor != caret;
    request.returnDefault = showDialog == 0;
    platform::PrintChoice choice;
    if (!platform::GetDialogs().PrintDialog(request, choice))
        return;
    QPrinter printer(QPrinter::HighResolution);
    platform::SetUpPrinter(printer, choice);

    long length = c->SendScintilla(Sci::SCI_GETLENGTH);
    long start = 0, end = length;
    if (choice.range == platform::PrintChoice::Range::Selection) {
        start = std::clamp(std::min(anchor, caret), 0L, length);
        end = std::clamp(std::max(anchor, caret), 0L, length);
        // The component prints whole lines: a selection that ends at a line's
        // start holds nothing of that line.
        long line = c->SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(end));
        if (end > start && line > 0 &&
            end == c->SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)))
            end =
                c->SendScintilla(Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line - 1));
    }
    const bool pages = choice.range == platform::PrintChoice::Range::Pages;
    PrintEditorPages(editor, printer, start, end, pages ? std::max(1, choice.fromPage) : 0,
        pages ? choice.toPage : 0);
}
