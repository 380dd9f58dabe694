#include "devices/window/QtDeviceHost.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <vector>

#include "devices/ConsoleDevice.h"
#include "devices/window/DeviceWindow.h"
#include "platform/QtDialogs.h"
#include "platform/Seam.h"
#include "resources/DrawPrimitives.h"

namespace panelux {
namespace {

bool OnGuiThread()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread();
}

bool cleanUpRegistered = false;
// While the application object goes no box can be shown; the library's
// messages (a disc that could not be written back) go to stderr instead.
bool releasing = false;

// Runs as the application object goes: no window, font or picture may outlive it.
void ReleaseWithApplication()
{
    cleanUpRegistered = false;
    releasing = true;
    RemoveDeviceAccessibility();
    Library().CloseAll();
    releasing = false;
    // Windows the user closed wait for a deferred delete that will not come now.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = dynamic_cast<DeviceWindow*>(w))
            delete window;
    ReleaseDrawing();
}

// The key presses waiting for console windows reach their models, which keep
// them in order; nothing else queued runs, so a register read inside a
// simulator step never re-enters the simulator.
struct QueuedConsoleKeys final : WaitingCharacters {
    void DeliverWaitingCharacters() override
    {
        if (!OnGuiThread())
            return;
        std::vector<DeviceWindow*> consoles;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* window = dynamic_cast<DeviceWindow*>(w); window && window->isConsole())
                consoles.push_back(window);
        for (DeviceWindow* window : consoles)
            QCoreApplication::sendPostedEvents(window, QEvent::KeyPress);
    }
};

struct Instance {
    Instance()
    {
        host.library = &library;
        platform::Seam<WaitingCharacters>::Install(&waiting);
    }
    // Runs when the library is unloaded: Qt must hold nothing that points into it.
    ~Instance()
    {
        platform::Seam<WaitingCharacters>::Install(nullptr);
        if (!cleanUpRegistered)
            return;
        qRemovePostRoutine(ReleaseWithApplication);
        ReleaseWithApplication();
    }
    QtDeviceHost host;
    DeviceLibrary library {host};
    QueuedConsoleKeys waiting;
};

}  // namespace

DeviceLibrary& Library()
{
    static Instance instance;
    return instance.library;
}

// No owner: the box opens at the screen's centre, in the device windows' layer.
void QtDeviceHost::ShowMessage(const char* text, const char* caption)
{
    if (releasing) {
        std::fprintf(stderr, "panelux: %s: %s\n", caption, text);
        return;
    }
    if (!OnGuiThread())
        return;
    platform::QtDialogs().MessageBox(text, caption, platform::MB_OK);
}

DeviceView* QtDeviceHost::CreateDeviceWindow(SimDevice& device)
{
    if (!OnGuiThread()) {
        // The host's only clue why every device fails to open.
        std::fputs(qobject_cast<QApplication*>(QCoreApplication::instance())
                ? "panelux: OpenSim must be called on the thread of the host's Qt application\n"
                : "panelux: OpenSim needs a Qt application (QApplication) in the host program\n",
            stderr);
        return nullptr;
    }
    if (!library)
        return nullptr;
    if (!cleanUpRegistered) {
        qAddPostRoutine(ReleaseWithApplication);
        cleanUpRegistered = true;
        InstallDeviceAccessibility();
    }
    Drawing();
    return new DeviceWindow(*library, device);
}

void QtDeviceHost::ShowDeviceWindow(DeviceView& view)
{
    QPointer<DeviceWindow> window = &static_cast<DeviceWindow&>(view);
    window->show();
    // An X server maps the window later, and paint sent before the window is
    // exposed is lost: the window would stay black until the host's loop runs.
    // Other platforms paint what was drawn before, and are left their loop.
    QWindow* handle = window->windowHandle();
    if (handle && !handle->isExposed() && QGuiApplication::platformName() == "xcb") {
        QDeadlineTimer deadline(1000);
        QTimer wake;  // ends each wait below
        wake.start(10);
        while (window && !handle->isExposed() && !deadline.hasExpired())
            QCoreApplication::processEvents(
                QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    }
    if (window)
        window->surface()->repaint();
}

void QtDeviceHost::DestroyDeviceWindow(DeviceView& view)
{
    delete &static_cast<DeviceWindow&>(view);
}

}  // namespace panelux

namespace panelux {

bool QtDeviceHost::AskQuestion(DeviceView& owner, const char* text, const char* caption)
{
    if (!OnGuiThread())
        return false;
    platform::QtDialogs dialogs(&static_cast<DeviceWindow&>(owner));
    return dialogs.MessageBox(text, caption, platform::MB_YESNO | platform::MB_ICONQUESTION) ==
        platform::IDYES;
}

bool QtDeviceHost::ChooseFile(
    DeviceView& owner, const platform::FileDialogRequest& request, std::string& chosen)
{
    if (!OnGuiThread())
        return false;
    platform::QtDialogs dialogs(&static_cast<DeviceWindow&>(owner));
    return dialogs.FileDialog(request, chosen);
}

}  // namespace panelux
