#include "devices/DeviceLibrary.h"

#include <cstring>

#include "base/StringUtils.h"
#include "devices/ConsoleDevice.h"
#include "devices/DoorDevice.h"
#include "devices/DrillDevice.h"
#include "devices/DriveSelect.h"
#include "devices/FlipFlopDevice.h"
#include "devices/FloppyDiscController.h"
#include "devices/KeypadDevice.h"
#include "devices/PortDevices.h"
#include "devices/PrinterDevice.h"
#include "devices/SixDigitDisplay.h"

namespace panelux {
namespace {

constexpr const char* LibraryCaption = "Pane-lux";
constexpr int MaxTitleLength = 255;

// What each kind does on the exports and window events; null entries do nothing.
struct KindBehaviour {
    void (*setUp)(SimDevice&) = nullptr;
    void (*write)(SimDevice&, DeviceView&, unsigned reg) = nullptr;
    void (*read)(SimDevice&, DeviceView&, unsigned reg) = nullptr;
    int (*command)(SimDevice&, DeviceView&, int id) = nullptr;
    void (*timer)(SimDevice&, DeviceView&, int id) = nullptr;
    void (*applyOption)(SimDevice&, DeviceView&) = nullptr;
    bool (*irqMasked)(const SimDevice&) = nullptr;
    // Runs as the device closes, by CloseSim or by its window's close box.
    void (*close)(SimDevice&) = nullptr;
};

// Looks at the high four bits only: option 0x01, the keyboard's default, masks the interrupt,
// while 0x11 lets it through.
bool KeyboardMasked(const SimDevice& d) { return (d.option & 0xF0) == 0; }
bool FlipFlopMasked(const SimDevice& d) { return d.option == 0; }
bool DoorMasked(const SimDevice& d) { return (d.option & 1) == 0; }

// Indexed by kind; row 0 is the bare window of a kind outside 1 to 14.
const KindBehaviour Behaviours[LastKind + 1] = {
    {},
    /* ParallelOutput */ {.write = WriteParallelOutput},
    /* DipSwitchInput */ {.write = WriteDipSwitchInput, .command = ToggleSwitch},
    /* SevenSegmentDisplay */ {.setUp = SetUpSevenSegment, .write = WriteSevenSegment},
    /* IrqFlipFlop */
    {.write = WriteFlipFlop,
        .command = FlipFlopCommand,
        .timer = FlipFlopTimer,
        .applyOption = CheckEnableItem,
        .irqMasked = FlipFlopMasked},
    /* SimplePrinter */
    {.setUp = SetUpPrinter,
        .write = WritePrinter,
        .command = PrinterCommand,
        .timer = PrinterTimer,
        .applyOption = ApplyPrinterOption},
    /* Keyboard */
    {.setUp = RefreshKeyboard,
        .write = WriteKeyboard,
        .command = KeyboardCommand,
        .applyOption = CheckInterfaceMenu,
        .irqMasked = KeyboardMasked},
    /* Display */
    {.write = WriteDisplay, .command = DisplayCommand, .applyOption = CheckInterfaceMenu},
    /* DoorSimulator */
    {.setUp = SetUpDoor,
        .write = WriteDoor,
        .read = ReadDoor,
        .command = DoorCommand,
        .timer = DoorTimer,
        .applyOption = CheckEnableItem,
        .irqMasked = DoorMasked},
    /* Drill */
    {.setUp = SetUpDrill, .write = WriteDrill, .command = DrillCommand, .timer = DrillTimer},
    /* Console */
    {.setUp = SetUpConsole, .write = WriteConsole, .read = ReadConsole, .command = ConsoleCommand},
    /* IoPort */ {.write = WriteParallelOutput, .command = ToggleSwitch},
    /* HexDisplay */ {.setUp = SetUpHexDisplay, .write = WriteHexDisplay},
    /* DriveSelect */
    {.setUp = SetUpDriveSelect, .write = WriteDriveSelect, .read = ReadDriveSelect},
    /* FloppyDiscDrive */
    {.setUp = SetUpFloppyDiscDrive,
        .write = WriteFloppyDiscDrive,
        .read = ReadFloppyDiscDrive,
        .command = ClickDriveFront,
        .close = CloseFloppyDiscDrive},
};

// A kind outside 1 to 14 gets the empty row 0, so callers need to test only the function pointer.
const KindBehaviour& BehaviourOf(int kind)
{
    return (kind >= FirstKind && kind <= LastKind) ? Behaviours[kind] : Behaviours[0];
}

}  // namespace

void CheckEnableItem(SimDevice& d, DeviceView& view)
{
    const bool enabled = (d.option & 1) != 0;
    view.CheckMenuItem(EnableItem, enabled);
    view.CheckMenuItem(DisableItem, !enabled);
}

// Reads the hex digits after a leading $ and stops at the first other character: "$D010 Port"
// gives 0xD010. Without the $, or with no digit after it, the result is 0. Beyond eight digits the
// earliest ones are shifted out.
uint32_t ParseDeviceAddress(const char* name)
{
    if (!name || name[0] != '$')
        return 0;
    uint32_t address = 0;
    for (const char* p = name + 1;; ++p) {
        const int digit = HexDigitValue(*p);
        if (digit < 0)
            return address;
        address = (address << 4) | static_cast<uint32_t>(digit);
    }
}

// The table keeps ownership. The pointer is good only while the slot is filled, so look it up
// again after a call that may close the window.
SimDevice* DeviceLibrary::Find(int handle) const
{
    if (handle < 0 || handle >= MaxDevices)
        return nullptr;
    return SimSlots[handle].get();
}

int DeviceLibrary::QuerySim(int handle) const { return Find(handle) ? 1 : 0; }

int DeviceLibrary::OpenSim(int kind, const char* name, int requiredVersion)
{
    if (requiredVersion > IOVersion) {
        host.ShowMessage("Sorry, to old DLL, You need an upgrade", LibraryCaption);
        return -1;
    }
    // The lowest free slot wins, so the handle of a closed device is given out again.
    int slot = 0;
    while (slot < MaxDevices && SimSlots[slot])
        ++slot;
    if (slot == MaxDevices) {
        host.ShowMessage("To many concurrent simulators", LibraryCaption);
        return -1;
    }

    auto device = std::make_unique<SimDevice>();
    device->slot = slot;
    device->kind = kind;
    // strnlen bounds the scan, so a longer name is cut to 255 characters.
    if (name)
        device->title.assign(name, strnlen(name, MaxTitleLength));
    device->address = ParseDeviceAddress(name);
    device->library = this;
    if (const DeviceKindInfo* info = FindKindInfo(kind)) {
        device->option = info->defaultOption;
        device->bufferA.assign(info->bufferASize, 0);
        device->bufferB.assign(info->bufferBSize, 0);
    }
    // Set-up comes after the option and buffers are in place, so it can use or replace them.
    if (auto setUp = BehaviourOf(kind).setUp)
        setUp(*device);

    // The device is not in the table yet, so its handle finds nothing while the window is being
    // made. If that fails, the unique_ptr frees the device on return.
    DeviceView* window = host.CreateDeviceWindow(*device);
    if (!window)
        return -1;
    device->window = window;
    // Stored before the window is shown, so events raised by showing it can find the device.
    SimSlots[slot] = std::move(device);
    if (kind != DriveSelect)
        host.ShowDeviceWindow(*window);
    return slot;
}

int DeviceLibrary::CloseSim(int handle)
{
    if (!Find(handle))
        return -1;
    // Out of the table first: the window's destruction then finds nothing to free.
    std::unique_ptr<SimDevice> device = std::move(SimSlots[handle]);
    if (auto close = BehaviourOf(device->kind).close)
        close(*device);
    device->bufferA = {};
    device->bufferB = {};
    device->drives.reset();
    host.DestroyDeviceWindow(*device->window);
    return 1;
}

int DeviceLibrary::OutputSim(int handle, unsigned value, unsigned reg)
{
    SimDevice* d = Find(handle);
    if (!d || reg > 7)
        return -1;
    // Only the low 8 bits are kept: 0x141 is stored as 0x41. The write functions take the value
    // from here.
    d->out[reg] = static_cast<uint8_t>(value);
    if (auto write = BehaviourOf(d->kind).write)
        write(*d, *d->window, reg);
    return 1;
}

char DeviceLibrary::InputSim(int handle, unsigned reg)
{
    SimDevice* d = Find(handle);
    if (!d || reg > 7)
        return 0;
    if (auto read = BehaviourOf(d->kind).read)
        read(*d, *d->window, reg);
    // The window may have gone inside the read (a console delivers pending input).
    d = Find(handle);
    return d ? static_cast<char>(d->in[reg]) : 0;
}

int DeviceLibrary::IsPluxPendingIrq(int handle) const
{
    const SimDevice* d = Find(handle);
    if (!d)
        return 0;
    // Masking only hides the request. The irq field is left alone, so a request still pending
    // shows once the option unmasks it.
    if (auto masked = BehaviourOf(d->kind).irqMasked; masked && masked(*d))
        return 0;
    return d->irq;
}

void DeviceLibrary::SetOptionSim(int handle, int option)
{
    SimDevice* d = Find(handle);
    if (!d)
        return;
    d->option = option;
    if (auto apply = BehaviourOf(d->kind).applyOption)
        apply(*d, *d->window);
}

int DeviceLibrary::GetOptionSim(int handle) const
{
    const SimDevice* d = Find(handle);
    return d ? d->option : 0;
}

char DeviceLibrary::GetDeviceIOType(int handle, int reg) const
{
    const SimDevice* d = Find(handle);
    if (!d || reg < 0 || reg > 1)
        return 0;
    const DeviceKindInfo* info = FindKindInfo(d->kind);
    return info ? info->ioType[reg] : 0;
}

// The text, its terminating null and one byte more. GetIOList copies the text and the null, and
// returns this same size.
int DeviceLibrary::QueryIOListSize() { return IOListLength() + 2; }

int DeviceLibrary::GetIOList(char* buffer)
{
    if (!buffer)
        return 0;
    std::memcpy(buffer, IOList(), IOListLength() + 1);
    return QueryIOListSize();
}

int DeviceLibrary::GetIOVersion() { return IOVersion; }

void DeviceLibrary::WindowDestroyed(int slot, const DeviceView* window)
{
    if (slot < 0 || slot >= MaxDevices || !SimSlots[slot])
        return;
    if (SimSlots[slot]->window != window)
        return;
    std::unique_ptr<SimDevice> device = std::move(SimSlots[slot]);
    if (auto close = BehaviourOf(device->kind).close)
        close(*device);
}

int DeviceLibrary::Command(int handle, int id)
{
    SimDevice* d = Find(handle);
    if (!d)
        return 0;
    auto command = BehaviourOf(d->kind).command;
    return command ? command(*d, *d->window, id) : 0;
}

int DeviceLibrary::Character(int handle, unsigned character)
{
    SimDevice* d = Find(handle);
    if (!d || d->kind != Console)
        return 0;
    // This only places the character in the input registers; the program sees it when it next
    // reads them.
    ConsoleKey(*d, character);
    return 1;
}

void DeviceLibrary::Timer(int handle, int id)
{
    SimDevice* d = Find(handle);
    if (!d)
        return;
    if (auto timer = BehaviourOf(d->kind).timer)
        timer(*d, *d->window, id);
}

void DeviceLibrary::CloseAll()
{
    // Empty slots need no check, since CloseSim returns -1 for them and does nothing.
    for (int handle = 0; handle < MaxDevices; ++handle)
        CloseSim(handle);
}

}  // namespace panelux
