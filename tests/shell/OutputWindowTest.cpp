/*
 * Checks how the output window is made and closed, how appended text becomes lines, where a
 * double-click leads, and how scrolling and painting keep up with the model. Each test gets a
 * fresh frame with its fonts measured, since row positions are computed from the line height. Text
 * is stored only once ClearOutputWindow has made the window, so that call comes before any test
 * expects lines. Files are opened through a hook that returns fake editors, and the tests then
 * read the recorded requests and the commands those editors received.
 */
#include "ShellFixture.h"
#include "tests/support/MenuDriver.h"

#include "shell/Commands.h"
#include "shell/OutputWindow.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest/QTest>

#include <thread>

namespace {

class OutputWindowTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        CreateFixedFonts(frame.get());
        hooks.makeEditor = [this](const char* path) -> QWidget* {
            // A null result stands for a file that cannot be opened.
            if (!opens)
                return nullptr;
            editor = addEditor(path);
            return editor;
        };
    }
    // Double-clicks the row of a line.
    void doubleClickRow(int row)
    {
        // Aims at the middle of the row: with a line height of 16, row 1 gives y = 16 + 8 = 24.
        // Rows count from the top of the viewport, so they match line numbers only while the view
        // is not scrolled.
        int lineHeight = GetStartupState().lineHeight;
        QTest::mouseDClick(OutputWindow->viewport(), Qt::LeftButton, Qt::NoModifier,
            QPoint(5, row * lineHeight + lineHeight / 2));
    }

    bool opens = true;
    // The last editor the hook made; null until a file has been opened.
    FakeChild* editor = nullptr;
    const std::vector<OpenedEditor>& opened = hooks.opened;
};

TEST_F(OutputWindowTest, ClearCreatesTheWindowOnDemand)
{
    // With no window the text is dropped; appending does not create one.
    AppendOutputText("dropped\n");
    EXPECT_EQ(OutputWindow, nullptr);
    ClearOutputWindow();
    ASSERT_NE(OutputWindow, nullptr);
    EXPECT_EQ(hooks.arrowClears, 1);
    EXPECT_EQ(OutputWindow->windowTitle(), "Output");
    EXPECT_EQ(frame->childWindows().size(), 1);
    EXPECT_EQ(frame->childWindows()[0]->pos(), QPoint(0, 0));

    AppendOutputText("ab\ncd");
    EXPECT_EQ(OutputWindow->model().lastLine, 0);
    EXPECT_EQ(OutputWindow->model().currentLine, "cd");

    OutputChild* first = OutputWindow;
    ClearOutputWindow();  // clearing keeps the window
    EXPECT_EQ(OutputWindow, first);
    EXPECT_EQ(OutputWindow->model().lastLine, -1);
    EXPECT_EQ(frame->childWindows().size(), 1);
}

TEST_F(OutputWindowTest, ClosingDropsTextUntilTheNextClear)
{
    ClearOutputWindow();
    AppendOutputText("old\n");
    frame->sendCommand(IDM_CLOSEALL);
    EXPECT_EQ(OutputWindow, nullptr);
    // Sent between closing and clearing, this must not turn up in the new window; nor may "old"
    // from the closed one.
    AppendOutputText("lost\n");
    ClearOutputWindow();
    ASSERT_NE(OutputWindow, nullptr);
    EXPECT_EQ(OutputWindow->model().lastLine, -1);
    EXPECT_TRUE(OutputWindow->model().currentLine.empty());
}

TEST_F(OutputWindowTest, FileCloseClosesItWhenActive)
{
    // Added before the output window, so that the output window is the active child when Close is
    // chosen.
    FakeChild* other = addChild("other");
    ClearOutputWindow();
    ASSERT_EQ(frame->activeChild()->widget(), OutputWindow);
    EXPECT_TRUE(ChooseMenuItem(*frame, frame->menu(0), IDM_CLOSE));
    EXPECT_EQ(OutputWindow, nullptr);
    ASSERT_EQ(frame->childWindows().size(), 1);
    EXPECT_EQ(frame->childWindows()[0]->widget(), other);
    // The other child was not even asked whether it may close, so the command reached the active
    // child alone.
    EXPECT_EQ(other->closeQuestions, 0);
}

TEST_F(OutputWindowTest, DoubleClickOnADiagnosticOpensItsFileAtItsLine)
{
    ClearOutputWindow();
    // Gives three finished lines, rows 0 to 2, and "partial", which is drawn as row 3 but is not
    // in the stored lines.
    AppendOutputText(
        "Assembling\n\"/src/prog.s68\" (12): error: Undefined symbol\n0 errors\npartial");
    doubleClickRow(0);  // not a diagnostic
    doubleClickRow(3);  // the current line, not stored
    doubleClickRow(9);  // below the text
    EXPECT_TRUE(opened.empty());

    doubleClickRow(1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], (OpenedEditor {0, "/src/prog.s68", 11}));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(frame->activeChild()->widget(), editor);
    // The new editor also gets the line as a command, exactly once.
    EXPECT_EQ(
        editor->received(IDM_SHOWLINE), (std::vector<ReceivedCommand> {{IDM_SHOWLINE, 11, false}}));
}

TEST_F(OutputWindowTest, AnEditorThatHoldsTheFileIsActivatedNotOpenedAgain)
{
    FakeChild* held = addEditor("/src/lib.s68");
    // Makes the hooks report this editor as the holder of the file, so no open request may be
    // recorded.
    hooks.heldFiles["/src/lib.s68"] = held;
    ClearOutputWindow();
    AppendOutputText("\"/src/lib.s68\" (3): warning: w\n");
    doubleClickRow(0);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(frame->activeChild()->widget(), held);
    EXPECT_EQ(
        held->received(IDM_SHOWLINE), (std::vector<ReceivedCommand> {{IDM_SHOWLINE, 2, false}}));
}

TEST_F(OutputWindowTest, PathWithHighBytesOpensTheRightFile)
{
    ClearOutputWindow();
    // The two bytes after "m" are one UTF-8 character. A hex escape runs on through any hex digit,
    // so it ends here only because "l" is not one; a name going on with a to f would need a split
    // literal.
    AppendOutputText("\"/src/m\xC3\xBCller.s68\" (2): error: e\n");
    // The stored text lacks the two high bytes, yet the path opened below has them, so the path
    // cannot be rebuilt from the displayed text alone.
    EXPECT_EQ(OutputWindow->model().lines[0].text, "\"/src/mller.s68\" (2): error: e");
    doubleClickRow(0);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].path, "/src/m\xC3\xBCller.s68");
}

TEST_F(OutputWindowTest, AFileThatCannotBeOpenedMovesNothing)
{
    opens = false;
    FakeChild* other = addChild("other");
    ClearOutputWindow();
    AppendOutputText("\"/nowhere.s68\" (1): error: e\n");
    doubleClickRow(0);
    // The attempt is recorded although the hook returned null; what must not follow is a line
    // command or a change of active child.
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(other->received(IDM_SHOWLINE).empty());
    EXPECT_EQ(frame->activeChild()->widget(), OutputWindow);
}

TEST_F(OutputWindowTest, ScrollBarAndWheelFollowTheModel)
{
    ClearOutputWindow();
    std::string text;
    // Enough lines to overflow the 700 pixel high frame, so that there is a range to scroll.
    for (int i = 0; i < 200; ++i)
        text += "line " + std::to_string(i) + "\n";
    AppendOutputText(text.c_str());
    // repaint() paints at once instead of waiting for the event loop, so the bar is compared after
    // a finished paint.
    OutputWindow->viewport()->repaint();
    const OutputWindowData& model = OutputWindow->model();
    QScrollBar* bar = OutputWindow->verticalScrollBar();
    EXPECT_EQ(bar->maximum(), model.maximumScroll);
    EXPECT_EQ(bar->value(), model.topLine);
    // Copied, because model is a reference and changes with the scrolling below.
    int top = model.topLine;

    // An angle of 120 is one notch of a usual wheel, positive meaning up; it moves the view by one
    // line.
    QWheelEvent up(QPointF(5, 5), OutputWindow->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, 120),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(OutputWindow->viewport(), &up);
    EXPECT_EQ(model.topLine, top - 1);
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(model.topLine, 0);
    EXPECT_EQ(bar->value(), 0);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(model.topLine, 1);
}

// Counts the paints a widget receives.
struct PaintCounter : QObject {
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False passes the event on, so the viewport still paints.
        return false;
    }
    int paints = 0;
};

TEST_F(OutputWindowTest, ALongRunPaintsNowAndThenAndEndsOnTheSameView)
{
    ClearOutputWindow();
    // Lets paints left over from creating the window happen before the counter is attached.
    QApplication::processEvents();
    ClearOutputWindow();  // as each run begins
    // A copy of the cleared model, fed the same lines through AppendText without a window. It
    // shows where the view must end, however few paints took place.
    OutputWindowData expected = OutputWindow->model();
    PaintCounter counter;
    OutputWindow->viewport()->installEventFilter(&counter);
    constexpr int Lines = 2000;
    for (int n = 1; n <= Lines; ++n) {
        const std::string line =
            "\"prog.s68\" (" + std::to_string(n) + "): error: Illegal mnemonic\n";
        AppendOutputText(line.c_str());
        AppendText(expected, line.c_str());
    }
    // The first line is painted at once, but not every line after it.
    EXPECT_GE(counter.paints, 1);
    // For 2000 lines this allows fewer than 200 paints.
    EXPECT_LT(counter.paints, Lines / 10);
    // Runs the updates still pending, so the window is compared in its final state.
    QApplication::processEvents();
    const OutputWindowData& shown = OutputWindow->model();
    EXPECT_EQ(shown.lastLine, expected.lastLine);
    EXPECT_EQ(shown.topLine, expected.topLine);
    EXPECT_EQ(shown.lines.back().text, expected.lines.back().text);
    EXPECT_EQ(OutputWindow->verticalScrollBar()->value(), expected.topLine);
    EXPECT_EQ(OutputWindow->verticalScrollBar()->maximum(), expected.maximumScroll);
    OutputWindow->viewport()->removeEventFilter(&counter);
}

TEST_F(OutputWindowTest, PaintsItsLinesInBlackOnWhite)
{
    ClearOutputWindow();
    AppendOutputText("MMMMMMMM\n");
    QImage image = OutputWindow->viewport()->grab().toImage();
    int lineHeight = GetStartupState().lineHeight;
    int dark = 0, darkBelow = 0;
    // Counts dark pixels in the leftmost 60 columns, apart for the first row and for everything
    // below it. Ink below would mean that the line is misplaced or drawn more than once.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < 60 && x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++(y < lineHeight ? dark : darkBelow);
    EXPECT_GT(dark, 0);
    EXPECT_EQ(darkBelow, 0);
    EXPECT_EQ(qGray(image.pixel(image.width() - 1, image.height() - 1)), 255);
}

}  // namespace

namespace {

TEST_F(OutputWindowTest, TextFromAnotherThreadWaitsForTheWindowsThread)
{
    ClearOutputWindow();
    std::thread sender([] { AppendOutputText("from the download thread\n"); });
    // Once joined, the sender has certainly made its call, so the line missing below is waiting
    // for the event loop and not for the other thread.
    sender.join();
    EXPECT_EQ(OutputWindow->model().lastLine, -1);
    QApplication::processEvents();
    ASSERT_EQ(OutputWindow->model().lastLine, 0);
    EXPECT_EQ(OutputWindow->model().lines[0].text, "from the download thread");
}

}  // namespace
