/*
 * Simulates a printer with six interfaces, numbered by d.option. A write to register 0 latches a
 * byte; depending on the interface, that write or a data-valid write to register 2 starts the
 * timers that put the latch on the paper in buffer A. Menu choices and buttons arrive through
 * PrinterCommand, and a button takes effect when its timer ends. Changes pass through Repaint,
 * which brings the interrupt request into line with the status.
 */
#include "devices/PrinterDevice.h"

namespace panelux {
namespace {

bool Between(int n, int low, int high) { return n >= low && n <= high; }

// How soon a change is painted: when the event loop next runs, soon (a
// program's writes), or at once.
enum class Paint { Later, Soon, Now };

// Every change the window shows goes through here, so that the request of
// interfaces 5 and 6 follows the status whether or not the window is painted.
void Repaint(SimDevice& d, DeviceView& view, bool erase, Paint paint)
{
    RefreshPrinter(d);
    view.Invalidate(nullptr, erase);
    if (paint == Paint::Soon)
        view.UpdateSoon();
    else if (paint == Paint::Now)
        view.UpdateNow();
}

void PrintLatch(SimDevice& d)
{
    // The last free place is still filled without touching the paper bit; the next byte finds the
    // sheet full, is dropped and clears it.
    if (d.count >= 0 && d.count < PaperSize && d.bufferA.size() >= PaperSize)
        d.bufferA[d.count++] = d.latch;
    else
        d.in[1] &= ~PaperPresent;
}

void PrintTick(SimDevice& d, DeviceView& view)
{
    const int n = d.option;
    if (n == 1) {
        // Whatever stands on the data lines is printed again and again.
        view.KillTimer(PrintTimer);
        view.SetTimer(PrintTimer, PrintDelayMs);
        if (d.count < PaperSize)
            PrintLatch(d);
        Repaint(d, view, false, Paint::Later);
        return;
    }
    // Interface 2 starts over: BusyTimer clears Ready and sets PrintTimer, so the latch is printed
    // again in the next round.
    if (n == 2)
        view.SetTimer(BusyTimer, BusyDelayMs);
    const bool offLine = Between(n, 4, 6) && (d.in[1] & OnLine) == 0;
    if (!offLine && Between(n, 2, 6)) {
        // RefreshPrinter, run by the Repaint below, has the last word: on interface 6 with the
        // mask bit set it puts irq back to 0.
        if (Between(n, 5, 6))
            d.irq = 1;
        d.in[1] |= Ready;
        PrintLatch(d);
    }
    view.KillTimer(PrintTimer);
    Repaint(d, view, false, Paint::Later);
}

void ButtonLetGo(SimDevice& d, DeviceView& view, int id)
{
    const bool full = Between(d.option, 4, 6);
    switch (id) {
    case PaperTimer:
        d.state &= ~1u;
        d.count = 0;
        // Refilling at the present size keeps the buffer long enough for the size check in
        // PrintLatch.
        d.bufferA.assign(d.bufferA.size(), 0);
        if (full)
            d.in[1] |= PaperPresent;
        break;
    case ResetTimer:
        d.state &= ~2u;
        d.irq = 0;
        // A print in progress is dropped, also one still waiting for busy.
        view.KillTimer(PrintTimer);
        view.KillTimer(BusyTimer);
        if (Between(d.option, 1, 3))
            d.in[1] = Ready;
        else if (full)
            d.in[1] |= Ready | OnLine;
        break;
    case OffLineTimer:
        d.state &= ~4u;
        // While OnLine is clear, PrintTick prints nothing on interfaces 4 to 6; a reset or
        // SetPrinterInterface sets it again.
        if (full)
            d.in[1] &= ~(Ready | OnLine);
        break;
    }
    view.KillTimer(id);
    Repaint(d, view, false, Paint::Later);
}

}  // namespace

void SetUpPrinter(SimDevice& d) { d.in[1] = 7; }

void SetPrinterInterface(SimDevice& d, DeviceView& view, int n)
{
    // Another interface ends the old one's print cycle; choosing the same one
    // again (every time a menu opens) lets a print in progress finish.
    if (n != d.printCycle) {
        view.KillTimer(BusyTimer);
        view.KillTimer(PrintTimer);
    }
    d.option = n;
    for (int i = 0; i < 6; ++i)
        view.CheckMenuItem(FirstInterfaceItem + i, false);
    // Interface 6 starts masked: RefreshPrinter makes no request while this bit stands.
    d.out[2] = n == 6 ? InterruptMask : 0;
    d.in[1] = Between(n, 4, 6) ? (PaperPresent | OnLine | Ready) : Ready;
    // A print left running is unaffected, because PrintLatch takes its byte from d.latch.
    d.out[0] = 0;
    if (Between(n, 1, 6))
        view.CheckMenuItem(FirstInterfaceItem + n - 1, true);
}

void RefreshPrinter(SimDevice& d)
{
    const bool ready = (d.in[1] & Ready) != 0;
    bool request;
    if (d.option == 5)
        request = ready;
    else if (d.option == 6)
        request = ready && (d.out[2] & InterruptMask) == 0;
    else
        return;
    d.irq = request ? 1 : 0;
    if (request)
        d.in[1] |= InterruptFlag;
    else
        d.in[1] &= ~InterruptFlag;
}

void WritePrinter(SimDevice& d, DeviceView& view, unsigned reg)
{
    const int n = d.option;
    if (reg == 0) {
        d.printCycle = n;
        if (n == 5)
            d.irq = 0;
        if (n == 1) {
            d.latch = d.out[0];
            view.SetTimer(PrintTimer, PrintDelayMs);
        } else if (Between(n, 2, 6)) {
            d.out[2] &= 3;
            d.latch = d.out[0];
            if (n == 2)
                view.SetTimer(BusyTimer, BusyDelayMs);
        }
        Repaint(d, view, true, Paint::Soon);
    } else if (reg == 2 && Between(n, 3, 6)) {
        if (d.out[2] & DataValid) {
            d.printCycle = n;
            // Interfaces 3 and 4 stay ready until BusyTimer fires; 5 and 6 drop Ready at once and
            // skip that stage, so the Repaint below also withdraws their request.
            if (n <= 4) {
                view.SetTimer(BusyTimer, BusyDelayMs);
            } else {
                d.in[1] &= ~Ready;
                view.SetTimer(PrintTimer, PrintDelayMs);
            }
        }
        Repaint(d, view, true, Paint::Soon);
    }
}

int PrinterCommand(SimDevice& d, DeviceView& view, int id)
{
    if (Between(id, FirstInterfaceItem, FirstInterfaceItem + 5)) {
        SetPrinterInterface(d, view, id - FirstInterfaceItem + 1);
        Repaint(d, view, true, Paint::Later);
        return 1;
    }
    int timer;
    switch (id) {
    case PaperButton: d.state |= 1u, timer = PaperTimer; break;
    case ResetButton: d.state |= 2u, timer = ResetTimer; break;
    case OffLineButton: d.state |= 4u, timer = OffLineTimer; break;
    default: return 0;
    }
    // The press just sets the button's state bit; ButtonLetGo clears it and does the work when
    // this timer fires.
    view.SetTimer(timer, ButtonHeldMs);
    Repaint(d, view, false, Paint::Later);
    return 1;
}

void PrinterTimer(SimDevice& d, DeviceView& view, int id)
{
    switch (id) {
    case BusyTimer:
        d.in[1] &= ~Ready;
        view.SetTimer(PrintTimer, PrintDelayMs);
        view.KillTimer(BusyTimer);
        Repaint(d, view, false, Paint::Later);
        break;
    case PrintTimer: PrintTick(d, view); break;
    case PaperTimer:
    case ResetTimer:
    case OffLineTimer: ButtonLetGo(d, view, id); break;
    default: break;
    }
}

void ApplyPrinterOption(SimDevice& d, DeviceView& view)
{
    // d.option already holds the value passed, so the call detects a change of interface by
    // printCycle, which names the one last written to.
    SetPrinterInterface(d, view, d.option);
    Repaint(d, view, true, Paint::Now);
}

}  // namespace panelux
