#pragma once
// The editing component's set-up per file type (lexer, styles, keyword lists,
// margins, fold markers) and the services that follow the user's editing:
// auto-indentation, brace highlighting and folding. Everything goes through the
// component's messages.

#include "shell/editor/AsmLexer.h"

struct EditorWindowData;

// Style colours are 0x00BBGGRR values.
struct StyleColour {
    int style;
    unsigned foreground;
};

// What one file type gets: its lexer, keyword lists and style colours.
struct FileTypeSetup {
    int lexer;  // SCLEX_* number
    const char* const* keywordLists;  // null-terminated list of texts, or null
    const StyleColour* colours;  // ended by style -1
    bool cStyleExtras;  // tab indents, indent 8, brace styles
};

// The set-up of a file type (never null: unknown types get the plain one).
const FileTypeSetup& GetFileTypeSetup(int fileType);
// The assembly lexer's keyword lists, as the component holds them.
const AsmKeywordLists& AsmEditorKeywords();

void SetupEditorComponent(EditorWindowData& editor);
// The lexer the editor set: id and name ("asm" 34 for assembly files).
int EditorLexerId(const EditorWindowData& editor);
const char* EditorLexerName(const EditorWindowData& editor);

// Container styling for assembly files: colours up to position.
void StyleAsmText(EditorWindowData& editor, int position);

void MaintainIndentation(EditorWindowData& editor, int ch);
void SetLineIndentation(EditorWindowData& editor, int line, int indent);
bool IsBraceChar(int c);
bool FindMatchingBrace(EditorWindowData& editor, int& braceAtCaret, int& braceOpposite);
void HighlightBraces(EditorWindowData& editor);
void ExpandFold(
    EditorWindowData& editor, int& line, bool doExpand, bool force, int visLevels, int level);
void FoldChanged(EditorWindowData& editor, int line, int levelNow, int levelPrev);
void FoldMarginClick(EditorWindowData& editor, int position, int modifiers);
void FoldAll(EditorWindowData& editor);
// Ada files: the fold levels of our pass over the text (the component's Ada
// lexer sets none). Other files are left to their lexers.
void UpdateAdaFoldLevels(EditorWindowData& editor);
