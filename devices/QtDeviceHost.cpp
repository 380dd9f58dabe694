#include "devices/QtDeviceHost.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <utility>
#include <vector>

#include "devices/ConsoleDevice.h"
#include "devices/DeviceWindow.h"
#include "devices/DrawPrimitives.h"
#include "platform/QtDialogs.h"
#include "platform/Seam.h"

namespace panelux {
namespace {

bool OnGuiThread()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread();
}

bool cleanUpRegistered = false;

// Runs as the application object goes: no window, font or picture may outlive it.
void ReleaseWithApplication()
{
    cleanUpRegistered = false;
    Library().CloseAll();
    // Windows the user closed wait for a deferred delete that will not come now.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = dynamic_cast<DeviceWindow*>(w))
            delete window;
    ReleaseDrawing();
}

// Lets the first typed character through and holds back the ones after it: the
// console keeps one character, so a second would overwrite the first unread.
struct FirstCharacterOnly final : QObject {
    bool eventFilter(QObject* target, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (text.isEmpty() || text.at(0).unicode() > 0xFF)
            return false;
        if (!delivered) {
            delivered = true;
            return false;
        }
        held.emplace_back(target, static_cast<QKeyEvent*>(event)->clone());
        return true;
    }
    bool delivered = false;
    std::vector<std::pair<QPointer<QObject>, QEvent*>> held;
};

// One key press waiting for a console window reaches its model; nothing else
// queued runs, so a register read inside a simulator step never re-enters the
// simulator. The keys behind it wait, in their order, for the next read.
struct QueuedConsoleKeys final : WaitingCharacters {
    void DeliverWaitingCharacters() override
    {
        if (!OnGuiThread())
            return;
        FirstCharacterOnly filter;
        std::vector<DeviceWindow*> consoles;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* window = dynamic_cast<DeviceWindow*>(w); window && window->isConsole())
                consoles.push_back(window);
        for (DeviceWindow* window : consoles)
            window->installEventFilter(&filter);
        for (DeviceWindow* window : consoles)
            QCoreApplication::sendPostedEvents(window, QEvent::KeyPress);
        for (DeviceWindow* window : consoles)
            window->removeEventFilter(&filter);
        for (auto& [target, event] : filter.held) {
            if (target)
                QCoreApplication::postEvent(target, event);
            else
                delete event;
        }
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
