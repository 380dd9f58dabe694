// Runs an S-record file without the IDE: loads it into the default memory
// map, resets the simulator to its entry address and runs Run Fast ticks
// until the program stops (STOP with no interrupt left to give, a halt, a
// breakpoint) or the tick limit. Prints why it stopped and the registers.
//
//   run_simulator [-t ticks] [-b address]... [-i level]...
//                 [--device kind:option:base]... [--disc drive:path]...
//                 [--console [--keys TEXT]] [--target FILE.m68ksim] file.s19
//
// -b sets a breakpoint (hexadecimal address); -i presses that IRQ button the
// next time the program waits in STOP, one press per STOP, in order.
// --device connects a device of libpanelux.so (option decimal, base
// hexadecimal) as a target description file would; --disc then inserts an
// image into a drive of the last disc controller connected, through its
// drive front and file dialog, answering "not write-protected".
// --target applies a target description file (banks and devices) before the
// program is loaded, as the simulator window does when it is created.
// --console connects a console (interface 1) of libpanelux.so at the monitor's
// console address; --keys types the characters of TEXT into its window, the
// next once the program has read and acknowledged the one before. At the end a
// line "console:" is followed by each screen line that holds text.
// Exit status 0 when the program ran, 2 when the file did not load or the
// arguments are wrong.

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <sys/stat.h>

#include "platform/ShellServices.h"
#include "simulator/Breakpoints.h"
#include "simulator/DeviceBinding.h"
#include "simulator/MemoryMap.h"
#include "simulator/RunControl.h"
#include "simulator/SRecordLoader.h"
#include "simulator/SimulatorCommands.h"
#include "simulator/SimulatorState.h"
#include "simulator/SimulatorView.h"
#include "simulator/TargetDescription.h"
#include "simulator/cpu/CpuState.h"
#include "tests/devices/AccessibleText.h"
#include "tests/support/ConsoleServices.h"
#include "tests/support/DeviceWindows.h"
#include "tests/support/DiscUser.h"

namespace {

struct ToolServices final : ConsoleServices {
    // The unsupported-instruction report becomes the halt message.
    void ProgramWarningBox(const char* text) override { warning = text; }
    // The binding's and the target description's refusals are the tool's errors.
    void ProgramErrorBox(const char* text) override
    {
        ++errors;
        std::fprintf(stderr, "run_simulator: %s\n", text);
    }
    std::string warning;
    int errors = 0;
};

// The window's boxes become the halt message.
struct ConsoleView : simulator::SimulatorView {
    std::string message;
    void MessageBox(const char* text, const char*, int) override { message = text; }
};

// The offscreen platform's notes would mix with the report the tests read.
void QuietQt(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

constexpr int FloppyDiscDriveKind = 14;

struct DeviceArg {
    unsigned long kind, option, base;
};

struct DiscArg {
    int drive;
    std::string path;
};

int Usage()
{
    std::fprintf(stderr,
        "usage: run_simulator [-t ticks] [-b address]... [-i level]...\n"
        "                     [--device kind:option:base]... [--disc drive:path]...\n"
        "                     [--console [--keys TEXT]] [--target FILE.m68ksim] file.s19\n");
    return 2;
}

constexpr int ConsoleKind = 10;

// The console connected at the monitor's address, and the keys still to type.
struct ConnectedConsole {
    int handle = -1;
    QWidget* window = nullptr;
    std::string keys;
    size_t typed = 0;

    bool Connect()
    {
        LoadDeviceKindList();
        if (ConnectDevice(simulator::ConsoleDeviceAddress, 1, ConsoleKind) < 0)
            return false;
        handle = FindConsoleDevice();
        char title[16];
        std::snprintf(title, sizeof title, "$%X", unsigned(simulator::ConsoleDeviceAddress));
        window = panelux::test::DeviceWindowTitled(title);
        return window != nullptr;
    }
    // Between ticks: the next key waits in the window's queue once the program
    // has taken the last one (its acknowledge clears the data register), and
    // reaches the console when the program next reads it.
    void TypeNextKey()
    {
        if (typed >= keys.size())
            return;
        if (typed > 0 && Panelux.InputSim(handle, 0) != 0)
            return;
        const QString text(QChar(static_cast<unsigned char>(keys[typed++])));
        QCoreApplication::postEvent(
            window, new QKeyEvent(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text));
    }
    void PrintScreen() const
    {
        std::printf("console:\n");
        for (const QString& line : panelux::test::AccessibleDescription(window).split('\n'))
            if (!line.trimmed().isEmpty())
                std::printf("%s\n", line.toLatin1().constData());
    }
};

bool ParseNumber(const char* text, int base, unsigned long* value)
{
    char* end = nullptr;
    *value = std::strtoul(text, &end, base);
    return *text && *end == '\0';
}

bool ParseDevice(const std::string& text, DeviceArg* device)
{
    const size_t first = text.find(':'), second = text.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos)
        return false;
    return ParseNumber(text.substr(0, first).c_str(), 10, &device->kind) &&
        ParseNumber(text.substr(first + 1, second - first - 1).c_str(), 10, &device->option) &&
        ParseNumber(text.substr(second + 1).c_str(), 16, &device->base);
}

// Connects the devices; the discs go into the last controller. False when one fails.
bool ConnectDevices(const std::deque<DeviceArg>& devices, const std::deque<DiscArg>& discs)
{
    LoadDeviceKindList();
    std::string controller;
    for (const DeviceArg& d : devices) {
        if (ConnectDevice(uint32_t(d.base), int(d.option), int(d.kind)) < 0) {
            std::fprintf(
                stderr, "run_simulator: device %lu at %lX not connected\n", d.kind, d.base);
            return false;
        }
        if (d.kind == FloppyDiscDriveKind) {
            char name[16];
            std::snprintf(name, sizeof name, "$%lX", d.base);
            controller = name;
        }
    }
    for (const DiscArg& disc : discs) {
        // The drive's file dialog refuses what is not a file, and would be asked again and again.
        struct stat info;
        if (stat(disc.path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
            std::fprintf(stderr, "run_simulator: %s: not a disc image file\n", disc.path.c_str());
            return false;
        }
        QWidget* window = panelux::test::DeviceWindowTitled(controller.c_str());
        const panelux::test::DiscClick click =
            panelux::test::ClickDriveFront(window, disc.drive, disc.path, false);
        if (!click.clicked || click.boxes.size() != 1) {
            std::fprintf(stderr, "run_simulator: %s: not inserted%s%s\n", disc.path.c_str(),
                click.boxes.empty() ? "" : ": ", click.boxes.empty() ? "" : click.boxes[0].c_str());
            return false;
        }
    }
    return true;
}

void PrintRegisters()
{
    for (int i = 0; i < 8; ++i)
        std::printf("D%d=%08X%c", i, Cpu.D[i], i == 7 ? '\n' : ' ');
    for (int i = 0; i < 8; ++i)
        std::printf("A%d=%08X%c", i, Cpu.A[i], i == 7 ? '\n' : ' ');
    std::printf("PC=%08X SR=%04X USP=%08X\n", Cpu.PC, Cpu.SR, Cpu.USP);
    std::printf("Bytes executed: %u\n", SimulatorWindowState.byteCounter);
}

}  // namespace

int main(int argc, char** argv)
{
    unsigned long tickLimit = 1000;
    std::deque<int> irqPresses;
    std::deque<uint32_t> breakpoints;
    std::deque<DeviceArg> devices;
    std::deque<DiscArg> discs;
    const char* path = nullptr;
    bool console = false;
    const char* keys = nullptr;
    const char* target = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        unsigned long value = 0;
        if (arg == "--console") {
            console = true;
        } else if (arg == "--target" && i + 1 < argc) {
            target = argv[++i];
        } else if (arg == "--keys" && i + 1 < argc) {
            keys = argv[++i];
        } else if ((arg == "-t" || arg == "-b" || arg == "-i") && i + 1 < argc) {
            if (!ParseNumber(argv[++i], arg == "-b" ? 16 : 10, &value))
                return Usage();
            if (arg == "-t")
                tickLimit = value;
            else if (arg == "-b")
                breakpoints.push_back(uint32_t(value));
            else if (value >= 1 && value <= IrqLevels)
                irqPresses.push_back(int(value));
            else
                return Usage();
        } else if (arg == "--device" && i + 1 < argc) {
            DeviceArg device;
            if (!ParseDevice(argv[++i], &device))
                return Usage();
            devices.push_back(device);
        } else if (arg == "--disc" && i + 1 < argc) {
            const std::string disc = argv[++i];
            if (disc.size() < 3 || (disc[0] != '0' && disc[0] != '1') || disc[1] != ':')
                return Usage();
            discs.push_back({disc[0] - '0', disc.substr(2)});
        } else if (!path && arg[0] != '-') {
            path = argv[i];
        } else {
            return Usage();
        }
    }
    if (!path || (!discs.empty() && devices.empty()) || (keys && !console))
        return Usage();

    // Devices are windows of their own: they need an application, on no screen.
    std::unique_ptr<QApplication> application;
    ConnectedConsole screen;
    if (!devices.empty() || console || target) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(QuietQt);
        application = std::make_unique<QApplication>(argc, argv);
        screen.keys = keys ? keys : "";
    }

    ToolServices services;
    ConsoleView view;
    platform::ScopedInstall<platform::ShellServices> installServices(services);
    platform::ScopedInstall<simulator::SimulatorView> installView(view);
    platform::ScopedInstall<simulator::SimulatorHooks> installHooks(simulator::RunControlHooks());
    if (InitTargetMemory() != 1) {
        std::fprintf(stderr, "run_simulator: cannot allocate target memory\n");
        return 2;
    }
    if (target) {
        LoadDeviceKindList();
        LoadTargetDescriptionFile(target);
        if (services.errors > 0) {
            DisconnectAllDevices();
            FreeTargetMemory();
            return 2;
        }
    }
    ResetSimulatorState(true);
    const int loaded = LoadSRecordFile(path);
    if (loaded != LoadedOk) {
        std::fprintf(stderr, "run_simulator: %s: %s\n", path,
            loaded == LoadCannotOpen ? "cannot open the file" : "the load stopped at an error");
        return 2;
    }
    if (!devices.empty() && !ConnectDevices(devices, discs))
        return 2;
    if (console && !screen.Connect()) {
        std::fprintf(stderr, "run_simulator: cannot connect the console\n");
        FreeTargetMemory();
        return 2;
    }
    for (uint32_t address : breakpoints)
        SetBreakpoint(address, false);
    RunControlCommand(IDM_SIM_RESET);

    RunControlCommand(IDM_SIM_RUNFAST);
    unsigned long ticks = 0;
    bool waiting = false;
    while (SimulatorWindowState.runMode != RunModeHalted && ticks < tickLimit) {
        if (Cpu.Stopped) {
            if (irqPresses.empty()) {
                waiting = true;
                break;
            }
            RunControlCommand(IDM_SIM_IRQ1 + irqPresses.front() - 1);
            irqPresses.pop_front();
        }
        if (console)
            screen.TypeNextKey();
        RunTimerProc();
        ++ticks;
    }
    if (waiting)
        std::printf("Stopped: STOP at %08X\n", Cpu.PC);
    else if (!view.message.empty())
        std::printf("Halted: %s\n", view.message.c_str());
    else if (!services.warning.empty())
        std::printf("Halted: %s\n", services.warning.c_str());
    else if (SimulatorWindowState.runMode == RunModeHalted)
        std::printf("Halted: breakpoint at %08X\n", Cpu.PC);
    else
        std::printf("Running: tick limit %lu reached\n", tickLimit);
    std::printf("Ticks: %lu\n", ticks);
    PrintRegisters();
    if (console) {
        screen.PrintScreen();
        DisconnectAllDevices();
    }
    RunControlCommand(IDM_SIM_HALT);
    DisconnectAllDevices();
    FreeTargetMemory();
    return 0;
}
