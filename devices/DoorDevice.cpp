/*
 * Models a motor-driven door as a ten-bit position inside the state word. A command sets the
 * direction and starts the step timer; each tick shifts the position by one bit until the door
 * arrives, which stops the timer. Events collect in input register 1 and raise the interrupt flag,
 * until a write to register 1 clears both. The status byte is worked out from the state when it is
 * read.
 */
#include "devices/DoorDevice.h"

#include "devices/DeviceLibrary.h"

namespace panelux {
namespace {

// In the timer field this means that no movement is under way; Command relies on it to decide
// whether to start the timer.
constexpr int NoTimer = -1;

// The mask drops what a left shift pushes past the tenth bit, so the neighbouring state bits stay
// untouched.
void SetPosition(SimDevice& d, uint32_t position)
{
    d.state = (d.state & ~(DoorFullyOpen << DoorPositionShift)) |
        ((position & DoorFullyOpen) << DoorPositionShift);
}

void Raise(SimDevice& d, uint8_t event)
{
    d.in[1] |= event;
    d.irq = 1;
}

// The end of a movement: stopped, no timer, the completion event.
void Arrive(SimDevice& d, DeviceView& view, uint8_t event)
{
    d.state = (d.state & ~(DoorOpening | DoorClosing)) | DoorStopped;
    view.KillTimer(DoorStepTimer);
    d.timer = NoTimer;
    Raise(d, event);
}

void Command(SimDevice& d, DeviceView& view, uint8_t value)
{
    // Other values are ignored and leave a running movement as it is.
    if (value != DoorOpenCommand && value != DoorCloseCommand)
        return;
    d.state &= ~(DoorOpening | DoorClosing | DoorStopped);
    d.state |= value == DoorOpenCommand ? DoorOpening : DoorClosing;
    // A reversal keeps the running step, so the door turns where it stands.
    if (d.timer == NoTimer) {
        view.SetTimer(DoorStepTimer, DoorStepMs);
        d.timer = DoorStepTimer;
    }
}

void DoorTimerStep(SimDevice& d, DeviceView& view)
{
    const uint32_t position = DoorPosition(d);
    if (d.state & DoorOpening) {
        if (position == 0)
            Raise(d, DoorEventLeftClosed);
        // Opening fills from the top: 0, 0x200, 0x300 and so on to 0x3FF after ten steps. Closing
        // shifts the ones out again: 0x3FF, 0x3FE, 0x3FC, down to 0x200 and 0.
        SetPosition(d, (position >> 1) | DoorFirstStep);
        if (DoorPosition(d) == DoorFullyOpen)
            Arrive(d, view, DoorEventOpened);
    } else if (d.state & DoorClosing) {
        if (position == DoorFullyOpen)
            Raise(d, DoorEventLeftOpen);
        SetPosition(d, position << 1);
        if (DoorPosition(d) == 0)
            Arrive(d, view, DoorEventClosed);
    }
}

void ToggleSensor(SimDevice& d, uint32_t sensor)
{
    d.state ^= sensor;
    // Only switching a sensor on is an event; switching it off just changes the state bit.
    if (!(d.state & sensor))
        return;
    if (sensor == DoorSensorA)
        Raise(d, DoorEventSensorA);
    else {
        // Sensor B's event is recorded in any case, but it interrupts only while the option is
        // set. Sensor A always interrupts.
        d.in[1] |= DoorEventSensorB;
        if (d.option != 0)
            d.irq = 1;
    }
}

}  // namespace

int DoorLampY(int lamp) { return 173 - 8 * lamp; }

bool DoorLampLit(const SimDevice& d, int lamp)
{
    if (lamp < 0 || lamp >= DoorLampCount)
        return false;
    return (DoorPosition(d) & (DoorFirstStep >> lamp)) != 0;
}

uint32_t DoorPosition(const SimDevice& d) { return (d.state >> DoorPositionShift) & DoorFullyOpen; }

uint8_t DoorStatus(const SimDevice& d)
{
    const uint32_t position = DoorPosition(d);
    uint8_t status = d.state & (DoorSensorA | DoorSensorB);
    // The two lowest bits are the last to fill. Position 0x3F0 reports between; 0x3FE reports
    // between and nearly open; 0x3FF reports open alone.
    if ((position & 0x3FC) != 0 && position != DoorFullyOpen)
        status |= DoorStatusBetween;
    if (position == DoorFullyOpen)
        status |= DoorStatusOpen;
    else if (position & 3)
        status |= DoorStatusNearlyOpen;
    if (position == 0)
        status |= DoorStatusClosed;
    if (d.state & DoorOpening)
        status |= DoorStatusOpening;
    if (d.state & DoorClosing)
        status |= DoorStatusClosing;
    return status;
}

void SetUpDoor(SimDevice& d)
{
    d.state = DoorStopped;
    d.timer = NoTimer;
}

void WriteDoor(SimDevice& d, DeviceView& view, unsigned reg)
{
    if (reg == 1) {
        // The value written does not matter: any write to this register acknowledges all events.
        d.in[1] = 0;
        d.irq = 0;
    } else {
        Command(d, view, d.out[reg]);
        d.previous[reg] = d.out[reg];
    }
    view.Invalidate(nullptr, false);
    view.UpdateNow();
}

void ReadDoor(SimDevice& d, DeviceView&, unsigned reg)
{
    // Register 1 already holds the collected events, and reading does not clear them.
    if (reg != 1)
        d.in[0] = DoorStatus(d);
}

int DoorCommand(SimDevice& d, DeviceView& view, int id)
{
    switch (id) {
    case DoorSensorAButton: ToggleSensor(d, DoorSensorA); break;
    case DoorSensorBButton: ToggleSensor(d, DoorSensorB); break;
    case EnableItem:
    case DisableItem:
        d.option = id == EnableItem ? 1 : 0;
        CheckEnableItem(d, view);
        d.in[0] = 0;
        break;
    default: return 0;
    }
    view.Invalidate(nullptr, false);
    return 1;
}

void DoorTimer(SimDevice& d, DeviceView& view, int id)
{
    if (id != DoorStepTimer)
        return;
    DoorTimerStep(d, view);
    view.Invalidate(nullptr, false);
}

}  // namespace panelux
