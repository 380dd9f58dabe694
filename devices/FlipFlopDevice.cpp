/*
 * Keeps two latched events in d.in[0] and the interrupt request in d.irq. A button command latches
 * its event, and writes to registers 2 and 3 clear them one at a time. The request is raised only
 * while the option is on, and it drops at a write that finds no event left. The timers merely
 * release the button shown as pressed.
 */
#include "devices/FlipFlopDevice.h"

#include "devices/DeviceLibrary.h"

namespace panelux {

int EventTimer(int k) { return k == 1 ? 50 : 60; }

void WriteFlipFlop(SimDevice& d, DeviceView& view, unsigned reg)
{
    if (reg == 2)
        d.in[0] &= ~1;
    else if (reg == 3)
        d.in[0] &= ~2;
    if ((d.in[0] & 3) == 0) {
        d.irq = 0;
        // Takes bit 7 away with the last event: 0x81 becomes 0x80 after a write to register 2,
        // then 0 here.
        d.in[0] = 0;
    } else if (d.option != 0) {
        d.irq = 1;
    }
    view.Invalidate(nullptr, true);
    view.UpdateNow();
}

int FlipFlopCommand(SimDevice& d, DeviceView& view, int id)
{
    switch (id) {
    case 1:
    case 2:
        d.state |= 1u << (id - 1);
        // The ids 1 and 2 are also the masks of their bits, so both events together read 0x83.
        d.in[0] |= EventLatched | id;
        if (d.option != 0)
            d.irq = 1;
        view.SetTimer(EventTimer(id), EventPressedMs);
        view.Invalidate(nullptr, false);
        return 1;
    case EnableItem:
    case DisableItem:
        // The request itself stays: the option masks it, the next write recomputes it.
        d.option = id == EnableItem ? 1 : 0;
        CheckEnableItem(d, view);
        d.in[0] = 0;
        view.Invalidate(nullptr, true);
        return 1;
    default: return 0;
    }
}

void FlipFlopTimer(SimDevice& d, DeviceView& view, int id)
{
    for (int k = 1; k <= 2; ++k) {
        if (id != EventTimer(k))
            continue;
        d.state &= ~(1u << (k - 1));
        view.KillTimer(id);
        view.Invalidate(nullptr, true);
    }
}

}  // namespace panelux
