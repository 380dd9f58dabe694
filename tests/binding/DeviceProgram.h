#pragma once
// A program assembled from its source and loaded into the simulator, run by run
// control, with devices of the real library connected through the binding.

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "assembler/Assembler.h"
#include "simulator/DeviceBinding.h"
#include "simulator/SimulatorCommands.h"
#include "tests/run/RunFixture.h"
#include "tests/support/DeviceWindows.h"
#include "tests/support/TempDirectory.h"

class DeviceProgram : public RunFixture {
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        Panelux = LibraryExports();
        LoadDeviceKindList();
    }
    void TearDown() override
    {
        RunControlCommand(IDM_SIM_HALT);
        DisconnectAllDevices();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::Seam<simulator::DeviceAccess>::Install(nullptr);
        platform::Seam<simulator::DeviceIrqQuery>::Install(nullptr);
        RunFixture::TearDown();
    }

    // Assembles the source, loads it and resets the simulator to its entry.
    void Load(const char* source)
    {
        std::ofstream(dir.path + "/program.s68") << source;
        // The assembler writes its output into the current directory, as the
        // Assemble command makes the source's directory current first.
        char* previous = getcwd(nullptr, 0);
        ASSERT_EQ(chdir(dir.path.c_str()), 0);
        const int assembled = RunAssembler(" -w program.s68");
        ASSERT_EQ(chdir(previous), 0);
        std::free(previous);
        ASSERT_EQ(assembled, 1) << shell.output;
        ASSERT_EQ(LoadSRecordFile((dir.path + "/program.s19").c_str()), LoadedOk);
        RunControlCommand(IDM_SIM_RESET);
    }

    // Load, then one device of the library connected at base, whose shown
    // window (titled with the base address) becomes `window`.
    void LoadWithDevice(const char* source, uint32_t base, int option, int kind)
    {
        ASSERT_NO_FATAL_FAILURE(Load(source));
        ASSERT_GE(ConnectDevice(base, option, kind), 0);
        const QString title = QString("$%1").arg(base, 0, 16).toUpper();
        window = panelux::test::DeviceWindowTitled(title.toUtf8().constData());
        ASSERT_NE(window, nullptr);
    }

    TempDirectory dir;
    QWidget* window = nullptr;
};
