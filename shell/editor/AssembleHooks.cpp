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

void InstallAssembleHooks(ShellHooks& hooks)
{
    AssembleServices& assemble = GetAssembleCommandState().services;
    assemble.ClearErrorArrows = [] { ClearErrorArrows(); };
    assemble.SaveEditorsForAssembly = [] { SaveEditorsForAssembly(); };
    assemble.ClearOutputWindow = [] { ClearOutputWindow(); };
    assemble.SetStatusText = [](const char* text) { SetStatusText(text); };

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
