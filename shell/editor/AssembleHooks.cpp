#include "shell/editor/AssembleHooks.h"

#include "shell/AssembleCommand.h"
#include "shell/DebugTarget.h"
#include "shell/OutputWindow.h"
#include "shell/ShellHooks.h"
#include "shell/StatusBar.h"
#include "shell/editor/EditorWindow.h"
#include "simulator/MemoryMap.h"

#include <QApplication>
#include <QCursor>

namespace {

struct WindowAssembleServices final : AssembleServices {
    void ClearErrorArrows() override { ::ClearErrorArrows(); }
    void SaveEditorsForAssembly() override { ::SaveEditorsForAssembly(); }
    void ClearOutputWindow() override { ::ClearOutputWindow(); }
    void SetStatusText(const char* text) override { ::SetStatusText(text); }
};

}  // namespace

void InstallAssembleHooks(ShellHooks& hooks)
{
    static WindowAssembleServices assemble;
    platform::Seam<AssembleServices>::Install(&assemble);

    DebugTargetServices& debug = GetDebugTargetState().services;
    debug.SetStatusText = [](const char* text) { SetStatusText(text); };
    debug.SetWaitCursor = [](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    // Until Debug > Simulator has run, reads of target memory read nothing.
    SetDebugTargetIsSimulator(IsSimulatorTarget());

    hooks.AssembleSourceFile = [](const char* path) { AssembleSourceFile(path); };
    hooks.ResetDebugTarget = [] { ResetDebugTarget(); };
    hooks.SetDebugTarget = [](int command) { SetDebugTarget(command); };
    hooks.LoadTargetImage = [](const char* path) { return LoadTargetImage(path); };
}
