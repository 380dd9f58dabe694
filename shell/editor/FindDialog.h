#pragma once
// The modeless "Find/Replace" dialog (EDITORFIND) and the searches it runs on the
// active editor's component. Results go to the status bar.

#include <QComboBox>
#include <QDialog>

#include <functional>

class EditorChild;
class QAbstractButton;
class QCheckBox;
class QPushButton;
class QRadioButton;

// Control ids of the dialog, kept as the widgets' object names.
constexpr int IDC_FINDWHAT = 1233;
constexpr int IDC_REPLACEWITH = 1235;
constexpr int IDC_FINDNEXT = 2078;
constexpr int IDC_REPLACE = 2079;
constexpr int IDC_REPLACEALL = 2085;
constexpr int IDC_CURRENTDOCUMENT = 2088;
constexpr int IDC_ALLDOCUMENTS = 2089;
constexpr int IDC_MATCHCASE = 2090;
constexpr int IDC_WHOLEWORD = 2091;
constexpr int IDC_SEARCHUP = 2092;
constexpr int IDC_REPLACEENABLE = 2093;

// A combo box that refills its list from a history as its list drops down.
class HistoryComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit HistoryComboBox(QWidget* parent) : QComboBox(parent) { }
    std::function<void()> droppingDown;
    void showPopup() override;
};

class FindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindDialog(QWidget* owner);
    ~FindDialog() override;

    // The control with a dialog id, or null.
    QWidget* control(int id) const;
    // Presses a button as its click would.
    void press(int id);

    HistoryComboBox* findWhat;
    HistoryComboBox* replaceWith;
    QPushButton* findNext;
    QPushButton* replace;
    QPushButton* replaceAll;
    QPushButton* closeButton;
    QRadioButton* currentDocument;
    QRadioButton* allDocuments;
    QCheckBox* matchCase;
    QCheckBox* wholeWord;
    QCheckBox* searchUp;
    QCheckBox* replaceEnable;

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void buttonClicked(int id);
};

void FillFindDialog(FindDialog* dialog);
void ReadFindDialog(FindDialog* dialog);
void FindNextMatch(FindDialog* dialog);
void ReplaceOnce(FindDialog* dialog);
int ReplaceAll(FindDialog* dialog);

// The active MDI child when it is a source editor, else null.
EditorChild* ActiveEditor();

// Edit > Find/Replace of an editor: a new dialog owned by it, and the editor
// becomes the walk's start.
FindDialog* OpenFindDialog(EditorChild* owner);
