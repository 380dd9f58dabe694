#pragma once
// The shell's services of the test tools, which run without the IDE: the
// Output text goes to standard output and a fatal error to standard error.

#include <cstdio>

#include "platform/ShellServices.h"

struct ConsoleServices : platform::ShellServices {
    void AppendOutputText(const char* text) override { std::fputs(text, stdout); }
    void ProgramFatalError(const char* text) override
    {
        std::fprintf(stderr, "FATAL ERROR: %s\n", text);
    }
    // The run unwinds and the tool then fails.
    void EndProcess(int) override { }
};
