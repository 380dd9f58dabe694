#pragma once
// The program on top of the subsystems: its entry, and the frame's hooks
// answered by the editors, the Assemble command, the terminal, the simulator
// window, the splash and the About box.

#include "shell/ShellHooks.h"

class QApplication;

struct SubsystemHooks final : ShellHooks {
    QWidget* OpenEditorWindow(int newFile, const char* path, int line) override;
    QWidget* FindEditorByPath(const char* path) override;
    const char* GetEditorFilePath(QWidget* child) override;
    bool AnyEditorOpen() override;
    void SaveModifiedEditors() override;
    void ClearErrorArrows() override;
    void AssembleSourceFile(const char* path) override;
    void ResetDebugTarget() override;
    void SetDebugTarget(int command) override;
    int LoadTargetImage(const char* path) override;
    QWidget* CreateSimulatorWindow(const char* loadFilePath) override;
    QWidget* OpenTerminalWindow(int portIndex) override;
    int ProbeComPort(int portIndex) override;
    int SetTargetType(int type) override;
    void ShowSplash(QWidget* frame) override;
    void ShowAboutBox() override;
};

// Installs the subsystems' hooks: the frame's, and those each subsystem's
// windows give the headless cores.
void InstallSubsystems();

// The start-up steps, then the loop; returns the loop's result as the exit code.
int WinMain(QApplication& app);
