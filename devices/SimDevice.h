#pragma once
// The record of one open device: what its window, its registers and its kind's
// behaviour share. Buttons, pictures and the menu bar belong to the window.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace panelux {

class DeviceView;
struct DeviceLibrary;
struct FloppyDrives;

struct SimDevice {
    DeviceView* window = nullptr;
    int slot = 0;
    int kind = 0;
    int timer = 0;
    uint32_t state = 0;
    uint32_t address = 0;
    int count = 0;
    int painted = 0;
    uint8_t irq = 0;
    int option = 0;
    uint8_t out[8] = {};
    uint8_t previous[8] = {};
    uint8_t in[8] = {};
    uint8_t digits[8] = {};
    uint8_t shown = 0xFF;
    uint8_t drillLamps[4] = {};
    uint8_t latch = 0;
    int printCycle = 0;  // the printer interface whose busy and print timers run
    std::vector<uint8_t> bufferA;  // printer paper or drill disc
    std::vector<uint8_t> bufferB;  // console screen
    // Keys typed into a console behind the one its register holds, oldest first.
    std::deque<uint8_t> typedKeys;
    std::shared_ptr<FloppyDrives> drives;  // the disc controller's four
    DeviceLibrary* library = nullptr;  // the library the device is open in
    std::string title;
};

// A rectangle in client pixels; right and bottom are exclusive.
struct DeviceRect {
    int left, top, right, bottom;
};

// What a device's behaviour asks of its window. The library gives it the real
// window; a test gives it a recorder with a virtual clock.
class DeviceView {
public:
    virtual ~DeviceView() = default;
    // Marks an area (null: the whole client area) for painting, erased first or not.
    virtual void Invalidate(const DeviceRect* area, bool erase) = 0;
    // Paints what is marked, before returning.
    virtual void UpdateNow() = 0;
    // Paints what is marked soon: for the writes that change a window on every
    // write. The window paints once the caller lets its event loop run, and at
    // once only when a change has waited an interval, so a run of writes is
    // painted once a tick and still shows what painting every write would.
    virtual void UpdateSoon() { UpdateNow(); }
    virtual void CheckMenuItem(int id, bool checked) = 0;
    // Starting a running timer restarts it.
    virtual void SetTimer(int id, int periodMs) = 0;
    virtual void KillTimer(int id) = 0;
};

}  // namespace panelux
