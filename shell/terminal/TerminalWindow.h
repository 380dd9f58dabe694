#pragma once
// The serial terminal: one MDI child per COM port. It holds the port from creation
// to destruction, polls it every 100 ms onto its character screen, sends typed
// characters, logs what arrives, and downloads S-record files from a second thread
// while it keeps polling.

#include "platform/MdiChild.h"
#include "shell/terminal/Download.h"
#include "shell/terminal/SerialLine.h"
#include "shell/terminal/TerminalScreen.h"
#include "shell/terminal/TerminalSettings.h"

#include <QColor>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class QSerialPort;

inline constexpr char TerminalWindowClassName[] = "Wobrix##TerminalChild";

struct TerminalWindowData {
    TerminalConfig config;  // colours, modes, load command and serial settings
    TerminalScreen screen;
    int charWidth = 8, lineHeight = 16;
    bool resizing = false;
    bool logging = false;
    bool downloading = false;
    int newColumns = 80, newRows = 25;
    bool caretShown = true;
    std::unique_ptr<QSerialPort> port;
    std::unique_ptr<PortWriter> writer;
    std::FILE* logFile = nullptr;
    int portIndex = 0;
    std::optional<PortDevice> device;  // the device behind the port's name
    std::string lastFile;
};

// Starts the download thread; the program's starts a std::thread. A test installs
// one that fails.
struct DownloadThreads {
    virtual ~DownloadThreads() = default;
    virtual bool Start(std::thread& thread, std::function<void()> body);
};

// One item of the context menu: its text and the command it gives (0: separator).
struct TerminalMenuItem {
    std::string text;
    int id;
};
constexpr int ReloadItem = -1;

class TerminalChild : public QWidget, public platform::MdiChild {
    Q_OBJECT
public:
    // Opens and configures the port; null when it is busy or missing (silently) or
    // refuses its settings (after the boxes).
    static TerminalChild* Create(int portIndex);
    ~TerminalChild() override;

    TerminalWindowData& data() { return d; }
    const TerminalScreen& screen() const { return d.screen; }

    intptr_t command(int id, intptr_t param, bool fromAccelerator) override;
    bool queryClose() override;
    // Close is offered while downloading too: the close question then says why not.
    void updateMenuState(platform::MenuState& menus) override;
    void downloadFile(const char* path) override;

    // 1 when the port took the settings, -1 after the box that says why not.
    int ApplySerialSettings(SerialSettings& settings);
    void SetTerminalTitle();
    // The 100 ms poll: what arrived goes to the screen (and the log).
    void Poll();
    void ReceiveByte(std::uint8_t byte);
    // The screen at the size last asked for by a resize.
    void RebuildScreen();
    // A typed character (Enter per the Enter mode).
    void SendTypedChar(std::uint8_t c);
    int DownloadFile(const std::string& path);
    std::vector<TerminalMenuItem> ContextMenuItems() const;
    void RunContextChoice(int id);

    // Pauses of the download: after the load command, and before and after each
    // line. The board's monitor needs them; a test may shorten them.
    std::chrono::milliseconds startPause {250};
    std::chrono::milliseconds linePause {50};
    // The download thread's stop flag.
    std::atomic<int> DownloadStopFlag {0};

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    QSize sizeHint() const override;
    bool focusNextPrevChild(bool next) override;

private:
    TerminalChild(int portIndex, std::unique_ptr<QSerialPort> port);
    // Sends a file; with none, the one the user then chooses in "Load File".
    void LoadFileCommand(const char* path);
    void FinishDownload();
    void TerminalSetup();
    void StartLogging();
    void StopLogging();
    void StopLoad();
    void FitWindowToCells();
    bool WritePort(const std::string& bytes);

    TerminalWindowData d;
    bool created = true;  // false: never became a terminal, so nothing is saved
    QColor backgroundBrush;
    QTimer pollTimer;
    bool rebuildPosted = false;
    // The running download.
    std::thread downloadThread;
    std::optional<DownloadJob> job;
    std::string downloadPath;
    long downloadLines = 0;  // in the file
    QTimer progressTimer;  // the status bar's count, a few times a second
};

// The terminals now open, in creation order.
const std::vector<TerminalChild*>& TerminalWindows();

QWidget* OpenTerminalWindow(int portIndex);
int ProbeComPort(int portIndex);
