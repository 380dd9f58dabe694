/*
 * Drives a real terminal window from both ends: a test types keys or sends commands to the frame,
 * then reads the board, the screen, the line's own settings or the recorded message boxes. SetUp
 * resets the shared settings, builds and shows the frame and makes a temporary directory current,
 * and the helpers rely on that state. Text from the board is awaited with shows(), which polls the
 * terminal itself. DialogDriver answers the modal settings dialog, so it must be armed before the
 * command that opens it.
 */
#pragma once
// A frame with recording dialogs and a board at the far end of COM1.

#include "BoardPeer.h"
#include "platform/RecordingDialogs.h"
#include "platform/Seam.h"
#include "shell/Commands.h"
#include "shell/FileDialogs.h"
#include "shell/Frame.h"
#include "shell/FrameServices.h"
#include "shell/Program.h"
#include "shell/Startup.h"
#include "shell/StatusBar.h"
#include "shell/terminal/SerialSetupDialog.h"
#include "shell/terminal/TerminalCommands.h"
#include "shell/terminal/TerminalWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <termios.h>

inline std::string rowText(const TerminalScreen& s, int row)
{
    std::string text(s.row(row), size_t(s.columns()));
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is an
    // empty string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The terminal's title for what the line itself runs, read through termios.
inline std::string lineRuns(TerminalChild* t)
{
    termios line {};
    if (!t->data().port || tcgetattr(int(t->data().port->handle()), &line) != 0)
        return "unreadable";
    const std::pair<speed_t, int> speeds[] = {{B110, 110}, {B300, 300}, {B600, 600}, {B1200, 1200},
        {B2400, 2400}, {B4800, 4800}, {B9600, 9600}, {B19200, 19200}, {B38400, 38400},
        {B57600, 57600}, {B115200, 115200}};
    // Stays -1 when the line's speed has no code in the table, as with 14400.
    int baud = -1;
    for (const auto& [code, rate] : speeds)
        if (cfgetospeed(&line) == code)
            baud = rate;
    const tcflag_t c = line.c_cflag;
    char parity = 'N';
    if (c & PARENB)
        parity = c & CMSPAR ? (c & PARODD ? 'M' : 'S') : (c & PARODD ? 'O' : 'E');
    // On Linux the CSIZE codes lie CS6 apart, so the quotient is an index: CS5 gives 0, and CS7
    // gives 2, which is 7 bits.
    const int bits[] = {5, 6, 7, 8};
    return "(COM" + std::to_string(t->data().portIndex + 1) + ":" + std::to_string(baud) + "," +
        parity + "," + std::to_string(bits[(c & CSIZE) / CS6]) + "," + (c & CSTOPB ? "2" : "1") +
        ")";
}

inline std::vector<std::string> boxTexts(const platform::RecordingDialogs& dialogs)
{
    std::vector<std::string> texts;
    for (const auto& b : dialogs.boxes)
        texts.push_back(b.text);
    return texts;
}

class TerminalWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(board.ready()) << "socat did not make its pseudo-terminals";
        // These states outlive a single test, so each test starts from fresh ones before the frame
        // is built.
        GetTerminalSettingsState() = TerminalSettingsState();
        SetTargetType(12);
        GetFileDialogState() = FileDialogState();
        frame = std::make_unique<Frame>();
        frame->BuildMainMenu();
        CreateFixedFonts(frame.get());
        frame->resize(1200, 900);
        frame->show();
        previousDirectory = QDir::currentPath();
        QDir::setCurrent(work.path());
    }
    void TearDown() override
    {
        // The frame goes while the hooks and services are still installed, and the directory is
        // left before its QTemporaryDir member removes it.
        frame.reset();
        QDir::setCurrent(previousDirectory);
    }

    TerminalChild* open(int port = 0)
    {
        // The comma sends the command first and then takes the newest window in the list, or null
        // when the list is empty. Tests of a refused open call OpenTerminalWindow instead and
        // check its own result.
        return static_cast<TerminalChild*>(frame->sendCommand(IDM_COM1 + port),
            TerminalWindows().empty() ? nullptr : TerminalWindows().back());
    }
    // Closes as the frame does and waits until the window is gone with its port.
    bool closeTerminal(TerminalChild* t)
    {
        // The pointer is only compared, never followed, because the window may already be
        // destroyed.
        return frame->closeChild(frame->subWindowOf(t)) && WaitUntil([t] {
            const auto& list = TerminalWindows();
            return std::find(list.begin(), list.end(), t) == list.end();
        });
    }
    // Polls until the screen shows the text somewhere.
    bool shows(TerminalChild* t, const std::string& text)
    {
        // The text must lie within one row, and since trailing blanks are cut, a search text
        // ending in a space cannot match at a row's end.
        return WaitUntil([&] {
            t->Poll();
            for (int r = 0; r < t->screen().rows(); ++r)
                if (rowText(t->screen(), r).find(text) != std::string::npos)
                    return true;
            return false;
        });
    }
    std::string writeFile(const std::string& name, const std::string& text)
    {
        std::string path = work.filePath(QString::fromStdString(name)).toStdString();
        // The temporary stream closes at the end of this statement, so the file is complete when
        // the path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    BoardPeer board;
    QTemporaryDir work;
    QString previousDirectory;
    platform::RecordingDialogs dialogs;
    // Hooks and services are declared before their installers, so they are destroyed after them.
    SubsystemHooks hooks;
    platform::ScopedInstall<ShellHooks> installHooks {hooks};
    FrameServices services;
    platform::ScopedInstall<platform::ShellServices> installServices {services};
    std::unique_ptr<Frame> frame;
};

class DialogDriver {
public:
    // Runs `act` on the settings dialog once it is up, then presses the button.
    static void Press(int buttonId, std::function<void(SerialSetupDialog&)> act = {})
    {
        // The timer fires inside the dialog's own event loop, while the command that opened it is
        // still blocked. What act captures by reference must live until that command returns.
        QTimer::singleShot(0, [buttonId, act] {
            WaitUntil(
                [] { return qobject_cast<SerialSetupDialog*>(QApplication::activeModalWidget()); });
            auto* dialog = qobject_cast<SerialSetupDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (act)
                act(*dialog);
            dialog->button(buttonId)->click();
        });
    }
};
