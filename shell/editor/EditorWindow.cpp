/*
 * Opens source files as MDI children and takes each through loading, editing, saving, backup and
 * closing. OpenEditorWindow activates the editor that already holds a path, or has
 * EditorChild::Create build and load one and then gives it a subwindow. From there the component's
 * notifications keep the modified flag, folds, frame title and caret text current. Saves go
 * through SaveEditorFile; what the caller then does with the backup decides what a No at the close
 * question can undo. The shared editor list holds raw pointers, so an editor leaves it on closing
 * as well as on destruction, and EditorOf checks a pointer against it.
 */
#include "shell/editor/EditorWindow.h"

#include "base/StringUtils.h"
#include "platform/Calls.h"
#include "platform/Seam.h"
#include "shell/AssembleCommand.h"
#include "shell/Commands.h"
#include "shell/FileDialogs.h"
#include "shell/Frame.h"
#include "shell/MessageBoxes.h"
#include "shell/StatusBar.h"
#include "shell/editor/AskAboutSaveDialog.h"
#include "shell/editor/EditorSetup.h"
#include "shell/editor/FindDialog.h"
#include "shell/editor/FindReplaceState.h"
#include "shell/editor/PrintEditor.h"
#include "shell/editor/SaveQuestion.h"

#include <Qsci/qsciscintillabase.h>

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

using Sci = QsciScintillaBase;

namespace {

constexpr int SaveChunk = 0x20000;

// Edit commands that are one message to the component.
struct ComponentCommand {
    int id;
    unsigned message;
};
const ComponentCommand ComponentCommands[] = {
    {IDM_CUT, Sci::SCI_CUT},
    {IDM_COPY, Sci::SCI_COPY},
    {IDM_PASTE, Sci::SCI_PASTE},
    {IDM_DELETE, Sci::SCI_CLEAR},
    {IDM_SELECTALL, Sci::SCI_SELECTALL},
};

struct ArrowCommand {
    int id;
    int key;
};
const ArrowCommand ArrowCommands[] = {
    {IDM_LEFT, Qt::Key_Left},
    {IDM_UP, Qt::Key_Up},
    {IDM_DOWN, Qt::Key_Down},
    {IDM_RIGHT, Qt::Key_Right},
};

// The message is sent later, when the component may be gone; the QPointer then reads null and the
// message is dropped. Both arguments are kept as plain numbers, so a pointer passed in one would
// have to stay valid until the call runs.
void PostToComponent(
    QsciScintillaBase* component, unsigned message, unsigned long w = 0, long l = 0)
{
    QPointer<QsciScintillaBase> target(component);
    platform::PostCall(component, [target, message, w, l] {
        if (target)
            target->SendScintilla(message, w, l);
    });
}

void PostCommand(EditorChild* editor, int id, intptr_t param)
{
    QPointer<EditorChild> target(editor);
    platform::PostCall(editor, [target, id, param] {
        if (target)
            target->command(id, param, false);
    });
}

void RefreshFrameTitle()
{
    if (FrameWindow)
        FrameWindow->UpdateFrameTitle();
}

}  // namespace

EditorState& GetEditorState()
{
    static EditorState state;
    return state;
}

void ClearEditorList() { GetEditorState().editors.clear(); }

// Null counts as an empty path. The buffer has room for the source and its terminator, so this
// relies on NormalizePath not lengthening the path. The resize then cuts the string at the first
// zero byte; without it the unused tail would take part in comparisons.
std::string NormalizedPath(const char* path)
{
    std::string source(path ? path : "");
    std::string result(source.size() + 1, '\0');
    NormalizePath(result.data(), source.data());
    result.resize(std::char_traits<char>::length(result.c_str()));
    return result;
}

// Compares with case, unlike FindEditorByPath: "Main.asm" and "main.asm" are two files here and
// one there.
bool IsSameEditorPath(const EditorWindowData& editor, const char* path)
{
    return NormalizedPath(editor.path.c_str()) == NormalizedPath(path);
}

EditorChild::EditorChild() { setObjectName(EditorWindowClassName); }

EditorChild::~EditorChild()
{
    // Nothing may reach this record once it is going: neither the component's
    // last notifications nor an activation while the subwindow goes away.
    QObject::disconnect(qApp, nullptr, this, nullptr);
    // The component is deleted here, while d still exists. Left to QWidget's destructor as an
    // ordinary child, it would go after this class's members had been destroyed.
    if (d.component) {
        d.component->disconnect(this);
        delete d.component;
        d.component = nullptr;
    }
    if (FrameWindow)
        QObject::disconnect(FrameWindow->mdiClient(), nullptr, this, nullptr);
    LeaveEditorList();
}

// Runs twice for an editor that is closed and later deleted, from closeEvent and from the
// destructor. The second pass finds nothing to remove, so it must stay harmless to repeat.
void EditorChild::LeaveEditorList()
{
    auto& list = GetEditorState().editors;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    ForgetWalkEditor(GetFindReplaceState(), this);
    // The last editor's caret position goes with it.
    if (list.empty())
        SetStatusPartText(1, "");
}

void EditorChild::closeEvent(QCloseEvent* event)
{
    // The widget itself goes later, from the event loop.
    LeaveEditorList();
    QWidget::closeEvent(event);
}

// The record is filled in a local first, so the failures before the widget is made need no
// clean-up. After that point a failure has to delete the editor.
EditorChild* EditorChild::Create(int newFile, const char* path)
{
    std::string chosen;
    if (path && *path) {
        chosen = path;
    } else {
        SourceFileDialog& record = GetFileDialogState().sourceDialog;
        if (!BrowseSourceFileOpen(record, nullptr, GetSourceFileFilter()))
            return nullptr;
        chosen = record.fileName;
    }
    EditorWindowData d;
    d.title = GetFileNamePart(chosen.c_str());
    d.path = NormalizedPath(chosen.c_str());
    // A new file skips these checks because it need not exist yet. For an existing one, missing
    // and unreadable are refused with a box, while unwritable only makes the editor read-only.
    if (!newFile) {
        if (!FileExists(d.path)) {
            ProgramErrorBoxF("File '%s' can't be accessed", d.path.c_str());
            return nullptr;
        }
        if (!FileReadable(d.path)) {
            ProgramErrorBoxF("File '%s', no Read permission", d.path.c_str());
            return nullptr;
        }
        if (!FileWritable(d.path))
            d.readOnly = 1;
    }
    d.fileType = GetSourceFileType(d.path.c_str());

    auto* editor = new EditorChild;
    editor->d = d;
    editor->setWindowTitle(QString::fromUtf8(d.title.c_str()) + (d.readOnly ? " (Read Only)" : ""));
    auto* component = new QsciScintillaBase(editor);
    component->setObjectName(EditorComponentClassName);
    auto* layout = new QVBoxLayout(editor);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(component);
    editor->d.component = component;
    editor->setFocusProxy(component);

    SetupEditorComponent(editor->d);
    editor->ConnectNotifications();
    GetEditorState().editors.push_back(editor);
    // Only a negative result is a failure. Zero means there is no file on disk, and the editor
    // goes on with empty text.
    if (editor->LoadEditorFile(true) < 0) {
        delete editor;  // leaves the list on the way
        return nullptr;
    }
    component->setFocus();
    if (editor->d.readOnly) {
        // Set after loading, because a read-only component would refuse the text. Returning here
        // also leaves backupPath empty, which turns MakeBackupCopy and the unlink in DeleteBackup
        // into no-ops for this editor.
        component->SendScintilla(Sci::SCI_SETREADONLY, 1);
        return editor;
    }
    editor->d.backupPath = FormBackupPath(editor->d.path);
    editor->MakeBackupCopy();
    return editor;
}

void EditorChild::ConnectNotifications()
{
    QsciScintillaBase* c = d.component;
    connect(c, &Sci::SCN_CHARADDED, this, [this](int ch) {
        MaintainIndentation(d, ch);
        Notified();
    });
    // The modified flag follows the component's save point, so undoing back to the last saved text
    // clears it again without a save.
    connect(c, &Sci::SCN_SAVEPOINTREACHED, this, [this] {
        d.modified = 0;
        Notified();
    });
    connect(c, &Sci::SCN_SAVEPOINTLEFT, this, [this] {
        d.modified = 1;
        Notified();
    });
    connect(c, &Sci::SCN_UPDATEUI, this, [this](int updated) {
        // Fold levels are worked out again just for content changes; the notification also comes
        // for mere caret moves and scrolling, which need only the braces and the caret position.
        if (updated & Sci::SC_UPDATE_CONTENT)
            UpdateAdaFoldLevels(d);
        HighlightBraces(d);
        ShowCaretPosition(d.component);
        Notified();
    });
    connect(c, &Sci::SCN_MODIFIED, this,
        [this](
            int, int type, const char*, int, int, int line, int levelNow, int levelPrev, int, int) {
            if (type & Sci::SC_MOD_CHANGEFOLD)
                FoldChanged(d, line, levelNow, levelPrev);
            Notified();
        });
    connect(c, &Sci::SCN_MARGINCLICK, this, [this](int position, int modifiers, int margin) {
        if (margin == 2)
            FoldMarginClick(d, position, modifiers);
        Notified();
    });
    connect(c, &Sci::SCN_STYLENEEDED, this, [this](int position) { StyleAsmText(d, position); });
    // The focus goes straight to the component, this window's focus proxy, so
    // the window itself never sees it arrive.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now == d.component)
            ShowCaretPosition(d.component);
    });
}

void EditorChild::Notified() { RefreshFrameTitle(); }

// 1 loaded; 0 no file yet (a new one); -1 the file could not be read, said so
// when reporting, and the editor's text is left as it was.
int EditorChild::LoadEditorFile(bool reporting)
{
    std::string text, error;
    ReadResult read = ReadWholeFile(d.path, text, error);
    if (read == ReadResult::Missing)
        return 0;
    if (read == ReadResult::Failed) {
        if (reporting)
            ProgramErrorBox(("File '" + d.path + "' can't be read (" + error + ")").c_str());
        return -1;
    }
    SetStatusText("Loading file, please wait...");
    QsciScintillaBase* c = d.component;
    c->SendScintilla(Sci::SCI_CANCEL);
    // Undo collection is off while the text is replaced, so the load itself cannot be undone.
    // Afterwards the old history is emptied too, since its steps refer to the previous text, and
    // the save point marks the loaded text as unmodified.
    c->SendScintilla(Sci::SCI_SETUNDOCOLLECTION, 0);
    c->SendScintilla(Sci::SCI_CLEARALL);
    // With its length: a zero byte in the file does not end the text.
    if (!text.empty())
        c->SendScintilla(Sci::SCI_APPENDTEXT, text.size(), text.data());
    UpdateAdaFoldLevels(d);
    c->SendScintilla(Sci::SCI_SETUNDOCOLLECTION, 1);
    c->setFocus();
    c->SendScintilla(Sci::SCI_EMPTYUNDOBUFFER);
    c->SendScintilla(Sci::SCI_SETSAVEPOINT);
    c->SendScintilla(Sci::SCI_GOTOPOS, 0);
    FileWriteTime time = 0;
    GetFileWriteTime(d.path, time);
    // Both times start from the file as just loaded; later checks compare against them.
    d.savedTime = d.knownTime = time;
    SetStatusReady();
    return 1;
}

int EditorChild::SaveEditorFile()
{
    QsciScintillaBase* c = d.component;
    long length = c->SendScintilla(Sci::SCI_GETLENGTH);
    std::string text;
    text.reserve(static_cast<size_t>(length));
    std::vector<char> piece(SaveChunk + 1);
    // The text is fetched in pieces of 0x20000 (131072) bytes: a document of 300000 bytes takes
    // pieces of 131072, 131072 and 37856. The component ends each piece with a zero byte, hence
    // the extra byte in the buffer. Appending by length keeps zero bytes that belong to the text.
    for (long at = 0; at < length; at += SaveChunk) {
        long end = std::min(length, at + SaveChunk);
        c->SendScintilla(Sci::SCI_GETTEXTRANGE, at, end, piece.data());
        text.append(piece.data(), static_cast<size_t>(end - at));
    }
    std::string error;
    // In a directory that takes no new file the edits still go in place: the
    // user's work is saved where it is, and the backup copy keeps the old text.
    if (!WriteFileSafely(d.path, text, error, ClosedDirectory::WriteInPlace)) {
        ProgramErrorBoxF("Can't write to file '%s', is file write protected?", d.path.c_str());
        return 0;
    }
    // Reached only after a successful write. A failed one returns earlier, so the document still
    // counts as modified and the recorded times stay as they were.
    c->SendScintilla(Sci::SCI_SETSAVEPOINT);
    FileWriteTime time = 0;
    GetFileWriteTime(d.path, time);
    // backupTime is provisional here: a MakeBackupCopy that succeeds afterwards replaces it with
    // the time of the backup file itself.
    d.savedTime = d.backupTime = d.knownTime = time;
    return 1;
}

// Copies the file on disk, not the text in the component, so it has to follow a load or a
// completed save. A failed copy shows no box; it clears backupMade, and RestoreFromBackup then
// refuses to use the backup.
void EditorChild::MakeBackupCopy()
{
    if (d.backupPath.empty())
        return;
    std::string error;
    if (!CopyFileSafely(d.path, d.backupPath, error)) {
        // What is on disk under the backup name is no longer this file's last save.
        d.backupMade = false;
        return;
    }
    d.backupMade = true;
    d.savedSinceBackup = false;
    GetFileWriteTime(d.backupPath, d.backupTime);
}

// 1 when the file holds the backup's text again.
int EditorChild::RestoreFromBackup()
{
    if (d.backupPath.empty())
        return 0;
    if (!d.backupMade) {
        ProgramWarningBoxF(
            "No backup copy of '%s' could be made, the file keeps the text last saved",
            d.path.c_str());
        return 0;
    }
    std::string error;
    if (!CopyFileSafely(d.backupPath, d.path, error)) {
        ProgramErrorBox(("Can't restore file '" + d.path + "' from its backup copy '" +
            d.backupPath + "', which is kept (" + error + ")")
                            .c_str());
        return 0;
    }
    d.savedTime = d.backupTime;
    return 1;
}

void EditorChild::DeleteBackup()
{
    // While the file is gone the backup is the last copy on disk.
    if (!d.backupPath.empty() && d.backupMade && FileExists(d.path))
        unlink(d.backupPath.c_str());
    d.backupMade = false;
}

void EditorChild::Activated()
{
    // A modal box inside the activation leaves the MDI area's activation half
    // done: later clicks would not activate and keys would stay here. Nor may it
    // open before the click that activated the editor has ended.
    QPointer<EditorChild> self(this);
    platform::PostCallAfterClick(this, [self] {
        if (self)
            self->CheckOutsideChange();
    });
}

// The question box runs its own event loop, in which another activation can post a second check.
// The checkingOutside flag makes that one return at once instead of stacking a second box.
void EditorChild::CheckOutsideChange()
{
    if (checkingOutside)
        return;
    checkingOutside = true;
    if (IsChangedOutside(d)) {
        if (ProgramQuestionBoxF("File '%s' has been changed outside the editor, reload it?",
                d.title.c_str()) == platform::IDYES) {
            // The backup is renewed only when text was really loaded. If the file is missing (0)
            // or unreadable (-1), the earlier backup stays.
            if (LoadEditorFile(true) > 0)
                MakeBackupCopy();
        } else {
            // Declining records the time now on disk as known but leaves savedTime alone, so the
            // record still tells the editor's own last save from the other program's.
            GetFileWriteTime(d.path, d.knownTime);
        }
    }
    checkingOutside = false;
    update();
    RefreshFrameTitle();
}

// True lets the window close; a save that fails after a Yes is what makes it false. The backup is
// deleted as part of closing, so this is more than a query and must not be called just to test
// whether an editor could close.
bool EditorChild::queryClose()
{
    if (NeedsSaveQuestion(d)) {
        const int answer = platform::Seam<EditorQuestions>::Get().AskAboutSave(d);
        if (answer == 1) {
            // A save that fails keeps the editor, its text and the backup.
            if (!SaveEditorFile())
                return false;
            DeleteBackup();
        } else if (answer == 0) {
            // Only the editor's own saves for assembling are undone: a file it has
            // not written since the backup holds that text already, or another
            // program's newer one, which a copy would destroy.
            if (!d.savedSinceBackup || RestoreFromBackup())
                DeleteBackup();
        } else {
            DeleteBackup();
        }
    } else {
        DeleteBackup();
    }
    return true;
}

int EditorChild::SaveAs()
{
    SourceFileDialog& record = GetFileDialogState().sourceDialog;
    // Cancelling returns before title or path has been touched, so the editor keeps its present
    // file.
    if (!BrowseSourceFileSave(record, d.path.c_str(), 1, GetSourceFileFilter()))
        return 0;
    d.title =
        record.fileTitle.empty() ? GetFileNamePart(record.fileName.c_str()) : record.fileTitle;
    d.path = NormalizedPath(record.fileName.c_str());
    setWindowTitle(QString::fromUtf8(d.title.c_str()));
    return SaveCommand();
}

// An explicit save renews the backup, so it becomes the text that a later No goes back to. With an
// empty path SaveAs asks for one, stores it and calls back here.
int EditorChild::SaveCommand()
{
    if (d.path.empty())
        return SaveAs();
    int saved = SaveEditorFile();
    if (!saved)
        return 0;
    MakeBackupCopy();
    d.modified = 0;
    RefreshFrameTitle();
    return 1;
}

// Writes the file but leaves the backup alone and sets savedSinceBackup. For example: save, edit,
// assemble, then answer No on closing: the file on disk has the edit, and the backup brings back
// the text of the explicit save.
int EditorChild::SaveForAssembly()
{
    if (d.path.empty())
        return SaveAs();
    if (!SaveEditorFile())
        return 0;
    d.knownTime = d.savedTime;
    d.savedSinceBackup = true;
    return 1;
}

// The two tables are tried first, then the switch. Only the save commands return a meaningful
// result, 1 for saved and 0 for not; the others return 0 whether or not the id was known.
intptr_t EditorChild::command(int id, intptr_t param, bool)
{
    QsciScintillaBase* c = d.component;
    for (const ComponentCommand& row : ComponentCommands)
        if (row.id == id) {
            c->SendScintilla(row.message);
            return 0;
        }
    for (const ArrowCommand& row : ArrowCommands)
        if (row.id == id) {
            // sendEvent delivers before it returns, so the event can live on the stack. Going
            // through a key press gives the command the same effect as the key has in the
            // component.
            QKeyEvent press(QEvent::KeyPress, row.key, Qt::NoModifier);
            QCoreApplication::sendEvent(c, &press);
            return 0;
        }
    switch (id) {
    case IDM_SHOWLINE:
        c->SendScintilla(Sci::SCI_MARKERDELETEALL, LineArrowMarker);
        c->SendScintilla(Sci::SCI_MARKERADD, static_cast<unsigned long>(param), LineArrowMarker);
        c->SendScintilla(Sci::SCI_GOTOLINE, static_cast<unsigned long>(param));
        return 0;
    case IDM_SAVE: return SaveCommand();
    case IDM_SAVEAS: return SaveAs();
    case IDM_SAVEFORASSEMBLY: return SaveForAssembly();
    case IDM_PRINT: PrintEditor(this, 1); return 0;
    case IDM_FINDREPLACE: OpenFindDialog(this); return 0;
    default: return 0;
    }
}

void EditorChild::updateMenuState(platform::MenuState& menus)
{
    QsciScintillaBase* c = d.component;
    bool selection =
        c->SendScintilla(Sci::SCI_GETSELECTIONSTART) != c->SendScintilla(Sci::SCI_GETSELECTIONEND);
    menus.Enable(IDM_CUT, selection);
    menus.Enable(IDM_COPY, selection);
    menus.Enable(IDM_DELETE, selection);
    // The clipboard may hand out no data object at all, so the pointer is tested before it is
    // asked for text.
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    menus.Enable(IDM_PASTE, clip && clip->hasText());
    menus.Enable(IDM_SELECTALL, true);
    menus.Enable(IDM_FINDREPLACE, true);
    menus.Enable(IDM_SAVE, isModified());
    for (int id : {IDM_SAVEAS, IDM_CLOSE, IDM_PRINT, IDM_SAVEALL})
        menus.Enable(id, true);
}

bool EditorChild::isModified() const { return d.modified && !d.readOnly; }

bool EditorChild::isSameFile(const char* path) const { return IsSameEditorPath(d, path); }

void EditorChild::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The component is null until Create has assigned it.
    if (!d.component)
        return;
    d.component->setFocus();
    ShowCaretPosition(d.component);
}

// Returns the editor for the path, or null when there is no frame, the dialog was cancelled or the
// file could not be opened. A line of -1 means no particular line; other values count from zero.
QWidget* OpenEditorWindow(int newFile, const char* path, int line)
{
    EditorState& state = GetEditorState();
    state.NewFileFlag = newFile;
    if (!FrameWindow)
        return nullptr;
    if (!newFile && path) {
        for (EditorChild* editor : state.editors)
            if (editor->isSameFile(path)) {
                if (platform::ChildSubWindow* sub = FrameWindow->subWindowOf(editor))
                    FrameWindow->mdiClient()->setActiveSubWindow(sub);
                editor->component()->setFocus();
                if (line != -1)
                    PostCommand(editor, IDM_SHOWLINE, line);
                return editor;
            }
    }
    EditorChild* editor = EditorChild::Create(newFile, path);
    if (!editor)
        return nullptr;
    platform::ChildSubWindow* sub = FrameWindow->addChild(editor);
    sub->setGeometry(state.nextX, state.nextY, 800, 400);
    // New windows step down and right by 20: 200, 220, 240, 260, 280. The next step gives 300,
    // which is over 280, so both coordinates go back to 200 and the sixth window covers the first.
    state.nextX += 20;
    state.nextY += 20;
    if (state.nextX <= 0 || state.nextX > 280)
        state.nextX = state.nextY = 200;
    // The editor is the connection's context object, so Qt drops the connection with it and the
    // captured pointer is not used after that. The signal also comes with null when no subwindow
    // is active.
    QObject::connect(FrameWindow->mdiClient(), &QMdiArea::subWindowActivated, editor,
        [editor](QMdiSubWindow* window) {
            if (window && window->widget() == editor)
                editor->Activated();
        });
    // Saving at once puts a new file on disk, and the save command makes its first backup.
    if (newFile)
        editor->command(IDM_SAVE, 0, false);
    QsciScintillaBase* c = editor->component();
    PostToComponent(c, Sci::SCI_MARKERDELETEALL, LineArrowMarker);
    if (line == -1) {
        PostCommand(editor, IDM_SHOWLINE, 0);
        PostToComponent(c, Sci::SCI_MARKERDELETEALL, LineArrowMarker);
    } else {
        PostCommand(editor, IDM_SHOWLINE, line);
    }
    RefreshFrameTitle();
    return editor;
}

// Compares addresses without looking into the widget, so it can be asked about a pointer whose
// editor may already be destroyed. The save loops below depend on that.
EditorChild* EditorOf(QWidget* window)
{
    const auto& list = GetEditorState().editors;
    for (EditorChild* editor : list)
        if (editor == window)
            return editor;
    return nullptr;
}

EditorChild* GetTopEditorWindow()
{
    if (!FrameWindow)
        return nullptr;
    platform::ChildSubWindow* top = FrameWindow->topChild();
    return top ? EditorOf(top->widget()) : nullptr;
}

// The returned text belongs to the editor's record. It is valid only until the path changes or the
// editor is destroyed, so copy it to keep it.
const char* GetEditorFilePath(QWidget* window)
{
    EditorChild* editor = EditorOf(window);
    return editor ? editor->data().path.c_str() : nullptr;
}

QWidget* FindEditorByPath(const char* path)
{
    std::string wanted = NormalizedPath(path);
    for (EditorChild* editor : GetEditorState().editors) {
        std::string have = NormalizedPath(editor->data().path.c_str());
        // Comparing sizes first is required, not just quicker: std::equal gets no end for the
        // second path and would read past a shorter one.
        if (have.size() == wanted.size() &&
            std::equal(have.begin(), have.end(), wanted.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                    std::tolower(static_cast<unsigned char>(b));
            }))
            return editor;
    }
    return nullptr;
}

void ClearErrorArrows()
{
    for (EditorChild* editor : GetEditorState().editors)
        PostToComponent(editor->component(), Sci::SCI_MARKERDELETEALL, LineArrowMarker);
}

void SaveModifiedEditors()
{
    // The loop walks a copy because a save can open a box or a dialog, and an editor closed
    // meanwhile would change the list under the iteration. EditorOf then skips entries that have
    // left the list before they are dereferenced.
    std::vector<EditorChild*> editors = GetEditorState().editors;
    for (EditorChild* editor : editors)
        if (EditorOf(editor) && editor->data().modified)
            editor->command(IDM_SAVE, 0, false);
}

void SaveEditorsForAssembly()
{
    std::vector<EditorChild*> editors = GetEditorState().editors;
    // Editors of file type 0 are left unsaved. The others go through SaveForAssembly, so their
    // backups still hold the last explicit save or load.
    for (EditorChild* editor : editors)
        if (EditorOf(editor) && editor->data().fileType != 0 && editor->data().modified)
            editor->command(IDM_SAVEFORASSEMBLY, 0, false);
}

bool AnyEditorOpen() { return !GetEditorState().editors.empty(); }

void ShowCaretPosition(QsciScintillaBase* component)
{
    if (!component)
        return;
    // Editors in the background wake too (the error arrows are cleared in all).
    if (FrameWindow) {
        platform::ChildSubWindow* active = FrameWindow->activeChild();
        if (!active || active->widget() != component->parentWidget())
            return;
    }
    long caret = component->SendScintilla(Sci::SCI_GETCURRENTPOS);
    long line = component->SendScintilla(Sci::SCI_LINEFROMPOSITION, caret);
    // Positions count bytes, so a tab is one column and a character of two UTF-8 bytes is two.
    // Caret 57 on line index 4 that starts at 50 gives "Ln 5 Col 8".
    long column = caret - component->SendScintilla(Sci::SCI_POSITIONFROMLINE, line);
    char text[64];
    std::snprintf(text, sizeof text, "Ln %ld Col %ld", line + 1, column + 1);
    SetStatusPartText(1, text);
}

namespace {
struct DialogQuestions final : EditorQuestions {
    int AskAboutSave(const EditorWindowData& editor) override
    {
        return ::AskAboutSave(editor.title.c_str());
    }
};
}  // namespace

void InstallEditorHooks()
{
    static DialogQuestions questions;
    platform::Seam<EditorQuestions>::Install(&questions);
}
