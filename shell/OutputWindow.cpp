#include "shell/OutputWindow.h"

#include "shell/AssembleCommand.h"
#include "shell/Commands.h"
#include "shell/DiagnosticLine.h"
#include "shell/Frame.h"
#include "shell/ShellHooks.h"
#include "shell/Startup.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

OutputChild* OutputWindow = nullptr;

namespace {

// Pairs a Qt slider action with the model's scroll code. An action without a row in the table is
// ignored.
struct ActionRow {
    QAbstractSlider::SliderAction action;
    int code;
};

const ActionRow scrollActions[] = {
    {QAbstractSlider::SliderSingleStepSub, SB_LINEUP},
    {QAbstractSlider::SliderSingleStepAdd, SB_LINEDOWN},
    {QAbstractSlider::SliderPageStepSub, SB_PAGEUP},
    {QAbstractSlider::SliderPageStepAdd, SB_PAGEDOWN},
    {QAbstractSlider::SliderMove, SB_THUMBTRACK},
    {QAbstractSlider::SliderToMinimum, SB_TOP},
    {QAbstractSlider::SliderToMaximum, SB_BOTTOM},
};

}  // namespace

OutputChild::OutputChild(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName("VuskOutputChild");
    setWindowTitle("Output");
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(true);
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Window, Qt::white);
    viewport()->setPalette(p);
    const StartupState& startup = GetStartupState();
    data.lineHeight = startup.lineHeight;
    data.charWidth = startup.charWidth;
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this](int action) {
        for (const ActionRow& row : scrollActions)
            if (row.action == action) {
                scrollBy(ScrollDelta(data, row.code, verticalScrollBar()->sliderPosition()));
                verticalScrollBar()->setSliderPosition(data.topLine);
            }
    });
    OutputWindow = this;
}

OutputChild::~OutputChild()
{
    if (OutputWindow == this)
        OutputWindow = nullptr;
}

void OutputChild::syncScrollBar()
{
    QScrollBar* bar = verticalScrollBar();
    QSignalBlocker block(bar);
    bar->setRange(0, data.maximumScroll);
    bar->setPageStep(std::max(1, data.visibleLines));
    bar->setValue(data.topLine);
}

void OutputChild::Append(const char* text)
{
    // A long run appends thousands of lines without returning to the event loop:
    // a paint now and then keeps the window live, the loop paints the rest.
    if (!AppendText(data, text)) {
        viewport()->update();
        return;
    }
    syncScrollBar();
    if (pacing.Changed())
        viewport()->repaint();
    else
        viewport()->update();
}

void OutputChild::Clear()
{
    ClearOutput(data);
    pacing.PaintNextAtOnce();  // a run's first line shows at once
    syncScrollBar();
    viewport()->update();
}

void OutputChild::scrollBy(int delta)
{
    if (ScrollOutput(data, delta) == 0)
        return;
    syncScrollBar();
    viewport()->repaint();
}

void OutputChild::updateMenuState(platform::MenuState& menus) { menus.Enable(IDM_CLOSE, true); }

void OutputChild::paintEvent(QPaintEvent*)
{
    pacing.Painted();
    PreparePaint(data);
    syncScrollBar();
    QPainter painter(viewport());
    const StartupState& startup = GetStartupState();
    painter.setFont(startup.OutputFont);
    painter.setPen(Qt::black);
    int ascent = QFontMetrics(startup.OutputFont).ascent();
    int rows = viewport()->height() / std::max(1, data.lineHeight) + 1;
    int last = std::min(data.lastLine, data.topLine + rows);
    for (int n = data.topLine; n <= last; ++n)
        painter.drawText(0, (n - data.topLine) * data.lineHeight + ascent,
            QString::fromLatin1(data.lines[size_t(n)].text));
    if (!data.currentLine.empty())
        painter.drawText(0, (data.lastLine + 1 - data.topLine) * data.lineHeight + ascent,
            QString::fromLatin1(data.currentLine));
}

void OutputChild::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    ResizeOutput(data, viewport()->width(), viewport()->height());
    syncScrollBar();
}

void OutputChild::wheelEvent(QWheelEvent* event)
{
    int delta = event->angleDelta().y();
    if (delta == 0 && event->angleDelta().x() != 0)
        return;
    if (WheelOutput(data, delta) != 0) {
        syncScrollBar();
        viewport()->repaint();
    }
    event->accept();
}

void OutputChild::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && isVisible())
        setFocus();
    QAbstractScrollArea::mousePressEvent(event);
}

void OutputChild::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const OutputLine* line = StoredLineAt(data, int(event->position().y()));
    if (!line)
        return;
    // The raw bytes, so a path the display cannot show still names the right file.
    std::string raw = line->raw;
    int number = 0;
    QWidget* editor = OpenDiagnosticFile(raw.c_str(), number);
    if (!editor || !FrameWindow)
        return;
    if (platform::ChildSubWindow* window = FrameWindow->subWindowOf(editor)) {
        FrameWindow->mdiClient()->setActiveSubWindow(window);
        if (platform::MdiChild* child = window->child())
            child->command(IDM_SHOWLINE, number - 1, false);
    }
}

void OutputChild::closeEvent(QCloseEvent* event)
{
    if (OutputWindow == this)
        OutputWindow = nullptr;
    event->accept();
}

void ClearOutputWindow()
{
    if (!OutputWindow && FrameWindow)
        FrameWindow->sendCommand(IDM_SHOWOUTPUT);
    if (OutputWindow)
        OutputWindow->Clear();
    if (FrameWindow)
        platform::Seam<ShellHooks>::Get().ClearErrorArrows();
}

QWidget* OpenDiagnosticFile(const char* line, int& number)
{
    std::string file;
    if (!ParseDiagnosticLine(line, file, number) || !FrameWindow)
        return nullptr;
    file = ResolveDiagnosticFile(file, GetAssembleCommandState().LastAssembledPath.c_str());
    ShellHooks& hooks = platform::Seam<ShellHooks>::Get();
    if (QWidget* editor = hooks.FindEditorByPath(file.c_str()))
        return editor;
    QWidget* editor = hooks.OpenEditorWindow(0, file.c_str(), number - 1);
    if (editor)
        editor->repaint();
    return editor;
}
