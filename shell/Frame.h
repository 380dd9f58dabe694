#pragma once
// The program's frame: MDI client, menu bar built from the menu table, two-part
// status bar, the shell's own commands, menu state, caption and the close sequence
// that asks every child first.

#include "platform/MdiFrame.h"
#include "shell/FileDialogs.h"

#include <cstdint>
#include <map>

class QMenu;
class QAction;
class StatusBar;

class Frame : public platform::MdiFrame {
    Q_OBJECT
public:
    Frame();
    ~Frame() override;

    int BuildMainMenu();
    void UpdateMenuState(QMenu* menu);
    void UpdateComPortMenu(QMenu* terminalMenu);
    void RefreshMdiMenu();
    void UpdateFrameTitle();
    void OpenSourceFileCommand();
    void NewSourceFileCommand();
    void SaveAllEditors();

    // The menu item of a command, or null.
    QAction* action(int id) const;
    QMenu* menu(int index) const;
    QMenu* terminalMenu() const { return terminal; }
    StatusBar* statusBarWindow() const { return status; }
    // The subwindow that holds a child widget, or null.
    platform::ChildSubWindow* subWindowOf(QWidget* child) const;

signals:
    // The frame closed with no child left: the program's loop may end.
    void closed();

protected:
    bool frameCommand(int id, intptr_t param, bool fromAccelerator, intptr_t& result) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct CommandRow {
        int first, last;  // a range of ids with one action
        void (Frame::*run)(int id, intptr_t param);
    };
    static const CommandRow commandTable[];

    void runNew(int, intptr_t);
    void runOpen(int, intptr_t);
    void runMenuKey(int id, intptr_t);
    void runClose(int, intptr_t);
    void runSaveAll(int, intptr_t);
    void runExit(int, intptr_t);
    void runComPort(int id, intptr_t);
    void runOpenTerminal(int, intptr_t param);
    void runSimulator(int, intptr_t);
    void runAssemble(int, intptr_t);
    void runCascade(int, intptr_t);
    void runTile(int, intptr_t);
    void runCloseAll(int, intptr_t);
    void runHelp(int, intptr_t);
    void runAbout(int, intptr_t);
    void runShowOutput(int, intptr_t);
    void runReloadFile(int, intptr_t);

    QMenu* buildMenu(const struct MenuSpec& spec, QWidget* parent);

    StatusBar* status;
    std::map<int, QAction*> actions;
    std::vector<QMenu*> menus;
    QMenu* terminal = nullptr;
};

// The one frame of the program, null while none exists.
extern Frame* FrameWindow;
extern QMdiArea* MdiClientWindow;
// The one simulator MDI child, set and cleared by the simulator window.
extern QWidget* SimulatorWindow;
