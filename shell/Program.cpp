#include "shell/Program.h"

#include "platform/Accelerators.h"
#include "platform/QtDialogs.h"
#include "shell/AboutBox.h"
#include "shell/AssembleCommand.h"
#include "shell/Commands.h"
#include "shell/DebugTarget.h"
#include "shell/Frame.h"
#include "shell/FrameServices.h"
#include "shell/MainMenu.h"
#include "shell/Splash.h"
#include "shell/Startup.h"
#include "shell/editor/AssembleHooks.h"
#include "shell/editor/EditorWindow.h"
#include "shell/terminal/TerminalSettings.h"
#include "shell/terminal/TerminalWindow.h"
#include "simulator/window/SimulatorWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSessionManager>

QWidget* SubsystemHooks::OpenEditorWindow(int newFile, const char* path, int line)
{
    return ::OpenEditorWindow(newFile, path, line);
}
QWidget* SubsystemHooks::FindEditorByPath(const char* path) { return ::FindEditorByPath(path); }
const char* SubsystemHooks::GetEditorFilePath(QWidget* child) { return ::GetEditorFilePath(child); }
bool SubsystemHooks::AnyEditorOpen() { return ::AnyEditorOpen(); }
void SubsystemHooks::SaveModifiedEditors() { ::SaveModifiedEditors(); }
void SubsystemHooks::ClearErrorArrows() { ::ClearErrorArrows(); }
void SubsystemHooks::AssembleSourceFile(const char* path) { ::AssembleSourceFile(path); }
void SubsystemHooks::ResetDebugTarget() { ::ResetDebugTarget(); }
void SubsystemHooks::SetDebugTarget(int command) { ::SetDebugTarget(command); }
int SubsystemHooks::LoadTargetImage(const char* path) { return ::LoadTargetImage(path); }
QWidget* SubsystemHooks::CreateSimulatorWindow(const char*) { return ::CreateSimulatorWindow(); }
QWidget* SubsystemHooks::OpenTerminalWindow(int portIndex)
{
    return ::OpenTerminalWindow(portIndex);
}
int SubsystemHooks::ProbeComPort(int portIndex) { return ::ProbeComPort(portIndex); }
int SubsystemHooks::SetTargetType(int type) { return ::SetTargetType(type); }
void SubsystemHooks::ShowSplash(QWidget* frame) { ShowStartupSplash(frame); }
void SubsystemHooks::ShowAboutBox() { ::ShowAboutBox(); }

void InstallSubsystems()
{
    static SubsystemHooks hooks;
    platform::Seam<ShellHooks>::Install(&hooks);
    InstallEditorHooks();
    InstallAssembleHooks();
    InstallSimulatorHooks();
}

int WinMain(QApplication& app)
{
    ClearEditorList();
    StartupState& state = GetStartupState();
    state.EditorBackgroundBrush = QBrush(QColor(0xE0, 0xE0, 0xE0));

    // The loop ends when the frame has closed, not when some other window was last.
    app.setQuitOnLastWindowClosed(false);
    Frame frame;
    platform::QtDialogs dialogs(&frame);
    platform::ScopedInstall<platform::Dialogs> installDialogs(dialogs);
    FrameServices services;
    platform::ScopedInstall<platform::ShellServices> installServices(services);
    platform::AcceleratorFilter accelerators(&frame, MainAccelerators());
    app.installEventFilter(&accelerators);

    if (QScreen* screen = QGuiApplication::primaryScreen())
        frame.setGeometry(QRect(QPoint(0, 0), screen->availableGeometry().size()));
    CreateFixedFonts(&frame);
    frame.BuildMainMenu();
    InstallSubsystems();
    InitStartupPaths(QCoreApplication::applicationFilePath().toUtf8().constData());
    platform::Seam<ShellHooks>::Get().ShowSplash(&frame);
    frame.showMaximized();
    frame.UpdateMenuState(nullptr);

    // A logout asks every child too, and is refused while one stays open.
    QObject::connect(
        &app, &QGuiApplication::commitDataRequest, &frame,
        [&frame](QSessionManager& manager) {
            frame.sendCommand(IDM_CLOSEALL);
            if (!frame.childWindows().isEmpty())
                manager.cancel();
        },
        Qt::DirectConnection);
    QObject::connect(
        &frame, &Frame::closed, &app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    int code = app.exec();

    app.removeEventFilter(&accelerators);
    return code;
}
