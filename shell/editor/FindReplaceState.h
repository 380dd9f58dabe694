#pragma once
// What the Find/Replace dialog keeps between uses: its texts and options, the two
// histories, and the walk through all open editors. No Qt: the walk order and the
// histories are tested headless.

#include <cstddef>
#include <vector>

class EditorChild;
class QWidget;

constexpr int FindTextSize = 128;  // 127 characters and a terminator
constexpr int FindHistoryCount = 16;
constexpr int FindHistoryEntrySize = 32;  // 31 characters and a terminator

using FindHistory = char[FindHistoryCount][FindHistoryEntrySize];

struct FindReplaceState {
    char findText[FindTextSize] = {};
    char replaceText[FindTextSize] = {};
    int allDocuments = 0;
    int matchCase = 0;
    int wholeWord = 0;
    int searchUp = 0;
    int replaceEnabled = 0;
    FindHistory findHistory = {};
    FindHistory replaceHistory = {};
    char walkText[FindTextSize] = {};
    EditorChild* walkStart = nullptr;
    EditorChild* walkEditor = nullptr;
    QWidget* findDialog = nullptr;
};

// The shell's one instance.
FindReplaceState& GetFindReplaceState();

// Copies text into a buffer of size bytes, cut where it does not fit without
// splitting a UTF-8 character; always terminated.
void CopyTextCut(char* destination, size_t size, const char* text);

// A text different from entry 0 becomes entry 0 and the others move down (the
// last is dropped); a longer text is cut to fit its entry.
void AddToHistory(FindHistory& history, const char* text);
void AddToFindHistory(const char* text);
void AddToReplaceHistory(const char* text);

// The editor a walk moves to after `last` (from the list's start when last is
// null), skipping `start`; null when the list holds no more. A `last` no longer
// in the list ends the walk.
template <class Editor>
Editor* NextWalkEditor(const std::vector<Editor*>& list, Editor* last, Editor* start)
{
    size_t at = 0;
    if (last) {
        while (at < list.size() && list[at] != last)
            ++at;
        if (at == list.size())
            return nullptr;
        ++at;
    }
    for (; at < list.size(); ++at)
        if (list[at] != start)
            return list[at];
    return nullptr;
}

// An editor going away leaves the walk: neither its start nor its last editor.
void ForgetWalkEditor(FindReplaceState& state, const EditorChild* editor);
