#pragma once
// What start-up makes for the whole shell: the shared fonts and brush and the
// start-up paths. The program's entry, WinMain, is in Program.h.

#include <QBrush>
#include <QFont>

#include <string>

// The target type of this system, the Kaltu board: its terminal defaults and
// simulator layout.
constexpr int KaltuTargetType = 12;

class QWidget;

struct StartupState {
    QBrush EditorBackgroundBrush;
    QFont FixedFont;  // 10-point fixed pitch: terminal, device dialogs
    QFont OutputFont;  // the Output window's, made to FixedFont's line height
    int lineHeight = 13;
    int charWidth = 8;
    std::string programDirectory;
    std::string helpFilePath;
};

// The shell's one instance.
StartupState& GetStartupState();

// Makes FixedFont and OutputFont for the window's screen and measures them.
void CreateFixedFonts(QWidget* window);

// From the program's own path: its directory becomes the current directory, the
// help file path is recorded and the target type set. Empties LoadFilePath. An
// empty path shows "Can't retrieve start directory" and changes nothing else.
// 1 when done, 0 after that box.
int InitStartupPaths(const char* programPath);
