#include "devices/window/DeviceWindow.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include "devices/ConsoleDevice.h"
#include "devices/DeviceKinds.h"
#include "devices/DeviceLibrary.h"
#include "devices/DrillDevice.h"
#include "devices/window/ConsolePainter.h"
#include "devices/window/DevicePainters.h"
#include "resources/DevicePictures.h"
#include "resources/DrawPrimitives.h"

namespace panelux {

DeviceSurface::DeviceSurface(DeviceWindow& window, QSize size) : QWidget(&window), window_(window)
{
    setFixedSize(size);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
}

void DeviceSurface::paintEvent(QPaintEvent*)
{
    QPainter dc(this);
    window_.paintSurface(dc);
}

DeviceButton::DeviceButton(DeviceWindow& window, QWidget* parent, int id)
    : QAbstractButton(parent), window_(window), id_(id)
{
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [this] { window_.command(id_); });
}

void DeviceButton::paintEvent(QPaintEvent*)
{
    QPainter dc(this);
    window_.drawButton(dc, id_, rect());
}

DeviceWindow::DeviceWindow(DeviceLibrary& library, SimDevice& device)
    : QWidget(nullptr,
          Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      library_(library), device_(&device), slot_(device.slot)
{
    setObjectName(ClassName);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QString::fromUtf8(device.title.c_str()));

    const DeviceKindInfo* info = FindKindInfo(device.kind);
    if (info)
        for (int i = 0; i < 6; ++i)
            if (info->pictures[i])
                pictures_[i] = LoadPicture(info->pictures[i]);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // A kind outside the table keeps the window's own default size.
    const QSize client = info ? QSize(info->clientWidth, info->clientHeight) : QSize(200, 100);
    surface_ = new DeviceSurface(*this, client);
    layout->addWidget(surface_);
    buildMenus();
    if (menuBar_)
        layout->setMenuBar(menuBar_);
    buildButtons();
    if (isConsole()) {
        setFocusPolicy(Qt::StrongFocus);
        caret_ = LoadPicture("CCURSOR");
    }
}

bool DeviceWindow::isConsole() const { return device_ && device_->kind == Console; }

DeviceWindow::~DeviceWindow() { detach(); }

void DeviceWindow::detach()
{
    for (auto& [id, timer] : timers_)
        timer->stop();
    if (!device_)
        return;
    device_ = nullptr;
    library_.WindowDestroyed(slot_, this);
}

void DeviceWindow::buildMenus()
{
    const DeviceKindInfo* info = FindKindInfo(device_->kind);
    if (!info || !info->menus[0].title)
        return;
    menuBar_ = new QMenuBar(this);
    for (const MenuEntry& entry : info->menus) {
        if (!entry.title)
            continue;
        QMenu* menu = menuBar_->addMenu(QString::fromUtf8(entry.title));
        // Opening a menu shows the option word's check marks.
        connect(menu, &QMenu::aboutToShow, this, [this] {
            if (device_)
                library_.SetOptionSim(slot_, device_->option);
        });
        for (int i = 0; i < entry.itemCount; ++i) {
            const MenuItemEntry& item = entry.items[i];
            QAction* action = menu->addAction(QString::fromUtf8(item.label));
            action->setData(item.id);
            // Only the device sets check marks (CheckMenuItem): choosing an item
            // must not tick or untick it by itself.
            connect(action, &QAction::triggered, this, [this, action, id = item.id] {
                if (action->isCheckable())
                    action->setChecked(!action->isChecked());
                command(id);
            });
        }
    }
}

void DeviceWindow::buildButtons()
{
    const DeviceKindInfo* info = FindKindInfo(device_->kind);
    if (!info)
        return;
    for (int i = 0; i < info->buttonCount; ++i) {
        const ButtonEntry& b = info->buttons[i];
        auto* button = new DeviceButton(*this, surface_, b.id);
        button->setObjectName(QString::number(b.id));
        button->setGeometry(b.x, b.y, b.width, b.height);
    }
}

void DeviceWindow::Invalidate(const DeviceRect* area, bool)
{
    // A run of writes marks the whole window again and again until it is painted.
    if (wholePending_)
        return;
    const QRect r = area
        ? QRect(QPoint(area->left, area->top), QPoint(area->right - 1, area->bottom - 1))
        : surface_->rect();
    pending_ += r;
    wholePending_ = !area;
    surface_->update(r);
    // Switch faces are buttons of their own, direct children of the surface;
    // walking its child list makes no copy on every device write.
    for (QObject* object : surface_->children())
        if (auto* child = qobject_cast<QWidget*>(object); child && r.intersects(child->geometry()))
            child->update();
}

void DeviceWindow::UpdateNow()
{
    if (pending_.isEmpty())
        return;
    const QRegion region = pending_;
    pending_ = QRegion();
    wholePending_ = false;
    surface_->repaint(region);
}

void DeviceWindow::UpdateSoon()
{
    if ((wholePending_ || !pending_.isEmpty()) && pacing_.Changed())
        UpdateNow();
}

void DeviceWindow::CheckMenuItem(int id, bool checked)
{
    if (!menuBar_)
        return;
    for (QAction* action : menuBar_->findChildren<QAction*>())
        if (action->data().toInt() == id && !action->menu()) {
            action->setCheckable(true);
            action->setChecked(checked);
        }
}

void DeviceWindow::SetTimer(int id, int periodMs)
{
    QTimer*& timer = timers_[id];
    if (!timer) {
        timer = new QTimer(this);
        timer->setObjectName(QStringLiteral("timer %1").arg(id));
        // A coarse timer may fire 5 % early or late: the drill's three seconds
        // would end anywhere from 2.85 s to 3.15 s.
        timer->setTimerType(Qt::PreciseTimer);
        connect(timer, &QTimer::timeout, this, [this, id] {
            if (device_)
                library_.Timer(slot_, id);
        });
    }
    // Counted, so that a test can run the window's timers on a clock of its own.
    timer->setProperty("starts", timer->property("starts").toInt() + 1);
    timer->start(periodMs);
}

void DeviceWindow::KillTimer(int id)
{
    if (auto it = timers_.find(id); it != timers_.end())
        it->second->stop();
}

void DeviceWindow::command(int id)
{
    if (device_)
        library_.Command(slot_, id);
}

void DeviceWindow::paintSurface(QPainter& dc)
{
    if (!device_)
        return;
    const int kind = device_->kind;
    if (kind < FirstKind || kind > LastKind || kind == DriveSelect)
        return;
    // The drill's state chooses one of its five pictures.
    const int picture =
        kind == Drill ? ChosenDrillPicture(*device_) : ShownPicture(kind, device_->option);
    if (picture >= 0)
        BlitPicture(dc, pictures_[picture], 0, 0);
    // Whatever asked for this paint, it shows the model as it is now.
    pending_ = QRegion();
    wholePending_ = false;
    pacing_.Painted();
    if (const KindPainter* painter = FindKindPainter(kind); painter && painter->paint)
        painter->paint(dc, *device_);
    if (kind == Console && caretShown_)
        DrawConsoleCaret(dc, *device_, caret_);
    // A screen reader learns of new text once a paint, and asks for it then.
    if (kind == Console && QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

void DeviceWindow::drawButton(QPainter& dc, int id, const QRect& face)
{
    if (!device_)
        return;
    if (const KindPainter* painter = FindKindPainter(device_->kind); painter && painter->drawButton)
        painter->drawButton(dc, *device_, id, face);
}

void DeviceWindow::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    if (!isConsole() || text.isEmpty() || text.at(0).unicode() > 0xFF) {
        QWidget::keyPressEvent(event);
        return;
    }
    library_.Character(slot_, text.at(0).unicode());
}

// The caret lives while the console has the focus.
void DeviceWindow::showCaret(bool shown)
{
    if (!isConsole())
        return;
    caretShown_ = shown;
    surface_->update();
}

void DeviceWindow::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    showCaret(true);
}

void DeviceWindow::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    showCaret(false);
}

// Qt gives an activated window the focus only when it had it before, or when no
// other window has it: a second console activated after the first would get the
// keys but no focus, and so draw no caret.
void DeviceWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isConsole() && isActiveWindow() && !hasFocus())
        setFocus(Qt::ActiveWindowFocusReason);
}

bool DeviceWindow::focusNextPrevChild(bool next)
{
    return isConsole() ? false : QWidget::focusNextPrevChild(next);
}

// The close box really destroys the window: the slot is free at once and the
// timers stop now; the widget itself goes when the event loop next runs.
void DeviceWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    detach();
    deleteLater();
}

namespace {

class ConsoleAccessible final : public QAccessibleWidget {
public:
    explicit ConsoleAccessible(DeviceWindow* window) : QAccessibleWidget(window) { }
    QString text(QAccessible::Text t) const override
    {
        const SimDevice* device = static_cast<DeviceWindow*>(widget())->device();
        if (t != QAccessible::Description || !device)
            return QAccessibleWidget::text(t);
        return QString::fromLatin1(ConsoleScreenText(*device).c_str());
    }
};

QAccessibleInterface* ConsoleAccessibleFactory(const QString&, QObject* object)
{
    auto* window = dynamic_cast<DeviceWindow*>(object);
    return window && window->isConsole() ? new ConsoleAccessible(window) : nullptr;
}

}  // namespace

void InstallDeviceAccessibility() { QAccessible::installFactory(ConsoleAccessibleFactory); }

void RemoveDeviceAccessibility() { QAccessible::removeFactory(ConsoleAccessibleFactory); }

}  // namespace panelux
