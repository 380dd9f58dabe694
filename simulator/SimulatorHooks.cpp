/*
 * Forwards the core's free functions to the installed SimulatorHooks. The seam is asked on every
 * call and no reference is kept, so a newly installed object answers the next call.
 */
#include "simulator/SimulatorHooks.h"

namespace {
simulator::SimulatorHooks& Hooks() { return platform::Seam<simulator::SimulatorHooks>::Get(); }
}  // namespace

void HaltSimulator() { Hooks().HaltSimulator(); }
void HaltSimulatorWithMessage(const char* text) { Hooks().HaltSimulatorWithMessage(text); }
void EndInterruptService(int level) { Hooks().EndInterruptService(level); }
bool IsExceptionHandlingEnabled() { return Hooks().IsExceptionHandlingEnabled(); }
bool BreakOnIoAccess() { return Hooks().BreakOnIoAccess(); }
void AppendDisassemblyText(const char* text) { Hooks().AppendDisassemblyText(text); }
