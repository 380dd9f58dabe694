// The drive select latch and the disc controller on image files made here.
#include <gtest/gtest.h>

#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "FakeDeviceHost.h"
#include "devices/DriveSelect.h"
#include "devices/FloppyDiscController.h"
#include "tests/support/TempDirectory.h"

namespace panelux::test {
namespace {

// Messages are compared whole, as title, colon and text, so a changed title fails as much as a
// changed text.
constexpr const char* Unrecognized = "Virtual disc properties: Unrecognized Disk image size";
constexpr const char* Question = "Virtual disc properties: Is disc write-protected?";

// 251 does not divide the sector size: 256 % 251 is 5, so each sector starts five values on from
// the one before. Data taken from a neighbouring sector therefore does not match.
uint8_t ImageByte(size_t i) { return static_cast<uint8_t>(i % 251); }

// A file that cannot be opened comes back empty and not as an error, so it takes a size check or
// at() to notice it.
std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Names come unsorted, in the order readdir gives them, so the tests compare a single name or a
// count. A directory that cannot be opened gives an empty list.
std::vector<std::string> Entries(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        // Hidden names such as .x are kept, so a temporary file with a leading dot would show up;
        // a lone dot and names starting with two dots are passed over.
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.' || (e->d_name[1] && e->d_name[1] != '.'))
                names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

// Root passes every permission check; the checks that matter here run as nobody.
struct AsUnprivileged {
    // Changes the effective user alone, and only when that is root; any other user is already
    // bound by the file permissions.
    AsUnprivileged() : wasRoot(geteuid() == 0)
    {
        if (wasRoot) {
            EXPECT_EQ(seteuid(65534), 0);
        }
    }
    // Going back works because seteuid left the saved user ID as root. Tests put the object in a
    // block of its own so that their later chmod calls run as root again.
    ~AsUnprivileged()
    {
        if (wasRoot) {
            EXPECT_EQ(seteuid(0), 0);
        }
    }
    bool wasRoot;
};

class Floppy : public testing::Test, public LibraryFixture {
protected:
    void SetUp() override
    {
        // The unprivileged user must be able to create files here too, since writing a disc back
        // needs a new file in the image's directory.
        chmod(dir.path.c_str(), 0777);
        select = library.OpenSim(DriveSelect, "$3E1000", 0);
        fdc = library.OpenSim(FloppyDiscDrive, "$3E1010", 0);
        ASSERT_GE(select, 0);
        ASSERT_GE(fdc, 0);
    }
    void TearDown() override { chmod(dir.path.c_str(), 0777); }

    std::string MakeImage(const std::string& name, size_t size)
    {
        const std::string path = dir.path + "/" + name;
        std::vector<char> bytes(size);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(ImageByte(i));
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the image is complete before a drive opens it.
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(size));
        chmod(path.c_str(), 0666);
        return path;
    }
    // A click on the drive's front, answering the dialog and the question.
    void Click(int drive, const std::string& path = "", bool writeProtected = false)
    {
        // With no path nothing is queued: on an empty drive the dialog counts as cancelled, on a
        // loaded one the click is an eject.
        if (!path.empty())
            host.chosenFiles.push_back(path);
        host.answerYes = writeProtected;
        // Command numbers start at 1: drive 0 is command 1, drive 1 is command 2.
        EXPECT_EQ(library.Command(fdc, drive + 1), 1);
    }
    void Select(unsigned value) { EXPECT_EQ(library.OutputSim(select, value, 0), 1); }
    void Out(unsigned reg, unsigned value) { EXPECT_EQ(library.OutputSim(fdc, value, reg), 1); }
    uint8_t In(unsigned reg) { return static_cast<uint8_t>(library.InputSim(fdc, reg)); }
    SimDevice& Controller() { return *library.Find(fdc); }
    // Looks the controller up at each call, because some tests close it and open another; a
    // reference kept across a close would dangle.
    FloppyDrive& Drive(int n) { return Controller().drives->drive[n]; }
    void ReadSector(std::vector<uint8_t>& into)
    {
        for (int i = 0; i < SectorSize; ++i)
            into.push_back(In(3));
    }

    TempDirectory dir;
    int select = -1, fdc = -1;
};

TEST(DiscGeometry, EveryTableSizeAndNoOther)
{
    // Zero tracks mark a size that must be refused. These include 50 bytes over a valid size, one
    // byte over the largest, twice the largest, and a negative one.
    const struct {
        long long size;
        int tracks, sectors;
    } cases[] = {{89600, 35, 10}, {102400, 40, 10}, {161280, 35, 18}, {179200, 35, 20},
        {184320, 40, 18}, {204800, 40, 20}, {322560, 35, 36}, {368640, 40, 36}, {409600, 80, 20},
        {645120, 35, 72}, {737280, 80, 36}, {1474560, 80, 72}, {645170, 0, 0}, {0, 0, 0},
        {256, 0, 0}, {1474561, 0, 0}, {2949120, 0, 0}, {-89600, 0, 0}};
    for (const auto& c : cases) {
        // A fresh drive for each case, so geometry left by the case before cannot pass for a
        // result; a refused size must leave both counts at 0.
        auto drive = std::make_unique<FloppyDrive>();
        EXPECT_EQ(DiscGeometryFromSize(c.size, *drive), c.tracks != 0) << c.size;
        EXPECT_EQ(drive->tracks, c.tracks) << c.size;
        EXPECT_EQ(drive->sectorsPerTrack, c.sectors) << c.size;
        if (c.tracks) {
            EXPECT_EQ(c.size, 256LL * c.tracks * c.sectors);
        }
    }
}

TEST_F(Floppy, InsertAsksForAnImageAndItsProtection)
{
    const std::string path = MakeImage("system.dsk", 645120);
    Click(0);  // cancelled
    ASSERT_EQ(host.fileRequests.size(), 1u);
    const platform::FileDialogRequest& r = host.fileRequests[0];
    EXPECT_EQ(r.title, "Disk image file");
    ASSERT_EQ(r.filters.size(), 1u);
    EXPECT_EQ(r.filters[0].description, "Disk image (.dsk,.dim)");
    EXPECT_EQ(r.filters[0].patterns, "*.dsk;*.dim");
    EXPECT_TRUE(r.fileMustExist);
    EXPECT_FALSE(HoldsDisc(Controller(), 0));
    EXPECT_TRUE(host.messages.empty());

    Click(0, path, true);
    // One question in all: the cancelled click before it asked nothing about protection.
    EXPECT_EQ(host.messages, std::vector<std::string> {Question});
    EXPECT_TRUE(HoldsDisc(Controller(), 0));
    EXPECT_EQ(Drive(0).tracks, 35);
    EXPECT_EQ(Drive(0).sectorsPerTrack, 72);
    EXPECT_EQ(Drive(0).title, "system.dsk");
    EXPECT_EQ(Drive(0).path, path);
    EXPECT_EQ(Drive(0).writeProtected, 1);
    // Inserting a disc does not make the drive ready; it becomes so when the latch selects it.
    EXPECT_EQ(Drive(0).status, FdcNotReady);
    EXPECT_FALSE(ViewOf(fdc).marks.empty());
}

TEST_F(Floppy, AnUnrecognisedSizeStaysOutOfTheDrive)
{
    // Fifty bytes over a valid size, an empty file, and one byte over the largest size. The size
    // is judged first, so the protection question is not asked.
    for (size_t size : {645170u, 0u, 1474561u}) {
        host.messages.clear();
        Click(1, MakeImage("odd.dim", size));
        EXPECT_EQ(host.messages, std::vector<std::string> {Unrecognized}) << size;
        EXPECT_FALSE(HoldsDisc(Controller(), 1)) << size;
        EXPECT_EQ(Drive(1).loaded, 0) << size;
    }
}

TEST_F(Floppy, NotReadyWithoutASelectedDriveOrADisc)
{
    Click(0, MakeImage("a.dsk", 1474560));
    // Bit 2 of the latch enables and the low two bits choose the drive, so 0x05 is drive 1 and
    // 0x07 drive 3. Only drive 0 holds a disc.
    const struct {
        const char* what;
        int latch;  // -1: never written
    } cases[] = {{"no drive select write", -1}, {"drive 0 not enabled", 0x00},
        {"drive 1 enabled, empty", 0x05}, {"drive 3 enabled, empty", 0x07}};
    for (const auto& c : cases) {
        if (c.latch >= 0)
            Select(c.latch);
        // The write is accepted, yet must not be kept for later: once drive 0 is selected below,
        // its track still reads 0.
        Out(1, 9);  // ignored
        for (unsigned reg = 0; reg < 4; ++reg)
            EXPECT_EQ(In(reg), 0x80) << c.what << " reg " << reg;
        for (unsigned reg = 4; reg < 8; ++reg)
            EXPECT_EQ(In(reg), 0) << c.what << " reg " << reg;
    }
    EXPECT_EQ(static_cast<uint8_t>(library.InputSim(select, 0)), 0xFF);
    Select(0x04);
    EXPECT_EQ(In(1), 0);  // the ignored track writes never reached drive 0
    EXPECT_EQ(In(0), 0);  // selected: ready
}

TEST_F(Floppy, HeadCommands)
{
    Click(0, MakeImage("a.dsk", 1474560));
    Select(0x04);
    // Low bits of the commands vary on purpose: 0x58 steps in just as 0x40 does. On this disc of
    // 80 tracks the head may reach 80, one past the last track, but no further.
    const struct {
        const char* what;
        uint8_t track, data, command;
        uint8_t trackAfter, status;
    } cases[] = {
        {"restore", 5, 0, 0x0B, 0, 0x04},
        {"seek", 0, 10, 0x10, 10, 0x00},
        {"seek to 0", 7, 0, 0x1F, 0, 0x04},
        {"step", 3, 0, 0x20, 4, 0x00},
        {"step in", 0, 0, 0x40, 1, 0x00},
        {"step in at the last track", 79, 0, 0x58, 80, 0x00},
        {"step in at the limit", 80, 0, 0x40, 80, 0x00},
        {"step out", 2, 0, 0x60, 1, 0x00},
        {"step out to 0", 1, 0, 0x7F, 0, 0x04},
        {"step out at 0", 0, 0, 0x60, 0, 0x04},
        {"no command", 6, 0, 0xD0, 6, 0x00},
    };
    for (const auto& c : cases) {
        Out(1, c.track);
        // Clears what the case before left, so a track-zero status of 0x04 has to come from this
        // command.
        Drive(0).status = 0;
        Out(3, c.data);
        Out(0, c.command);
        EXPECT_EQ(In(1), c.trackAfter) << c.what;
        EXPECT_EQ(In(0), c.status) << c.what;
    }
}

TEST_F(Floppy, SectorReadThroughTheDataRegister)
{
    const std::string path = MakeImage("big.dim", 1474560);
    // Here the drive is selected before its disc goes in, the reverse of the head command test;
    // both orders must make it ready.
    Select(0x05);
    Click(1, path);
    Out(0, 0x0B);
    EXPECT_EQ(In(0), 0x04);
    EXPECT_EQ(In(1), 0);
    const struct {
        uint8_t track, sector;
    } cases[] = {{0, 2}, {3, 72}, {79, 1}};
    for (const auto& c : cases) {
        // The data register holds the target of a seek, so it is written before command 0x10; the
        // sector register is set before the read command starts the transfer.
        Out(3, c.track);
        Out(0, 0x10);
        Out(2, c.sector);
        Out(0, 0x88);
        EXPECT_EQ(In(0), 0x03);
        std::vector<uint8_t> got;
        ReadSector(got);
        EXPECT_EQ(In(0), 0x00);
        // Tracks count from 0 and sectors from 1. Track 3, sector 72 starts at 256 * (3 * 72 + 71)
        // = 73472.
        const size_t start = 256u * (c.track * 72u + c.sector - 1u);
        for (size_t i = 0; i < got.size(); ++i)
            ASSERT_EQ(got[i], ImageByte(start + i)) << int(c.track) << "/" << int(c.sector);
        // A further read repeats the last byte and does not run on into the next sector.
        EXPECT_EQ(In(3), got.back());  // the transfer is over
    }
}

TEST_F(Floppy, SectorWriteReachesTheFileOnEject)
{
    const std::string path = MakeImage("data.dsk", 184320);  // 40 x 18
    Click(0, path);
    Select(0x04);
    Out(3, 1);
    Out(0, 0x10);
    Out(2, 3);
    Out(0, 0xA0);
    EXPECT_EQ(In(0), 0x03);
    // Values fall from 0xFF to 0x00, all different, so a byte lost, doubled or out of order shows.
    for (int i = 0; i < SectorSize; ++i)
        Out(3, 0xFF - i);
    EXPECT_EQ(In(0), 0x00);
    Out(3, 0x55);  // after the sector: nowhere
    // Track 1, sector 3 with 18 sectors to a track: 256 * (18 + 2) = 5120. The first byte after
    // the sector shows whether the extra write of 0x55 leaked into the next one.
    const size_t start = 256u * (1 * 18 + 3 - 1);
    EXPECT_EQ(Drive(0).image[start], 0xFF);
    EXPECT_EQ(Drive(0).image[start + 255], 0x00);
    EXPECT_EQ(Drive(0).image[start + 256], ImageByte(start + 256));

    // A click on a loaded drive ejects, and it is this that brings the file up to date; until then
    // the write lives in the image in memory.
    Click(0);  // eject
    EXPECT_FALSE(HoldsDisc(Controller(), 0));
    EXPECT_EQ(In(0), 0x80);
    const std::vector<uint8_t> file = ReadFile(path);
    ASSERT_EQ(file.size(), 184320u);
    for (size_t i = 0; i < file.size(); ++i) {
        const bool written = i >= start && i < start + 256;
        ASSERT_EQ(file[i], written ? uint8_t(0xFF - (i - start)) : ImageByte(i)) << i;
    }
    EXPECT_EQ(Entries(dir.path), std::vector<std::string> {"data.dsk"});  // no temporary left
}

TEST_F(Floppy, TransfersOutsideTheDiscFindNoRecord)
{
    const std::string path = MakeImage("small.dsk", 89600);  // 35 x 10
    Click(0, path);
    Select(0x04);
    const struct {
        const char* what;
        uint8_t track, sector;
    } cases[] = {{"sector 0", 0, 0}, {"sector past the track", 0, 11}, {"sector 255", 34, 255},
        {"track past the disc", 35, 1}, {"track 255", 255, 10}};
    for (const auto& c : cases)
        for (uint8_t command : {uint8_t(0x80), uint8_t(0xA0)}) {
            Out(3, c.track);
            Out(0, 0x10);
            // Also sets the track register directly, so the case has its track whatever the seek
            // made of a number past the disc.
            Out(1, c.track);
            Out(2, c.sector);
            // Must follow the seek, which takes its target from this register. Reading 0x5A back
            // then proves that no disc byte replaced it.
            Out(3, 0x5A);
            Out(0, command);
            // The mask keeps the bits 0x03 that show during a transfer, so the comparison also
            // proves that none was started.
            EXPECT_EQ(In(0) & 0x13, FdcRecordNotFound) << c.what << " " << int(command);
            EXPECT_EQ(In(3), 0x5A) << c.what;  // no byte came from the disc
            Out(3, 0xA5);
            EXPECT_EQ(Drive(0).reading | Drive(0).writing, 0) << c.what;
        }

    // A sector changed in the middle of a transfer ends it there.
    for (uint8_t command : {uint8_t(0x80), uint8_t(0xA0)}) {
        Out(0, 0x0B);
        Out(2, 10);
        Out(0, command);
        for (int i = 0; i < 10; ++i)
            command == 0x80 ? (void)In(3) : Out(3, 0x11);
        // The disc has 10 sectors to a track, so 11 is out of range; the transfer checks its place
        // at the next byte and stops there.
        Out(2, 11);
        command == 0x80 ? (void)In(3) : Out(3, 0x11);
        EXPECT_EQ(In(0), FdcRecordNotFound) << int(command);
        Out(0, 0x0B);
        EXPECT_EQ(In(0), FdcTrackZero);  // the next command starts clean
    }
    Click(0);  // eject: only the ten bytes of sector 10 changed
    const std::vector<uint8_t> file = ReadFile(path);
    ASSERT_EQ(file.size(), 89600u);
    // Sector 10 of track 0 starts at 256 * 9 = 2304, and ten bytes reach up to 2314. The eleventh,
    // sent after the sector changed, must be nowhere.
    for (size_t i = 0; i < file.size(); ++i)
        ASSERT_EQ(file[i], i >= 2304 && i < 2314 ? 0x11 : ImageByte(i)) << i;
}

TEST_F(Floppy, AnImageThatCannotBeReadWholeIsNotLoaded)
{
    const std::string locked = MakeImage("locked.dsk", 89600);
    chmod(locked.c_str(), 0);
    const std::string folder = dir.path + "/folder.dsk";
    mkdir(folder.c_str(), 0777);
    // No permission to read, a directory in place of a file, and no file at all. The locked image
    // has a valid size, so reading is what fails.
    for (const std::string& path : {locked, folder, dir.path + "/gone.dsk"}) {
        host.messages.clear();
        {
            AsUnprivileged nobody;
            Click(0, path);
        }
        ASSERT_EQ(host.messages.size(), 1u) << path;
        EXPECT_NE(host.messages[0].find(path), std::string::npos) << host.messages[0];
        EXPECT_FALSE(HoldsDisc(Controller(), 0)) << path;
        Select(0x04);
        EXPECT_EQ(In(0), 0x80) << path;
    }
    // The next click asks for a disc again: nothing was loaded to eject.
    const size_t asked = host.fileRequests.size();
    // An eject would open no dialog, so one more request shows that the drive counts as empty.
    Click(0);
    EXPECT_EQ(host.fileRequests.size(), asked + 1);
    chmod(locked.c_str(), 0666);
    EXPECT_EQ(ReadFile(locked).size(), 89600u);
}

TEST_F(Floppy, AWriteProtectedDiscIsNeverWrittenBack)
{
    const std::string path = MakeImage("master.dsk", 102400);
    struct stat before;
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    Click(0, path, true);
    Select(0x04);
    Out(2, 1);
    Out(0, 0xA0);
    for (int i = 0; i < SectorSize; ++i)
        Out(3, 0);
    EXPECT_EQ(Drive(0).image[0], 0);  // the copy in memory takes the write
    Click(0);
    EXPECT_FALSE(HoldsDisc(Controller(), 0));
    struct stat after;
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    // A file replaced by a new one would have another inode, and one written in place another
    // modification time; together they show that the file was not touched.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    const std::vector<uint8_t> file = ReadFile(path);
    for (size_t i = 0; i < file.size(); ++i)
        ASSERT_EQ(file[i], ImageByte(i)) << i;
}

TEST_F(Floppy, AFailedWriteBackKeepsTheFileAndTheDisc)
{
    const std::string sub = dir.path + "/discs";
    mkdir(sub.c_str(), 0777);
    const std::string path = MakeImage("discs/work.dsk", 89600);
    // A disc only read goes out without a write, wherever it lies.
    Click(0, MakeImage("discs/read.dsk", 89600));
    // Without write permission on the directory no new file can be made in it, though the image
    // itself stays readable and writable.
    chmod(sub.c_str(), 0555);
    {
        AsUnprivileged nobody;
        Click(0);
    }
    EXPECT_FALSE(HoldsDisc(Controller(), 0));
    chmod(sub.c_str(), 0777);

    Click(1, path);
    Select(0x05);
    Out(2, 1);
    Out(0, 0xA0);
    for (int i = 0; i < SectorSize; ++i)
        Out(3, 0xEE);
    chmod(sub.c_str(), 0555);
    {
        AsUnprivileged nobody;
        Click(1);
    }
    ASSERT_EQ(host.messages.size(), 3u);  // two questions, one failure
    // Searching backwards from position 0 can match at the start alone, so this tests that the
    // message begins with the text.
    EXPECT_EQ(
        host.messages[2].rfind("Virtual disc properties: The disc could not be written", 0), 0u)
        << host.messages[2];
    EXPECT_NE(host.messages[2].find(path), std::string::npos);
    EXPECT_TRUE(HoldsDisc(Controller(), 1));  // what the program wrote is still there
    EXPECT_EQ(Drive(1).image[0], 0xEE);
    std::vector<uint8_t> file = ReadFile(path);
    ASSERT_EQ(file.size(), 89600u);
    EXPECT_EQ(file[0], ImageByte(0));
    EXPECT_EQ(Entries(sub).size(), 2u);  // no temporary left

    chmod(sub.c_str(), 0777);
    // The eject that failed left the image in memory, so a second click can still save it: byte 0
    // becomes 0xEE, while byte 256, in the next sector, keeps its old value.
    Click(1);  // again, now that it can be written
    EXPECT_FALSE(HoldsDisc(Controller(), 1));
    file = ReadFile(path);
    EXPECT_EQ(file[0], 0xEE);
    EXPECT_EQ(file[256], ImageByte(256));
}

TEST_F(Floppy, ALongPathIsKeptWhole)
{
    std::string path = dir.path;
    // Six names of 200 characters, each with its slash, add 1206 to the path, while each name
    // stays below the usual limit of 255.
    for (int i = 0; i < 6; ++i) {
        path += "/" + std::string(200, char('a' + i));
        ASSERT_EQ(mkdir(path.c_str(), 0777), 0);
    }
    const std::string name =
        path.substr(dir.path.size() + 1) + "/a-rather-long-disc-image-name-here.dsk";
    const std::string image = MakeImage(name, 89600);
    ASSERT_GT(image.size(), 1100u);
    Click(0, image);
    EXPECT_EQ(Drive(0).path, image);
    EXPECT_EQ(Drive(0).title, "a-rather-long-disc-image-name-h");  // 31 characters shown
    Select(0x04);
    Out(2, 1);
    Out(0, 0xA0);
    Out(3, 0x42);
    // Ejecting writes back by path, so a path cut short like the title would miss the file.
    Click(0);
    EXPECT_EQ(ReadFile(image).at(0), 0x42);

    // A name cut for the window never splits a character.
    Click(1, MakeImage("disc-with-a-long-name-xy\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9.dsk", 89600));
    // The plain part takes 24 bytes and each accented letter two. Three letters end at byte 30; a
    // fourth would cross the limit of 31, so it is dropped whole.
    EXPECT_EQ(Drive(1).title, "disc-with-a-long-name-xy\xC3\xA9\xC3\xA9\xC3\xA9");
    EXPECT_EQ(Drive(1).title.size(), 30u);
}

TEST_F(Floppy, DriveLampsFollowTheLatch)
{
    Click(0, MakeImage("a.dsk", 89600));
    SimDevice& d = Controller();
    for (unsigned latch = 0; latch < 16; ++latch) {
        // Both counts are taken before the latch changes, so one more mark and no more updates can
        // be put down to this one write.
        const size_t marks = ViewOf(fdc).marks.size();
        const int updates = ViewOf(fdc).updates;
        Select(latch);
        EXPECT_EQ(ViewOf(fdc).marks.size(), marks + 1) << latch;  // repainted later, not now
        EXPECT_EQ(ViewOf(fdc).updates, updates) << latch;
        // Bit 3 of the latch is ignored: 12 lights drive 0 just as 4 does. With 6 or 7 a drive is
        // selected, but neither of these two lamps is lit.
        const bool lamp0 = (latch & 7) == 4, lamp1 = (latch & 7) == 5;
        EXPECT_STREQ(DriveFrontPicture(d, 0), lamp0 ? "FD_CLOSED_ON" : "FD_CLOSED") << latch;
        EXPECT_STREQ(DriveFrontPicture(d, 1), lamp1 ? "FD_OPEN_ON" : "FD_OPEN") << latch;
        EXPECT_EQ(SelectedDrive(uint8_t(latch)), (latch & 4) ? int(latch & 3) : -1) << latch;
    }
}

TEST_F(Floppy, DrivesLiveAsLongAsTheController)
{
    // A weak pointer keeps nothing alive, so it expires exactly when the last owner lets the
    // drives go.
    std::weak_ptr<FloppyDrives> drives = Controller().drives;
    ASSERT_FALSE(drives.expired());
    EXPECT_EQ(Drive(3).status, FdcNotReady);
    EXPECT_EQ(library.CloseSim(fdc), 1);
    EXPECT_TRUE(drives.expired());
    Select(0x04);  // no controller to repaint

    // A window the user closes takes its drives with it, once what the
    // program wrote is back in its file.
    const std::string path = MakeImage("kept.dsk", 89600);
    fdc = library.OpenSim(FloppyDiscDrive, "$3E1010", 0);
    Click(0, path);
    // No new select is needed: the latch is a device of its own and still holds 0x04 from before
    // the controller was reopened.
    Out(2, 1);
    Out(0, 0xA0);
    // One byte of the sector is enough for the disc to count as written, even though the transfer
    // is never finished.
    Out(3, 0x99);
    drives = Controller().drives;
    library.WindowDestroyed(fdc, Controller().window);
    EXPECT_TRUE(drives.expired());
    EXPECT_EQ(ReadFile(path).at(0), 0x99);
}

// Closing the controller, by CloseSim or by its window's close box, writes each
// disc the program wrote back as an eject does, and leaves the others alone.
TEST_F(Floppy, ClosingWritesBackEveryDiscTheProgramWrote)
{
    const struct {
        const char* what;
        bool closeBox;
        bool writeProtected;
        bool written;
        bool locked;  // the image's directory takes no new file
        bool fileChanges;
        bool reported;
    } cases[] = {
        {"CloseSim writes a written disc back", false, false, true, false, true, false},
        {"so does the close box", true, false, true, false, true, false},
        {"a write-protected disc is never written", false, true, true, false, false, false},
        {"a disc nothing wrote is left alone", true, false, false, true, false, false},
        {"a failed write keeps the file and says so", false, false, true, true, false, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A directory for each case lets its permissions be taken away alone, and the listing at
        // the end sees the files of this case and no others.
        const std::string sub = dir.path + "/case" + std::to_string(++n);
        ASSERT_EQ(mkdir(sub.c_str(), 0777), 0);
        chmod(sub.c_str(), 0777);
        const std::string path = MakeImage("case" + std::to_string(n) + "/disc.dsk", 89600);
        struct stat before;
        ASSERT_EQ(stat(path.c_str(), &before), 0);
        host.messages.clear();
        Click(1, path, c.writeProtected);
        Select(0x05);
        Out(2, 1);
        // Cases that write nothing read the sector instead, so the disc has been used but holds no
        // change to save.
        Out(0, c.written ? 0xA0 : 0x80);
        for (int i = 0; i < SectorSize; ++i)
            c.written ? Out(3, 0xEE) : (void)In(3);
        if (c.locked)
            chmod(sub.c_str(), 0555);
        {
            // Root would pass the directory's missing write permission, and the failure case would
            // then succeed.
            AsUnprivileged nobody;
            if (c.closeBox)
                library.WindowDestroyed(fdc, Controller().window);
            else
                EXPECT_EQ(library.CloseSim(fdc), 1);
        }
        chmod(sub.c_str(), 0777);
        // The device is gone in all cases, even when its disc could not be saved: a failed write
        // does not hold up closing.
        EXPECT_EQ(library.QuerySim(fdc), 0);

        const std::vector<uint8_t> file = ReadFile(path);
        ASSERT_EQ(file.size(), 89600u);
        // Checks the first and the last byte of the sector; in the untouched image they are 0 and
        // 4.
        EXPECT_EQ(file[0] == 0xEE && file[255] == 0xEE, c.fileChanges);
        EXPECT_EQ(file[256], ImageByte(256));
        if (!c.fileChanges) {
            struct stat after;
            ASSERT_EQ(stat(path.c_str(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
            EXPECT_EQ(file[0], ImageByte(0));
        }
        EXPECT_EQ(Entries(sub), std::vector<std::string> {"disc.dsk"});  // no temporary left
        ASSERT_EQ(host.messages.size(), c.reported ? 2u : 1u);  // the question, and the failure
        if (c.reported) {
            EXPECT_EQ(host.messages[1].rfind("Virtual disc properties: The disc could not be "
                                             "written back to \"" +
                              path + "\"",
                          0),
                0u)
                << host.messages[1];
            // A failed eject keeps the disc in its drive, but after closing there is no drive left
            // to hold it, so the message has to say that the change is lost.
            EXPECT_NE(host.messages[1].find("is lost"), std::string::npos) << host.messages[1];
        }
        // The next case needs an open controller; the select device was never closed.
        fdc = library.OpenSim(FloppyDiscDrive, "$3E1010", 0);
        ASSERT_GE(fdc, 0);
    }
}

}  // namespace
}  // namespace panelux::test
