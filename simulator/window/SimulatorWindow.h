#pragma once
// The simulator window: the one MDI child that shows the front panel. It draws
// the panel model (SimulatorPanel.h) and turns clicks, menus and the toolbar
// into the commands of run control, the loader and the breakpoints; it keeps
// no state of its own beyond its widgets.

#include "platform/MdiChild.h"
#include "simulator/PanelEditing.h"
#include "simulator/SimulatorPanel.h"

#include <QFont>
#include <QPixmap>
#include <QStaticText>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <string>

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;
class QToolBar;

class SimulatorChild final : public QWidget,
                             public platform::MdiChild,
                             public simulator::PanelView {
    Q_OBJECT
public:
    // Creates the window as its creation steps say, or answers null (with the
    // memory box when target memory cannot be had). It becomes SimulatorWindow.
    static SimulatorChild* Create();
    ~SimulatorChild() override;

    intptr_t command(int id, intptr_t param, bool fromAccelerator) override;
    void updateMenuState(platform::MenuState& menus) override;
    // Loads an S-record file as the IDE's Simulator command does: the loader's
    // result, after its box when the file failed.
    int LoadFile(const char* path);

    // The frame activated this window: the reload question.
    void Activated();
    // One tick of the run timer, with the edits brought up to date.
    void RunTimerTick();

    // The fixed size of the panel's client area, toolbar included.
    static QSize PanelSize();

    // Tests and the snapshot tool reach the parts through these.
    QWidget* control(int id) const;
    QToolBar* toolbar() const { return toolBar; }
    QAction* toolbarAction(int command) const;
    const QTimer& runControlTimer() const { return runTimer; }
    // Shows a context menu and answers the chosen id (0: dismissed). Tests
    // replace it to read the menu and choose.
    std::function<int(QMenu& menu, const QPoint& globalPos)> trackMenu;
    // The panel's own fonts and their metrics.
    const QFont& viewFont() const { return fontView; }

    // SimulatorView: the run timer, the toolbar and buttons, the boxes.
    void StartRunTimer(int id) override;
    void StopRunTimer(int id) override;
    void UpdateToolbarButtons() override;
    void FocusSimulatorWindow() override;
    void MessageBox(const char* text, const char* caption, int icon) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

    // PanelView: what changed reaches the widgets.
    void InvalidatePanel(const PanelRect& rect) override;
    void RegisterTextChanged(int index) override;
    void RowAddressChanged(int row) override;
    void CellChanged(int cell) override;
    void ButtonsChanged() override;

private:
    SimulatorChild();
    void CreateSimulatorFonts();
    void CreateSimulatorControls();
    void CreateSimulatorToolbar();
    // Edits get their texts once per command or tick, not once per instruction.
    void FlushEdits();
    void LoadEpilogue();
    void ReloadCommand();
    void SetupCommand();  // the Target Setup dialog, then the load file again
    void ApplyChanges();
    // The halted panel's editing: a byte typed into a cell, the arrows between
    // cells, the dump's scroll bars and the "mem"/"set" address entry.
    void CellEdited(int cell, const QString& text);
    void MoveCellFocus(int command);
    void ScrollBarAction(int id, int action);
    void Scroll(int id, ScrollRequest request, int thumb);
    void ShowDumpAtScrollBars();
    void AddressEntry();
    void LineMenu(int line, const QPoint& globalPos);
    void GeneralMenu(const QPoint& globalPos);

    struct CachedText {
        std::string source;
        QStaticText text;
    };
    CachedText textCache[DisassemblyLineCount + StackViewRows];
    QPixmap background;
    QFont fontView;
    QFont fontButton;
    QToolBar* toolBar = nullptr;
    std::map<int, QWidget*> controls;
    QLineEdit* registerEdits[RegisterEditCount] = {};
    QLineEdit* rowEdits[DumpRows] = {};
    QLineEdit* cellEdits[DumpCells] = {};
    QPushButton* stepButton = nullptr;
    QPushButton* applyButton = nullptr;
    QTimer runTimer;
    uint32_t dirtyRegisters = 0;
    uint64_t dirtyCells = 0;
    unsigned dirtyRows = 0;
    bool firstActivationSeen = false;
    simulator::SimulatorView* previousView = nullptr;
};

// Loads into the window: 1 when the file loaded (or there is no window), 0
// when the load failed.
int LoadFileIntoSimulator(const char* path);

// The window once, added to the frame; null without a frame or when creation
// fails.
QWidget* CreateSimulatorWindow();
// Installs run control as the core's hooks and the window's sides of the
// target description and the debug target.
void InstallSimulatorHooks();
