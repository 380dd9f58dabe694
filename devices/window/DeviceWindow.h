#pragma once
// The window of one open device: a small top-level tool window that stays above
// the others, sized to the device's picture, with the kind's menus and buttons.

#include <QAbstractButton>
#include <QPixmap>
#include <QRegion>
#include <QWidget>
#include <map>

#include "devices/SimDevice.h"
#include "platform/PaintPacing.h"

class QAction;
class QMenuBar;
class QTimer;

namespace panelux {

struct DeviceLibrary;
class DeviceWindow;

// The client area: the picture and the device's live elements.
class DeviceSurface final : public QWidget {
public:
    DeviceSurface(DeviceWindow& window, QSize size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DeviceWindow& window_;
};

// An owner-drawn button: the kind draws its face; a click is a command with its id.
class DeviceButton final : public QAbstractButton {
public:
    DeviceButton(DeviceWindow& window, QWidget* parent, int id);
    int id() const { return id_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DeviceWindow& window_;
    int id_;
};

class DeviceWindow final : public QWidget, public DeviceView {
public:
    // The class name of device windows, kept as their object name.
    static constexpr const char* ClassName = "plux";

    DeviceWindow(DeviceLibrary& library, SimDevice& device);
    ~DeviceWindow() override;

    void Invalidate(const DeviceRect* area, bool erase) override;
    void UpdateNow() override;
    void UpdateSoon() override;
    void CheckMenuItem(int id, bool checked) override;
    void SetTimer(int id, int periodMs) override;
    void KillTimer(int id) override;

    void command(int id);
    void paintSurface(QPainter& dc);
    void drawButton(QPainter& dc, int id, const QRect& face);
    DeviceSurface* surface() const { return surface_; }
    bool isConsole() const;
    bool caretShown() const { return caretShown_; }
    // The open device, null once it has closed.
    const SimDevice* device() const { return device_; }
    platform::PaintPacing& pacing() { return pacing_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // A console that the window manager activates takes the keyboard focus.
    void changeEvent(QEvent* event) override;
    // A console takes TAB as a character, not as a move to the next control.
    bool focusNextPrevChild(bool next) override;

private:
    void buildMenus();
    void buildButtons();
    void showCaret(bool shown);
    // The record goes when the device closes; afterwards the window does nothing.
    void detach();

    DeviceLibrary& library_;
    SimDevice* device_;
    int slot_;
    DeviceSurface* surface_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    QPixmap pictures_[6];
    QPixmap caret_;
    bool caretShown_ = false;
    std::map<int, QTimer*> timers_;
    QRegion pending_;
    bool wholePending_ = false;
    platform::PaintPacing pacing_;
};

// Answers an assistive tool's questions about a console window: its description
// is the screen's text, read from the model when asked.
void InstallDeviceAccessibility();
void RemoveDeviceAccessibility();

}  // namespace panelux
