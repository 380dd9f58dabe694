#include "shell/Frame.h"

#include "base/StringUtils.h"
#include "resources/ProgramIcon.h"
#include "shell/Commands.h"
#include "shell/MainMenu.h"
#include "shell/MessageBoxes.h"
#include "shell/OutputWindow.h"
#include "shell/ShellHooks.h"
#include "shell/StatusBar.h"
#include "shell/WindowPlacement.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

Frame* FrameWindow = nullptr;
QMdiArea* MdiClientWindow = nullptr;
QWidget* SimulatorWindow = nullptr;

namespace {

// The items the frame greys on every menu update; the active child enables its own.
const int documentCommands[] = {IDM_SAVE, IDM_SAVEAS, IDM_CLOSE, IDM_PRINT, IDM_CUT, IDM_COPY,
    IDM_PASTE, IDM_DELETE, IDM_SELECTALL, IDM_FINDREPLACE};

// Applies to the file name alone, before the modified mark is added.
constexpr int maxCaptionName = 120;

ShellHooks& Hooks() { return platform::Seam<ShellHooks>::Get(); }

// Lets the frame and the active child switch items by id without knowing the actions. An id that
// has no menu item is ignored.
struct FrameMenuState final : platform::MenuState {
    explicit FrameMenuState(Frame& frame) : frame(frame) { }
    void Enable(int id, bool enabled) override
    {
        if (QAction* a = frame.action(id))
            a->setEnabled(enabled);
    }
    Frame& frame;
};

// Whether a child enables one menu item, asked as an opening menu asks it.
struct ItemQuestion final : platform::MenuState {
    explicit ItemQuestion(int id) : id(id) { }
    void Enable(int item, bool on) override
    {
        if (item == id)
            enabled = on;
    }
    int id;
    bool enabled = false;
};

}  // namespace

const Frame::CommandRow Frame::commandTable[] = {
    {IDM_NEW, IDM_NEW, &Frame::runNew},
    {IDM_OPEN, IDM_OPEN, &Frame::runOpen},
    {IDM_ACCEL_OPEN, IDM_ACCEL_OPEN, &Frame::runOpen},
    {IDM_ACCEL_SAVE, IDM_ACCEL_FIND, &Frame::runMenuKey},
    {IDM_CLOSE, IDM_CLOSE, &Frame::runClose},
    {IDM_SAVEALL, IDM_SAVEALL, &Frame::runSaveAll},
    {IDM_EXIT, IDM_EXIT, &Frame::runExit},
    {IDM_COM1, IDM_COM8, &Frame::runComPort},
    {IDM_OPENTERMINAL, IDM_OPENTERMINAL, &Frame::runOpenTerminal},
    {IDM_SIMULATOR, IDM_SIMULATOR, &Frame::runSimulator},
    {IDM_ASSEMBLE, IDM_ASSEMBLE, &Frame::runAssemble},
    {IDM_CASCADE, IDM_CASCADE, &Frame::runCascade},
    {IDM_TILE, IDM_TILE, &Frame::runTile},
    {IDM_CLOSEALL, IDM_CLOSEALL, &Frame::runCloseAll},
    {IDM_HELP, IDM_HELP, &Frame::runHelp},
    {IDM_ABOUT, IDM_ABOUT, &Frame::runAbout},
    {IDM_SHOWOUTPUT, IDM_SHOWOUTPUT, &Frame::runShowOutput},
    {IDM_RELOADFILE, IDM_RELOADFILE, &Frame::runReloadFile},
};

Frame::Frame() : status(new StatusBar(this))
{
    setObjectName("VuskFrame");
    setWindowTitle(ProgramTitle);
    // The application's icon, so every child and dialog shows it too.
    QApplication::setWindowIcon(ProgramIcon());
    setStatusBar(status);
    FrameWindow = this;
    MdiClientWindow = mdiClient();
    StatusBarWindow = status;
    // Activating another child changes which file the caption names.
    connect(mdiClient(), &QMdiArea::subWindowActivated, this, [this] { UpdateFrameTitle(); });
    // One path from a click to the command: every item carries its id.
    connect(menuBar(), &QMenuBar::triggered, this, [this](QAction* a) {
        // A submenu's own entry gets no id in buildMenu and must not be sent as command 0.
        if (a->data().isValid())
            sendCommand(a->data().toInt());
    });
}

Frame::~Frame()
{
    // The children go after this body; their going must not reach a half-gone frame.
    mdiClient()->disconnect(this);
    // Only the frame that the globals point to clears them, so destroying another frame leaves
    // them valid.
    if (FrameWindow == this) {
        FrameWindow = nullptr;
        MdiClientWindow = nullptr;
        StatusBarWindow = nullptr;
    }
}

// Builds one menu and, by recursion, its submenus, filling the id lookup on the way. Each id
// should occur once in the table, since a second item with the same id would replace the first in
// the lookup.
QMenu* Frame::buildMenu(const MenuSpec& spec, QWidget* parent)
{
    auto* m = new QMenu(spec.title, parent);
    for (const MenuItemSpec& item : spec.items) {
        if (!item.label) {
            m->addSeparator();
        } else if (item.submenu) {
            QMenu* sub = buildMenu(*item.submenu, m);
            m->addMenu(sub);
            // Any submenu is taken for the terminal menu, which holds only while the table has a
            // single one.
            terminal = sub;
        } else {
            QAction* a = m->addAction(item.label);
            a->setData(item.id);
            actions[item.id] = a;
        }
    }
    // The order matters: UpdateMenuState greys the document commands, then the active child
    // enables those it supports. The other way round they would all stay grey.
    connect(m, &QMenu::aboutToShow, this, [this, m] {
        UpdateMenuState(m);
        if (platform::ChildSubWindow* active = activeChild())
            if (platform::MdiChild* c = active->child()) {
                FrameMenuState states(*this);
                c->updateMenuState(states);
            }
    });
    return m;
}

int Frame::BuildMainMenu()
{
    QMenuBar* bar = menuBar();
    bar->clear();
    // The lookups are emptied along with the bar so that they find only items of the new menus.
    actions.clear();
    menus.clear();
    for (const MenuSpec& spec : MainMenuTable()) {
        QMenu* m = buildMenu(spec, bar);
        bar->addMenu(m);
        menus.push_back(m);
    }
    return 1;
}

QAction* Frame::action(int id) const
{
    auto it = actions.find(id);
    return it == actions.end() ? nullptr : it->second;
}

QMenu* Frame::menu(int index) const
{
    return index >= 0 && index < int(menus.size()) ? menus[size_t(index)] : nullptr;
}

platform::ChildSubWindow* Frame::subWindowOf(QWidget* child) const
{
    for (platform::ChildSubWindow* window : childWindows())
        if (window->widget() == child)
            return window;
    return nullptr;
}

void Frame::UpdateMenuState(QMenu* opening)
{
    FrameMenuState states(*this);
    for (int id : documentCommands)
        states.Enable(id, false);
    states.Enable(IDM_SAVEALL, Hooks().AnyEditorOpen());
    RefreshMdiMenu();
    states.Enable(IDM_SIMULATOR, SimulatorWindow == nullptr);
    if (opening && opening == terminal)
        UpdateComPortMenu(terminal);
    UpdateFrameTitle();
}

void Frame::UpdateComPortMenu(QMenu*)
{
    for (int port = 0; port < 8; ++port)
        if (QAction* a = action(IDM_COM1 + port))
            a->setEnabled(Hooks().ProbeComPort(port) != 0);
}

void Frame::RefreshMdiMenu()
{
    // Null before BuildMainMenu has run, when there is no list to fill.
    if (QMenu* windows = menu(WindowsMenuIndex))
        fillWindowList(windows);
}

void Frame::UpdateFrameTitle()
{
    QString name;
    platform::ChildSubWindow* top = topChild();
    const char* path = top ? Hooks().GetEditorFilePath(top->widget()) : nullptr;
    if (path) {
        name = QString::fromUtf8(GetFileNamePart(path)).left(maxCaptionName);
        platform::MdiChild* editor = top->child();
        if (editor && editor->isModified())
            name += " *";
    }
    QString title = QString("Tessik %1").arg(ProgramTitle);
    if (!name.isEmpty())
        title += QString(" - [%1]").arg(name);
    setWindowTitle(title);
}

void Frame::OpenSourceFileCommand()
{
    SourceFileDialog& record = GetFileDialogState().sourceDialog;
    if (BrowseSourceFileOpen(record, nullptr, GetSourceFileFilter()))
        Hooks().OpenEditorWindow(0, record.fileName.c_str(), -1);
}

void Frame::NewSourceFileCommand()
{
    SourceFileDialog& record = GetFileDialogState().sourceDialog;
    if (BrowseSourceFileSave(record, nullptr, 1, GetSourceFileFilter()))
        Hooks().OpenEditorWindow(1, record.fileName.c_str(), -1);
}

void Frame::SaveAllEditors() { Hooks().SaveModifiedEditors(); }

bool Frame::frameCommand(int id, intptr_t param, bool, intptr_t& result)
{
    for (const CommandRow& row : commandTable)
        if (id >= row.first && id <= row.last) {
            (this->*row.run)(id, param);
            // A matching row counts as handled with result 0, even if its method did nothing for
            // lack of a hook.
            result = 0;
            return true;
        }
    return false;
}

void Frame::runNew(int, intptr_t) { NewSourceFileCommand(); }

void Frame::runOpen(int, intptr_t) { OpenSourceFileCommand(); }

// Ctrl+S and Ctrl+F are the menu items File > Save and Edit > Find/Replace of
// the active child, and like them do nothing while they are grey: a read-only
// editor is not written, and a terminal sends nothing to the board.
void Frame::runMenuKey(int id, intptr_t)
{
    const int item = id == IDM_ACCEL_SAVE ? IDM_SAVE : IDM_FINDREPLACE;
    platform::ChildSubWindow* active = activeChild();
    platform::MdiChild* child = active ? active->child() : nullptr;
    if (!child)
        return;
    ItemQuestion question(item);
    child->updateMenuState(question);
    if (question.enabled)
        sendCommand(item, 0, true);
}

void Frame::runClose(int, intptr_t)
{
    closeChild(activeChild());
    UpdateFrameTitle();
}

void Frame::runSaveAll(int, intptr_t)
{
    SaveAllEditors();
    // Saving activates no other window, so the modified mark in the caption has to be refreshed
    // here.
    UpdateFrameTitle();
}

// Only a request: close() raises closeEvent, which may refuse.
void Frame::runExit(int, intptr_t) { close(); }

// Turns the id into a port index and sends it on as the terminal command: IDM_COM1 + 2, for COM3,
// becomes port 2.
void Frame::runComPort(int id, intptr_t) { sendCommand(IDM_OPENTERMINAL, id - IDM_COM1); }

void Frame::runOpenTerminal(int, intptr_t param) { Hooks().OpenTerminalWindow(int(param)); }

void Frame::runSimulator(int, intptr_t)
{
    if (!BrowseLoadFile())
        return;
    const std::string& path = GetFileDialogState().LoadFilePath;
    Hooks().ResetDebugTarget();
    Hooks().SetDebugTarget(IDM_SIMULATOR);
    if (!SimulatorWindow)
        Hooks().CreateSimulatorWindow(path.c_str());
    if (platform::ChildSubWindow* window = subWindowOf(SimulatorWindow))
        mdiClient()->setActiveSubWindow(window);
    if (SimulatorWindow)
        Hooks().LoadTargetImage(path.c_str());
}

void Frame::runAssemble(int, intptr_t)
{
    platform::ChildSubWindow* top = topChild();
    Hooks().AssembleSourceFile(top ? Hooks().GetEditorFilePath(top->widget()) : nullptr);
}

namespace {

// The children that Cascade and Tile arrange, bottom of the stack first;
// minimised ones stay where they are.
QList<platform::ChildSubWindow*> ArrangedChildren(const Frame& frame)
{
    // StackingOrder lists the bottom window first, which both callers rely on.
    QList<platform::ChildSubWindow*> windows;
    for (platform::ChildSubWindow* window : frame.childWindows(QMdiArea::StackingOrder))
        if (!window->isMinimized())
            windows.push_back(window);
    return windows;
}

void PlaceWindows(
    const QList<platform::ChildSubWindow*>& windows, const std::vector<WindowRect>& cells)
{
    // Window i gets cell i, so there must not be more cells than windows.
    for (size_t i = 0; i < cells.size(); ++i) {
        platform::ChildSubWindow* window = windows[qsizetype(i)];
        // Taken out of the maximised state first, so that the cell applies to a normal window.
        if (window->isMaximized())
            window->showNormal();
        window->setGeometry(cells[i].x, cells[i].y, cells[i].width, cells[i].height);
    }
}

}  // namespace

// Qt's own cascade shrinks every window to its smallest size: these keep most
// of the client area, the top window staying on top.
void Frame::runCascade(int, intptr_t)
{
    QList<platform::ChildSubWindow*> windows = ArrangedChildren(*this);
    // The step below is measured on the first window, so there has to be one.
    if (windows.isEmpty())
        return;
    // Title bar height plus 4 pixels, so each title shows above the next window: a 24-pixel bar
    // gives a step of 28.
    int step =
        windows.first()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.first()) +
        4;
    QSize area = mdiClient()->viewport()->size();
    PlaceWindows(windows, CascadeWindows(int(windows.size()), area.width(), area.height(), step));
    // Raising from the bottom up leaves the stacking order unchanged, the former top window last
    // and so on top.
    for (platform::ChildSubWindow* window : windows)
        window->raise();
}

// Tiled horizontally: the top window first, at the top left; two or three windows
// lie one above the other across the whole width.
void Frame::runTile(int, intptr_t)
{
    QList<platform::ChildSubWindow*> windows = ArrangedChildren(*this);
    // Reversed so that the top window takes the first cell.
    std::reverse(windows.begin(), windows.end());
    QSize area = mdiClient()->viewport()->size();
    PlaceWindows(windows, TileHorizontally(int(windows.size()), area.width(), area.height()));
}

void Frame::runCloseAll(int, intptr_t) { closeAllChildren(); }

// There is no help viewer on this platform: the help command does nothing.
void Frame::runHelp(int, intptr_t) { }

void Frame::runAbout(int, intptr_t) { Hooks().ShowAboutBox(); }

void Frame::runShowOutput(int, intptr_t)
{
    if (OutputWindow) {
        if (platform::ChildSubWindow* window = subWindowOf(OutputWindow))
            mdiClient()->setActiveSubWindow(window);
        return;
    }
    auto* output = new OutputChild;
    platform::ChildSubWindow* window = addChild(output);
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    int screenWidth = screen ? screen->size().width() : 800;
    int width = screenWidth - 2 - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    window->setGeometry(0, 0, width, mdiClient()->viewport()->height() / 4);
    RefreshMdiMenu();
}

// A terminal on top sends the file last chosen in "Load File".
void Frame::runReloadFile(int, intptr_t)
{
    if (platform::ChildSubWindow* top = topChild())
        if (platform::MdiChild* c = top->child())
            c->downloadFile(GetFileDialogState().LoadFilePath.c_str());
}

void Frame::closeEvent(QCloseEvent* event)
{
    sendCommand(IDM_CLOSEALL);
    // A child still here has not closed, so the frame stays open too and closed() is not emitted.
    if (!childWindows().isEmpty()) {
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}
