#pragma once
// File > Print: the print dialog, then the editing component lays out and draws
// each page of the text (or the selection) under a one-line header and a rule.

class EditorChild;
class QPrinter;

// The editor passes showDialog 1; 0 prints on the default printer at once.
void PrintEditor(EditorChild* editor, int showDialog);

// The page loop on a printer that is set up already: pages fromPage to toPage
// (0: every page) of the characters start to end. The number of pages drawn.
int PrintEditorPages(
    EditorChild* editor, QPrinter& printer, long start, long end, int fromPage, int toPage);
