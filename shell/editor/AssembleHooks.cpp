/*
 * Connects the Assemble command and the debug target to the program's windows: two adapters pass
 * interface calls on to the shell's global functions or to Qt's override cursor, and the install
 * function registers one static instance of each by address.
 */
#include "shell/editor/AssembleHooks.h"

#include "platform/Seam.h"
#include "shell/AssembleCommand.h"
#include "shell/DebugTarget.h"
#include "shell/OutputWindow.h"
#include "shell/StatusBar.h"
#include "shell/editor/EditorWindow.h"
#include "simulator/MemoryMap.h"

#include <QApplication>
#include <QCursor>

namespace {

struct WindowAssembleServices final : AssembleServices {
    // The leading :: matters: without it the member would call itself without end.
    void ClearErrorArrows() override { ::ClearErrorArrows(); }
    void SaveEditorsForAssembly() override { ::SaveEditorsForAssembly(); }
    void ClearOutputWindow() override { ::ClearOutputWindow(); }
    void SetStatusText(const char* text) override { ::SetStatusText(text); }
};

}  // namespace

namespace {

struct FrameDebugTarget final : DebugTargetShell {
    void SetStatusText(const char* text) override { ::SetStatusText(text); }
    void SetWaitCursor(bool busy) override
    {
        // Qt keeps override cursors on a stack, so a true needs its own false: two trues and one
        // false leave the wait cursor showing.
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }
};

}  // namespace

void InstallAssembleHooks()
{
    static WindowAssembleServices assemble;
    platform::Seam<AssembleServices>::Install(&assemble);

    static FrameDebugTarget debugTarget;
    platform::Seam<DebugTargetShell>::Install(&debugTarget);
    // Until Debug > Simulator has run, reads of target memory read nothing.
    SetDebugTargetIsSimulator(IsSimulatorTarget());
}
