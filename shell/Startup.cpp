#include "shell/Startup.h"

#include "base/FixedFont.h"
#include "base/StringUtils.h"
#include "shell/FileDialogs.h"
#include "shell/MessageBoxes.h"
#include "shell/ShellHooks.h"

#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

#include <unistd.h>

StartupState& GetStartupState()
{
    static StartupState state;
    return state;
}

void CreateFixedFonts(QWidget* window)
{
    StartupState& state = GetStartupState();
    QFont font(FixedFontFamily);
    font.setStyleHint(QFont::TypeWriter, QFont::PreferDefault);
    font.setFixedPitch(true);
    font.setPointSize(10);
    font.setWeight(QFont::Light);
    state.FixedFont = font;
    QFontMetrics metrics(font, window);
    state.lineHeight = std::max(1, metrics.lineSpacing());
    state.charWidth = std::max(1, metrics.averageCharWidth());

    // The same face, as large as fits one line of the fixed font.
    QFont output = font;
    int pixels = state.lineHeight;
    output.setPixelSize(pixels);
    while (pixels > 1 && QFontMetrics(output, window).height() > state.lineHeight)
        output.setPixelSize(--pixels);
    state.OutputFont = output;
}

int InitStartupPaths(const char* programPath)
{
    StartupState& state = GetStartupState();
    GetFileDialogState().LoadFilePath.clear();
    if (!programPath || !*programPath) {
        ProgramErrorBox("Can't retrieve start directory");
        return 0;
    }
    std::string directory(programPath);
    if (const char* separator = FindLastPathSeparator(directory.c_str()))
        directory.resize(size_t(separator - directory.c_str()));
    state.programDirectory = directory.empty() ? std::string("/") : directory;
    // A directory that cannot be entered leaves the one the program was started in.
    int changed = chdir(state.programDirectory.c_str());
    (void)changed;
    state.helpFilePath = directory + "/tarnik_kaltu.chm";
    platform::Seam<ShellHooks>::Get().SetTargetType(KaltuTargetType);
    return 1;
}
