#pragma once
// The simulator's process-wide run state: run mode, options, interrupt latches
// and lamps, the byte counter. The ROM write option is kept by the memory map
// (IsRomWriteEnabled), whose page lookup depends on it.

#include <cstdint>

constexpr int RunModeHalted = 0;
constexpr int RunModeRun = 1;
constexpr int RunModeRunFast = 2;

constexpr int IrqLevels = 7;

struct SimulatorRunState {
    int runMode = RunModeHalted;
    int runTimer = 0;  // identifier of the last run's timer
    bool exceptionHandling = true;  // off: exceptions and interrupts halt
    bool breakOnIo = false;
    bool breakOnIrq = false;
    bool irqRequest[IrqLevels + 1] = {};  // IRQ button latches, index 1..7
    bool serviceLamp[IrqLevels + 1] = {};  // on from acceptance to RTE, 1..7
    uint32_t byteCounter = 0;  // bytes executed since reset or clear
    bool stepped = false;  // a tick executed since its last refresh
    int haltCount = 0;  // halts so far, to see one inside a step
};

// The simulator's run state, owned by its Simulator (simulator/Simulator.h).
extern SimulatorRunState& SimulatorWindowState;

// The panel's lamps, in the order the window draws them: service lamp k is
// LampService1 + k - 1.
enum SimulatorLamp : int {
    LampBreakOnIo,
    LampBreakOnIrq,
    LampRunning,
    LampExceptionHandling,
    LampRomWrite,
    LampService1,
    LampCount = LampService1 + IrqLevels
};

// The live state of a lamp; false for a number that names none.
bool IsLampOn(int lamp);
