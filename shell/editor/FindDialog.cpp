/*
 * Runs the modeless find and replace dialog and carries out its searches in the editing
 * components. FindReplaceState is shared by them all: ReadFindDialog copies the controls into it,
 * FillFindDialog copies it back, and the searches work from it rather than from the widgets. A
 * search sets the component's target range; a hit becomes the new target, which is then selected
 * or replaced. When all open documents are searched, walkText, walkStart and walkEditor remember
 * between clicks how far the walk over the editors has come.
 */
#include "shell/editor/FindDialog.h"

#include "platform/QtDialogs.h"
#include "shell/Frame.h"
#include "shell/MessageBoxes.h"
#include "shell/StatusBar.h"
#include "shell/WindowPlacement.h"
#include "shell/editor/EditorWindow.h"
#include "shell/editor/FindReplaceState.h"

#include <Qsci/qsciscintillabase.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

using Sci = QsciScintillaBase;

namespace {

constexpr unsigned long SearchWholeWord = 2;  // SCFIND_WHOLEWORD
constexpr unsigned long SearchMatchCase = 4;  // SCFIND_MATCHCASE

unsigned long SearchFlags(const FindReplaceState& s)
{
    return (s.wholeWord ? SearchWholeWord : 0) | (s.matchCase ? SearchMatchCase : 0);
}

// Searches from..to (backwards when to lies before from); true with the match as
// the component's target.
bool SearchInTarget(Sci* c, long from, long to, const FindReplaceState& s)
{
    c->SendScintilla(Sci::SCI_SETTARGETSTART, static_cast<unsigned long>(from));
    c->SendScintilla(Sci::SCI_SETTARGETEND, static_cast<unsigned long>(to));
    c->SendScintilla(Sci::SCI_SETSEARCHFLAGS, SearchFlags(s));
    // The component returns the match position or -1, so a match at position 0 counts as found.
    return c->SendScintilla(Sci::SCI_SEARCHINTARGET, std::strlen(s.findText), s.findText) >= 0;
}

long DocumentEnd(Sci* c)
{
    return c->SendScintilla(Sci::SCI_POSITIONFROMLINE,
        static_cast<unsigned long>(c->SendScintilla(Sci::SCI_GETLINECOUNT)));
}

// The component takes no change in a read-only editor, so a replacement there
// would select text that was never inserted.
bool RefuseReadOnly(EditorChild* editor, const char* failed)
{
    if (!editor->data().readOnly && !editor->component()->SendScintilla(Sci::SCI_GETREADONLY))
        return false;
    SetStatusText((std::string(failed) + ", the file is read only").c_str());
    return true;
}

std::string Bytes(const QString& text) { return text.toUtf8().toStdString(); }

void ActivateEditor(EditorChild* editor)
{
    if (!FrameWindow)
        return;
    if (platform::ChildSubWindow* sub = FrameWindow->subWindowOf(editor))
        FrameWindow->mdiClient()->setActiveSubWindow(sub);
}

}  // namespace

void HistoryComboBox::showPopup()
{
    // The list is refilled just before it opens, so it shows entries added since the last time.
    if (droppingDown)
        droppingDown();
    QComboBox::showPopup();
}

FindDialog::FindDialog(QWidget* owner) : QDialog(owner)
{
    setObjectName("EDITORFIND");
    platform::StayInTopLayer(this);
    setWindowTitle("Find/Replace");

    auto makeCombo = [this](int id, FindHistory& history) {
        auto* combo = new HistoryComboBox(this);
        combo->setObjectName(QString::number(id));
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setMinimumContentsLength(28);
        // This limits characters, while the state's buffers hold UTF-8 bytes. Text with longer
        // characters can still exceed them, which is why ReadFindDialog passes the buffer size
        // along.
        combo->lineEdit()->setMaxLength(FindTextSize - 1);
        // The history is captured by reference and read at each opening, so it must outlive the
        // combo box. clear() empties the edit line too; the first history entry is then set as its
        // text.
        combo->droppingDown = [combo, &history] {
            combo->clear();
            for (const char* entry : history)
                combo->addItem(QString::fromUtf8(entry));
            combo->setEditText(QString::fromUtf8(history[0]));
        };
        return combo;
    };
    FindReplaceState& s = GetFindReplaceState();
    findWhat = makeCombo(IDC_FINDWHAT, s.findHistory);
    replaceWith = makeCombo(IDC_REPLACEWITH, s.replaceHistory);

    auto makeButton = [this](int id, const char* label) {
        auto* button = new QPushButton(label, this);
        button->setObjectName(QString::number(id));
        // Push buttons in a dialog are auto-default, so one with the focus would take Enter. With
        // that off, Enter stays with Find Next.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, id] { buttonClicked(id); });
        return button;
    };
    findNext = makeButton(IDC_FINDNEXT, "&Find Next");
    findNext->setDefault(true);
    replace = makeButton(IDC_REPLACE, "&Replace");
    replaceAll = makeButton(IDC_REPLACEALL, "Replace &All");
    closeButton = new QPushButton("Close", this);
    closeButton->setObjectName("2");
    closeButton->setAutoDefault(false);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* search = new QGroupBox("Search", this);
    currentDocument = new QRadioButton("Current &document", search);
    currentDocument->setObjectName(QString::number(IDC_CURRENTDOCUMENT));
    allDocuments = new QRadioButton("All &open documents", search);
    allDocuments->setObjectName(QString::number(IDC_ALLDOCUMENTS));
    auto* searchLayout = new QVBoxLayout(search);
    searchLayout->addWidget(currentDocument);
    searchLayout->addWidget(allDocuments);

    auto makeCheck = [this](int id, const char* label) {
        auto* box = new QCheckBox(label, this);
        box->setObjectName(QString::number(id));
        return box;
    };
    matchCase = makeCheck(IDC_MATCHCASE, "Match &case");
    wholeWord = makeCheck(IDC_WHOLEWORD, "Match &whole word");
    searchUp = makeCheck(IDC_SEARCHUP, "Search &up");
    replaceEnable = makeCheck(IDC_REPLACEENABLE, "");
    // Connected to clicked, not toggled: setChecked in FillFindDialog emits no clicked signal, so
    // filling the dialog does not come back here and flip the setting again.
    connect(replaceEnable, &QCheckBox::clicked, this, [this] { buttonClicked(IDC_REPLACEENABLE); });

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Find what:", this), 0, 1);
    grid->addWidget(findWhat, 0, 2);
    grid->addWidget(findNext, 0, 3);
    grid->addWidget(replaceEnable, 1, 0);
    grid->addWidget(new QLabel("Replace with:", this), 1, 1);
    grid->addWidget(replaceWith, 1, 2);
    grid->addWidget(replace, 1, 3);
    grid->addWidget(replaceAll, 2, 3);
    auto* options = new QVBoxLayout;
    options->addWidget(matchCase);
    options->addWidget(wholeWord);
    options->addWidget(searchUp);
    auto* lower = new QHBoxLayout;
    lower->addWidget(search);
    lower->addLayout(options);
    grid->addLayout(lower, 2, 1, 2, 2);
    grid->addWidget(closeButton, 3, 3, Qt::AlignBottom);

    s.findDialog = this;
    // A new dialog starts with no walk in progress. Filling comes last, as it needs all the
    // controls.
    s.walkEditor = nullptr;
    FillFindDialog(this);
}

FindDialog::~FindDialog()
{
    FindReplaceState& s = GetFindReplaceState();
    if (s.findDialog == this)
        s.findDialog = nullptr;
}

// Works because the constructor names these controls with their id in decimal; an id without a
// control gives null.
QWidget* FindDialog::control(int id) const { return findChild<QWidget*>(QString::number(id)); }

// Takes the same route as a user's click, so a disabled button does nothing. A missing control or
// one that is no button is ignored.
void FindDialog::press(int id)
{
    if (auto* button = qobject_cast<QAbstractButton*>(control(id)))
        button->click();
}

void FindDialog::buttonClicked(int id)
{
    FindReplaceState& s = GetFindReplaceState();
    switch (id) {
    case IDC_FINDNEXT: FindNextMatch(this); break;
    case IDC_REPLACE: ReplaceOnce(this); break;
    case IDC_REPLACEALL: ReplaceAll(this); break;
    case IDC_REPLACEENABLE:
        // The controls are read first, or FillFindDialog would overwrite what the user has typed
        // or ticked since the last read. ReadFindDialog leaves replaceEnabled alone, so it is
        // flipped here.
        ReadFindDialog(this);
        s.replaceEnabled = !s.replaceEnabled;
        FillFindDialog(this);
        return;
    default: return;
    }
    AddToFindHistory(s.findText);
    AddToReplaceHistory(s.replaceText);
}

void FindDialog::closeEvent(QCloseEvent* event)
{
    SetStatusText(" ");
    QDialog::closeEvent(event);
}

// Close, Escape and the close box all end this modeless dialog for good.
void FindDialog::done(int result)
{
    setResult(result);
    hide();
    // Closing can start inside the Close button's own click signal, so the deletion waits for the
    // event loop. Until it happens, findDialog still points here.
    deleteLater();
}

void FillFindDialog(FindDialog* dialog)
{
    const FindReplaceState& s = GetFindReplaceState();
    // With no search text in the state, the edit line keeps what it has.
    if (s.findText[0])
        dialog->findWhat->setEditText(QString::fromUtf8(s.findText));
    (s.allDocuments ? dialog->allDocuments : dialog->currentDocument)->setChecked(true);
    dialog->searchUp->setChecked(s.searchUp);
    dialog->wholeWord->setChecked(s.wholeWord);
    dialog->matchCase->setChecked(s.matchCase);
    dialog->replaceEnable->setChecked(s.replaceEnabled);
    for (QWidget* w : {static_cast<QWidget*>(dialog->replace),
             static_cast<QWidget*>(dialog->replaceAll), static_cast<QWidget*>(dialog->replaceWith)})
        w->setEnabled(s.replaceEnabled);
}

void ReadFindDialog(FindDialog* dialog)
{
    FindReplaceState& s = GetFindReplaceState();
    CopyTextCut(s.findText, sizeof s.findText, Bytes(dialog->findWhat->currentText()).c_str());
    CopyTextCut(
        s.replaceText, sizeof s.replaceText, Bytes(dialog->replaceWith->currentText()).c_str());
    s.allDocuments = dialog->currentDocument->isChecked() ? 0 : 1;
    s.searchUp = dialog->searchUp->isChecked();
    s.wholeWord = dialog->wholeWord->isChecked();
    s.matchCase = dialog->matchCase->isChecked();
}

EditorChild* ActiveEditor()
{
    // The frame's current child stays current while this modeless dialog has the focus.
    if (!FrameWindow)
        return nullptr;
    platform::ChildSubWindow* active = FrameWindow->activeChild();
    return active ? EditorOf(active->widget()) : nullptr;
}

// Selects the next match or says in the status bar that the edge was reached. A selected match at
// 10 to 14 makes the next forward search start at 14, and the next backward one run from 10 down
// to 0.
void FindNextMatch(FindDialog* dialog)
{
    EditorChild* editor = ActiveEditor();
    if (!editor) {
        SetStatusText("Find text failed");
        return;
    }
    ReadFindDialog(dialog);
    FindReplaceState& s = GetFindReplaceState();
    const char* edge = s.searchUp ? "At beginning of document" : "Passed end of document";
    for (;;) {
        Sci* c = editor->component();
        bool found = s.searchUp
            // Backwards a match must end by the selection's start, so the
            // selection itself is not found again.
            ? SearchInTarget(c, c->SendScintilla(Sci::SCI_GETSELECTIONSTART), 0, s)
            : SearchInTarget(c, c->SendScintilla(Sci::SCI_GETSELECTIONEND), DocumentEnd(c), s);
        SetStatusText("Ready");
        if (found) {
            c->SendScintilla(Sci::SCI_SETSEL,
                static_cast<unsigned long>(c->SendScintilla(Sci::SCI_GETTARGETSTART)),
                c->SendScintilla(Sci::SCI_GETTARGETEND));
            return;
        }
        if (!s.allDocuments) {
            SetStatusText(edge);
            s.walkText[0] = '\0';
            s.walkEditor = nullptr;
            return;
        }
        // The first miss for a new text starts a walk: this editor becomes walkStart and is
        // searched once more. That search misses again, but now walkText equals findText, so
        // control passes on to the next editor.
        if (std::strcmp(s.findText, s.walkText) != 0) {
            std::memcpy(s.walkText, s.findText, sizeof s.walkText);
            s.walkStart = editor;
            s.walkEditor = nullptr;
            continue;
        }
        EditorChild* next = NextWalkEditor(GetEditorState().editors, s.walkEditor, s.walkStart);
        if (!next) {
            // Clearing walkText ends the walk, so another click with the same text begins a new
            // one.
            s.walkText[0] = '\0';
            s.walkEditor = nullptr;
            SetStatusText(edge);
            return;
        }
        s.walkEditor = next;
        ActivateEditor(next);
        // Caret and anchor go to the start, so an old selection there does not make a forward
        // search skip the text before it.
        next->component()->SendScintilla(Sci::SCI_GOTOPOS, 0UL);
        next->component()->SendScintilla(Sci::SCI_SETANCHOR, 0UL);
        editor = next;
    }
}

// Works on the current selection, which is what FindNextMatch leaves after a hit. With nothing
// selected it changes nothing and does not search.
void ReplaceOnce(FindDialog* dialog)
{
    EditorChild* editor = ActiveEditor();
    if (!editor) {
        SetStatusText("Replace Once failed");
        return;
    }
    Sci* c = editor->component();
    long start = c->SendScintilla(Sci::SCI_GETSELECTIONSTART);
    long end = c->SendScintilla(Sci::SCI_GETSELECTIONEND);
    if (start == end || RefuseReadOnly(editor, "Replace Once failed"))
        return;
    const FindReplaceState& s = GetFindReplaceState();
    c->SendScintilla(Sci::SCI_SETTARGETSTART, static_cast<unsigned long>(start));
    c->SendScintilla(Sci::SCI_SETTARGETEND, static_cast<unsigned long>(end));
    long inserted =
        c->SendScintilla(Sci::SCI_REPLACETARGET, std::strlen(s.replaceText), s.replaceText);
    // Selecting the inserted text makes the following search start beyond it. A selection of 10 to
    // 13 replaced by five bytes becomes 10 to 15, and a forward search goes on from 15.
    c->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(start), start + inserted);
    FindNextMatch(dialog);
}

// Covers the whole document whatever the caret position or the search direction, and returns the
// number of replacements. Zero also stands for no editor, no search text or a read-only file.
int ReplaceAll(FindDialog* dialog)
{
    EditorChild* editor = ActiveEditor();
    if (!editor) {
        SetStatusText("Replace All failed");
        return 0;
    }
    ReadFindDialog(dialog);
    FindReplaceState& s = GetFindReplaceState();
    if (s.allDocuments) {
        ProgramWarningBoxF("'Replace All' affects only current active document", nullptr);
        s.allDocuments = 0;
        FillFindDialog(dialog);
    }
    if (!s.findText[0]) {
        SetStatusText("No text to match");
        return 0;
    }
    if (RefuseReadOnly(editor, "Replace All failed"))
        return 0;
    Sci* c = editor->component();
    long end = DocumentEnd(c);
    // The first search comes before the undo action is opened, so a document without a match gets
    // neither an undo step nor a moved caret.
    if (!SearchInTarget(c, 0, end, s))
        return 0;
    const size_t replacementLength = std::strlen(s.replaceText);
    int count = 0;
    long after = 0;
    c->SendScintilla(Sci::SCI_BEGINUNDOACTION);
    do {
        // Both ends are read before replacing, because the replacement moves the target onto the
        // inserted text.
        long matchStart = c->SendScintilla(Sci::SCI_GETTARGETSTART);
        long matchEnd = c->SendScintilla(Sci::SCI_GETTARGETEND);
        long inserted = c->SendScintilla(Sci::SCI_REPLACETARGET, replacementLength, s.replaceText);
        // The end moves with the text. Replacing three bytes at 10 with five takes an end of 100
        // to 102 and continues at 15. Starting behind the insertion also keeps "a" replaced by
        // "aa" from matching its own result for ever.
        end += inserted - (matchEnd - matchStart);
        after = matchStart + inserted;
        ++count;
        // An empty match replaced by nothing would be found at the same place again.
        if (matchEnd == matchStart && inserted == 0) {
            if (after >= end)
                break;
            after = c->SendScintilla(Sci::SCI_POSITIONAFTER, static_cast<unsigned long>(after));
        }
    } while (SearchInTarget(c, after, end, s));
    c->SendScintilla(Sci::SCI_ENDUNDOACTION);
    c->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(after), after);
    return count;
}

FindDialog* OpenFindDialog(EditorChild* owner)
{
    FindReplaceState& s = GetFindReplaceState();
    // One dialog at a time: the state it shows is shared.
    if (s.findDialog)
        delete s.findDialog;
    s.walkStart = owner;
    // The editor is the dialog's parent, so destroying that editor destroys the dialog too.
    auto* dialog = new FindDialog(owner);
    dialog->show();
    // Centred once shown: before, it has a new window's default size.
    CenterWindowInFrame(dialog);
    return dialog;
}
