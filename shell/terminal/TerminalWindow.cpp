/*
 * Runs a terminal window on a serial port: it polls received bytes onto a character screen and an
 * optional log, sends typed keys, and downloads files on a worker thread. Create opens the port,
 * loads its remembered settings and hands out a window only when the line has taken them. Window
 * data is handled on the GUI thread; the worker gets a job record and posts FinishDownload back
 * when it is done. The downloading flag spans that time and blocks typing, closing and a second
 * load. A list of live windows lets opening and probing leave alone a port that is already held.
 */
#include "shell/terminal/TerminalWindow.h"

#include "base/StringUtils.h"
#include "platform/Calls.h"
#include "platform/MdiFrame.h"
#include "platform/QtDialogs.h"
#include "platform/Seam.h"
#include "platform/ShellServices.h"
#include "shell/Commands.h"
#include "shell/FileDialogs.h"
#include "shell/Frame.h"
#include "shell/MessageBoxes.h"
#include "shell/Startup.h"
#include "shell/StatusBar.h"
#include "shell/terminal/SerialLine.h"
#include "shell/terminal/SerialSetupDialog.h"
#include "shell/terminal/TerminalCommands.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QSerialPort>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace {

// Windows enter this list in their constructor and leave it in their destructor, so one that
// Create gives up on is removed as well.
std::vector<TerminalChild*>& terminals()
{
    static std::vector<TerminalChild*> list;
    return list;
}

// Indexed by the stored parity, 0 to 4, so the settings must be repaired before the lookup.
const QSerialPort::Parity parities[] = {QSerialPort::NoParity, QSerialPort::OddParity,
    QSerialPort::EvenParity, QSerialPort::MarkParity, QSerialPort::SpaceParity};

// A terminal of ours holds the port, under this port's name or another one: root
// opens a device another name of which we already hold, past its lock file and
// exclusive flag.
bool HeldByATerminal(int portIndex)
{
    const std::optional<PortDevice> device = PathDevice(ComPortPath(portIndex));
    // The device test first asks for a value: two unknown devices would compare equal and make
    // unrelated ports look held.
    for (TerminalChild* t : terminals())
        if (t->data().portIndex == portIndex || (device && t->data().device == device))
            return true;
    return false;
}

}  // namespace

// std::thread throws when the system cannot start a thread. Turning that into false lets the
// caller undo its preparations.
bool DownloadThreads::Start(std::thread& thread, std::function<void()> body)
{
    try {
        thread = std::thread(std::move(body));
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

const std::vector<TerminalChild*>& TerminalWindows() { return terminals(); }

// The port must already be open, because the writer is built on its descriptor. From then on both
// use the same descriptor, which fixes their order in the destructor.
TerminalChild::TerminalChild(int portIndex, std::unique_ptr<QSerialPort> port)
{
    setObjectName(TerminalWindowClassName);
    setWindowTitle("Terminal");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    d.portIndex = portIndex;
    d.port = std::move(port);
    d.writer = std::make_unique<PortWriter>(int(d.port->handle()));
    QFontMetrics metrics(GetStartupState().FixedFont);
    d.charWidth = std::max(1, metrics.averageCharWidth());
    d.lineHeight = std::max(1, metrics.height() + metrics.leading());
    d.screen.Rebuild(80, 25);
    resize(80 * d.charWidth, 25 * d.lineHeight);
    connect(&pollTimer, &QTimer::timeout, this, &TerminalChild::Poll);
    progressTimer.setInterval(250);
    // The timer runs only between a started download and FinishDownload, so job is filled whenever
    // this fires. The count is loaded atomically because the worker advances it.
    connect(&progressTimer, &QTimer::timeout, this, [this] {
        SetStatusText(DownloadProgressText(job->linesSent.load(), downloadLines).c_str());
    });
    // A line whose far end went away keeps signalling; stop reading it. The window
    // stays until it is closed.
    connect(d.port.get(), &QSerialPort::errorOccurred, this,
        [this](QSerialPort::SerialPortError error) {
            if (error == QSerialPort::ReadError || error == QSerialPort::ResourceError)
                platform::PostCall(this, [this] {
                    // Closing waits for a posted call, so the port is not closed from inside its
                    // own signal. Repeated errors can queue several calls; those after the first
                    // find the port closed and do nothing.
                    if (!d.port->isOpen())
                        return;
                    d.port->close();
                    // Typing now goes nowhere: say so rather than look alive.
                    SetTerminalTitle();
                });
        });
    terminals().push_back(this);
}

// Returns null when the port has no path, is already held, cannot be opened or refuses its
// settings. The held check comes before the open, so another terminal's line is not disturbed. On
// success the caller owns the window.
TerminalChild* TerminalChild::Create(int portIndex)
{
    std::string path = ComPortPath(portIndex);
    if (path.empty() || HeldByATerminal(portIndex))
        return nullptr;
    auto port = std::make_unique<QSerialPort>();
    port->setPortName(QString::fromLocal8Bit(path.c_str()));
    if (!port->open(QIODevice::ReadWrite))
        return nullptr;
    std::unique_ptr<TerminalChild> window(new TerminalChild(portIndex, std::move(port)));
    TerminalWindowData& d = window->d;
    d.device = PathDevice(path);
    LoadPortSettings(portIndex, d.config);
    if (!d.writer->valid() || window->ApplySerialSettings(d.config.serial) != 1) {
        ProgramErrorBoxF("Can't set serial port parameters", nullptr);
        // The destructor saves the settings of a created window; clearing this keeps a refused set
        // out of the port's record.
        window->created = false;
        return nullptr;
    }
    window->backgroundBrush = platform::FromColorRef(d.config.backgroundColour);
    // Polling starts only once the line runs with its settings, and then collects whatever has
    // arrived every 100 ms.
    window->pollTimer.start(100);
    window->SetTerminalTitle();
    return window.release();
}

// The worker uses the job, its file and the writer, so it is stopped and joined before any of them
// is released. Cancel comes before the join so that the join need not wait on a write in progress.
TerminalChild::~TerminalChild()
{
    pollTimer.stop();
    if (downloadThread.joinable()) {
        DownloadStopFlag.store(1);
        d.writer->Cancel();
        downloadThread.join();
        QApplication::restoreOverrideCursor();
    }
    if (job && job->file)
        std::fclose(job->file);
    if (created)
        SavePortSettings(d.portIndex, d.config);
    if (d.logFile)
        std::fclose(d.logFile);
    // The writer goes before the port closes, since it holds the port's descriptor.
    d.writer.reset();
    if (d.port) {
        d.port->clear();
        d.port->close();
    }
    auto& list = terminals();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Returns 1 when the line runs with the settings and -1 otherwise. Repairs are made in the
// caller's record, so it may change even when the line then refuses.
int TerminalChild::ApplySerialSettings(SerialSettings& s)
{
    QSerialPort& port = *d.port;
    if (!port.isOpen() || !port.clear())
        return -1;
    const int fd = int(port.handle());
    // Taken before the first setter, because a chain that fails halfway has already changed part
    // of the line.
    const std::vector<std::uint8_t> running = SaveLine(fd);
    if (running.empty()) {
        ProgramErrorBoxF("Can't obtain serial device state", nullptr);
        return -1;
    }
    RepairSerialSettings(s);
    bool hardware = UsesHardwareFlow(s);
    // Stops at the first refusal. ApplyXonXoff comes last because setFlowControl also changes the
    // line's XON/XOFF bits and would undo it.
    bool ok = LinuxCanSet(s) && port.setBaudRate(qint32(s.baudRate)) &&
        port.setDataBits(QSerialPort::DataBits(s.dataBits)) && port.setParity(parities[s.parity]) &&
        port.setStopBits(s.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) &&
        port.setFlowControl(hardware ? QSerialPort::HardwareControl : QSerialPort::NoFlowControl) &&
        ApplyXonXoff(fd, s);
    // A line answers success once any part of a change was made, and drops what
    // it cannot do: only what it reads back counts as set.
    if (!ok || ReadLineParameters(fd) != WantedLineParameters(s)) {
        RestoreLine(fd, running);
        port.clearError();
        ProgramErrorBoxF("Can't set comm state", nullptr);
        return -1;
    }
    // A pseudo-terminal has no modem lines; its refusal is no error.
    port.setDataTerminalReady(s.dtrControl() == 1);
    // Under hardware flow control RTS belongs to the driver, and QSerialPort refuses to set it by
    // hand.
    if (!hardware)
        port.setRequestToSend(s.rtsControl() == 1);
    port.clearError();
    SetTerminalTitle();
    return 1;
}

void TerminalChild::SetTerminalTitle()
{
    const bool disconnected = d.port && !d.port->isOpen();
    setWindowTitle(QString::fromStdString(
        TerminalTitle(d.portIndex, d.config.serial, d.logging, disconnected)));
}

bool TerminalChild::WritePort(const std::string& bytes)
{
    return d.writer && d.writer->Write(bytes);
}

void TerminalChild::Poll()
{
    // Bytes that arrive while the screen is being rebuilt stay in the port and are read by a later
    // poll.
    if (d.resizing || !d.port || !d.port->isOpen())
        return;
    QByteArray bytes = d.port->readAll();
    if (bytes.isEmpty())
        return;
    for (char c : bytes)
        ReceiveByte(std::uint8_t(c));
    if (d.logFile)
        std::fflush(d.logFile);
    // One repaint covers the whole batch, not one per byte.
    update();
}

void TerminalChild::ReceiveByte(std::uint8_t byte)
{
    // Carriage returns are left out of the log, so "\n\r" is stored as "\n". The screen still
    // receives them.
    if (d.logging && d.logFile && byte != 13)
        std::fputc(byte, d.logFile);
    // Copied for each byte, so a receive mode changed in the setup dialog applies from the next
    // byte on.
    d.screen.receiveMode = d.config.receiveMode;
    d.screen.ReceiveByte(byte);
}

QSize TerminalChild::sizeHint() const
{
    return QSize(d.screen.columns() * d.charWidth, d.screen.rows() * d.lineHeight);
}

// Works out how many whole cells fit and posts a rebuild if that changed or pixels are left over.
// With cells 8 wide, a width of 645 gives 80 columns and 5 spare pixels. While one rebuild is
// waiting, further events just update the wanted size.
void TerminalChild::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    d.newColumns = std::max(1, width() / d.charWidth);
    d.newRows = std::max(1, height() / d.lineHeight);
    bool sameCells = d.newColumns == d.screen.columns() && d.newRows == d.screen.rows();
    bool wholeCells = width() % d.charWidth == 0 && height() % d.lineHeight == 0;
    if ((sameCells && wholeCells) || rebuildPosted)
        return;
    rebuildPosted = true;
    platform::PostCall(this, [this] { RebuildScreen(); });
}

void TerminalChild::RebuildScreen()
{
    // Cleared first, so a resize from here on can post another rebuild. The one FitWindowToCells
    // causes normally ends there, since it leaves whole cells and an unchanged count.
    rebuildPosted = false;
    d.resizing = true;
    if (d.newColumns != d.screen.columns() || d.newRows != d.screen.rows()) {
        // After a failure the old screen stays, and the window is fitted back to its size below.
        if (!d.screen.Rebuild(d.newColumns, d.newRows))
            ProgramErrorBox("Not Enough Memory, operation aborted");
    }
    FitWindowToCells();
    d.resizing = false;
    update();
}

// Trims the window to whole cells. Inside an MDI frame the subwindow is resized by the difference,
// which keeps its borders: 5 spare pixels make it 5 narrower. A maximized window is left alone.
void TerminalChild::FitWindowToCells()
{
    QSize wanted(d.screen.columns() * d.charWidth, d.screen.rows() * d.lineHeight);
    QWidget* outer =
        parentWidget() && qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
    if (outer->isMaximized() || size() == wanted)
        return;
    outer->resize(outer->size() + (wanted - size()));
}

void TerminalChild::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), backgroundBrush);
    p.setFont(GetStartupState().FixedFont);
    p.setPen(platform::FromColorRef(d.config.textColour));
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(platform::FromColorRef(d.config.backgroundColour));
    QFontMetrics metrics(p.font());
    const TerminalScreen& s = d.screen;
    for (int i = 0; i < s.rows(); ++i)
        p.drawText(
            0, i * d.lineHeight + metrics.ascent(), QString::fromLatin1(s.row(i), s.columns()));
    if (hasFocus() && d.caretShown) {
        // XOR with 128 flips the top bit of each colour channel, 0 to 128 and 255 to 127, so the
        // caret shows on dark and light cells and the character stays visible.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.fillRect(s.cursorColumn * d.charWidth, s.cursorRow * d.lineHeight, d.charWidth,
            d.lineHeight, QColor(128, 128, 128));
    }
}

void TerminalChild::SendTypedChar(std::uint8_t c)
{
    // In the order of enterMode; a mode outside 0 to 2 sends the first.
    static const char* const enterBytes[] = {"\n\r", "\n", "\r"};
    if (c == 13) {
        int mode = d.config.enterMode >= 0 && d.config.enterMode <= 2 ? d.config.enterMode : 0;
        WritePort(enterBytes[mode]);
    } else
        WritePort(std::string(1, char(c)));
}

void TerminalChild::keyPressEvent(QKeyEvent* event)
{
    // During a download typing sends nothing.
    if (d.downloading)
        return;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        SendTypedChar(13);
        return;
    }
    QByteArray text = event->text().toLatin1();
    // Keys that give no text, such as a lone Shift, go to the base class and send nothing.
    if (text.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    for (char c : text)
        SendTypedChar(std::uint8_t(c));
}

// Tab is a character for the board, not a focus move.
bool TerminalChild::focusNextPrevChild(bool) { return false; }

void TerminalChild::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The caret is drawn only with the focus, so gaining or losing it needs a repaint.
    update();
}

void TerminalChild::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void TerminalChild::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

void TerminalChild::mouseDoubleClickEvent(QMouseEvent*)
{
    if (!d.lastFile.empty() && !d.downloading && FrameWindow)
        FrameWindow->sendCommand(IDM_RELOADFILE);
}

// Items with id 0 are separators, which contextMenuEvent and RunContextChoice rely on. During a
// download stopping it is the sole choice.
std::vector<TerminalMenuItem> TerminalChild::ContextMenuItems() const
{
    if (d.downloading)
        return {{"Stop load", IDM_STOPLOAD}};
    std::vector<TerminalMenuItem> items;
    if (!d.lastFile.empty()) {
        std::vector<char> shortened(d.lastFile.size() + 32);
        ShortenPathForDisplay(d.lastFile.c_str(), shortened.data(), 30);
        items.push_back({std::string("Reload ( ") + shortened.data() + " )", ReloadItem});
        items.push_back({"", 0});
    }
    items.push_back({"Load New", IDM_LOADFILE});
    items.push_back({"", 0});
    items.push_back(d.logging ? TerminalMenuItem {"Stop Logging", IDM_STOPLOGGING}
                              : TerminalMenuItem {"Start Logging", IDM_STARTLOGGING});
    items.push_back({"Setup", IDM_TERMINALSETUP});
    return items;
}

void TerminalChild::RunContextChoice(int id)
{
    if (id == ReloadItem) {
        // A copy, so the pointer passed on does not depend on lastFile staying unchanged during
        // the call.
        std::string path = d.lastFile;
        LoadFileCommand(path.c_str());
    } else if (id == IDM_STOPLOAD)
        platform::PostCall(this, [this] { command(IDM_STOPLOAD, 0, false); });
    else if (id != 0)
        command(id, 0, false);
}

void TerminalChild::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    for (const TerminalMenuItem& item : ContextMenuItems()) {
        if (item.id == 0)
            menu.addSeparator();
        else
            menu.addAction(QString::fromStdString(item.text))->setData(item.id);
    }
    if (QAction* chosen = menu.exec(event->globalPos()))
        RunContextChoice(chosen->data().toInt());
}

intptr_t TerminalChild::command(int id, intptr_t param, bool)
{
    switch (id) {
    case IDM_LOADFILE: LoadFileCommand(nullptr); break;
    case IDM_TERMINALSETUP: TerminalSetup(); break;
    case IDM_SETBACKGROUND:
        backgroundBrush = platform::FromColorRef(COLORREF(param));
        update();
        break;
    case IDM_REPAINT: update(); break;
    case IDM_STARTLOGGING: StartLogging(); break;
    case IDM_STOPLOGGING: StopLogging(); break;
    case IDM_STOPLOAD: StopLoad(); break;
    default: break;
    }
    return 0;
}

void TerminalChild::updateMenuState(platform::MenuState& menus) { menus.Enable(IDM_CLOSE, true); }

bool TerminalChild::queryClose()
{
    // Closing is refused while the worker runs, as it still uses this window's job and writer.
    if (!d.downloading)
        return true;
    ProgramWarningBoxF("Download in progress, can't quit now", nullptr);
    return false;
}

void TerminalChild::TerminalSetup()
{
    // The dialog edits the live record in place, so the accepted line settings are kept aside to
    // return to.
    const SerialSettings accepted = d.config.serial;
    SerialDialogBlock block {&d.config, &d.config.serial, "Terminal Preferences", true};
    if (SerialSetupDlgProc(block, this) == 1) {
        if (ApplySerialSettings(d.config.serial) == 1)
            SavePortSettings(d.portIndex, d.config);
        else {
            ProgramErrorBoxF("Can't set serial port parameters", nullptr);
            // The line went back to what it ran before; so does the record.
            d.config.serial = accepted;
        }
    }
    command(IDM_REPAINT, 0, false);
    // The brush is separate from the stored colour and has to be rebuilt from it, also after
    // Cancel, because a picked colour takes effect at once.
    command(IDM_SETBACKGROUND, intptr_t(d.config.backgroundColour), false);
    SetTerminalTitle();
}

// Appends: an earlier log is neither lost nor left with a stale tail.
void TerminalChild::StartLogging()
{
    if (d.logging)
        return;
    int fd = ::open(TerminalLogFileName, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    std::FILE* file = fd >= 0 ? ::fdopen(fd, "ab") : nullptr;
    if (!file) {
        // fdopen takes over the descriptor only on success; after a failure it is still ours to
        // close.
        if (fd >= 0)
            ::close(fd);
        ProgramErrorBoxF("Cannot create logfile", nullptr);
        return;
    }
    d.logFile = file;
    d.logging = true;
    SetTerminalTitle();
}

void TerminalChild::StopLogging()
{
    if (d.logFile)
        std::fclose(d.logFile);
    d.logFile = nullptr;
    d.logging = false;
    SetTerminalTitle();
}

void TerminalChild::downloadFile(const char* path) { LoadFileCommand(path); }

void TerminalChild::LoadFileCommand(const char* chosen)
{
    // One download at a time; a reload asked for meanwhile is dropped.
    if (d.downloading)
        return;
    std::string path;
    if (chosen)
        path = chosen;
    else {
        if (!BrowseLoadFile())
            return;
        path = GetFileDialogState().LoadFilePath;
    }
    // Set before the work starts, so a load requested in the meantime is dropped. A failed start
    // clears it here, a finished download in FinishDownload.
    d.downloading = true;
    if (DownloadFile(path) != 1) {
        d.downloading = false;
        SetTerminalTitle();
    }
}

// Sends the load command, then starts the worker that sends the file. Returns 1 once the worker
// runs, which is not yet a completed download, and 0 when the file or the thread could not be had.
int TerminalChild::DownloadFile(const std::string& path)
{
    std::FILE* file = OpenDownloadFile(path);
    if (!file) {
        ProgramErrorBoxF("Can't open (load): %s", path.c_str());
        return 0;
    }
    std::vector<char> illegal;
    std::string commandBytes = ExpandLoadCommand(d.config.loadCommand, illegal);
    for (char c : illegal)
        ProgramErrorBoxF(
            "Illegal escape character '%c' in load command, ignored", std::string(1, c).c_str());
    WritePort(commandBytes);
    // A download of a megabyte takes minutes: the count tells a slow one from a
    // hung one.
    downloadLines = CountDownloadLines(file);
    SetStatusText(DownloadProgressText(0, downloadLines).c_str());

    // Reset before the thread starts, or a stop left from an earlier download would still be set.
    DownloadStopFlag.store(0);
    d.caretShown = false;
    update();
    // A fresh job, filled completely before the thread gets a reference to it. It has to stay in
    // place until the thread is joined.
    job.emplace();
    job->file = file;
    job->port = d.writer.get();
    job->stop = &DownloadStopFlag;
    job->startPause = startPause;
    job->linePause = linePause;
    downloadPath = path;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool started = platform::Seam<DownloadThreads>::Get().Start(downloadThread, [this] {
        DownloadThreadProc(*job);
        // Widgets may be used only on the GUI thread, so the worker posts the finishing step
        // instead of running it.
        platform::PostCall(this, [this] { FinishDownload(); });
    });
    if (!started) {
        QApplication::restoreOverrideCursor();
        std::fclose(file);
        // The file is closed just above; the null keeps the destructor from closing it again.
        job->file = nullptr;
        d.caretShown = true;
        update();
        SetStatusReady();
        ProgramErrorBox("Can't create thread.Operation aborted");
        return 0;
    }
    progressTimer.start();
    return 1;
}

// Runs on the GUI thread as the worker's last act. Joining first means nothing else touches the
// job while its file is closed and its result read.
void TerminalChild::FinishDownload()
{
    if (downloadThread.joinable())
        downloadThread.join();
    progressTimer.stop();
    QApplication::restoreOverrideCursor();
    d.caretShown = true;
    if (job->file)
        std::fclose(job->file);
    job->file = nullptr;
    d.lastFile = downloadPath;
    SetStatusReady();
    d.downloading = false;
    SetTerminalTitle();
    update();
    // Reported last, when the window is already back in its normal state and can take a new load.
    if (job->writeFailed)
        ProgramErrorBoxF(
            "Can't write to the serial port, download aborted: %s", downloadPath.c_str());
}

// Raises the stop flag and sends the board byte 4, without waiting. The download counts as running
// until FinishDownload has cleaned up.
void TerminalChild::StopLoad()
{
    if (!d.downloading)
        return;
    DownloadStopFlag.store(1);
    WritePort("\x04");
}

QWidget* OpenTerminalWindow(int portIndex)
{
    if (!FrameWindow)
        return nullptr;
    TerminalChild* window = TerminalChild::Create(portIndex);
    if (!window)
        return nullptr;
    platform::ChildSubWindow* sub = FrameWindow->addChild(window);
    sub->resize(sub->sizeHint());
    // Marked only after the window exists, so a failed attempt leaves the port's record unmarked.
    MarkPortSettingsUsed(portIndex);
    window->setFocus();
    return window;
}

// Opens without configuring anything and closes at once; a port one of our
// terminals holds is not touched at all.
int ProbeComPort(int portIndex)
{
    std::string path = ComPortPath(portIndex);
    if (path.empty() || HeldByATerminal(portIndex))
        return 0;
    // O_NOCTTY keeps the line from becoming the process's controlling terminal, and O_NONBLOCK
    // keeps the open from waiting for a carrier.
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return 0;
    // A path can also name a plain file or another device; only a terminal line counts as a port.
    bool line = ::isatty(fd);
    if (::close(fd) != 0) {
        std::string text = std::string("\nFailed:, system message is: ") + std::strerror(errno);
        AppendOutputText(text.c_str());
        return 0;
    }
    return line ? 1 : 0;
}
