/*
 * Checks how a simulator target, meaning its memory banks and connected devices, becomes text and
 * is read back, and how the file commands around that text behave. The fixture starts a fresh
 * simulator over a fake device library for each test, and recorders catch file dialogs, error
 * boxes and host calls. Tests set banks and connect devices directly, or feed text to the reader,
 * then compare snapshots of banks and device slots with the values they expect. Banks and slots
 * are global state, so a test that needs several independent runs starts the simulator afresh
 * between them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/RecordingDialogs.h"
#include "platform/Seam.h"
#include "tests/support/RecordingShellServices.h"
#include "tests/support/TempDirectory.h"
#include "tests/target/FakeLibrary.h"

namespace {

// A copy of all three bank tables held by value, so that later changes to the simulator leave it
// alone. Tests take one with Now(), edit a few banks and either put it back with Store() or keep
// it as the expected result. Store() passes on the tables alone; a test that needs memory behind
// them calls InitTargetMemory() afterwards.
struct Banks {
    BankRanges ram, rom, io;
    static Banks Now()
    {
        Banks b;
        GetRamBanks(&b.ram);
        GetRomBanks(&b.rom);
        GetIoBanks(&b.io);
        return b;
    }
    void Store() const
    {
        SetRamBanks(&ram);
        SetRomBanks(&rom);
        SetIoBanks(&io);
    }
};

// Compares the raw first and last addresses of each bank, including banks out of use. A bank left
// at 5-5 therefore differs from one at 0-0, which is why the random round trip normalizes its
// banks before comparing.
bool Same(const BankRanges& a, const BankRanges& b)
{
    for (int i = 0; i < BanksPerKind; ++i)
        if (a.first[i] != b.first[i] || a.last[i] != b.last[i])
            return false;
    return true;
}

std::string Describe(const BankRanges& r)
{
    std::ostringstream s;
    s << std::hex;
    for (int i = 0; i < BanksPerKind; ++i)
        s << "[" << r.first[i] << "-" << r.last[i] << "]";
    return s.str();
}

// A macro rather than a function, so that a failure is reported at the line of the test that used
// it. The descriptions are built only when the comparison fails, which evaluates the arguments a
// second time: pass plain variables, not calls with side effects. The default RAM bank 0 prints as
// [0-ffff].
#define EXPECT_BANKS(actual, expected)                                                             \
    EXPECT_TRUE(Same(actual, expected)) << Describe(actual) << " != " << Describe(expected)

// Mind the three different orders: this struct takes base, kind, option; ConnectDevice takes base,
// option, kind; a :plux: line holds kind, option, base. All are plain integers, so a swapped pair
// still compiles.
struct SlotSeen {
    uint32_t base;
    int kind;
    int option;
    bool operator==(const SlotSeen&) const = default;
};

// Lists the slots in use, in table order, skipping those with a negative handle. The option is
// asked of the library through the handle, so the tests see what the device really took on, not
// just the number that was passed in: a console connected with option 0 shows 1 here.
std::vector<SlotSeen> ConnectedSlots()
{
    std::vector<SlotSeen> seen;
    for (const DeviceSlot& s : DeviceBinding.deviceSlots)
        if (s.handle >= 0)
            seen.push_back({s.base, s.kind, Panelux.GetOptionSim(s.handle)});
    return seen;
}

// Keeps each path the simulator hands over and counts the requests to refresh the name. A null
// path is stored as "(null)", since a std::string can't be built from a null pointer and an empty
// string would look the same as an empty path.
struct HostRecorder final : simulator::TargetHost {
    std::vector<std::string> kept;
    int invalidated = 0;
    void SetKeptTargetPath(const char* path) override { kept.push_back(path ? path : "(null)"); }
    void InvalidateTargetName() override { ++invalidated; }
};

// Member order matters: members are destroyed in reverse, so installHost goes before the host it
// refers to. TearDown() runs before any member is destroyed, which lets EndSimulator() still reach
// the recorders.
class TargetFile : public testing::Test {
protected:
    void SetUp() override { fake::FreshSimulator(); }
    void TearDown() override { fake::EndSimulator(); }

    std::string TempPath(const std::string& name) const { return folder.file(name); }
    static void WriteFile(const std::string& path, const std::string& text)
    {
        // The stream is a temporary and closes at the end of this statement, so the text is on
        // disk before the test loads it. Binary mode keeps line ends exactly as given.
        std::ofstream(path, std::ios::binary) << text;
    }

    platform::RecordingDialogs dialogs;
    RecordingShellServices shell;
    HostRecorder host;
    platform::ScopedInstall<simulator::TargetHost> installHost {host};
    TempDirectory folder;
};

TEST_F(TargetFile, DefaultMapWithAConsoleIsFourLines)
{
    ASSERT_GE(ConnectDevice(0x3E0801, 0, 10), 0);
    EXPECT_EQ(WriteTargetDescription(),
        ":iomem:0:4063232:8388607:\n"
        ":rwmem:0:0:65535:\n"
        ":romem:0:3145728:3211263:\n"
        ":plux:10:1:4065281:\n");
}

TEST_F(TargetFile, WriterOrderAndSignedAddresses)
{
    Banks b = Banks::Now();
    // Addresses are written as signed 32-bit decimals, so the upper half of the address space
    // comes out negative: 0xFFFF0000 is -65536, 0xFFFFFFFF is -1, and 0x80000000 is -2147483648.
    // Bank lines are grouped as IO, RAM, ROM, whatever order they were set in.
    b.io.first[2] = 0xFFFF0000;
    b.io.last[2] = 0xFFFFFFFF;
    b.rom.first[1] = 0x80000000;
    b.rom.last[1] = 0x8000FFFF;
    b.ram.first[3] = 0x400;  // one byte: counted, as the memory map counts it
    b.ram.last[3] = 0x400;
    b.Store();
    // Devices are expected in the order they were connected, not sorted by base or kind. The IO
    // port keeps option 0 in the text, while a console given 0 is written with 1, as the test
    // above shows.
    ConnectDevice(0x3E0011, 3, 5);
    ConnectDevice(0x3E0001, 0, 11);
    ConnectDevice(0x3E0801, 2, 10);
    EXPECT_EQ(WriteTargetDescription(),
        ":iomem:0:4063232:8388607:\n"
        ":iomem:2:-65536:-1:\n"
        ":rwmem:0:0:65535:\n"
        ":rwmem:3:1024:1024:\n"
        ":romem:0:3145728:3211263:\n"
        ":romem:1:-2147483648:-2147418113:\n"
        ":plux:5:3:4063249:\n"
        ":plux:11:0:4063233:\n"
        ":plux:10:2:4065281:\n");
}

// A device whose window the user closed is gone: a saved file must not bring it back.
TEST_F(TargetFile, ADeviceClosedByHandIsNotWritten)
{
    ConnectDevice(0x3E0011, 3, 5);
    // ConnectDevice returns an index into deviceSlots, not the library's handle; the handle has to
    // be fetched from the slot. Marking the fake device closed leaves its slot filled, so the
    // writer has to ask the library whether the window is still open.
    const int console = ConnectDevice(0x3E0801, 2, 10);
    ConnectDevice(0x3E0001, 0, 11);
    fake::library.devices[DeviceBinding.deviceSlots[console].handle].open = false;
    EXPECT_EQ(WriteTargetDescription(),
        ":iomem:0:4063232:8388607:\n"
        ":rwmem:0:0:65535:\n"
        ":romem:0:3145728:3211263:\n"
        ":plux:5:3:4063249:\n"
        ":plux:11:0:4063233:\n");
}

// Each file is read over the default map; the lambda makes the banks expected.
TEST_F(TargetFile, ReaderTable)
{
    // Each expect function edits a copy of the default banks, so an empty one states that the text
    // must change nothing. Only a colon in the first column starts an entry: the indented
    // ":rwmem:1:2:3:" is ignored. Within a field, number reading skips blanks, accepts a sign and
    // stops at the first non-digit, so "31xyz" is 31 and "abc" is 0.
    struct Case {
        const char* name;
        std::string text;
        void (*expect)(Banks&);
    } cases[] = {
        {"lone rwmem line for bank 1", ":rwmem:1:256:511:\n",
            [](Banks& b) { b.ram.first[1] = 0x100, b.ram.last[1] = 0x1FF; }},
        {"-1 is $FFFFFFFF", ":iomem:3:-16:-1:\n",
            [](Banks& b) { b.io.first[3] = 0xFFFFFFF0, b.io.last[3] = 0xFFFFFFFF; }},
        {"unsigned decimal gives the same bits", ":iomem:3:4294967280:4294967295:\n",
            [](Banks& b) { b.io.first[3] = 0xFFFFFFF0, b.io.last[3] = 0xFFFFFFFF; }},
        {"line without its colon", "rwmem:1:256:511:\n", [](Banks&) {}},
        {"upper-case keyword", ":RWMEM:1:256:511:\n:Romem:1:256:511:\n", [](Banks&) {}},
        {"comment and blank lines", "; a target\n\n  :rwmem:1:2:3:\n", [](Banks&) {}},
        {"last line for a bank wins", ":romem:2:16:31:\n:romem:2:32:47:\n",
            [](Banks& b) { b.rom.first[2] = 32, b.rom.last[2] = 47; }},
        {"bank out of use", ":rwmem:0:0:0:\n",
            [](Banks& b) { b.ram.first[0] = 0, b.ram.last[0] = 0; }},
        {"no line end at the file's end", ":rwmem:2:16:31",
            [](Banks& b) { b.ram.first[2] = 16, b.ram.last[2] = 31; }},
        {"CR LF line ends", ":rwmem:2:16:31:\r\n:romem:3:48:63:\r\n",
            [](Banks& b) {
                b.ram.first[2] = 16, b.ram.last[2] = 31;
                b.rom.first[3] = 48, b.rom.last[3] = 63;
            }},
        {"blanks and a sign before digits, text after", ":rwmem: 2: +16:31xyz:\n",
            [](Banks& b) { b.ram.first[2] = 16, b.ram.last[2] = 31; }},
        {"non-numeric fields read as 0", ":iomem:1:abc:4096:\n",
            [](Banks& b) { b.io.first[1] = 0, b.io.last[1] = 4096; }},
        {"missing fields read as 0", ":iomem:1:\n",
            [](Banks& b) { b.io.first[1] = 0, b.io.last[1] = 0; }},
        {"bank index outside 0 to 3", ":rwmem:4:16:31:\n:rwmem:-1:16:31:\n:iomem:99:1:2:\n",
            [](Banks&) {}},
        {"other keyword", ":plx:1:2:3:\n:rwmemx:1:2:3:\n", [](Banks&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake::FreshSimulator();
        Banks expected = Banks::Now();
        c.expect(expected);
        // The result is 1 even for texts in which no line is usable: ignored lines are neither a
        // failure nor worth an error box.
        EXPECT_EQ(ReadTargetDescription(c.text), 1);
        const Banks now = Banks::Now();
        EXPECT_BANKS(now.ram, expected.ram);
        EXPECT_BANKS(now.rom, expected.rom);
        EXPECT_BANKS(now.io, expected.io);
        EXPECT_TRUE(ConnectedSlots().empty());
        EXPECT_TRUE(shell.errors.empty());
    }
}

// Fields of more than 15 characters are cut; lines of more than 127 are read
// as several; nothing of the rest of the file is lost.
TEST_F(TargetFile, LongFieldsAndLongLines)
{
    // The first case traces the cut: 0000000000000256999 loses its last four characters and leaves
    // thirteen zeros and "25", so the bank starts at 25. The long keyword is cut to
    // "rwmemrwmemrwmem", which still matches nothing. Padding of exactly TargetLineLimit blanks
    // puts the colon at the start of the next piece, where it counts as the first column; one
    // blank more or less would spoil the case.
    struct Case {
        const char* name;
        std::string text;
        uint32_t ram1First, ram1Last;
    } cases[] = {
        {"a field cut to 15 characters", ":rwmem:1:0000000000000256999:511:\n", 25, 511},
        {"15 digits fit", ":rwmem:1:000000000000256:511:\n", 256, 511},
        {"a long keyword", ":rwmemrwmemrwmemrwmem:1:256:511:\n", 0, 0},
        {"the line after a long comment", std::string(300, 'x') + "\n:rwmem:1:256:511:\n", 256,
            511},
        {"a long line's continuation is a line of its own",
            std::string(TargetLineLimit, ' ') + ":rwmem:1:256:511:\n", 256, 511},
        {"a long bank line is read up to the limit",
            ":rwmem:1:256:511:" + std::string(200, 'y') + "\n:rwmem:2:1:2:\n", 256, 511},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake::FreshSimulator();
        ReadTargetDescription(c.text);
        BankRanges ram;
        GetRamBanks(&ram);
        EXPECT_EQ(ram.first[1], c.ram1First);
        EXPECT_EQ(ram.last[1], c.ram1Last);
    }
}

TEST_F(TargetFile, DeviceLinesConnectAsWritten)
{
    ReadTargetDescription(":iomem:0:4063232:8388607:\n"
                          ":plux:5:3:4063249:\n"
                          ":plux:11:0:4063233:\n"
                          ":plux:11:0:4063233:\n"  // a second device at one base
                          ":plux:13:0:4063234:\n"  // an even base, a kind the dialog never offers
                          ":plux:10:-4:4065281:\n");  // 0 or less: the library's default
    // A file may put two devices at one base, though the connect dialog refuses that. Option -4 on
    // the console turns into 1, while option 0 on the IO port stays 0, so the default depends on
    // the kind.
    EXPECT_EQ(ConnectedSlots(),
        (std::vector<SlotSeen> {{0x3E0011, 5, 3}, {0x3E0001, 11, 0}, {0x3E0001, 11, 0},
            {0x3E0002, 13, 0}, {0x3E0801, 10, 1}}));
    EXPECT_TRUE(shell.errors.empty());
}

TEST_F(TargetFile, DeviceKindsOutsideTheLibraryAreSkipped)
{
    ReadTargetDescription(":plux:0:0:4063233:\n:plux:15:0:4063233:\n:plux:-1:0:4063233:\n"
                          ":plux:2147483647:0:1:\n:plux:12:0:4063235:\n");
    // kindsOpened shows what reached the library: 0, 15, -1 and 2147483647 must be dropped before
    // the call, not merely turned down by it. The valid last line proves that skipping goes on to
    // the following lines.
    EXPECT_EQ(fake::library.kindsOpened, std::vector<int> {12});
    EXPECT_EQ(ConnectedSlots(), (std::vector<SlotSeen> {{0x3E0003, 12, 0}}));
}

TEST_F(TargetFile, AFullTableIsReportedOnce)
{
    std::string text;
    // Thirty devices at odd bases, 0x3E0001, 0x3E0003 and so on. The first 20 fill the table, the
    // next one brings up the error box, and the other nine must stay silent.
    for (int i = 0; i < 30; ++i)
        text += ":plux:11:0:" + std::to_string(0x3E0001 + 2 * i) + ":\n";
    ReadTargetDescription(text);
    EXPECT_EQ(ConnectedSlots().size(), size_t(MaxDevices));
    EXPECT_EQ(shell.errors,
        std::vector<std::string> {"You already have max (20) devices "
                                  "connected, disconnect one and try again"});
}

TEST_F(TargetFile, BanksOfTheWholeAddressSpace)
{
    Banks expected = Banks::Now();
    expected.io.first[1] = 0, expected.io.last[1] = 0xFFFFFFFF;  // IO needs no buffer
    expected.ram.first[2] = 16, expected.ram.last[2] = 31;
    // A bank from 0 to -1 holds 2^32 bytes, a size that wraps to 0 in 32 bits. The RAM and ROM
    // lines are refused and leave their banks as they were, with one box for both; the IO line is
    // accepted, and the RAM 2 line after them still applies.
    ReadTargetDescription(":rwmem:0:0:-1:\n:romem:1:0:-1:\n:iomem:1:0:-1:\n:rwmem:2:16:31:\n");
    const Banks now = Banks::Now();
    EXPECT_BANKS(now.ram, expected.ram);
    EXPECT_BANKS(now.rom, expected.rom);
    EXPECT_BANKS(now.io, expected.io);
    ASSERT_EQ(shell.errors.size(), 1u);
    EXPECT_EQ(shell.errors[0], WholeAddressSpaceBankText);
    EXPECT_EQ(InitTargetMemory(), 1);
}

// Any bytes at all: the reader stays inside its tables and connects only the
// library's kinds.
TEST_F(TargetFile, BinaryGarbage)
{
    // The seed is fixed and the standard defines the output of mt19937, so a failing round comes
    // up again on each run.
    std::mt19937 random(1234);
    const char alphabet[] = ":::rwmemromemioplux0123456789-+ \t\r\n\x01\x7f\x80\xff";
    for (int round = 0; round < 40; ++round) {
        fake::FreshSimulator();
        std::string text(size_t(random() % 4000), '\0');
        // Two characters in three come from an alphabet rich in colons and keyword letters, so
        // that some lines get past the first checks; the rest are arbitrary bytes, zero included.
        // The -1 keeps the alphabet's own terminator out of the draw.
        for (char& c : text)
            c = random() % 3 ? alphabet[random() % (sizeof alphabet - 1)] : char(random());
        EXPECT_EQ(ReadTargetDescription(text), 1);
        for (int kind : fake::library.kindsOpened) {
            EXPECT_GE(kind, 1);
            EXPECT_LE(kind, LastLibraryKind);
        }
        DisconnectAllDevices();
    }
}

TEST_F(TargetFile, RoundTripOfRandomTargets)
{
    std::mt19937 random(20261227);
    // Leans towards the edges where signed and unsigned decimals part: 0, the top 16 addresses,
    // and the 16 from 0x80000000 up.
    auto address = [&]() -> uint32_t {
        switch (random() % 4) {
        case 0: return 0;
        case 1: return 0xFFFFFFFF - random() % 16;
        case 2: return 0x80000000 + random() % 16;
        default: return uint32_t(random());
        }
    };
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        fake::FreshSimulator();
        Banks b;
        for (BankRanges* r : {&b.ram, &b.rom, &b.io})
            for (int i = 0; i < BanksPerKind; ++i) {
                r->first[i] = random() % 3 ? address() : 0;
                r->last[i] = random() % 3 ? address() : r->first[i];
            }
        // What the writer leaves out reads back as a bank out of use.
        for (int i = 0; i < BanksPerKind; ++i) {
            if (b.ram.last[i] == 0 || CoversWholeAddressSpace(b.ram.first[i], b.ram.last[i]))
                b.ram.first[i] = b.ram.last[i] = 0;
            // Changing last to 1 gives a ROM bank 0-1, which has two bytes and is therefore
            // written. A one-byte ROM or IO bank is left out by the writer, unlike a one-byte RAM
            // bank, so the loop below clears those.
            if (CoversWholeAddressSpace(b.rom.first[i], b.rom.last[i]))
                b.rom.last[i] = 1;
            for (BankRanges* r : {&b.rom, &b.io})
                if (r->first[i] == r->last[i])
                    r->first[i] = r->last[i] = 0;
        }
        b.Store();
        std::vector<SlotSeen> devices;
        for (int n = int(random() % (MaxDevices + 1)); n > 0; --n) {
            // The base is made odd and the option starts at 1, because an option of 0 may come
            // back as the library's default and break the comparison. Braced values are evaluated
            // left to right, which keeps the random sequence the same everywhere.
            const SlotSeen d {
                address() | 1, int(1 + random() % LastLibraryKind), int(1 + random() % 200)};
            ASSERT_GE(ConnectDevice(d.base, d.option, d.kind), 0);
            devices.push_back(d);
        }
        const std::string text = WriteTargetDescription();

        // The reader changes only what its lines mention. Old devices would stay beside the new
        // ones, and old banks would show through wherever the writer left a line out, so both are
        // replaced first.
        DisconnectAllDevices();
        Banks empty;
        empty.Store();
        ReadTargetDescription(text);
        const Banks now = Banks::Now();
        EXPECT_BANKS(now.ram, b.ram);
        EXPECT_BANKS(now.rom, b.rom);
        EXPECT_BANKS(now.io, b.io);
        EXPECT_EQ(ConnectedSlots(), devices);
        EXPECT_EQ(WriteTargetDescription(), text);
        EXPECT_TRUE(shell.errors.empty());
    }
}

TEST_F(TargetFile, TargetNames)
{
    // The name is what follows the last slash or backslash, without its last extension, cut to 20
    // characters. Dots in a directory don't count, and a name that is nothing but an extension
    // falls back to <DEFAULT>.
    struct Case {
        const char* path;
        const char* name;
    } cases[] = {
        {"/home/user/targets/kaltu.m68ksim", "kaltu"},
        {"C:\\targets\\board.m68ksim", "board"},
        {"mixed\\dir/two.parts.m68ksim", "two.parts"},
        {"/dir.with.dots/noextension", "noextension"},
        {"/t/abcdefghijklmnopqrstuvwxyz.m68ksim", "abcdefghijklmnopqrst"},
        {"/t/.m68ksim", "<DEFAULT>"},
    };
    for (const Case& c : cases) {
        SetTargetPath(c.path);
        EXPECT_EQ(TargetDescription.path, c.path);
        EXPECT_STREQ(GetTargetName(), c.name) << c.path;
    }
    SetTargetPath(nullptr);
    EXPECT_STREQ(GetTargetName(), "<DEFAULT>");
    EXPECT_EQ(TargetDescription.path, "");

    const std::string longPath = "/" + std::string(700, 'd') + "/far.m68ksim";
    SetTargetPath(longPath.c_str());
    EXPECT_EQ(TargetDescription.path, longPath);
    EXPECT_STREQ(GetTargetName(), "far");
    EXPECT_EQ(host.kept.back(), longPath);
    EXPECT_EQ(host.kept[host.kept.size() - 2], "(null)");
    // Each SetTargetPath call must tell the host the path and refresh the name exactly once, for a
    // null path too.
    EXPECT_EQ(host.invalidated, int(host.kept.size()));
}

TEST_F(TargetFile, SavedTargetLoadsInALaterRun)
{
    Banks b = Banks::Now();
    b.ram.first[1] = 0x20000, b.ram.last[1] = 0x2FFFF;
    b.io.first[1] = 0xFFFF0000, b.io.last[1] = 0xFFFFFFFF;
    b.Store();
    ASSERT_EQ(InitTargetMemory(), 1);
    ConnectDevice(0x3E0801, 3, 10);
    ConnectDevice(0xFFFF0001, 0, 11);
    const std::string path = TempPath("board.m68ksim");
    dialogs.ChooseFile(path);
    SaveTargetDescriptionFile();
    ASSERT_EQ(dialogs.fileDialogs.size(), 1u);
    const platform::FileDialogRequest& save = dialogs.fileDialogs[0];
    EXPECT_EQ(save.kind, platform::FileDialogRequest::Kind::Save);
    EXPECT_EQ(save.title, "Save Target Description File");
    ASSERT_EQ(save.filters.size(), 1u);
    EXPECT_EQ(save.filters[0].description, "Target Descriptor (*.m68ksim)");
    EXPECT_EQ(save.filters[0].patterns, "*.m68ksim");
    EXPECT_TRUE(save.overwritePrompt);
    EXPECT_STREQ(GetTargetName(), "<DEFAULT>");  // saving does not rename the target
    const std::vector<SlotSeen> devices = ConnectedSlots();

    // A later run: nothing of this one is left.
    fake::EndSimulator();
    fake::FreshSimulator();
    dialogs.ChooseFile(path);
    SelectTargetDescriptionFile();
    // Index 1, because the dialog recorder belongs to the fixture and still holds the save request
    // from before the restart.
    const platform::FileDialogRequest& open = dialogs.fileDialogs[1];
    EXPECT_EQ(open.kind, platform::FileDialogRequest::Kind::Open);
    EXPECT_EQ(open.title, "Select Target Description File");
    EXPECT_TRUE(open.fileMustExist);
    const Banks now = Banks::Now();
    EXPECT_BANKS(now.ram, b.ram);
    EXPECT_BANKS(now.rom, b.rom);
    EXPECT_BANKS(now.io, b.io);
    EXPECT_EQ(ConnectedSlots(), devices);
    EXPECT_STREQ(GetTargetName(), "board");
    EXPECT_EQ(host.kept.back(), path);
    // Fresh buffers for the new banks.
    uint8_t byte = 0x55;
    EXPECT_EQ(WriteTargetByte(0x2FFFF, 0xA5), 0);
    EXPECT_EQ(ReadTargetByte(0x2FFFF, &byte), 0);
    EXPECT_EQ(byte, 0xA5);
    EXPECT_TRUE(shell.errors.empty());
}

TEST_F(TargetFile, LoadReplacesTheDevices)
{
    ConnectDevice(0x3E0101, 0, 11);
    const std::string path = TempPath("two.m68ksim");
    WriteFile(path, ":plux:12:0:4063235:\n");
    LoadTargetDescriptionFile(path.c_str());
    EXPECT_EQ(ConnectedSlots(), (std::vector<SlotSeen> {{0x3E0003, 12, 0}}));
    EXPECT_EQ(fake::library.closes, 1);
}

TEST_F(TargetFile, FilesThatCannotBeOpened)
{
    ConnectDevice(0x3E0101, 0, 11);
    SetTargetPath("/t/old.m68ksim");
    const std::string missing = TempPath("missing.m68ksim");
    // Loading by path names the whole path in its error, while the file dialog's route further
    // down names just the file. A cancelled dialog, an empty path and a null path count as nothing
    // to do and add no error.
    LoadTargetDescriptionFile(missing.c_str());
    ASSERT_EQ(shell.errors.size(), 1u);
    EXPECT_EQ(shell.errors[0], "Can't open '" + missing + "'");
    EXPECT_TRUE(ConnectedSlots().empty());  // disconnected before the open
    EXPECT_STREQ(GetTargetName(), "old");

    dialogs.ChooseFile(missing);
    SelectTargetDescriptionFile();
    ASSERT_EQ(shell.errors.size(), 2u);
    EXPECT_EQ(shell.errors[1], "Can't open 'missing.m68ksim'");

    dialogs.CancelFile();
    SelectTargetDescriptionFile();
    LoadTargetDescriptionFile("");
    LoadTargetDescriptionFile(nullptr);
    EXPECT_EQ(shell.errors.size(), 2u);
}

TEST_F(TargetFile, AFailedSaveSaysSoAndKeepsTheOldFile)
{
    const std::string good = TempPath("good.m68ksim");
    WriteFile(good, ":rwmem:1:256:511:\n");
    // Without write permission on the directory no file can be created there, though the existing
    // one could still be overwritten in place. Expecting an error thus requires that a save makes
    // a new file first, which is what keeps the old content whole.
    std::filesystem::permissions(std::filesystem::path(good).parent_path(),
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Has to be asked while the directory is still locked. For root the save succeeds regardless,
    // so the checks on the failure are skipped.
    const bool rootIgnoresPermissions =
        ::access(std::filesystem::path(good).parent_path().c_str(), W_OK) == 0;
    dialogs.ChooseFile(good);
    SaveTargetDescriptionFile();
    // Unlocked before any assertion can leave the test, or the temporary folder could not be
    // emptied.
    std::filesystem::permissions(
        std::filesystem::path(good).parent_path(), std::filesystem::perms::owner_all);
    if (!rootIgnoresPermissions) {
        ASSERT_EQ(shell.errors.size(), 1u);
        EXPECT_EQ(shell.errors[0], "Can't create 'good.m68ksim'");
        EXPECT_EQ(ReadFile(good), ":rwmem:1:256:511:\n");
    }

    const std::string nowhere = TempPath("x") + "/no/such/dir/t.m68ksim";
    shell.errors.clear();
    dialogs.ChooseFile(nowhere);
    SaveTargetDescriptionFile();
    ASSERT_EQ(shell.errors.size(), 1u);
    EXPECT_EQ(shell.errors[0], "Can't create 't.m68ksim'");

    shell.errors.clear();
    dialogs.ChooseFile(good);
    SaveTargetDescriptionFile();
    EXPECT_TRUE(shell.errors.empty());
    EXPECT_EQ(ReadFile(good), WriteTargetDescription());
}

}  // namespace
