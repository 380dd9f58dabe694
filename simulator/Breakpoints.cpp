/*
 * Keeps the breakpoints in a fixed table in which the free marker as address is all that makes an
 * entry free. Every lookup is a linear scan, and the functions that change an entry find it
 * through FindBreakpoint and do nothing when the address is not held.
 */
#include "simulator/Breakpoints.h"

#include <cstdio>

#include "simulator/SimulatorState.h"

Breakpoint* FindBreakpoint(uint32_t address)
{
    // A free entry carries the marker's address: matching it would find
    // every free entry.
    if (address == FreeBreakpointAddress)
        return nullptr;
    for (Breakpoint& entry : Breakpoints.entries) {
        if (entry.address == address)
            return &entry;
    }
    return nullptr;
}

void ClearAllBreakpoints() { Breakpoints = BreakpointTable {}; }

void ClearAllBreakpointsAndBreakFlags()
{
    ClearAllBreakpoints();
    SimulatorWindowState.breakOnIo = false;
    SimulatorWindowState.breakOnIrq = false;
}

bool HasBreakpoint(uint32_t address) { return FindBreakpoint(address) != nullptr; }

void SetBreakpoint(uint32_t address, bool oneShot)
{
    // Refusing an address already held keeps it in one entry, so the first match is enough for
    // removing or changing it.
    if (address == FreeBreakpointAddress || FindBreakpoint(address))
        return;
    // The lowest free entry is taken, so a removed breakpoint's place in the list is reused.
    for (Breakpoint& entry : Breakpoints.entries) {
        if (entry.address == FreeBreakpointAddress) {
            entry.address = address;
            entry.state = oneShot ? BreakpointOneShot : BreakpointEnabled;
            return;
        }
    }
}

void RemoveBreakpoint(uint32_t address)
{
    if (Breakpoint* entry = FindBreakpoint(address))
        *entry = Breakpoint {};
}

void EnableBreakpoint(uint32_t address)
{
    // A one-shot entry becomes an ordinary enabled one here.
    if (Breakpoint* entry = FindBreakpoint(address))
        entry->state = BreakpointEnabled;
}

void DisableBreakpoint(uint32_t address)
{
    if (Breakpoint* entry = FindBreakpoint(address))
        entry->state = BreakpointDisabled;
}

std::vector<std::string> BreakpointListRows()
{
    std::vector<std::string> rows;
    for (const Breakpoint& entry : Breakpoints.entries) {
        if (entry.address == FreeBreakpointAddress)
            continue;
        char row[32];
        // Pads to at least four digits: 0x1F gives 001F, while 0x3E0801 keeps all six.
        std::snprintf(row, sizeof row, "%4.4X%s", static_cast<unsigned>(entry.address),
            entry.state == BreakpointDisabled ? " (Disabled)" : "");
        rows.emplace_back(row);
    }
    return rows;
}
