#pragma once
// The simulator's records in one owner: the CPU, the target memory map, the
// run state, the breakpoint table, the loader's record and the device binding.
// The names the rest of the simulator uses (Cpu, TargetMemory, SimulatorWindowState,
// Breakpoints, SRecordLoad, DeviceBinding) are references to the members of the
// process's one Simulator, so a test starts afresh with
// `simulator::TheSimulator() = simulator::Simulator {};`.

#include "simulator/Breakpoints.h"
#include "simulator/DeviceBinding.h"
#include "simulator/MemoryMap.h"
#include "simulator/SRecordLoader.h"
#include "simulator/SimulatorState.h"
#include "simulator/cpu/CpuState.h"

namespace simulator {

struct Simulator {
    CpuState cpu;
    TargetMemoryMap memory;
    SimulatorRunState run;
    BreakpointTable breakpoints;
    SRecordLoadState load;
    DeviceBindingState binding;
};

// The process's one simulator.
Simulator& TheSimulator();

}  // namespace simulator
