// The disc controller as the simulator and the user meet it: the exports of
// libpanelux.so, the drive fronts, the real file dialog and question box.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "devices/panelux.h"
#include "tests/support/DiscUser.h"
#include "tests/support/TempDirectory.h"

namespace panelux::test {
namespace {

constexpr int DriveSelectKind = 13;
constexpr int FloppyKind = 14;

// A path that cannot be opened gives an empty vector, so the tests assert the size before they
// index into the result.
std::vector<char> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FloppyExports : public testing::Test {
protected:
    void SetUp() override
    {
        latch = OpenSim(DriveSelectKind, "$3E1000", 0);
        fdc = OpenSim(FloppyKind, "$3E1010", 0);
        window = DeviceWindowTitled("$3E1010");
        // A fatal failure here skips the test body, but TearDown still runs and closes both
        // handles.
        ASSERT_TRUE(window);
    }
    void TearDown() override
    {
        CloseSim(fdc);
        CloseSim(latch);
        // Objects queued with deleteLater would otherwise wait for the event loop; destroying them
        // now keeps the next SetUp from finding a stale window under the same title.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::string MakeImage(const std::string& name, size_t size)
    {
        std::vector<char> bytes(size);
        // A period of 251 is out of step with 256-byte sectors, so neighbouring sectors start
        // differently: byte 0 is 0, byte 256 is 5 and byte 512 is 10.
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(i % 251);
        const std::string path = dir.path + "/" + name;
        // The temporary stream closes at the end of this statement, so the bytes are flushed
        // before a drive opens the path.
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(size));
        return path;
    }
    uint8_t In(unsigned reg) { return static_cast<uint8_t>(InputSim(fdc, reg)); }

    TempDirectory dir;
    int latch = -1, fdc = -1;
    QWidget* window = nullptr;
};

TEST_F(FloppyExports, ReadAndWriteASectorOfAnInsertedDisc)
{
    const std::string path = MakeImage("work.dsk", 1474560);
    OutputSim(latch, 5, 0);
    DiscClick click = ClickDriveFront(window, 1, path, false);
    ASSERT_TRUE(click.clicked);
    EXPECT_EQ(click.boxes,
        std::vector<std::string> {"Virtual disc properties: Is disc write-protected?"});

    OutputSim(fdc, 0x0B, 0);
    EXPECT_EQ(In(0), 0x04);
    // Sectors count from 1: sector 2 covers bytes 256 to 511 of the image, so the first byte read
    // back must be 256 % 251 = 5.
    OutputSim(fdc, 2, 2);
    OutputSim(fdc, 0x88, 0);
    EXPECT_EQ(In(0), 0x03);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(In(3), uint8_t((256 + i) % 251)) << i;
    EXPECT_EQ(In(0), 0x00);

    OutputSim(fdc, 0xA8, 0);  // sector 2 again, written
    for (int i = 0; i < 256; ++i)
        OutputSim(fdc, 0xC3, 3);
    EXPECT_EQ(In(0), 0x00);
    click = ClickDriveFront(window, 1);  // eject
    EXPECT_TRUE(click.boxes.empty());
    EXPECT_EQ(In(0), 0x80);
    const std::vector<char> file = ReadFile(path);
    ASSERT_EQ(file.size(), 1474560u);
    // Bytes 255 and 512 border the written sector; their old values, 4 and 10, show that the write
    // neither started early nor ran over.
    EXPECT_EQ(uint8_t(file[255]), 255 % 251);
    EXPECT_EQ(uint8_t(file[256]), 0xC3);
    EXPECT_EQ(uint8_t(file[511]), 0xC3);
    EXPECT_EQ(uint8_t(file[512]), 512 % 251);
}

TEST_F(FloppyExports, RefusedAndProtectedDiscsLeaveTheirFiles)
{
    DiscClick click = ClickDriveFront(window, 0, MakeImage("odd.dsk", 645170));
    // Comparing the whole list also shows that a refused image never gets as far as the
    // write-protect question.
    EXPECT_EQ(click.boxes,
        std::vector<std::string> {"Virtual disc properties: Unrecognized Disk image size"});
    OutputSim(latch, 4, 0);
    EXPECT_EQ(In(0), 0x80);

    const std::string path = MakeImage("master.dsk", 645120);
    click = ClickDriveFront(window, 0, path, true);
    EXPECT_EQ(click.boxes.size(), 1u);
    OutputSim(fdc, 1, 2);
    OutputSim(fdc, 0xA0, 0);
    // Zeros reaching the file would show at byte 1, where the pattern holds 1; byte 0 is zero
    // either way.
    for (int i = 0; i < 256; ++i)
        OutputSim(fdc, 0, 3);
    ClickDriveFront(window, 0);
    EXPECT_EQ(In(0), 0x80);
    const std::vector<char> file = ReadFile(path);
    ASSERT_EQ(file.size(), 645120u);
    for (size_t i = 0; i < 256; ++i)
        ASSERT_EQ(uint8_t(file[i]), i % 251) << i;
}

}  // namespace
}  // namespace panelux::test
