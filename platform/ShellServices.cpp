#include "platform/ShellServices.h"

#include <cstdlib>

namespace platform {
namespace {
ShellServices* installed = nullptr;
}

ShellServices* SetShellServices(ShellServices* services)
{
    ShellServices* previous = installed;
    installed = services;
    return previous;
}

ShellServices* GetShellServices() { return installed; }

}  // namespace platform

void AppendOutputText(const char* text)
{
    if (platform::ShellServices* s = platform::GetShellServices(); s && text)
        s->AppendOutputText(text);
}

void ProgramFatalError(const char* text)
{
    if (platform::ShellServices* s = platform::GetShellServices())
        s->ProgramFatalError(text ? text : "");
}

void EndProcessAfterFatalError(int exitCode)
{
    if (platform::ShellServices* s = platform::GetShellServices())
        s->EndProcess(exitCode);
    else
        std::exit(exitCode);
}
