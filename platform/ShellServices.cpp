/*
 * Forwards the cores' plain calls to the ShellServices installed at that moment, looked up anew
 * each time.
 */
#include "platform/ShellServices.h"

namespace {
platform::ShellServices& Services() { return platform::Seam<platform::ShellServices>::Get(); }
}  // namespace

void AppendOutputText(const char* text)
{
    // Null is dropped here, while the box calls below pass an empty string instead.
    if (text)
        Services().AppendOutputText(text);
}

void ProgramFatalError(const char* text) { Services().ProgramFatalError(text ? text : ""); }

void EndProcessAfterFatalError(int exitCode) { Services().EndProcess(exitCode); }

void ShellErrorBox(const char* text) { Services().ProgramErrorBox(text ? text : ""); }
