#include "devices/DrillDevice.h"

#include <cmath>
#include <ctime>

#include "devices/DeviceLibrary.h"

namespace panelux {
namespace {

// Buffer A: byte 0 the rotation, then the drilled flags and the pattern.
constexpr size_t RotationByte = 0;
// Each position has one byte in each table: the drilled flags fill bytes 4 to 51 and the pattern
// bytes 52 to 99, so a usable buffer holds at least 100 bytes.
constexpr size_t DrilledBytes = 4;
constexpr size_t PatternBytes = DrilledBytes + DiscPositions;
constexpr size_t DiscBytes = PatternBytes + DiscPositions;

struct Span {
    int first, last;
};

// Both ends of a span count, so {5, 8} sets bits 5, 6, 7 and 8. A position must stay below 64, the
// width of the word.
constexpr uint64_t Spans(std::initializer_list<Span> spans)
{
    uint64_t bits = 0;
    for (const Span& s : spans)
        for (int i = s.first; i <= s.last; ++i)
            bits |= uint64_t {1} << i;
    return bits;
}

// Entry n - 1 holds pattern n, with bit p set where position p is to be drilled.
constexpr uint64_t Patterns[DrillPatterns] = {
    Spans({{0, 47}}),
    Spans({{0, 0}, {2, 2}, {4, 4}, {6, 6}, {8, 8}, {10, 10}, {12, 12}, {14, 14}, {16, 16}, {18, 18},
        {20, 20}, {22, 22}, {24, 24}, {26, 26}, {28, 28}, {30, 30}, {32, 32}, {34, 34}, {36, 36},
        {38, 38}, {40, 40}, {42, 42}, {44, 44}, {46, 46}}),
    Spans({{0, 2}, {5, 8}, {11, 15}, {18, 23}, {26, 32}, {35, 42}, {45, 47}}),
    Spans({{0, 7}, {9, 10}, {15, 15}, {17, 17}, {19, 19}, {21, 21}, {23, 23}, {27, 27}, {31, 31},
        {34, 34}, {42, 42}, {44, 44}}),
};

bool HasDisc(const SimDevice& d) { return d.bufferA.size() >= DiscBytes; }

bool ValidPosition(int position) { return position >= 0 && position < DiscPositions; }

void SetRotation(SimDevice& d, int rotation)
{
    if (HasDisc(d))
        d.bufferA[RotationByte] = static_cast<uint8_t>(rotation);
}

// Replaces the up and down bits together and keeps the rest; 0 shows a drill that is at neither
// end.
void ShowStatus(SimDevice& d, uint8_t shown)
{
    d.in[1] = (d.in[1] & ~(DrillUp | DrillDown)) | shown;
}

// What the status shows of the drill, brought in line with the state whenever
// the picture is to change, whether or not the window is painted.
void RefreshStatus(SimDevice& d)
{
    d.in[1] &= DrillAtZero | DrillUp | DrillDown;
    // With a hole in progress, or the feed on and the drill not yet down, neither branch applies
    // and the bits stay as Control left them.
    if (d.state & DrillIsDown)
        ShowStatus(d, DrillDown);
    else if (!(d.state & DrillDrilling) && !(d.out[0] & DrillFeed))
        ShowStatus(d, DrillUp);
    d.in[1] = (d.in[1] & ~DrillAtZero) | (DiscRotation(d) == 0 ? DrillAtZero : 0);
}

void Refresh(SimDevice& d, DeviceView& view, bool erase)
{
    RefreshStatus(d);
    view.Invalidate(nullptr, erase);
}

// The lamps and the whole picture; the board is erased unless the feed moved.
void RepaintDrill(SimDevice& d, DeviceView& view)
{
    const uint8_t control = d.out[0];
    // drillLamps[0] is the control byte of the last repaint. Going from 0x04 to 0x0C leaves 0x08,
    // the feed alone, so neither lamp is invalidated and Refresh does not erase.
    const uint8_t changed = control ^ d.drillLamps[0];
    if (changed & DrillMotor) {
        const DeviceRect motorLamp {409, 45, 425, 61};
        view.Invalidate(&motorLamp, false);
    }
    if (changed & DrillAlarm) {
        const DeviceRect alarmLamp {409, 64, 425, 80};
        view.Invalidate(&alarmLamp, false);
    }
    d.drillLamps[0] = control;
    Refresh(d, view, !(changed & DrillFeed));
    // Taken after Refresh, which may just have changed the status.
    d.drillLamps[1] = d.in[1];
}

// The position under the drill equals the rotation, just as PositionAtPlace answers for place 0.
void MarkDrilled(SimDevice& d)
{
    const int position = DiscRotation(d);
    if (HasDisc(d) && ValidPosition(position))
        d.bufferA[DrilledBytes + position] = 1;
}

void StopTimers(DeviceView& view)
{
    view.KillTimer(DrillStepTimer);
    view.KillTimer(DrillingTimer);
}

void Control(SimDevice& d, DeviceView& view)
{
    const uint8_t control = d.out[0];
    if (control & DrillFeed) {
        if (control & DrillMotor) {
            // Over a finished hole the drill goes straight down; elsewhere DrillingTimer has to
            // run out before DrillTimer sets DrillIsDown.
            if (PositionDrilled(d, DiscRotation(d))) {
                d.state |= DrillIsDown;
            } else if (!(d.state & DrillDrilling)) {
                // The flag keeps further writes during the hole from starting its time again.
                d.state |= DrillDrilling;
                ShowStatus(d, 0);
                view.SetTimer(DrillingTimer, DrillingMs);
            }
        }
        ShowStatus(d, (d.state & DrillIsDown) ? DrillDown : 0);
    } else {
        // Raising the drill abandons a hole in progress: it must not come down
        // on its own later, with the feed up.
        if (d.state & DrillDrilling) {
            view.KillTimer(DrillingTimer);
            d.state &= ~DrillDrilling;
        }
        d.state &= ~DrillIsDown;
        ShowStatus(d, DrillUp);
    }
    // Only a rising step bit counts, so writing 0x03 twice turns the disc once. The feed has
    // already been handled, so 0x0D over a drilled position, after a byte without the step bit,
    // lowers the drill and crashes it in one write.
    if ((control & DrillStep) && !(d.previous[0] & DrillStep)) {
        if (d.in[1] & DrillDown) {
            // Assigned rather than or-ed, so the drilling and down flags go and the crash stands
            // alone.
            d.state = DrillCrashed;
            StopTimers(view);
        } else {
            view.SetTimer(DrillStepTimer, DrillStepMs);
        }
    }
    if (control != d.previous[0])
        RepaintDrill(d, view);
    // Stored last, because the step edge and the repaint test above both need the byte before this
    // one.
    d.previous[0] = control;
}

void StepDisc(SimDevice& d)
{
    int rotation = DiscRotation(d);
    // Direction and step bit are read when the timer fires, not when the step was asked for, so a
    // change in between decides the outcome.
    switch (d.out[0] & (DrillStep | DrillForwards)) {
    case DrillStep: --rotation; break;
    case DrillStep | DrillForwards: ++rotation; break;
    default: return;  // the step bit went down within the step
    }
    // Adding 48 first keeps the remainder from going negative: -1 becomes 47, and 48 becomes 0.
    SetRotation(d, (rotation + DiscPositions) % DiscPositions);
}

}  // namespace

// The byte is read as signed, so 0xFF gives -1; callers therefore check the range or wrap the
// result. Without a full buffer the disc counts as standing at 0.
int DiscRotation(const SimDevice& d)
{
    return HasDisc(d) ? static_cast<int8_t>(d.bufferA[RotationByte]) : 0;
}

bool PositionDrilled(const SimDevice& d, int position)
{
    return HasDisc(d) && ValidPosition(position) && d.bufferA[DrilledBytes + position] != 0;
}

bool PositionInPattern(const SimDevice& d, int position)
{
    return HasDisc(d) && ValidPosition(position) && d.bufferA[PatternBytes + position] != 0;
}

bool PatternHas(int pattern, int position)
{
    if (pattern < 1 || pattern > DrillPatterns || !ValidPosition(position))
        return false;
    return (Patterns[pattern - 1] >> position) & 1;
}

bool NewDrillDisc(SimDevice& d, int pattern, unsigned r)
{
    if (pattern < 1 || pattern > DrillPatterns || !HasDisc(d))
        return false;
    d.state = 0;
    // Pattern 4 starts at 32 to 47, the others at 0 to 46.
    SetRotation(d, pattern == 4 ? 47 - static_cast<int>(r % 16) : static_cast<int>(r % 47));
    for (int i = 0; i < DiscPositions; ++i) {
        d.bufferA[DrilledBytes + i] = 0;
        d.bufferA[PatternBytes + i] = PatternHas(pattern, i) ? 1 : 0;
    }
    return true;
}

DrillPicture ChosenDrillPicture(const SimDevice& d)
{
    if (d.state & DrillCrashed)
        return DrillPictureCrashed;
    if (d.state & DrillIsDown)
        return DrillPictureDown;
    if (d.state & DrillDrilling)
        return DrillPictureDrilling;
    // No state flag is set here, so the status decides: the feed on with the motor off shows
    // neither bit and gives the halfway picture.
    return (d.in[1] & (DrillUp | DrillDown)) ? DrillPictureUp : DrillPictureHalfway;
}

DiscPoint DiscMark(int place, int radius)
{
    const double angle = (place - 12) * 7.5 * 6.2832 / 360;
    // Truncated at four decimals, then to whole pixels, both toward zero.
    const auto offset = [radius](double f) {
        return static_cast<int>(static_cast<long>(f * radius * 10000) / 10000);
    };
    return {DiscCentreX + offset(std::sin(angle)), DiscCentreY + offset(std::cos(angle))};
}

int PositionAtPlace(const SimDevice& d, int place)
{
    // Rotation 47 shows position 0 at place 1. A negative rotation leaves a negative remainder,
    // which is moved up by 48.
    const int position = (DiscRotation(d) + place) % DiscPositions;
    return position < 0 ? position + DiscPositions : position;
}

DrillLabels DrillAddressLabels(uint32_t base)
{
    if (base == 0xFB)
        return {base + 1, base};
    return {base, base + 1};
}

void SetUpDrill(SimDevice& d)
{
    d.in[1] = DrillUp;
    if (d.library)
        d.library->drillRandom.seed(static_cast<unsigned>(std::time(nullptr)));
    // Without a library the draw is 0, which puts the disc at position 0.
    NewDrillDisc(d, 1, d.library ? static_cast<unsigned>(d.library->drillRandom()) : 0);
    // A disc that starts at position 0 says so before anything is written.
    RefreshStatus(d);
}

// The written byte must already be in d.out[reg], since Control reads it from there. Writes to
// other registers, or after a crash, only repaint.
void WriteDrill(SimDevice& d, DeviceView& view, unsigned reg)
{
    if (reg == 0 && !(d.state & DrillCrashed))
        Control(d, view);
    else
        view.Invalidate(nullptr, true);
    view.UpdateNow();
}

int DrillCommand(SimDevice& d, DeviceView& view, int id)
{
    // Item 4003 is pattern 1 and 4006 is pattern 4; other ids answer 0 as not handled here.
    const int pattern = id - NewDiscItem + 1;
    if (pattern < 1 || pattern > DrillPatterns)
        return 0;
    NewDrillDisc(d, pattern, d.library ? static_cast<unsigned>(d.library->drillRandom()) : 0);
    // Nothing of the old disc may step or drill the new one.
    StopTimers(view);
    // With all bits set as the previous byte, a first write that has the step bit set is no rising
    // edge and does not turn the new disc.
    d.previous[0] = 0xFF;
    d.out[0] = 0;
    d.in[1] = DrillUp;
    RepaintDrill(d, view);
    return 1;
}

// Both timers act once per start, so each is killed when it fires. The disc or state changes
// before Refresh, which works out the status from it.
void DrillTimer(SimDevice& d, DeviceView& view, int id)
{
    if (id == DrillStepTimer) {
        StepDisc(d);
        view.KillTimer(DrillStepTimer);
        Refresh(d, view, true);
    } else if (id == DrillingTimer) {
        ShowStatus(d, DrillDown);
        // The hole is finished: the flags change over and the position is marked, so the drill can
        // later return to it without drilling.
        d.state = (d.state & ~DrillDrilling) | DrillIsDown;
        MarkDrilled(d);
        view.KillTimer(DrillingTimer);
        Refresh(d, view, true);
    }
}

}  // namespace panelux
