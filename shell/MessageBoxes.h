#pragma once
// The shell's message boxes: titled with the program title, shown through the
// installed platform dialogs (owned by the frame in the program).

#include "platform/Dialogs.h"

#include <optional>
#include <string>

inline constexpr char ProgramTitle[] = "Tarnik 6 for MC68000 (Kaltu)";

constexpr unsigned ErrorBoxKind = platform::MB_OK | platform::MB_ICONERROR;
constexpr unsigned WarningBoxKind = platform::MB_OK | platform::MB_ICONEXCLAMATION;
constexpr unsigned QuestionBoxKind = platform::MB_YESNO | platform::MB_ICONQUESTION;

// The text a formatted box shows: no box for a null format and argument; a null
// argument shows the format as it stands; a null format shows the argument; else
// each "%s" of the format takes the argument ("%c" its first character, "%%" a %).
// The text is never cut.
std::optional<std::string> ComposeBoxText(const char* format, const char* argument);

int ProgramMessageBoxF(const char* format, const char* argument, unsigned flags);
int ProgramErrorBoxF(const char* format, const char* argument);
int ProgramWarningBoxF(const char* format, const char* argument);
int ProgramQuestionBoxF(const char* format, const char* argument);  // IDYES or IDNO

void ProgramErrorBox(const char* text);
int ProgramWarningBox(const char* text);
int ProgramQuestionBox(const char* text);

// The fatal-error box alone ("FATAL ERROR: %s, Closing %s"); the frame's services
// add the exit (FrameServices.h).
void ShowFatalErrorBox(const char* text);
