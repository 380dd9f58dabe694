// simulator_snapshot FILE.s19 STEPS OUT.png: the frame and the simulator window
// offscreen, the file loaded as Debug > Simulator loads it, STEPS Step commands,
// and a grab of the window. Built with the tests, never installed.

#include "platform/RecordingDialogs.h"
#include "shell/Commands.h"
#include "shell/Frame.h"
#include "shell/FrameServices.h"
#include "shell/Program.h"
#include "shell/Startup.h"
#include "simulator/SimulatorCommands.h"
#include "simulator/window/SimulatorWindow.h"

#include <QApplication>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>

// Drives the real frame without a user: it answers the file dialog in advance, opens the simulator
// by menu command, steps it and saves a picture of its window. Bad arguments return 2, a missing
// window or an unsaved picture 1.
int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: simulator_snapshot FILE.s19 STEPS OUT.png\n");
        return 2;
    }
    // Qt picks its platform plugin when QApplication is constructed, so this must come first; a
    // value already set in the environment wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    char* end = nullptr;
    const long steps = std::strtol(argv[2], &end, 10);
    // strtol stops at the first character it cannot convert, so "12x" leaves end at the x and is
    // refused.
    if (!end || *end || steps < 0) {
        std::fprintf(stderr, "simulator_snapshot: STEPS is a count: %s\n", argv[2]);
        return 2;
    }

    platform::RecordingDialogs dialogs;
    FrameServices services;
    platform::ScopedInstall<platform::ShellServices> installServices(services);
    int code = 0;
    {
        // The inner block destroys the frame while the services, dialogs and application it was
        // built under still exist.
        Frame frame;
        frame.BuildMainMenu();
        InstallSubsystems();
        frame.resize(900, 800);
        frame.show();
        dialogs.ChooseFile(argv[1]);
        frame.sendCommand(IDM_SIMULATOR);
        // The cast gives null both for no window and for one of another type.
        auto* window = dynamic_cast<SimulatorChild*>(SimulatorWindow);
        if (!window) {
            std::fprintf(stderr, "simulator_snapshot: the simulator window was not created\n");
            code = 1;
        } else {
            for (long i = 0; i < steps; ++i)
                window->command(IDM_SIM_STEP, 0, false);
            QApplication::processEvents();
            // Recorded boxes are only reported; they leave the exit code alone.
            for (const platform::RecordedBox& box : dialogs.boxes)
                std::fprintf(stderr, "box: %s\n", box.text.c_str());
            if (!window->grab().save(QString::fromLocal8Bit(argv[3]))) {
                std::fprintf(stderr, "simulator_snapshot: cannot write %s\n", argv[3]);
                code = 1;
            }
        }
    }
    return code;
}
