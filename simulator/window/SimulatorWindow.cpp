/*
 * Shows the simulator as a child window of the frame, drawing from the shared SimulatorPanel
 * record and passing input on to the run-control and panel functions. Those report back through
 * the SimulatorView interface: changed texts are only marked in bit masks, and FlushEdits later
 * copies them into the edits, once for a whole command or timer tick. Lamps, disassembly and stack
 * view have no widgets; paintEvent draws them from the record. Creation runs in a fixed order:
 * Create prepares state and target memory, the constructor builds the controls and then installs
 * the view, and CreateSimulatorWindow places the result in the frame.
 */
#include "simulator/window/SimulatorWindow.h"

#include "base/FixedFont.h"
#include "platform/Dialogs.h"
#include "platform/Seam.h"
#include "resources/SimulatorPictures.h"
#include "shell/Commands.h"
#include "shell/DebugTarget.h"
#include "shell/FileDialogs.h"
#include "shell/Frame.h"
#include "shell/MessageBoxes.h"
#include "shell/WindowPlacement.h"
#include "simulator/DeviceBinding.h"
#include "simulator/MemoryMap.h"
#include "simulator/PanelEditing.h"
#include "simulator/RunControl.h"
#include "simulator/SRecordLoader.h"
#include "simulator/SimulatorCommands.h"
#include "simulator/SimulatorHooks.h"
#include "simulator/TargetDescription.h"
#include "simulator/cpu/CpuState.h"
#include "simulator/setup/TargetSetupDialog.h"
#include "simulator/window/BreakpointsDialog.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QValidator>

namespace {

using simulator::SimulatorCaption;

// The view font is the panel's "Courier": DejaVu Sans Mono at 11 pixels,
// widened to 8 pixels a character, gives L = 13 and W = 8 everywhere.
QFont PanelFont(int pixels, int stretch)
{
    QFont font(QString::fromLatin1(FixedFontFamily));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(pixels);
    font.setStretch(stretch);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// Takes 0xRRGGBB: 0xD4D4D0 gives 212, 212, 208. Red is not masked, so the top byte must be zero.
QColor Rgb(uint32_t rgb) { return QColor(int(rgb >> 16), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)); }

// Right and bottom lie just outside the rectangle: left 7 and right 107 make a width of 100.
QRect ToQRect(const PanelRect& r)
{
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// The panel's edits take what is typed in capitals.
class UpperCaseValidator final : public QValidator {
public:
    using QValidator::QValidator;
    // Never refuses anything: it rewrites the input in place, and the edit takes over the changed
    // text.
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

// A read-only edit is grey through the style sheet, which reads the state only
// when the edit is polished: each change polishes it again.
void SetEditReadOnly(QLineEdit* edit, bool readOnly)
{
    // Polishing is the costly part, and FlushEdits comes here for each changed cell, so an
    // unchanged state ends here.
    if (edit->isReadOnly() == readOnly)
        return;
    edit->setReadOnly(readOnly);
    edit->style()->unpolish(edit);
    edit->style()->polish(edit);
}

// The kept target path and the name field belong to the panel.
struct PanelTargetHost final : simulator::TargetHost {
    // The leading :: selects the free function; without it the method would call itself.
    void SetKeptTargetPath(const char* path) override { ::SetKeptTargetPath(path); }
    void InvalidateTargetName() override
    {
        // The name is stored before the repaint is requested, since paintEvent reads it from the
        // panel record. With no simulator window the cast gives null and only the record changes.
        SimulatorPanel.targetName = GetTargetName();
        if (auto* window = dynamic_cast<SimulatorChild*>(SimulatorWindow))
            window->InvalidateTargetName();
    }
};
// Its address is handed out by InstallSimulatorHooks, so it has to live as long as the program.
PanelTargetHost targetHost;

}  // namespace

// The picture starts PanelPictureTop pixels down, so the strip above it, where the toolbar lies,
// is added to the height.
QSize SimulatorChild::PanelSize()
{
    return QSize(PanelPictureWidth, PanelPictureHeight + PanelPictureTop);
}

// Does everything that can fail before a window exists, so that failure is a plain null with the
// target memory freed again.
SimulatorChild* SimulatorChild::Create()
{
    ResetSimulatorState(true);
    LoadDeviceKindList();
    if (InitTargetMemory() != 1) {
        FreeTargetMemory();
        platform::GetDialogs().MessageBox("FATAL ERROR: CAN'T OBTAIN MEMORY FOR TARGET",
            SimulatorCaption, platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return nullptr;
    }
    // The target loaded earlier in this run comes back with the window.
    const std::string kept = SimulatorPanel.keptTargetPath;
    // A copy, because loading the description can set the kept path again while its text is still
    // being read.
    if (!kept.empty()) {
        LoadTargetDescriptionFile(kept.c_str());
        // The memory is set up a second time for the banks of the description just loaded. On
        // failure the devices are disconnected as well, since the description has been read by
        // then.
        if (InitTargetMemory() != 1) {
            FreeTargetMemory();
            DisconnectAllDevices();
            return nullptr;
        }
    }
    return new SimulatorChild();
}

SimulatorChild::SimulatorChild()
{
    setObjectName("VuskSimulatorChild");
    setAttribute(Qt::WA_DeleteOnClose);
    // The panel picture covers every pixel: nothing behind it is painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowTitle(SimulatorCaption);
    setMaximumSize(PanelSize());
    resize(PanelSize());
    runTimer.setInterval(RunTimerPeriodMs);
    runTimer.setTimerType(Qt::PreciseTimer);  // ten ticks a second, not 5 % more or less
    connect(&runTimer, &QTimer::timeout, this, [this] { RunTimerTick(); });
    // Kept as a function object, so the way a menu is run can be replaced. It answers the chosen
    // item's id, or 0 when the menu is dismissed.
    trackMenu = [](QMenu& menu, const QPoint& at) {
        QAction* chosen = menu.exec(at);
        return chosen ? chosen->data().toInt() : 0;
    };

    SimulatorPanelState& p = SimulatorPanel;
    // With the views disabled no font, control or toolbar is made. The widget pointers then stay
    // null, which is why the methods below test them.
    if (p.viewsEnabled) {
        // Fonts come first: they set the line height and character width from which the control
        // table is laid out.
        CreateSimulatorFonts();
        background = LoadSimulatorPicture("B_KALTU");
        p.wideAddresses = true;
        CreateSimulatorControls();
    }
    // The window is published and installed as the view only after its controls exist, so that
    // callbacks find them. The view installed before is kept for the destructor to put back.
    SimulatorWindow = this;
    previousView = platform::Seam<simulator::SimulatorView>::Install(this);
    if (p.viewsEnabled) {
        if (auto* low = qobject_cast<QScrollBar*>(control(DumpScrollLowId)))
            low->setRange(0, 4096);
        if (auto* high = qobject_cast<QScrollBar*>(control(DumpScrollHighId)))
            high->setRange(0, 65535);
    }
    firstActivationSeen = false;
    SRecordLoad.LoadFileName.clear();
    if (p.viewsEnabled) {
        // Every lamp is drawn afresh; the edits take every text.
        for (bool& drawn : p.lampDrawn)
            drawn = !drawn;
        InvalidateChangedLamps();
        // Texts kept from an earlier window would pass for already shown; forgetting them first
        // makes the refreshes below fill the new edits.
        p.ForgetTexts();
        ShowMemoryDumpAt(0);
        ShowRegisters();
        RefreshDisassembly(false);
        EnableApplyChanges(false);
        // Has to precede UpdateToolbarButtons, which looks the actions up in the toolbar.
        CreateSimulatorToolbar();
        UpdateToolbarButtons();
        ButtonsChanged();
        // The refreshes above have only set bits in the masks; this puts the texts into the edits.
        FlushEdits();
    }
}

// The devices close with the window, before its deletion: a disc controller
// may have to say that a disc could not be written back, and a box shown while
// the window is being deleted lets the event loop delete it a second time.
void SimulatorChild::closeEvent(QCloseEvent* event)
{
    if (SimulatorWindow == this) {
        // Halted first, so that no timer tick runs the program on devices that are being
        // disconnected.
        RunControlCommand(IDM_SIM_HALT);
        DisconnectAllDevices();
    }
    QWidget::closeEvent(event);
}

SimulatorChild::~SimulatorChild()
{
    // Repeats the work of closeEvent for a window that is deleted without being closed. The run is
    // halted before the memory it uses is freed.
    if (SimulatorWindow == this) {
        RunControlCommand(IDM_SIM_HALT);
        FreeTargetMemory();
        DisconnectAllDevices();
        // From here on the casts of SimulatorWindow elsewhere give null, and their callers take
        // the path without a window.
        SimulatorWindow = nullptr;
    }
    // Restores the earlier view only while this window is still the installed one; a view
    // installed later is left in place.
    if (platform::Seam<simulator::SimulatorView>::Installed() == this)
        platform::Seam<simulator::SimulatorView>::Install(previousView);
}

void SimulatorChild::CreateSimulatorFonts()
{
    fontView = PanelFont(11, 120);
    fontButton = PanelFont(10, 100);
    const QFontMetrics metrics(fontView);
    // Shared through the panel record, because the control table, the painting and the hit areas
    // must all use the same cell size.
    SimulatorPanel.lineHeight = metrics.height();
    SimulatorPanel.charWidth = metrics.averageCharWidth();
}

// Makes one widget for each entry of the table, as a child of the window and so deleted with it.
// Edits are also stored in arrays by kind, so that a change bit leads straight to its widget.
void SimulatorChild::CreateSimulatorControls()
{
    const SimulatorPanelState& p = SimulatorPanel;
    for (const PanelControl& c :
        SimulatorControlTable(p.lineHeight, p.charWidth, p.wideAddresses)) {
        QWidget* widget = nullptr;
        switch (c.kind) {
        case PanelControl::Label: {
            auto* label = new QLabel(QString::fromStdString(c.text), this);
            label->setAlignment(Qt::AlignCenter);
            label->setStyleSheet(QStringLiteral(
                "QLabel{border:1px solid #808080;padding:0;background:#d4d4d0;color:#101010}"));
            // A label takes no clicks: a right-click on it is the panel's.
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            widget = label;
            break;
        }
        case PanelControl::Edit: {
            auto* edit = new QLineEdit(QString::fromStdString(c.text), this);
            edit->setAlignment(Qt::AlignCenter);
            edit->setReadOnly(c.readOnly);
            edit->setTextMargins(0, 0, 0, 0);
            // The validator is owned by its edit and goes with it.
            edit->setValidator(new UpperCaseValidator(edit));
            edit->setStyleSheet(QStringLiteral("QLineEdit{border:1px solid #606060;padding:0;"
                                               "background:white;color:black}"
                                               "QLineEdit[readOnly=\"true\"]{background:#ececec}"));
            widget = edit;
            // Ids run consecutively within a kind, so the difference is the array index:
            // RegisterEditId + 3 is register 3.
            if (c.id >= RegisterEditId && c.id < RegisterEditId + RegisterEditCount) {
                const int index = c.id - RegisterEditId;
                registerEdits[index] = edit;
                // Only a user's typing enables Apply Changes, never a refresh.
                connect(edit, &QLineEdit::textEdited, this, [this, index] {
                    // Whatever was typed, the next refresh shows the register.
                    SimulatorPanel.ForgetRegisterText(index);
                    // While the program runs or a refresh is writing, a changed text is not a
                    // request to alter a register.
                    if (SimulatorWindowState.runMode != RunModeHalted || SimulatorPanel.refreshing)
                        return;
                    EnableApplyChanges(true);
                });
            } else if (c.id >= DumpRowAddressId && c.id < DumpRowAddressId + DumpRows) {
                rowEdits[c.id - DumpRowAddressId] = edit;
            } else if (c.id >= DumpCellId && c.id < DumpCellId + DumpCells) {
                const int cell = c.id - DumpCellId;
                cellEdits[cell] = edit;
                // A user's change only: the dump's own refreshes write nothing.
                connect(edit, &QLineEdit::textEdited, this,
                    [this, cell](const QString& text) { CellEdited(cell, text); });
                // The filter sees the cell take the focus and selects its text.
                edit->installEventFilter(this);
            }
            break;
        }
        case PanelControl::Button: {
            auto* button = new QPushButton(QString::fromStdString(c.text), this);
            // A click on a button leaves the focus in the edit the user was working in.
            button->setFocusPolicy(Qt::NoFocus);
            // Copied out of the table entry, which is gone when the click arrives.
            const int id = c.id;
            connect(button, &QPushButton::clicked, this, [this, id] { command(id, 0, false); });
            widget = button;
            if (id == IDM_SIM_STEP)
                stepButton = button;
            if (id == IDM_SIM_APPLY)
                applyButton = button;
            break;
        }
        case PanelControl::ScrollBar: {
            auto* bar = new QScrollBar(Qt::Vertical, this);
            bar->setSingleStep(1);
            bar->setPageStep(16);
            const int id = c.id;
            // This signal comes after the slider position has moved but before the value follows
            // it, so the handler can still correct where the thumb ends up.
            connect(bar, &QAbstractSlider::actionTriggered, this,
                [this, id](int action) { ScrollBarAction(id, action); });
            // Reports the final place of a drag; while the thumb is held, ScrollBarAction sends
            // ThumbTrack instead.
            connect(bar, &QAbstractSlider::sliderReleased, this, [this, id, bar] {
                Scroll(id, ScrollRequest::ThumbPosition, bar->sliderPosition());
            });
            widget = bar;
            break;
        }
        }
        if (c.font == PanelControl::ViewFont)
            widget->setFont(fontView);
        else if (c.font == PanelControl::ButtonFont)
            widget->setFont(fontButton);
        widget->setGeometry(c.x, c.y, c.width, c.height);
        // Entries with a negative id are never looked up; in the map they would also replace one
        // another.
        if (c.id >= 0)
            controls[c.id] = widget;
    }
}

void SimulatorChild::CreateSimulatorToolbar()
{
    toolBar = new QToolBar(this);
    toolBar->setObjectName("SimulatorToolbar");
    toolBar->setIconSize(QSize(16, 16));
    toolBar->setMovable(false);
    const QPixmap strip = LoadSimulatorPicture("135");
    for (const ToolbarButton& b : SimulatorToolbar) {
        // The strip holds icons of 16 by 16 pixels side by side: image 3 is cut from x = 48 to 63.
        QAction* action = toolBar->addAction(QIcon(strip.copy(16 * b.image, 0, 16, 16)),
            QString::fromLatin1(GetToolbarTipText(b.command)));
        // toolbarAction finds an action by this number.
        action->setData(b.command);
        action->setToolTip(QString::fromLatin1(GetToolbarTipText(b.command)));
        const int id = b.command;
        connect(action, &QAction::triggered, this, [this, id] { command(id, 0, false); });
    }
    toolBar->setGeometry(0, 0, width(), toolBar->sizeHint().height());
    // Controls made earlier are siblings of the toolbar; raising it keeps it above them.
    toolBar->raise();
}

QWidget* SimulatorChild::control(int id) const
{
    auto it = controls.find(id);
    return it == controls.end() ? nullptr : it->second;
}

// Null when no toolbar was made or when no button carries the command.
QAction* SimulatorChild::toolbarAction(int id) const
{
    if (!toolBar)
        return nullptr;
    for (QAction* action : toolBar->actions())
        if (action->data().toInt() == id)
            return action;
    return nullptr;
}

// Copies only the marked texts: a register mask of binary 101 rewrites edits 0 and 2. A loop ends
// at once when its mask is zero, so a call with nothing to do costs little. setText does not emit
// textEdited, so these writes neither enable Apply Changes nor reach CellEdited.
void SimulatorChild::FlushEdits()
{
    const SimulatorPanelState& p = SimulatorPanel;
    for (int i = 0; dirtyRegisters && i < RegisterEditCount; ++i) {
        if (dirtyRegisters & (1u << i) && registerEdits[i])
            registerEdits[i]->setText(QString::fromLatin1(p.registerText[i]));
    }
    dirtyRegisters = 0;
    for (int r = 0; dirtyRows && r < DumpRows; ++r) {
        if (dirtyRows & (1u << r) && rowEdits[r])
            rowEdits[r]->setText(QString::fromLatin1(p.rowAddress[r]));
    }
    dirtyRows = 0;
    for (int i = 0; dirtyCells && i < DumpCells; ++i) {
        if (dirtyCells & (uint64_t(1) << i) && cellEdits[i]) {
            cellEdits[i]->setText(QString::fromLatin1(p.cell[i]));
            // Whether a cell can be edited may change along with its text, so both are brought up
            // to date together.
            SetEditReadOnly(cellEdits[i], p.cellReadOnly[i]);
        }
    }
    dirtyCells = 0;
}

// One bit per index, so registers and rows are limited to 32 each. Marking the same edit again
// before a flush costs nothing more: only its latest text is written.
void SimulatorChild::RegisterTextChanged(int index) { dirtyRegisters |= 1u << index; }
void SimulatorChild::RowAddressChanged(int row) { dirtyRows |= 1u << row; }
// Widened before the shift, since cells may number up to 64 and an int shifted by 32 or more is
// undefined.
void SimulatorChild::CellChanged(int cell) { dirtyCells |= uint64_t(1) << cell; }

void SimulatorChild::ButtonsChanged()
{
    if (stepButton)
        stepButton->setEnabled(SimulatorPanel.stepEnabled);
    if (applyButton)
        applyButton->setEnabled(SimulatorPanel.applyEnabled);
}

void SimulatorChild::InvalidatePanel(const PanelRect& rect) { update(ToQRect(rect)); }

// The period was set in the constructor, so the argument is not used.
void SimulatorChild::StartRunTimer(int) { runTimer.start(); }
void SimulatorChild::StopRunTimer(int) { runTimer.stop(); }

// However many changes the tick makes, each edit is written at most once, at its end.
void SimulatorChild::RunTimerTick()
{
    RunTimerProc();
    FlushEdits();
}

void SimulatorChild::UpdateToolbarButtons()
{
    const bool running = SimulatorWindowState.runMode != RunModeHalted;
    for (const ToolbarButton& b : SimulatorToolbar)
        if (QAction* action = toolbarAction(b.command))
            action->setEnabled(running == (b.command == IDM_SIM_HALT));
}

void SimulatorChild::FocusSimulatorWindow() { setFocus(); }

void SimulatorChild::MessageBox(const char* text, const char* caption, int icon)
{
    // The box runs its own event loop, so the panel behind it is first brought up to the state the
    // message speaks of.
    FlushEdits();
    platform::GetDialogs().MessageBox(text, caption, platform::MB_OK | unsigned(icon));
}

// Draws the background under the exposed rectangle and then only the parts that touch it. A change
// in the panel record therefore shows only after its area has been invalidated.
void SimulatorChild::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const SimulatorPanelState& s = SimulatorPanel;
    if (!s.viewsEnabled)
        return;
    // The source rectangle is shifted up by PanelPictureTop, so that window row PanelPictureTop
    // shows row 0 of the picture.
    p.drawPixmap(event->rect(), background, event->rect().translated(0, -PanelPictureTop));
    p.setFont(fontView);
    const int L = s.lineHeight;
    const int W = s.charWidth;
    const int ascent = QFontMetrics(fontView).ascent();
    // drawText places the baseline, so the ascent is added to let callers give the top of the
    // line.
    auto text = [&p, ascent](int x, int top, const char* latin1) {
        p.drawText(x, top + ascent, QString::fromLatin1(latin1));
    };
    // Lines keep their shaped text until it changes: a step rewrites one or two.
    auto cached = [this, &p](int slot, int x, int top, const char* latin1) {
        // Slots 0 to DisassemblyLineCount - 1 belong to the disassembly, and the stack rows follow
        // them. The two must not share a slot, or they would replace each other's shaped text at
        // each paint.
        CachedText& c = textCache[slot];
        if (c.source != latin1) {
            c.source = latin1;
            c.text.setText(QString::fromLatin1(latin1));
            c.text.setPerformanceHint(QStaticText::AggressiveCaching);
            c.text.setTextFormat(Qt::PlainText);
            // Prepared with the font that is set on the painter; shaping for a different one would
            // have to be done again when drawing.
            c.text.prepare(QTransform(), fontView);
        }
        p.drawStaticText(x, top, c.text);
    };
    const QRect area = ToQRect(s.DisassemblyRect());
    if (event->rect().intersects(area)) {
        for (int k = 0; k < DisassemblyLineCount; ++k) {
            const LineColours colours = DisassemblyLineColours(k);
            const QRect line(7, 164 + k * L, DisassemblyLineLength * W, L);
            p.fillRect(line, Rgb(colours.background));
            p.setPen(Rgb(colours.text));
            cached(k, line.x(), line.y(), s.LineText(k));
        }
    }
    // The counter and the name stay inside their fields.
    p.save();
    if (event->rect().intersects(ToQRect(s.ByteCounterRect()))) {
        p.setClipRect(ToQRect(s.ByteCounterRect()));
        p.setPen(Qt::white);
        text(4 * W + 23, 422, ByteCounterText(SimulatorWindowState.byteCounter).c_str());
    }
    if (event->rect().intersects(ToQRect(s.TargetNameRect()))) {
        p.setClipRect(ToQRect(s.TargetNameRect()));
        p.setPen(Qt::black);
        p.drawText(7, 51 + ascent, QString::fromStdString(s.targetName));
    }
    p.restore();

    p.setRenderHint(QPainter::Antialiasing, true);
    for (int lamp = 0; lamp < LampCount; ++lamp) {
        const LampPlace& place = LampPlaceOf(lamp);
        if (!event->rect().intersects(ToQRect(place.invalidated)))
            continue;
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(IsLampOn(lamp) ? QColor(255, 0, 0) : QColor(144, 140, 140));
        // The half pixel puts the centre on the lamp's own point: for x = 100 the circle runs from
        // 93.5 to 106.5.
        p.drawEllipse(QRectF(place.x - 7 + 0.5, place.y - 7 + 0.5, 13, 13));
    }
    p.setBrush(Qt::NoBrush);
    // Turned off again so that the lines of the stack marker are drawn with hard edges.
    p.setRenderHint(QPainter::Antialiasing, false);

    // Leaves the method altogether, so this part has to stay the last one; anything drawn after it
    // would be missing whenever the stack view is not exposed.
    if (!event->rect().intersects(ToQRect(SimulatorPanelState::StackViewRect())))
        return;
    const StackViewPicture stack = SimulatorPanel.PaintStackView();
    p.save();
    p.setClipRect(ToQRect(SimulatorPanelState::StackViewRect()));
    p.setPen(Qt::black);
    text(227, 343, "SP      (SP)");
    // The heading takes the first line, so row k is one lower: with L = 13, row 0 is at 356. The
    // slots continue after those of the disassembly.
    for (int k = 0; k < StackViewRows; ++k)
        cached(DisassemblyLineCount + k, 219, 343 + (k + 1) * L, stack.rows[k].c_str());
    // The marker is an arrow with its tip at x = 213, red when the picture reports it as moved and
    // white otherwise.
    p.setPen(QPen(stack.markerMoved ? QColor(255, 0, 0) : QColor(255, 255, 255), 3));
    const int y = stack.markerY;
    p.drawLine(203, y, 213, y);
    p.drawLine(213, y, 208, y - 6);
    p.drawLine(213, y, 208, y + 6);
    p.restore();
}

void SimulatorChild::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton || !SimulatorPanel.viewsEnabled) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    // A button or the toolbar passes on a right-click it does not use; it is
    // not a click on the panel.
    if (childAt(at))
        return;
    // A negative line means the click was outside the disassembly, and the general menu opens
    // instead.
    const int line = SimulatorPanel.DisassemblyLineAt(at.x(), at.y());
    if (line >= 0)
        LineMenu(line, event->globalPosition().toPoint());
    else
        GeneralMenu(event->globalPosition().toPoint());
    // The menus have closed by now, and whatever their commands marked is written out.
    FlushEdits();
}

namespace {

void FillMenu(QMenu& menu, const std::vector<PanelMenuItem>& items)
{
    for (const PanelMenuItem& item : items) {
        // Id 0 marks a separator. It is also the answer of trackMenu for no choice, so no real
        // item may use it.
        if (item.id == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromStdString(item.text));
        action->setData(item.id);
    }
}

}  // namespace

// Highlights the clicked line while its menu is open. repaint() draws at once, where update()
// would only queue the change.
void SimulatorChild::LineMenu(int line, const QPoint& globalPos)
{
    SimulatorPanelState& p = SimulatorPanel;
    p.selectedLine = line;
    InvalidateDisassembly();
    repaint(ToQRect(p.DisassemblyRect()));
    // Read before the menu opens: the menu runs an event loop in which the lines may be refreshed,
    // and the command must act on the address that was clicked.
    const uint32_t address = p.lineAddress[line];
    QMenu menu(this);
    FillMenu(menu, LineMenuItems(address));
    if (const int id = trackMenu(menu, globalPos))
        BreakCommand(id, address);
    // Done after a dismissed menu too, otherwise the line would stay highlighted.
    p.selectedLine = -1;
    InvalidateDisassembly();
    InvalidateChangedLamps();
    repaint(ToQRect(p.DisassemblyRect()));
}

void SimulatorChild::GeneralMenu(const QPoint& globalPos)
{
    QMenu menu(this);
    FillMenu(menu, GeneralMenuItems());
    const int id = trackMenu(menu, globalPos);
    if (id == 0)
        return;
    if (id == IDM_SIM_BREAKPOINTS)
        command(id, 0, false);
    else if (id == IDM_SIM_CLEARBREAKS ||
        (id >= IDM_SIM_ENABLEIOBREAK && id <= IDM_SIM_DISABLEIRQBREAK))
        BreakCommand(id, 0);
    else
        command(id, 0, false);
    InvalidateDisassembly();
    InvalidateChangedLamps();
}

// Brings the panel up to date after a load. The PC is changed only if it does not point to
// writable memory, so a reload otherwise leaves it where it was. It is set before the refreshes,
// which show it. The register edits then match the registers, so there is nothing left to apply.
void SimulatorChild::LoadEpilogue()
{
    // A program loaded where the PC cannot run starts at its entry.
    if (!IsWritableAddress(uint32_t(CpuGetRegister(RegisterPc))))
        CpuSetRegister(RegisterPc, SRecordLoad.LoadEntryAddress);
    ShowRegisters();
    RefreshDisassembly(true);
    ShowMemoryDump();
    EnableApplyChanges(false);
}

int SimulatorChild::LoadFile(const char* path)
{
    const char* shown = path ? path : "";
    const int result = LoadSRecordFile(shown);
    // A load stopped by an error skips the epilogue and leaves PC and views alone. A file that
    // cannot be opened is reported too, but the epilogue still runs.
    if (result == LoadStoppedAtError) {
        ProgramErrorBoxF("Failed to load:\r\n'%s'\r\nYou should check simulator setup", shown);
    } else {
        if (result == LoadCannotOpen)
            ProgramErrorBoxF("Failed to open:\r\n'%s'", shown);
        LoadEpilogue();
    }
    FlushEdits();
    return result;
}

void SimulatorChild::ReloadCommand()
{
    SRecordLoad.LoadFileName.clear();
    const std::string& path = GetFileDialogState().LoadFilePath;
    // With no load file chosen nothing is read, yet the epilogue below still refreshes the views.
    if (!path.empty())
        LoadSRecordFileWithMessage(path.c_str());
    LoadEpilogue();
}

void SimulatorChild::SetupCommand()
{
    // Offered while halted only: the run timer never changes the banks under the dialog.
    if (!TargetSetupAllowed())
        return;
    TargetSetupDlgProc(this);
    // The memory may be new: the program goes back into it, the PC stays.
    const std::string& path = GetFileDialogState().LoadFilePath;
    if (!path.empty())
        LoadSRecordFileWithMessage(path.c_str());
    // Even with no program the views must not show the bytes of the old buffers.
    RefreshSimulatorViews();
}

void SimulatorChild::ApplyChanges()
{
    // All texts are collected first, in register order, and handed over together.
    std::string texts[RegisterEditCount];
    for (int index = 0; index < RegisterEditCount; ++index) {
        if (registerEdits[index])
            texts[index] = registerEdits[index]->text().toStdString();
        else  // a missing edit writes back what the register holds
            texts[index] = FormatRegisterValue(
                CpuRegisterRadix(index), CpuRegisterWidth(index), CpuGetRegister(index));
    }
    ApplyRegisterTexts(texts);
    // The edits still hold what was typed. Forgetting the kept texts makes the refresh write each
    // one again, so that the values the registers really took are shown.
    SimulatorPanel.ForgetTexts();
    RefreshSimulatorViews();
    EnableApplyChanges(false);
}

void SimulatorChild::updateMenuState(platform::MenuState& menus) { menus.Enable(IDM_CLOSE, true); }

// Single entry for buttons, toolbar, menus and frame commands. Ids not listed here go to run
// control. The answer is 1 for the arrow commands only, and the edits are flushed at the end
// whichever branch ran.
intptr_t SimulatorChild::command(int id, intptr_t, bool)
{
    intptr_t answer = 0;
    switch (id) {
    case IDM_SIM_LOADNEW:
        if (BrowseLoadFile())
            ReloadCommand();
        break;
    case IDM_SIM_RELOAD: ReloadCommand(); break;
    case IDM_SIM_APPLY: ApplyChanges(); break;
    case IDM_SIM_SETUP: SetupCommand(); break;
    case IDM_SIM_BREAKPOINTS:
        BreakpointsDlgProc(this, fontView);
        InvalidateDisassembly();  // the lines' breakpoint colours
        break;
    case AddressEntryId: AddressEntry(); break;
    case IDM_LEFT:
    case IDM_UP:
    case IDM_DOWN:
    case IDM_RIGHT:
        MoveCellFocus(id);
        answer = 1;
        break;
    default: RunControlCommand(id); break;
    }
    FlushEdits();
    return answer;
}

void SimulatorChild::CellEdited(int cell, const QString& text)
{
    SimulatorPanelState& p = SimulatorPanel;
    // The next dump refresh rewrites whatever the user left in the cell.
    p.cell[cell] = text.toStdString();
    // The kept text above is updated even in this case, so that the next refresh notices the
    // difference; the memory itself is left alone.
    if (SimulatorWindowState.runMode != RunModeHalted || p.refreshing)
        return;
    // A returned text is what the cell has to show in place of the typed one; no value leaves the
    // edit as it is.
    const std::optional<std::string> shown = ApplyMemoryCellEdit(cell, text.toStdString());
    if (p.cellEditGuard != 0 || !p.viewsEnabled)
        return;
    if (shown) {
        p.cell[cell] = *shown;
        // The guard is nonzero while the cell is being rewritten, so a change arriving through
        // that rewrite would return above without refreshing the views.
        ++p.cellEditGuard;
        cellEdits[cell]->setText(QString::fromStdString(*shown));
        --p.cellEditGuard;
    }
    // Code changed in memory shows at once.
    InvalidateStackView();
    RefreshDisassembly(true);
    FlushEdits();
}

// The selection is queued because the filter runs before the edit handles the event; a mouse press
// that gave the focus would also place the cursor and undo a selection made now. The event is
// passed on, not consumed.
bool SimulatorChild::eventFilter(QObject* watched, QEvent* event)
{
    // A cell that takes the focus has its text selected, so typing replaces it.
    if (event->type() == QEvent::FocusIn)
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            QMetaObject::invokeMethod(edit, &QLineEdit::selectAll, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void SimulatorChild::MoveCellFocus(int command)
{
    // An id other than the three tested counts as right, so callers pass only arrow commands.
    const CellArrow arrow = command == IDM_LEFT ? CellArrow::Left
        : command == IDM_UP                     ? CellArrow::Up
        : command == IDM_DOWN                   ? CellArrow::Down
                                                : CellArrow::Right;
    QWidget* focused = focusWidget();
    for (int cell = 0; cell < DumpCells; ++cell) {
        // Testing the pointer first keeps a missing cell from matching when no widget has the
        // focus. If the focus is not in a cell, nothing moves.
        if (cellEdits[cell] && cellEdits[cell] == focused) {
            cellEdits[CellAfterArrow(cell, arrow)]->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

// Translates Qt's slider actions into scroll requests. The thumb position matters only for a move,
// so the others pass 0.
void SimulatorChild::ScrollBarAction(int id, int action)
{
    auto* bar = qobject_cast<QScrollBar*>(control(id));
    if (!bar)
        return;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: Scroll(id, ScrollRequest::LineDown, 0); break;
    case QAbstractSlider::SliderSingleStepSub: Scroll(id, ScrollRequest::LineUp, 0); break;
    case QAbstractSlider::SliderPageStepAdd: Scroll(id, ScrollRequest::PageDown, 0); break;
    case QAbstractSlider::SliderPageStepSub: Scroll(id, ScrollRequest::PageUp, 0); break;
    case QAbstractSlider::SliderToMinimum: Scroll(id, ScrollRequest::Top, 0); break;
    case QAbstractSlider::SliderToMaximum: Scroll(id, ScrollRequest::Bottom, 0); break;
    case QAbstractSlider::SliderMove:
        // A wheel's move is over at once; a drag ends when the thumb is let go.
        Scroll(id, bar->isSliderDown() ? ScrollRequest::ThumbTrack : ScrollRequest::ThumbPosition,
            bar->sliderPosition());
        break;
    default: break;
    }
}

void SimulatorChild::Scroll(int id, ScrollRequest request, int thumb)
{
    // False means there is nothing new to show, and the dump is not redrawn.
    if (!ScrollDump(id, request, thumb))
        return;
    ShowDumpAtScrollBars();
}

// The panel record holds the true scroll positions; both bars are set from it before the dump is
// shown at the address they give.
void SimulatorChild::ShowDumpAtScrollBars()
{
    const SimulatorPanelState& p = SimulatorPanel;
    // Inside a scroll bar's action this overrides where Qt would move it.
    if (auto* low = qobject_cast<QScrollBar*>(control(DumpScrollLowId)))
        low->setSliderPosition(p.lowScroll);
    if (auto* high = qobject_cast<QScrollBar*>(control(DumpScrollHighId)))
        high->setSliderPosition(p.highScroll);
    ShowMemoryDumpAt(DumpScrollAddress());
    FlushEdits();
}

// One button works in two steps. The first press opens the top row's address for typing and
// relabels the button; the second reads the address and restores both.
void SimulatorChild::AddressEntry()
{
    SimulatorPanelState& p = SimulatorPanel;
    QLineEdit* entry = rowEdits[0];
    auto* button = qobject_cast<QPushButton*>(control(AddressEntryId));
    if (!entry || !button)
        return;
    if (!p.addressEntryActive) {
        p.addressEntryActive = true;
        entry->setFocus(Qt::OtherFocusReason);
        button->setText("set");
        SetEditReadOnly(entry, false);
        entry->selectAll();
        return;
    }
    // Entry mode ends whether or not the address is accepted, so a bad one has to be started again
    // with the button.
    p.addressEntryActive = false;
    const bool valid = EnterDumpAddress(entry->text().left(127).toStdString());
    button->setText("mem");
    SetEditReadOnly(entry, true);
    // The edit shows the row address again, whatever was typed into it.
    p.rowAddress[0].clear();
    if (valid) {
        ShowDumpAtScrollBars();
        return;
    }
    // The old dump address is put back and flushed before the message, so the rejected text is
    // gone while the box is open.
    ShowMemoryDump();
    FlushEdits();
    ProgramErrorBox(BadAddressMessage);
}

void SimulatorChild::Activated()
{
    if (FrameWindow)
        FrameWindow->UpdateMenuState(nullptr);
    const std::string& path = GetFileDialogState().LoadFilePath;
    // The file check stands first in the condition, so it is made at each activation, including
    // the first, when no question is asked.
    if (LoadFileChanged(path.c_str()) && firstActivationSeen &&
        ProgramQuestionBox("An updated Loadfile exists, reload it?") == platform::IDYES) {
        LoadSRecordFileWithMessage(path.c_str());
        RefreshSimulatorViews();
    }
    // Seen whatever the file did, so the first real rewrite is asked about.
    firstActivationSeen = true;
    FlushEdits();
}

int LoadFileIntoSimulator(const char* path)
{
    auto* window = dynamic_cast<SimulatorChild*>(SimulatorWindow);
    // No window to load into counts as success; 0 is kept for a load that did not end in LoadedOk.
    if (!window)
        return 1;
    return window->LoadFile(path) == LoadedOk ? 1 : 0;
}

namespace {

struct WindowDebugTarget final : DebugTargetSimulator {
    void SetSimulatorViewsEnabled(int enabled) override
    {
        ::SetSimulatorViewsEnabled(enabled != 0);
    }
    // The leading :: selects the free function above; the bare name would call this method again
    // without end.
    int LoadFileIntoSimulator(const char* path) override { return ::LoadFileIntoSimulator(path); }
};

}  // namespace

// Gives null, with nothing added to the frame, when there is no frame or the target memory could
// not be set up.
QWidget* CreateSimulatorWindow()
{
    if (!FrameWindow)
        return nullptr;
    SimulatorChild* child = SimulatorChild::Create();
    if (!child)
        return nullptr;
    // Connected first: the activation that comes with the creation counts.
    QObject::connect(FrameWindow->mdiClient(), &QMdiArea::subWindowActivated, child,
        [child](QMdiSubWindow* active) {
            // Other windows are activated through the same signal, and null comes when none is
            // active. The child is also the connection's context object, so the connection ends
            // with it and the captured pointer is not used afterwards.
            if (active && active->widget() == child)
                child->Activated();
        });
    platform::ChildSubWindow* window = FrameWindow->addChild(child);
    // No maximise button is asked for, as the window may not grow beyond the panel.
    window->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
        Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    window->setWindowTitle(QString::fromLatin1(SimulatorCaption));
    // The frame around the panel: never larger than the panel itself.
    const QSize frame = window->size() - child->size();
    // The difference in size is the border and title bar: a child of 640 by 480 in a window of 648
    // by 510 gives a frame of 8 by 30.
    window->setMaximumSize(SimulatorChild::PanelSize() + frame);
    window->resize(SimulatorChild::PanelSize() + frame);
    window->show();
    // Follows the final resize, on which the centred position depends.
    CenterWindowInFrame(window);
    return child;
}

// Connects the parts that must not depend on this window: run control, target loading and the
// debugger side reach it through the installed interfaces.
void InstallSimulatorHooks()
{
    platform::Seam<simulator::SimulatorHooks>::Install(&simulator::RunControlHooks());
    platform::Seam<simulator::TargetHost>::Install(&targetHost);

    // Static, because the seam keeps a pointer to it after this function has returned.
    static WindowDebugTarget debugTarget;
    platform::Seam<DebugTargetSimulator>::Install(&debugTarget);
}
