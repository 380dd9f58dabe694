#include "simulator/SimulatorHooks.h"

namespace simulator {
namespace {

SimulatorHooks defaultHooks;  // all defaults: no window around the core
SimulatorHooks* installedHooks = nullptr;

SimulatorHooks& Hooks() { return installedHooks ? *installedHooks : defaultHooks; }

}  // namespace

SimulatorHooks* SetSimulatorHooks(SimulatorHooks* hooks)
{
    SimulatorHooks* previous = installedHooks;
    installedHooks = hooks;
    return previous;
}

SimulatorHooks* GetSimulatorHooks() { return installedHooks; }

}  // namespace simulator

void HaltSimulator() { simulator::Hooks().HaltSimulator(); }
void HaltSimulatorWithMessage(const char* text)
{
    simulator::Hooks().HaltSimulatorWithMessage(text);
}
void EndInterruptService(int level) { simulator::Hooks().EndInterruptService(level); }
bool IsExceptionHandlingEnabled() { return simulator::Hooks().IsExceptionHandlingEnabled(); }
bool BreakOnIoAccess() { return simulator::Hooks().BreakOnIoAccess(); }
void AppendDisassemblyText(const char* text) { simulator::Hooks().AppendDisassemblyText(text); }
