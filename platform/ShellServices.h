#pragma once
// Calls that the headless cores (assembler, simulator) make out to the IDE shell.
// The program installs the frame's implementation; a test installs a recorder.
// With none installed, output is dropped, as it is while no Output window exists,
// and a fatal error ends nothing.

namespace platform {

struct ShellServices {
    virtual ~ShellServices() = default;
    // Text for the Output window; callers end their lines with "\n" themselves.
    virtual void AppendOutputText(const char* text) = 0;
    // Shows the fatal-error box and asks the frame to exit; returns to the caller.
    virtual void ProgramFatalError(const char* text) = 0;
    // Ends the process after a fatal error. A test records the code instead, and
    // the caller then unwinds as if the process had ended.
    virtual void EndProcess(int exitCode) = 0;
};

// Installs services and returns the ones installed before (null at first).
ShellServices* SetShellServices(ShellServices* services);
ShellServices* GetShellServices();

}  // namespace platform

// The names the cores call. They forward to the installed services.
void AppendOutputText(const char* text);
void ProgramFatalError(const char* text);
void EndProcessAfterFatalError(int exitCode);
