#include "simulator/Simulator.h"

namespace {
// Static, so that the references below are bound before any code runs.
simulator::Simulator instance;
}  // namespace

namespace simulator {
Simulator& TheSimulator() { return instance; }
}  // namespace simulator

CpuState& Cpu = instance.cpu;
TargetMemoryMap& TargetMemory = instance.memory;
SimulatorRunState& SimulatorWindowState = instance.run;
BreakpointTable& Breakpoints = instance.breakpoints;
SRecordLoadState& SRecordLoad = instance.load;
DeviceBindingState& DeviceBinding = instance.binding;
