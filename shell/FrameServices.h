#pragma once
// The program's answers to the headless cores' calls out: Output text goes to the
// Output window, a fatal error shows its box and exits the frame, and the process
// then ends with the caller's code.

#include "platform/ShellServices.h"

class FrameServices final : public platform::ShellServices {
public:
    void AppendOutputText(const char* text) override;
    void ProgramFatalError(const char* text) override;
    void ProgramWarningBox(const char* text) override;
    void ProgramErrorBox(const char* text) override;
    void EndProcess(int exitCode) override;
};
