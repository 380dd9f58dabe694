#pragma once
// Calls that the headless simulator core makes out to run control, installed
// through platform::Seam<SimulatorHooks>; a test installs a recorder. With none
// installed, halts and boxes do nothing, exception handling is on and break on
// IO never breaks.

#include "platform/Seam.h"

namespace simulator {

struct SimulatorHooks {
    virtual ~SimulatorHooks() = default;
    // Stops any run at once (the window's Halt command), nested in the caller.
    virtual void HaltSimulator() { }
    // HaltSimulator, then a box with the text captioned SimulatorCaption.
    virtual void HaltSimulatorWithMessage(const char* text)
    {
        (void)text;
        HaltSimulator();
    }
    // RTE at interrupt mask level: switches that service lamp off.
    virtual void EndInterruptService(int level) { (void)level; }
    // The exception handling option of run control.
    virtual bool IsExceptionHandlingEnabled() { return true; }
    // An access to an IO bank: true when break on IO halted a run, in this
    // access or in an earlier one of the same step; the memory map then skips
    // the access.
    virtual bool BreakOnIoAccess() { return false; }
    // The text of one disassembled instruction, for the disassembly line
    // being built (the caller has written the address column already).
    virtual void AppendDisassemblyText(const char* text) { (void)text; }
};

}  // namespace simulator

// The names the core calls; they forward to the installed hooks.
void HaltSimulator();
void HaltSimulatorWithMessage(const char* text);
void EndInterruptService(int level);
bool IsExceptionHandlingEnabled();
bool BreakOnIoAccess();
void AppendDisassemblyText(const char* text);
