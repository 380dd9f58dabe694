#pragma once
// The simulator's table of code breakpoints. Run control tests it before every
// instruction of a run; the window colours its disassembly lines from it and
// the "Breakpoints" dialog lists and edits it.

#include <cstdint>
#include <string>
#include <vector>

constexpr int MaxBreakpoints = 4000;
// The address of a free entry; it can never hold a breakpoint.
constexpr uint32_t FreeBreakpointAddress = 0xFFFFFFFF;

enum BreakpointState : uint8_t {
    BreakpointDisabled = 0,
    BreakpointEnabled = 1,
    BreakpointOneShot = 2,
};

struct Breakpoint {
    uint32_t address = FreeBreakpointAddress;
    uint8_t state = BreakpointDisabled;
};

struct BreakpointTable {
    Breakpoint entries[MaxBreakpoints];
};

// The simulator's table, owned by its Simulator (simulator/Simulator.h).
extern BreakpointTable& Breakpoints;

// The entry holding the address, or null (always null for the free marker).
Breakpoint* FindBreakpoint(uint32_t address);

void ClearAllBreakpointsAndBreakFlags();  // also break on IO and on IRQ off
void ClearAllBreakpoints();
bool HasBreakpoint(uint32_t address);
// An address already held keeps its entry and state; a full table, or the
// free marker's address, takes nothing.
void SetBreakpoint(uint32_t address, bool oneShot);
void RemoveBreakpoint(uint32_t address);
void EnableBreakpoint(uint32_t address);
void DisableBreakpoint(uint32_t address);

// The dialog's rows in table order: "%4.4X", then " (Disabled)" for state 0;
// a one-shot entry reads like an enabled one.
std::vector<std::string> BreakpointListRows();
