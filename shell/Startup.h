#pragma once
// Program start-up: the shared fonts and brush, the start-up paths, the frame and
// its services, and the message loop.

#include <QBrush>
#include <QFont>

#include <string>

// The target type of this system, the Kaltu board: its terminal defaults and
// simulator layout.
constexpr int KaltuTargetType = 12;

class QApplication;
class QWidget;
class Frame;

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

// Gives the editors, the Assemble command, the terminal, the simulator window, the
// splash and the About box their hooks on the frame.
void InstallSubsystems(Frame& frame);

// The start-up steps, then the loop; returns the loop's result as the exit code.
int WinMain(QApplication& app);
