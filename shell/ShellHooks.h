#pragma once
// Where the windows that the frame does not own plug into it: the editors, the
// Assemble command and debug target, the terminal, the simulator window, the
// splash and the About box. The program installs the subsystems' answers
// through platform::Seam<ShellHooks> at start-up (InstallSubsystems in
// Program.cpp); the defaults are a frame without them, on which such a command
// does nothing, and a test installs a recorder.

#include "platform/Seam.h"

class QWidget;

struct ShellHooks {
    virtual ~ShellHooks() = default;

    // Editors. Widgets are the MDI children themselves (the widget inside the subwindow).
    virtual QWidget* OpenEditorWindow(int newFile, const char* path, int line)
    {
        (void)newFile, (void)path, (void)line;
        return nullptr;
    }
    virtual QWidget* FindEditorByPath(const char* path)
    {
        (void)path;
        return nullptr;
    }
    // The file of an editor; null when the child is no editor.
    virtual const char* GetEditorFilePath(QWidget* child)
    {
        (void)child;
        return nullptr;
    }
    virtual bool AnyEditorOpen() { return false; }
    virtual void SaveModifiedEditors() { }
    virtual void ClearErrorArrows() { }

    // Assemble command and debug target.
    virtual void AssembleSourceFile(const char* path) { (void)path; }  // null path: ask for one
    virtual void ResetDebugTarget() { }
    virtual void SetDebugTarget(int command) { (void)command; }
    virtual int LoadTargetImage(const char* path)
    {
        (void)path;
        return 0;
    }

    // The simulator window: creates the one MDI child, which sets SimulatorWindow.
    virtual QWidget* CreateSimulatorWindow(const char* loadFilePath)
    {
        (void)loadFilePath;
        return nullptr;
    }

    // Terminal and target type.
    virtual QWidget* OpenTerminalWindow(int portIndex)
    {
        (void)portIndex;
        return nullptr;
    }
    virtual int ProbeComPort(int portIndex)
    {
        (void)portIndex;
        return 0;
    }
    virtual int SetTargetType(int type)
    {
        (void)type;
        return 0;
    }

    // Splash at start-up (over the frame) and Help > About.
    virtual void ShowSplash(QWidget* frame) { (void)frame; }
    virtual void ShowAboutBox() { }
};
