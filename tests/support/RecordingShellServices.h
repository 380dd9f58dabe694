#pragma once
// The shell's services as the cores reach them, recorded while the recorder
// lives: the Output text, the fatal errors and the process ends they ask for,
// and the texts of the warning and error boxes.

#include <string>
#include <vector>

#include "platform/ShellServices.h"

struct RecordingShellServices : platform::ShellServices {
    std::string output;
    std::vector<std::string> fatalTexts;
    std::vector<int> exitCodes;
    std::vector<std::string> warnings;
    std::vector<std::string> errors;

    platform::ScopedInstall<platform::ShellServices> install {*this};

    void AppendOutputText(const char* text) override { output += text; }
    void ProgramFatalError(const char* text) override { fatalTexts.emplace_back(text); }
    void EndProcess(int exitCode) override { exitCodes.push_back(exitCode); }
    void ProgramWarningBox(const char* text) override { warnings.emplace_back(text); }
    void ProgramErrorBox(const char* text) override { errors.emplace_back(text); }
};
