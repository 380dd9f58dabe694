/*
 * Builds a message from a format and one argument and shows it under the program title. The boxes
 * of a fixed kind go through ProgramMessageBoxF, which composes the text first and shows nothing
 * when there is none. The fatal box builds its own sentence and goes straight to the dialogs.
 */
#include "shell/MessageBoxes.h"

std::optional<std::string> ComposeBoxText(const char* format, const char* argument)
{
    if (!argument) {
        if (!format)
            return std::nullopt;
        return std::string(format);
    }
    if (!format)
        return std::string(argument);
    std::string text;
    for (const char* p = format; *p; ++p) {
        // Reading p[1] stays inside the string, since behind the last character it is the ending
        // zero. "%s: %c%%" with "ab" gives "ab: a%"; another pair such as "%d" is copied as it
        // stands.
        if (p[0] == '%' && p[1] == 's') {
            text += argument;
            ++p;
        } else if (p[0] == '%' && p[1] == 'c') {
            // An empty argument adds nothing here, where its ending zero would otherwise land in
            // the text.
            if (*argument)
                text += *argument;
            ++p;
        } else if (p[0] == '%' && p[1] == '%') {
            text += '%';
            ++p;
        } else {
            text += *p;
        }
    }
    return text;
}

int ProgramMessageBoxF(const char* format, const char* argument, unsigned flags)
{
    std::optional<std::string> text = ComposeBoxText(format, argument);
    if (!text)
        return 0;
    return platform::GetDialogs().MessageBox(*text, ProgramTitle, flags);
}

int ProgramErrorBoxF(const char* format, const char* argument)
{
    return ProgramMessageBoxF(format, argument, ErrorBoxKind);
}

int ProgramWarningBoxF(const char* format, const char* argument)
{
    return ProgramMessageBoxF(format, argument, WarningBoxKind);
}

int ProgramQuestionBoxF(const char* format, const char* argument)
{
    return ProgramMessageBoxF(format, argument, QuestionBoxKind);
}

// The text goes in as the argument, so percent signs in it are shown as written.
void ProgramErrorBox(const char* text) { ProgramMessageBoxF(nullptr, text, ErrorBoxKind); }

int ProgramWarningBox(const char* text)
{
    return ProgramMessageBoxF(nullptr, text, WarningBoxKind);
}

int ProgramQuestionBox(const char* text)
{
    return ProgramMessageBoxF(nullptr, text, QuestionBoxKind);
}

void ShowFatalErrorBox(const char* text)
{
    std::string message =
        "FATAL ERROR: " + std::string(text ? text : "") + ", Closing " + ProgramTitle;
    platform::GetDialogs().MessageBox(message, ProgramTitle, ErrorBoxKind);
}
