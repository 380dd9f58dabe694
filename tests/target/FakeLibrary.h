/*
 * A table of capture-free lambdas plays the device library, with all its state in one global that
 * tests read directly. FreshSimulator comes first: it clears that state, binds the lambdas and
 * then builds the memory map and kind list. EndSimulator undoes this, disconnecting devices while
 * the fake calls are still bound and restoring the real exports last.
 */
#pragma once
// A stand-in for libpanelux.so's exports: devices are entries in a table, the
// kinds asked for are recorded, and the kind list is the library's own text.

#include <string>
#include <vector>

#include "simulator/DeviceBinding.h"
#include "simulator/MemoryMap.h"
#include "simulator/RunControl.h"
#include "simulator/Simulator.h"
#include "simulator/TargetDescription.h"

namespace fake {

struct Device {
    bool open = false;
    int kind = 0;
    int option = 0;
    std::string name;
};

struct Library {
    Device devices[MaxDevices];
    std::vector<int> kindsOpened;  // every kind OpenSim was asked for
    int closes = 0;
};

inline Library library;

// Records are separated by a carriage return and their four fields by tabs; the last record has no
// separator after it.
inline const char kIoList[] = "1\tO\t1\tTobrik Parallel output\r2\tI\t1\tTobrik Dip-switch input\r"
                              "3\tO\t1\tTobrik 7-segment display\r4\tIO\t4\tIRQ flip flop\r"
                              "5\tIO\t4\tSimple printer\r6\tI\t2\tPektra Keyboard\r"
                              "7\tIO\t2\tSulvo Display\r8\tIO\t2\tVandok Door Simulator\r"
                              "9\tIO\t2\tDrill\r10\tIO\t4\tConsole\r11\tIO\t1\tIO-Port\r"
                              "12\tO\t1\tHexdisplay\r13\tO\t1\tDravo drive select/density\r"
                              "14\tIO\t4\tWD2797/Floppy Disc Drive";

// The range test comes first, so a negative or too large handle never indexes the array.
inline bool Valid(int h) { return h >= 0 && h < MaxDevices && library.devices[h].open; }

inline DeviceLibraryCalls Calls()
{
    DeviceLibraryCalls c;
    // One byte more than GetIOList writes, which is the text with its terminating NUL.
    c.QueryIOListSize = [] { return int(sizeof kIoList) + 1; };
    c.GetIOList = [](char* buffer) {
        std::copy(std::begin(kIoList), std::end(kIoList), buffer);
        return 1;
    };
    c.GetIOVersion = [] { return 14; };
    c.OpenSim = [](int kind, const char* name, int) {
        // Recorded before the range check, so refused kinds show up too.
        library.kindsOpened.push_back(kind);
        if (kind < 1 || kind > LastLibraryKind)
            return -1;
        // The lowest free handle is reused: with 0 and 1 open, closing 0 makes the next open
        // return 0. A full table gives -1.
        for (int h = 0; h < MaxDevices; ++h)
            if (!library.devices[h].open) {
                // Overwrites whatever the previous holder left; kinds 5 and 10 start with option
                // 1, the others with 0.
                library.devices[h] = {true, kind, kind == 10 || kind == 5 ? 1 : 0, name};
                return h;
            }
        return -1;
    };
    c.CloseSim = [](int h) {
        if (!Valid(h))
            return -1;
        // Kind, name and option stay readable until the handle is reused. A second close returns
        // -1 and is not counted.
        library.devices[h].open = false;
        ++library.closes;
        return 1;
    };
    c.QuerySim = [](int h) { return Valid(h) ? 1 : 0; };
    c.InputSim = [](int, unsigned) { return char(0); };
    c.OutputSim = [](int h, unsigned, unsigned) { return Valid(h) ? 1 : -1; };
    c.IsPluxPendingIrq = [](int) { return 0; };
    c.SetOptionSim = [](int h, int option) {
        if (Valid(h))
            library.devices[h].option = option;
    };
    c.GetOptionSim = [](int h) { return Valid(h) ? library.devices[h].option : 0; };
    return c;
}

// A fresh binding over the fake library, the default map with buffers, no
// target description.
inline void FreshSimulator()
{
    // Devices still open are simply forgotten here, without adding to closes.
    library = Library {};
    simulator::TheSimulator() = simulator::Simulator {};
    Panelux = Calls();
    TargetDescription = TargetDescriptionState {};
    InitTargetMemory();
    LoadDeviceKindList();
}

inline void EndSimulator()
{
    DisconnectAllDevices();
    platform::Seam<simulator::DeviceAccess>::Install(nullptr);
    platform::Seam<simulator::DeviceIrqQuery>::Install(nullptr);
    FreeTargetMemory();
    Panelux = LibraryExports();
}

}  // namespace fake
