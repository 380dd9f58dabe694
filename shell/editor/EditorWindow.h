#pragma once
// The source editor: one MDI child per open file, around one editing component.
// It loads and saves the file, keeps a backup copy from the last explicit save
// or load, asks before closing a changed file, notices changes made by other
// programs, marks error lines and shows the caret position.

#include "platform/MdiChild.h"
#include "shell/editor/EditorWindowData.h"

#include <QWidget>

#include <functional>
#include <vector>

class QsciScintillaBase;

inline constexpr char EditorWindowClassName[] = "Wobrix##vuskDrawClass";
inline constexpr char EditorComponentClassName[] = "VuskEditorClass";
constexpr int LineArrowMarker = 3;

class EditorChild : public QWidget, public platform::MdiChild {
    Q_OBJECT
public:
    // Checks the file and loads it; null after the boxes that say why not.
    // Without a path the source open dialog asks for one.
    static EditorChild* Create(int newFile, const char* path);
    ~EditorChild() override;

    EditorWindowData& data() { return d; }
    QsciScintillaBase* component() const { return d.component; }

    intptr_t command(int id, intptr_t param, bool fromAccelerator) override;
    // The save question; what closing then does is done where the window closes.
    bool queryClose() override;
    void updateMenuState(platform::MenuState& menus) override;
    bool isModified() const override;
    bool isSameFile(const char* path) const override;

    int LoadEditorFile(bool reporting);
    int SaveEditorFile();
    void MakeBackupCopy();
    int RestoreFromBackup();
    // The editor became the active child: the outside-change check, once the
    // activation has finished.
    void Activated();
    void CheckOutsideChange();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    EditorChild();
    void ConnectNotifications();
    int SaveAs();
    int SaveCommand();
    int SaveForAssembly();
    void DeleteBackup();
    void Notified();
    // No list, and no walk of the find dialog, reaches the editor any more.
    void LeaveEditorList();

    EditorWindowData d;
    bool checkingOutside = false;
};

struct EditorState {
    std::vector<EditorChild*> editors;  // the editor list, in creation order
    int NewFileFlag = 0;
    int nextX = 200, nextY = 200;  // where the next editor opens
};

// The close question, installed through platform::Seam: the program installs
// the ASKABOUTSAVE dialog (InstallEditorHooks), a test its answers.
struct EditorQuestions {
    virtual ~EditorQuestions() = default;
    // 1 Yes (save), 0 No (restore), -1 Escape; with no one to ask, Escape, so
    // the editor and its text stay.
    virtual int AskAboutSave(const EditorWindowData& editor)
    {
        (void)editor;
        return -1;
    }
};

// The shell's one instance.
EditorState& GetEditorState();
void ClearEditorList();

QWidget* OpenEditorWindow(int newFile, const char* path, int line);
EditorChild* GetTopEditorWindow();
// The editor of a widget if it is in the editor list, else null.
EditorChild* EditorOf(QWidget* window);
const char* GetEditorFilePath(QWidget* window);
QWidget* FindEditorByPath(const char* path);
void ClearErrorArrows();
void SaveModifiedEditors();
void SaveEditorsForAssembly();
bool AnyEditorOpen();
void ShowCaretPosition(QsciScintillaBase* component);
bool IsSameEditorPath(const EditorWindowData& editor, const char* path);
std::string NormalizedPath(const char* path);

// Installs the close question's dialog.
void InstallEditorHooks();
