#pragma once
// Where the windows outside the frame's own code plug into it: the editors, the
// Assemble command and debug target, the terminal, the simulator window, the splash
// and the About box. Each is installed at start-up (InstallSubsystems in Startup.cpp);
// a command whose hook is not set does nothing, and a test sets the hooks it needs
// with fakes.

#include <functional>

class QWidget;

struct ShellHooks {
    // Editors. Widgets are the MDI children themselves (the widget inside the subwindow).
    std::function<QWidget*(int newFile, const char* path, int line)> OpenEditorWindow;
    std::function<QWidget*(const char* path)> FindEditorByPath;
    // The file of an editor; null when the child is no editor.
    std::function<const char*(QWidget* child)> GetEditorFilePath;
    std::function<bool()> AnyEditorOpen;
    std::function<void()> SaveModifiedEditors;
    std::function<void()> ClearErrorArrows;

    // Assemble command and debug target.
    std::function<void(const char* path)> AssembleSourceFile;  // null path: ask for one
    std::function<void()> ResetDebugTarget;
    std::function<void(int command)> SetDebugTarget;
    std::function<int(const char* path)> LoadTargetImage;

    // The simulator window: creates the one MDI child, which sets SimulatorWindow.
    std::function<QWidget*(const char* loadFilePath)> CreateSimulatorWindow;

    // Terminal and target type.
    std::function<QWidget*(int portIndex)> OpenTerminalWindow;
    std::function<int(int portIndex)> ProbeComPort;
    std::function<int(int type)> SetTargetType;

    // Splash at start-up (over the frame) and Help > About.
    std::function<void(QWidget* frame)> ShowSplash;
    std::function<void()> ShowAboutBox;
};
