// An outside host as it would use libpanelux.so: loaded by path, no link-time
// binding, unloaded while its own application object still lives.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>

#include "devices/DeviceKinds.h"

namespace {

int argc = 1;
char name[] = "devices_unload_host_test";
char* argv[] = {name, nullptr};

struct LoadedLibrary {
    LoadedLibrary() : handle(dlopen(PANELUX_PATH, RTLD_NOW | RTLD_LOCAL))
    {
        if (handle) {
            OpenSim = reinterpret_cast<int (*)(int, const char*, int)>(dlsym(handle, "OpenSim"));
            CloseSim = reinterpret_cast<int (*)(int)>(dlsym(handle, "CloseSim"));
        }
    }
    void* handle;
    int (*OpenSim)(int, const char*, int) = nullptr;
    int (*CloseSim)(int) = nullptr;
};

// The application ends after the library is gone; a crash here fails the run.
TEST(UnloadHost, ApplicationEndsAfterTheLibraryIsUnloaded)
{
    for (bool closeFirst : {true, false}) {
        SCOPED_TRACE(closeFirst ? "devices closed first" : "devices still open");
        QApplication app(argc, argv);
        LoadedLibrary lib;
        ASSERT_NE(lib.handle, nullptr) << dlerror();
        ASSERT_TRUE(lib.OpenSim && lib.CloseSim);
        const int a = lib.OpenSim(panelux::HexDisplay, "$1", 0);
        const int b = lib.OpenSim(panelux::ParallelOutput, "$3", 0);
        ASSERT_EQ(a, 0);
        ASSERT_EQ(b, 1);
        QApplication::processEvents();
        if (closeFirst) {
            EXPECT_EQ(lib.CloseSim(a), 1);
            EXPECT_EQ(lib.CloseSim(b), 1);
        }
        EXPECT_EQ(dlclose(lib.handle), 0);
        // No window of the library may stay behind.
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
        QApplication::processEvents();
    }
}

}  // namespace
