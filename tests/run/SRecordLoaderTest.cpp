// The S-record loader: records into RAM, ROM and IO, the entry address rule,
// and files that are malformed, missing or written by other editors.

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "SimulatorFixture.h"
#include "tests/support/SimulatorFakes.h"
#include "tests/support/TempDirectory.h"

namespace {

// One record with a correct byte count and checksum.
std::string Record(char type, uint32_t address, const std::vector<uint8_t>& data)
{
    // S2 and S8 carry a three-byte address, S3 and S7 four bytes and the other types two, so an
    // address too wide for its type loses its top bytes. Record('1', 0x1000, {0x4E, 0x71}) gives
    // S10510004E712B.
    const int addressBytes = type == '2' || type == '8' ? 3 : type == '3' || type == '7' ? 4 : 2;
    // The count covers the address, the data and the checksum byte, 2 + 2 + 1 = 5 in that example.
    // It is cast to a byte, so address and data together must not exceed 254 bytes.
    std::vector<uint8_t> body {uint8_t(addressBytes + data.size() + 1)};
    for (int i = addressBytes - 1; i >= 0; --i)
        body.push_back(uint8_t(address >> (8 * i)));
    body.insert(body.end(), data.begin(), data.end());
    // The checksum is the complement of the sum of count, address and data: 05 10 00 4E 71 add up
    // to 0xD4, which gives 0x2B.
    unsigned sum = 0;
    std::string line = std::string("S") + type;
    char hex[3];
    for (uint8_t byte : body) {
        sum += byte;
        std::snprintf(hex, sizeof hex, "%02X", byte);
        line += hex;
    }
    // Without the mask ~0xD4 would print as FFFFFF2B, and the buffer, with room for two digits,
    // would keep FF.
    std::snprintf(hex, sizeof hex, "%02X", ~sum & 0xFF);
    return line + hex;
}

const std::string Header = "S00600004844521B";

// The ending follows the last line too, so the case of the missing last newline passes a bare
// Record instead.
std::string Lines(std::initializer_list<std::string> lines, const char* end = "\n")
{
    std::string text;
    for (const std::string& line : lines)
        text += line + end;
    return text;
}

class LoaderTest : public SimulatorFixture {
protected:
    TempDirectory dir;

    // Binary mode keeps "\r\n" and "\r" as given. The unnamed stream closes at the end of its
    // statement, so the text is written before the path is returned. A second call with the same
    // name replaces the file.
    std::string Write(const std::string& text, const std::string& name = "prog.s19")
    {
        const std::string path = dir.path + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

// One file and the state its load must leave. A result of 0 is a complete load, 2 one that stopped
// at a record or byte it could not take. The byte list also holds addresses that must still read
// 0, to show where loading ended.
struct LoaderCase {
    const char* name;
    std::string text;
    int result;
    uint32_t entry;
    std::vector<std::pair<uint32_t, uint8_t>> bytes;  // expected afterwards
    std::string output;
};

// The entry address is that of the first data record until a termination record behind it replaces
// it: S1 at 0x1000 followed by S9 with 0x0400 gives 0x0400. A termination record with no data
// before it gives 0, whatever address it holds.
TEST_F(LoaderTest, LoadsRecordsAndSetsTheEntryAddress)
{
    // A hundred data bytes make a count of 105 and a line of 214 characters. Its case checks the
    // first byte, the last one at 0x2063 and the untouched one behind it.
    const std::vector<uint8_t> hundred(100, 0x5A);
    const std::string longLine = Record('3', 0x2000, hundred);
    // Hand-written lines hold what Record cannot produce. S1041000AA00 ends in 00 where 41 would
    // be the right checksum, yet its AA loads. S5030001FB is well formed, so it is the type that
    // stops the load. Bytes stored before a stop stay in memory.
    const LoaderCase cases[] = {
        {"data record then S9 entry",
            Lines({Header, Record('1', 0x1000, {0x4E, 0x71}), Record('9', 0x0400, {})}), 0, 0x0400,
            {{0x1000, 0x4E}, {0x1001, 0x71}}, ""},
        {"termination first gives entry 0", Lines({Record('9', 0x2000, {})}), 0, 0, {}, ""},
        {"no termination: the first record's address", Lines({Record('1', 0x1234, {1, 2})}), 0,
            0x1234, {{0x1234, 1}, {0x1235, 2}}, ""},
        {"S2 with S8", Lines({Record('2', 0x00ABCD, {7}), Record('8', 0x00ABCD, {})}), 0, 0xABCD,
            {{0xABCD, 7}}, ""},
        {"S3 with S7", Lines({Record('3', 0x00008000, {9, 8}), Record('7', 0x00008001, {})}), 0,
            0x8001, {{0x8000, 9}, {0x8001, 8}}, ""},
        {"S0 anywhere is skipped",
            Lines({Record('1', 0x1000, {1}), Header, Record('1', 0x1001, {2})}), 0, 0x1000,
            {{0x1000, 1}, {0x1001, 2}}, ""},
        {"wrong checksum still loads", Lines({"S1041000AA00"}), 0, 0x1000, {{0x1000, 0xAA}}, ""},
        {"S5 stops the load after earlier bytes",
            Lines({Record('1', 0x1000, {3}), "S5030001FB", Record('1', 0x1001, {4})}), 2, 0x1000,
            {{0x1000, 3}, {0x1001, 0}}, ""},
        {"junk line stops the load",
            Lines({Record('1', 0x1000, {3}), "hello", Record('1', 0x1001, {4})}), 2, 0x1000,
            {{0x1000, 3}, {0x1001, 0}}, ""},
        {"address with a sign does not scan", Lines({"S105+100AABB"}), 2, 0, {}, ""},
        {"address with a blank does not scan", Lines({"S105 100AABB"}), 2, 0, {}, ""},
        // The checksum is the line's last pair, not the last pair that scans.
        {"non-hex pair ends the data", Lines({"S1071000AABBZZCC"}), 0, 0x1000,
            {{0x1000, 0xAA}, {0x1001, 0xBB}, {0x1002, 0}}, ""},
        {"blanks after the checksum", Lines({"S1061000AABBCCB8  \t"}), 0, 0x1000,
            {{0x1000, 0xAA}, {0x1001, 0xBB}, {0x1002, 0xCC}, {0x1003, 0}}, ""},
        {"CR LF line ends", Lines({Record('1', 0x1000, {1, 2}), Record('9', 0x1000, {})}, "\r\n"),
            0, 0x1000, {{0x1000, 1}, {0x1001, 2}}, ""},
        {"lone CR line ends", Lines({Record('1', 0x1000, {1}), Record('1', 0x1001, {2})}, "\r"), 0,
            0x1000, {{0x1000, 1}, {0x1001, 2}}, ""},
        {"blank lines between records",
            "\n" + Record('1', 0x1000, {1}) + "\n  \t\n\r\n" + Record('1', 0x1001, {2}), 0, 0x1000,
            {{0x1000, 1}, {0x1001, 2}}, ""},
        {"missing last newline keeps all data", Record('1', 0x1000, {1, 2, 3}), 0, 0x1000,
            {{0x1000, 1}, {0x1001, 2}, {0x1002, 3}, {0x1003, 0}}, ""},
        {"line far longer than 80 characters", Lines({longLine}), 0, 0x2000,
            {{0x2000, 0x5A}, {0x2063, 0x5A}, {0x2064, 0}}, ""},
        {"record into the IO bank",
            Lines({Record('1', 0x1000, {1}), Record('3', 0x003E0010, {5, 6})}), 2, 0x1000,
            {{0x1000, 1}}, "VM: Can't write to simulator memory at 0x003E0010\n"},
        {"record into no bank", Lines({Record('3', 0x00FFFFFF, {5})}), 2, 0x00FFFFFF, {},
            "VM: Can't write to simulator memory at 0x00FFFFFF\n"},
    };
    for (const LoaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture has already set up once before the test body, so that memory is freed first.
        // The last SetUp is matched by the TearDown that runs after the test.
        TearDown();
        SetUp();
        // No case expects 0xDEAD, so a load that leaves the entry address alone fails here.
        SRecordLoad.LoadEntryAddress = 0xDEAD;
        EXPECT_EQ(LoadSRecordFile(Write(c.text).c_str()), c.result);
        EXPECT_EQ(SRecordLoad.LoadEntryAddress, c.entry);
        for (auto [address, value] : c.bytes)
            EXPECT_EQ(Peek(address), value) << std::hex << address;
        EXPECT_EQ(shell.output, c.output);
        // The name is recorded for a complete load; a load that stops half way leaves it empty,
        // although some bytes may be in memory.
        EXPECT_EQ(SRecordLoad.LoadFileName, c.result == 0 ? "prog.s19" : "");
    }
}

// ROM must take the bytes whatever the option says, and the option must come back on three ways
// out of the loader: a complete load, a stop at an S5 record and a byte that cannot be written.
TEST_F(LoaderTest, WritesRomWithTheOptionOffAndRestoresTheOption)
{
    for (bool option : {false, true}) {
        SetRomWriteEnabled(option);
        const std::string good =
            Lines({Record('3', 0x00300000, {0x11, 0x22}), Record('7', 0x00300000, {})});
        EXPECT_EQ(LoadSRecordFile(Write(good).c_str()), 0);
        EXPECT_EQ(Peek(0x300000), 0x11);
        EXPECT_EQ(IsRomWriteEnabled(), option);
        EXPECT_EQ(
            LoadSRecordFile(Write(Lines({Record('3', 0x00300002, {0x33}), "S5030001FB"})).c_str()),
            2);
        EXPECT_EQ(Peek(0x300002), 0x33);
        EXPECT_EQ(IsRomWriteEnabled(), option);
        EXPECT_EQ(LoadSRecordFile(Write(Record('3', 0x003E0000, {1})).c_str()), 2);
        EXPECT_EQ(IsRomWriteEnabled(), option);
    }
}

// A device sees the byte although the write counts as failed. The load ends there, so 0x88 is not
// offered and the second register keeps its starting value, 0x11 for handle 0.
TEST_F(LoaderTest, IoRecordOffersTheByteToTheDevice)
{
    FakeDevices devices;
    const int handle = devices.Connect(0x3E0010, 2);
    EXPECT_EQ(LoadSRecordFile(Write(Lines({Record('3', 0x003E0010, {0x77, 0x88})})).c_str()), 2);
    EXPECT_EQ(devices.devices[size_t(handle)].registers[0], 0x77);
    EXPECT_EQ(devices.devices[size_t(handle)].registers[1], 0x10 * (handle + 1) + 1);  // untouched
    EXPECT_EQ(shell.output, "VM: Can't write to simulator memory at 0x003E0010\n");
}

TEST_F(LoaderTest, RecordRunningPastTheTopOfMemoryStopsBeforeWrappingToZero)
{
    // The ranges are read first so that changing entry 1 leaves the others at their defaults.
    // Memory is then set up again for the new ranges.
    BankRanges ram;
    GetRamBanks(&ram);
    ram.first[1] = 0xFFFF0000;
    ram.last[1] = 0xFFFFFFFF;
    SetRamBanks(&ram);
    ASSERT_EQ(InitTargetMemory(), 1);
    // A marker at address 0. Of the four bytes two fit, at 0xFFFFFFFE and 0xFFFFFFFF; a 32-bit
    // address that wrapped would put 3 over the marker and 4 at address 1.
    WriteTargetByte(0, 0x99);
    EXPECT_EQ(LoadSRecordFile(Write(Lines({Record('3', 0xFFFFFFFE, {1, 2, 3, 4})})).c_str()), 2);
    EXPECT_EQ(Peek(0), 0x99);
    EXPECT_EQ(Peek(1), 0);
    // A record that ends on the last address is fine.
    EXPECT_EQ(LoadSRecordFile(Write(Lines({Record('3', 0xFFFFFFFE, {1, 2})})).c_str()), 0);
    EXPECT_EQ(Peek(0xFFFFFFFF), 2);
}

TEST_F(LoaderTest, MissingFileChangesNothing)
{
    ASSERT_EQ(LoadSRecordFile(Write(Lines({Record('1', 0x1000, {1})})).c_str()), 0);
    // Differs from the 0x1000 just loaded, so a failed open that resets or reloads the entry would
    // show.
    SRecordLoad.LoadEntryAddress = 0x1234;
    EXPECT_EQ(LoadSRecordFile((dir.path + "/none.s19").c_str()), 1);
    // A directory exists but holds no records, and gives the same result as a missing file.
    EXPECT_EQ(LoadSRecordFile(dir.path.c_str()), 1);
    EXPECT_EQ(SRecordLoad.LoadEntryAddress, 0x1234u);
    EXPECT_EQ(SRecordLoad.LoadFileName, "prog.s19");
    EXPECT_TRUE(view.boxes.empty());
}

// The two paths fail differently: one file cannot be opened, the other stops at its first record.
// Both must give the same box and entry 0, although LoadSRecordFile by itself keeps the old entry
// when the file is missing.
TEST_F(LoaderTest, WithMessageReportsEveryFailureAndClearsTheEntry)
{
    const std::string paths[] = {dir.path + "/none.s19", Write("S5030001FB\n", "bad.s19")};
    for (const std::string& path : paths) {
        view.boxes.clear();
        SRecordLoad.LoadEntryAddress = 0x1234;
        LoadSRecordFileWithMessage(path.c_str());
        ASSERT_EQ(view.boxes.size(), 1u);
        EXPECT_EQ(
            view.boxes[0].text, "There were Load-errors, check simulator settings and/or loadfile");
        EXPECT_EQ(view.boxes[0].caption, "Message");
        EXPECT_EQ(view.boxes[0].icon, simulator::BoxNoIcon);
        EXPECT_EQ(SRecordLoad.LoadEntryAddress, 0u);
    }
    view.boxes.clear();
    LoadSRecordFileWithMessage(Write(Lines({Record('1', 0x1000, {1})})).c_str());
    EXPECT_TRUE(view.boxes.empty());
    EXPECT_EQ(SRecordLoad.LoadEntryAddress, 0x1000u);
}

TEST_F(LoaderTest, FileNameIsThePartAfterTheLastSeparator)
{
    const std::string path = Write(Lines({Record('1', 0x1000, {1})}), "blink.s19");
    ASSERT_EQ(LoadSRecordFile(path.c_str()), 0);
    EXPECT_EQ(SRecordLoad.LoadFileName, "blink.s19");
}

TEST_F(LoaderTest, ChangedFileIsReportedOnceAfterEachRewrite)
{
    const std::string path = Write(Lines({Record('1', 0x1000, {1})}));
    ASSERT_EQ(LoadSRecordFile(path.c_str()), 0);
    EXPECT_FALSE(LoadFileChanged(path.c_str()));

    // The assembler writes the file again, a moment later.
    const timespec later[2] = {{0, UTIME_OMIT}, {SRecordLoad.LoadFileTime.tv_sec + 2, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
    EXPECT_TRUE(LoadFileChanged(path.c_str()));
    // Reporting a change also takes note of the new time, so the same rewrite is not reported
    // twice. A file that is missing does not count as changed.
    EXPECT_FALSE(LoadFileChanged(path.c_str()));
    EXPECT_FALSE(LoadFileChanged((dir.path + "/none.s19").c_str()));
}

}  // namespace
