#include "shell/FrameServices.h"

#include "platform/Calls.h"
#include "shell/Commands.h"
#include "shell/Frame.h"
#include "shell/MessageBoxes.h"
#include "shell/OutputWindow.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <string>

void FrameServices::AppendOutputText(const char* text)
{
    if (!text)
        return;
    // Windows belong to the user-interface thread; text from elsewhere waits for it.
    if (QCoreApplication::instance() &&
        QThread::currentThread() != QCoreApplication::instance()->thread()) {
        // The text is copied because the caller's buffer may be gone when the call runs.
        // OutputWindow is read only then, as it may have opened or closed meanwhile.
        platform::PostCall(QCoreApplication::instance(), [copy = std::string(text)] {
            if (OutputWindow)
                OutputWindow->Append(copy.c_str());
        });
        return;
    }
    if (OutputWindow)
        OutputWindow->Append(text);
}

void FrameServices::ProgramFatalError(const char* text)
{
    ShowFatalErrorBox(text);
    if (FrameWindow)
        FrameWindow->sendCommand(IDM_EXIT);
}

// The leading :: is needed; without it the method would call itself.
void FrameServices::ProgramWarningBox(const char* text) { ::ProgramWarningBox(text); }

void FrameServices::ProgramErrorBox(const char* text) { ::ProgramErrorBox(text); }

void FrameServices::EndProcess(int exitCode)
{
    // _Exit runs no destructors or exit handlers and need not flush, so open streams are flushed
    // first.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}
