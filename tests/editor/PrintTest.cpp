/*
 * Prints numbered source lines to PDF files and reads them back to check which lines landed on
 * which page. The answer to the print dialog has to be queued in dialogs before the print command
 * is sent, as the command asks for it while it runs. Reading back goes through the pdfinfo and
 * pdftotext programs, which must be installed, and through a shell, so paths are put in quotes.
 */
#include "EditorFixture.h"

#include "shell/editor/PrintEditor.h"

#include <cstdio>
#include <regex>

namespace {

// Collects standard output until the command closes it. The exit status is not looked at: a
// command that cannot run shows up as empty text.
std::string Run(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

// Gives 0 when the file is missing or pdfinfo prints no page count, so callers need no separate
// check that a PDF exists.
int PdfPages(const std::string& pdf)
{
    std::smatch m;
    std::string info = Run("pdfinfo '" + pdf + "' 2>/dev/null");
    return std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(m[1]) : 0;
}

// What could be read back from one sheet. The header stays empty if no text of the expected form
// is found.
struct PrintedPage {
    std::string header;
    std::vector<int> lines;  // the numbers of the source lines that came back
};

std::vector<PrintedPage> ReadPdf(const std::string& pdf)
{
    std::vector<PrintedPage> pages;
    int count = PdfPages(pdf);
    // Pages count from 1 in pdftotext. Naming the same page as first and last extracts one at a
    // time, which keeps the lines apart by page.
    for (int i = 1; i <= count; ++i) {
        std::string text = Run("pdftotext -layout -f " + std::to_string(i) + " -l " +
            std::to_string(i) + " '" + pdf + "' -");
        // The PDF's fonts may join "fi" into one glyph.
        text = std::regex_replace(text, std::regex("\xEF\xAC\x81"), "fi");
        PrintedPage page;
        std::smatch m;
        if (std::regex_search(text, m, std::regex("Page \\d+ of file \"[^\"]*\"")))
            page.header = m[0];
        static const std::regex line("source line (\\d+)");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), line);
             it != std::sregex_iterator(); ++it)
            page.lines.push_back(std::stoi((*it)[1]));
        pages.push_back(page);
    }
    return pages;
}

class PrintTest : public EditorFixture {
protected:
    EditorChild* openLines(int count)
    {
        std::string source;
        for (int i = 1; i <= count; ++i)
            source += "  move.w d0,d1 ; source line " + std::to_string(i) + "\n";
        return open(dir.write("prog.s68", source));
    }
    platform::PrintChoice toPdf(const std::string& name)
    {
        platform::PrintChoice choice;
        choice.outputFile = dir.file(name);
        return choice;
    }
};

TEST_F(PrintTest, EveryLineComesBackOnAsManyPagesAsTheirLengthNeeds)
{
    EditorChild* e = openLines(200);
    dialogs.ChoosePrint(toPdf("all.pdf"));
    e->command(IDM_PRINT, 0, false);
    ASSERT_EQ(dialogs.printDialogs.size(), 1u);
    EXPECT_FALSE(dialogs.printDialogs[0].selectionPreset);

    std::vector<PrintedPage> pages = ReadPdf(dir.file("all.pdf"));
    ASSERT_FALSE(pages.empty());
    // The first page serves as the measure, so the test depends on no particular font or paper
    // size.
    const size_t perPage = pages[0].lines.size();
    ASSERT_GT(perPage, 20u);
    // Division rounded up: at 60 lines a page, 200 lines need 259 / 60 = 4 pages. The check above
    // also rules out a division by zero.
    EXPECT_EQ(pages.size(), (200 + perPage - 1) / perPage);
    std::vector<int> all;
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i].header, "Page " + std::to_string(i + 1) + " of file \"prog.s68\"");
        // Only the last page may be shorter.
        if (i + 1 < pages.size()) {
            EXPECT_EQ(pages[i].lines.size(), perPage) << "page " << i + 1;
        }
        all.insert(all.end(), pages[i].lines.begin(), pages[i].lines.end());
    }
    ASSERT_EQ(all.size(), 200u);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(all[size_t(i)], i + 1);
}

TEST_F(PrintTest, ChosenPagesKeepTheirNumbersAndLayout)
{
    EditorChild* e = openLines(200);
    dialogs.ChoosePrint(toPdf("all.pdf"));
    e->command(IDM_PRINT, 0, false);
    std::vector<PrintedPage> full = ReadPdf(dir.file("all.pdf"));
    // The cases need pages 2 and 3 to exist with the last page beyond them. With 4 pages they ask
    // for 2 to 3, 4 to 6 and 5 to 7, and get two pages, one and none.
    ASSERT_GE(full.size(), 4u);

    // Pages past the text's end are never printed; none at all puts out no sheet.
    const int last = static_cast<int>(full.size());
    const struct {
        int from, to;
        size_t pages;
    } cases[] = {{2, 3, 2}, {last, last + 2, 1}, {last + 1, last + 3, 0}};
    int n = 0;
    for (const auto& c : cases) {
        std::string name = "some" + std::to_string(n++) + ".pdf";
        platform::PrintChoice some = toPdf(name);
        some.range = platform::PrintChoice::Range::Pages;
        some.fromPage = c.from;
        some.toPage = c.to;
        dialogs.ChoosePrint(some);
        e->command(IDM_PRINT, 0, false);
        if (c.pages == 0) {
            EXPECT_FALSE(std::filesystem::exists(dir.file(name))) << c.from << "-" << c.to;
            continue;
        }
        std::vector<PrintedPage> pages = ReadPdf(dir.file(name));
        ASSERT_EQ(pages.size(), c.pages) << c.from << "-" << c.to;
        for (size_t i = 0; i < c.pages; ++i) {
            // Page numbers start at 1 and the vector at 0, so a run from page 2 is compared with
            // full[1] onwards and must still say "Page 2".
            EXPECT_EQ(pages[i].header, full[size_t(c.from) - 1 + i].header);
            EXPECT_EQ(pages[i].lines, full[size_t(c.from) - 1 + i].lines);
        }
    }
}

TEST_F(PrintTest, SelectionIsOfferedAndPrintsOnlyItsCharacters)
{
    EditorChild* e = openLines(30);
    Sci* c = e->component();
    long from = c->SendScintilla(Sci::SCI_POSITIONFROMLINE, 9UL);
    long to = c->SendScintilla(Sci::SCI_POSITIONFROMLINE, 12UL);
    c->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(to), from);  // caret first
    platform::PrintChoice choice = toPdf("sel.pdf");
    choice.range = platform::PrintChoice::Range::Selection;
    dialogs.ChoosePrint(choice);
    e->command(IDM_PRINT, 0, false);
    ASSERT_EQ(dialogs.printDialogs.size(), 1u);
    EXPECT_TRUE(dialogs.printDialogs[0].selectionPreset);
    std::vector<PrintedPage> pages = ReadPdf(dir.file("sel.pdf"));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].header, "Page 1 of file \"prog.s68\"");
    EXPECT_EQ(pages[0].lines, (std::vector<int> {10, 11, 12}));
}

TEST_F(PrintTest, NothingToPrintOrCancelledWritesNoPage)
{
    EditorChild* e = open(dir.write("empty.s68", ""));
    dialogs.ChoosePrint(toPdf("empty.pdf"));
    e->command(IDM_PRINT, 0, false);
    EXPECT_FALSE(std::filesystem::exists(dir.file("empty.pdf")));

    EditorChild* full = openLines(5);
    dialogs.CancelPrint();
    full->command(IDM_PRINT, 0, false);
    // Two dialogs, so the empty document was asked about as well; it is the text that is lacking,
    // not the question.
    EXPECT_EQ(dialogs.printDialogs.size(), 2u);
    // Makes sure the directory has entries at all, or the loop below would pass without checking
    // one.
    EXPECT_TRUE(
        std::filesystem::directory_iterator(dir.path) != std::filesystem::directory_iterator());
    for (const auto& entry : std::filesystem::directory_iterator(dir.path))
        EXPECT_NE(entry.path().extension(), ".pdf");
}

TEST_F(PrintTest, PaperWithNoRoomForALineEndsTheRun)
{
    EditorChild* e = openLines(50);
    platform::PrintChoice tiny = toPdf("tiny.pdf");
    tiny.paperWidthMm = 40;
    tiny.paperHeightMm = 12;
    // Leaves 36 by 8 mm for header and text. The test is chiefly that printing comes to an end: at
    // least one page, and no more than one for each of the 50 lines.
    tiny.marginLeftMm = tiny.marginRightMm = tiny.marginTopMm = tiny.marginBottomMm = 2;
    dialogs.ChoosePrint(tiny);
    e->command(IDM_PRINT, 0, false);
    int pages = PdfPages(dir.file("tiny.pdf"));
    EXPECT_GE(pages, 1);
    EXPECT_LE(pages, 50);
}

}  // namespace
