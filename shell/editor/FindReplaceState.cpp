#include "shell/editor/FindReplaceState.h"

#include <cstring>

FindReplaceState& GetFindReplaceState()
{
    static FindReplaceState state;
    return state;
}

void CopyTextCut(char* destination, size_t size, const char* text)
{
    if (size == 0)
        return;
    size_t length = text ? std::strlen(text) : 0;
    if (length >= size) {
        // With size 4, "ab" plus a two-byte letter starts at length 3, lands on that letter's
        // second byte and steps back to 2, leaving "ab".
        length = size - 1;
        // Back to the first byte of the character that does not fit.
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
    }
    if (length)
        std::memcpy(destination, text, length);
    destination[length] = '\0';
}

void AddToHistory(FindHistory& history, const char* text)
{
    char entry[FindHistoryEntrySize];
    // Cut before comparing, so a long text used twice running matches its shortened entry.
    CopyTextCut(entry, sizeof entry, text);
    if (std::strcmp(entry, history[0]) == 0)
        return;
    std::memmove(history[1], history[0], sizeof(history[0]) * (FindHistoryCount - 1));
    std::memcpy(history[0], entry, sizeof entry);
}

void AddToFindHistory(const char* text) { AddToHistory(GetFindReplaceState().findHistory, text); }

void AddToReplaceHistory(const char* text)
{
    AddToHistory(GetFindReplaceState().replaceHistory, text);
}

void ForgetWalkEditor(FindReplaceState& state, const EditorChild* editor)
{
    if (state.walkStart == editor)
        state.walkStart = nullptr;
    if (state.walkEditor == editor) {
        // The walk cannot go on from an editor that is gone.
        state.walkEditor = nullptr;
        state.walkText[0] = '\0';
    }
}
