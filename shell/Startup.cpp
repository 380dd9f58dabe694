#include "shell/Startup.h"

#include "platform/Accelerators.h"
#include "platform/Fonts.h"
#include "platform/QtDialogs.h"
#include "shell/AboutBox.h"
#include "shell/Commands.h"
#include "shell/FileDialogs.h"
#include "shell/Frame.h"
#include "shell/FrameServices.h"
#include "shell/MainMenu.h"
#include "shell/MessageBoxes.h"
#include "shell/Splash.h"
#include "shell/StringUtils.h"
#include "shell/editor/AssembleHooks.h"
#include "shell/editor/EditorWindow.h"
#include "shell/terminal/TerminalWindow.h"
#include "simulator/window/SimulatorWindow.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QSessionManager>

#include <unistd.h>

StartupState& GetStartupState()
{
    // Built on the first call, so it does not depend on the order in which globals are
    // initialised.
    static StartupState state;
    return state;
}

void CreateFixedFonts(QWidget* window)
{
    StartupState& state = GetStartupState();
    QFont font(platform::FixedFontFamily);
    font.setStyleHint(QFont::TypeWriter, QFont::PreferDefault);
    font.setFixedPitch(true);
    font.setPointSize(10);
    font.setWeight(QFont::Light);
    state.FixedFont = font;
    QFontMetrics metrics(font, window);
    // The floor of 1 keeps both measures positive; lineHeight is also the first pixel size tried
    // below, and Qt rejects a size of zero.
    state.lineHeight = std::max(1, metrics.lineSpacing());
    state.charWidth = std::max(1, metrics.averageCharWidth());

    // The same face, as large as fits one line of the fixed font.
    QFont output = font;
    int pixels = state.lineHeight;
    output.setPixelSize(pixels);
    // A face is often taller than its pixel size, so the size starts at the line height and drops
    // a pixel at a time. If the line is 15 high and the face measures 18, 16 and 15 at sizes 15,
    // 14 and 13, the loop stops at 13.
    while (pixels > 1 && QFontMetrics(output, window).height() > state.lineHeight)
        output.setPixelSize(--pixels);
    state.OutputFont = output;
}

int InitStartupPaths(const char* programPath)
{
    StartupState& state = GetStartupState();
    GetFileDialogState().LoadFilePath.clear();
    if (!programPath || !*programPath) {
        ProgramErrorBox("Can't retrieve start directory");
        return 0;
    }
    std::string directory(programPath);
    if (const char* separator = FindLastPathSeparator(directory.c_str()))
        directory.resize(size_t(separator - directory.c_str()));
    // The cut falls before the separator, so "/opt/x/prog" gives "/opt/x" but "/prog" gives an
    // empty string. The root is then stored as "/", while the help path below is built from the
    // empty string and so starts with one slash, not two.
    state.programDirectory = directory.empty() ? std::string("/") : directory;
    // A directory that cannot be entered leaves the one the program was started in.
    int changed = chdir(state.programDirectory.c_str());
    (void)changed;
    state.helpFilePath = directory + "/tarnik_kaltu.chm";
    if (FrameWindow && FrameWindow->hooks.SetTargetType)
        FrameWindow->hooks.SetTargetType(KaltuTargetType);
    return 1;
}

// Every window kind that plugs into the frame adds its hooks here.
void InstallSubsystems(Frame& frame)
{
    InstallEditorHooks(frame.hooks);
    InstallAssembleHooks(frame.hooks);
    InstallTerminalHooks(frame.hooks);
    InstallSimulatorHooks(frame.hooks);
    frame.hooks.ShowSplash = [](QWidget* owner) { ShowStartupSplash(owner); };
    frame.hooks.ShowAboutBox = [] { ShowAboutBox(); };
}

int WinMain(QApplication& app)
{
    StartupState& state = GetStartupState();
    state.EditorBackgroundBrush = QBrush(QColor(0xE0, 0xE0, 0xE0));

    // The loop ends when the frame has closed, not when some other window was last.
    app.setQuitOnLastWindowClosed(false);
    // The dialogs, services and filter are declared after the frame and are therefore destroyed
    // before it; the dialogs and the filter are given its address.
    Frame frame;
    platform::QtDialogs dialogs(&frame);
    platform::ScopedInstall<platform::Dialogs> installDialogs(dialogs);
    FrameServices services;
    platform::ScopedInstall<platform::ShellServices> installServices(services);
    platform::AcceleratorFilter accelerators(&frame, MainAccelerators());
    // On the application object the filter sees events for the child windows and dialogs too,
    // before they do.
    app.installEventFilter(&accelerators);

    if (QScreen* screen = QGuiApplication::primaryScreen())
        frame.setGeometry(QRect(QPoint(0, 0), screen->availableGeometry().size()));
    CreateFixedFonts(&frame);
    frame.BuildMainMenu();
    InstallSubsystems(frame);
    // The temporary byte array lives until the call returns, so the pointer into it is valid
    // throughout InitStartupPaths.
    InitStartupPaths(QCoreApplication::applicationFilePath().toUtf8().constData());
    if (frame.hooks.ShowSplash)
        frame.hooks.ShowSplash(&frame);
    frame.showMaximized();
    frame.UpdateMenuState(nullptr);

    // A logout asks every child too, and is refused while one stays open.
    QObject::connect(
        &app, &QGuiApplication::commitDataRequest, &frame,
        [&frame](QSessionManager& manager) {
            // The check below relies on this command having dealt with the children by the time it
            // returns. The direct connection keeps both inside the signal, where cancel() can
            // still stop the logout.
            frame.sendCommand(IDM_CLOSEALL);
            if (!frame.childWindows().isEmpty())
                manager.cancel();
        },
        Qt::DirectConnection);
    // Queued, so exit() runs from the loop once the code that emitted closed has returned. Its 0
    // becomes the result of exec() below.
    QObject::connect(
        &frame, &Frame::closed, &app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    int code = app.exec();

    app.removeEventFilter(&accelerators);
    return code;
}
