#pragma once
// The frame's hooks as a test sees them, installed while the recorder lives:
// the editors it opens and the commands it hands on are recorded in order, an
// editor is a child the test gave a path, and the other answers are the test's.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "shell/ShellHooks.h"

struct OpenedEditor {
    int newFile;
    std::string path;
    int line;
    bool operator==(const OpenedEditor&) const = default;
};

struct RecordingShellHooks : ShellHooks {
    std::vector<OpenedEditor> opened;
    std::vector<std::string> calls;  // the other commands, as "name argument"
    int arrowClears = 0;
    std::vector<int> probedPorts;

    std::map<QWidget*, std::string> editorPaths;  // what GetEditorFilePath answers
    std::map<std::string, QWidget*> heldFiles;  // what FindEditorByPath answers
    bool editorsOpen = false;
    std::set<int> missingPorts;  // ProbeComPort finds every other port
    // The windows that opening an editor and creating the simulator make.
    std::function<QWidget*(const char* path)> makeEditor;
    std::function<QWidget*()> makeSimulator;

    platform::ScopedInstall<ShellHooks> install {*this};

    QWidget* OpenEditorWindow(int newFile, const char* path, int line) override
    {
        opened.push_back({newFile, path, line});
        return makeEditor ? makeEditor(path) : nullptr;
    }
    QWidget* FindEditorByPath(const char* path) override
    {
        auto it = heldFiles.find(path);
        return it == heldFiles.end() ? nullptr : it->second;
    }
    const char* GetEditorFilePath(QWidget* child) override
    {
        auto it = editorPaths.find(child);
        return it == editorPaths.end() ? nullptr : it->second.c_str();
    }
    bool AnyEditorOpen() override { return editorsOpen; }
    void SaveModifiedEditors() override { calls.push_back("save all"); }
    void ClearErrorArrows() override { ++arrowClears; }
    void AssembleSourceFile(const char* path) override
    {
        calls.push_back(std::string("assemble ") + (path ? path : "(ask)"));
    }
    void ResetDebugTarget() override { calls.push_back("reset"); }
    void SetDebugTarget(int command) override
    {
        calls.push_back("target " + std::to_string(command));
    }
    int LoadTargetImage(const char* path) override
    {
        calls.push_back(std::string("load ") + path);
        return 1;
    }
    QWidget* CreateSimulatorWindow(const char* path) override
    {
        calls.push_back(std::string("create ") + path);
        return makeSimulator ? makeSimulator() : nullptr;
    }
    QWidget* OpenTerminalWindow(int portIndex) override
    {
        calls.push_back("terminal " + std::to_string(portIndex));
        return nullptr;
    }
    int ProbeComPort(int portIndex) override
    {
        probedPorts.push_back(portIndex);
        return missingPorts.count(portIndex) ? 0 : 1;
    }
    int SetTargetType(int type) override
    {
        calls.push_back("target type " + std::to_string(type));
        return 0;
    }
};
