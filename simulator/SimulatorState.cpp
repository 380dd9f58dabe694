/*
 * Looks up a lamp's present state, from the run state or, for ROM writing, from the memory map.
 */
#include "simulator/SimulatorState.h"

#include "simulator/MemoryMap.h"

bool IsLampOn(int lamp)
{
    const SimulatorRunState& s = SimulatorWindowState;
    switch (lamp) {
    case LampBreakOnIo: return s.breakOnIo;
    case LampBreakOnIrq: return s.breakOnIrq;
    case LampRunning: return s.runMode != RunModeHalted;
    case LampExceptionHandling: return s.exceptionHandling;
    case LampRomWrite: return IsRomWriteEnabled();
    default:
        // LampService1 + 2 reads serviceLamp[3]; index 0 is never read.
        return lamp >= LampService1 && lamp < LampCount && s.serviceLamp[lamp - LampService1 + 1];
    }
}
