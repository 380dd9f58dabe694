#pragma once
// Calls that the headless cores (assembler, simulator) make out to the IDE shell.
// The program installs the frame's implementation through
// platform::Seam<ShellServices>; a test installs a recorder with ScopedInstall.
// The defaults are a run with no shell: output is dropped, as it is while no
// Output window exists, and a fatal error ends nothing.

#include "platform/Seam.h"

namespace platform {

struct ShellServices {
    virtual ~ShellServices() = default;
    // Text for the Output window; callers end their lines with "\n" themselves.
    virtual void AppendOutputText(const char* text) { (void)text; }
    // Shows the fatal-error box and asks the frame to exit; returns to the caller.
    virtual void ProgramFatalError(const char* text) { (void)text; }
    // The shell's warning and error boxes, titled with the program title; each
    // returns when it is closed (the simulator's unsupported-instruction report,
    // the device binding's and the target description's refusals).
    virtual void ProgramWarningBox(const char* text) { (void)text; }
    virtual void ProgramErrorBox(const char* text) { (void)text; }
    // Ends the process after a fatal error. A test records the code instead, and
    // the caller then unwinds as if the process had ended.
    virtual void EndProcess(int exitCode) { (void)exitCode; }
};

}  // namespace platform

// The names the cores call. They forward to the installed services.
void AppendOutputText(const char* text);
void ProgramFatalError(const char* text);
void EndProcessAfterFatalError(int exitCode);
// The shell's error box (ProgramErrorBox is the shell's own function).
void ShellErrorBox(const char* text);
