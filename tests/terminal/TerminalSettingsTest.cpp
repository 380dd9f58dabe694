/*
 * Checks the stored terminal settings and the functions that repair, judge, read back and name a
 * serial line. The TerminalSettingsTest cases share one global state, which the fixture resets
 * before and after each of them: choosing a target type fills the defaults, and each port then
 * loads its own record or those defaults. The SerialLine cases need no fixture; they work on plain
 * SerialSettings values, on pseudo-terminals and on scratch files.
 */
#include "shell/terminal/TerminalSettings.h"
#include "PtyPair.h"
#include "shell/terminal/SerialLine.h"
#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <termios.h>

namespace {

class TerminalSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { GetTerminalSettingsState() = TerminalSettingsState(); }
    void TearDown() override { GetTerminalSettingsState() = TerminalSettingsState(); }
};

TEST_F(TerminalSettingsTest, EachTargetTypeBringsItsDefaults)
{
    struct Row {
        int type;
        std::uint32_t baud;
        int enterMode, receiveMode;
        const char* loadCommand;
    };
    // The load commands hold a backslash and a letter, not the control character: "l\\r" is the
    // three characters l, backslash and r.
    const Row rows[] = {{10, 9600, 2, 2, "l\\r"}, {11, 9600, 2, 2, "l\\n\\r"},
        {12, 9600, 1, 1, "l\\n"}, {14, 9600, 1, 1, "l\\n"}, {15, 9600, 2, 2, "l\\n"},
        {16, 9600, 2, 2, "l\\n"}, {17, 4800, 2, 1, "l\\r"}, {20, 4800, 2, 1, "l\\r"}};
    for (const Row& r : rows) {
        TerminalDefaults& d = GetTerminalSettingsState().defaults;
        // The fields start with values the defaults must replace, so an untouched field shows up.
        // Clearing the low four bits turns 0xFF into 0xF0 and 0xF3 into 0xF0, while the higher
        // bits stay.
        d.serial.lineControl = 0xFF;  // DTR, RTS and higher bits
        d.serial.flowControl = 0xF3;
        d.serial.dataBits = 5;
        ASSERT_EQ(SetTargetType(r.type), 0) << r.type;
        EXPECT_EQ(d.serial.baudRate, r.baud) << r.type;
        EXPECT_EQ(d.enterMode, r.enterMode) << r.type;
        EXPECT_EQ(d.receiveMode, r.receiveMode) << r.type;
        EXPECT_EQ(d.loadCommand, r.loadCommand) << r.type;
        EXPECT_EQ(d.serial.dataBits, 8);
        EXPECT_EQ(d.serial.parity, 0);
        EXPECT_EQ(d.serial.stopBits, 0);
        EXPECT_EQ(d.serial.lineControl, 0xF0u) << "only DTR and RTS are cleared";
        EXPECT_EQ(d.serial.flowControl, 0xF0u) << "only the four flow bits are cleared";
        EXPECT_EQ(d.backgroundColour, 0xFFFF00u);
        EXPECT_EQ(d.textColour, 0u);
    }
}

TEST_F(TerminalSettingsTest, AnUnknownTypeIsRecordedButChangesNoDefaults)
{
    ASSERT_EQ(SetTargetType(12), 0);
    // A copy, not a reference, so that the comparison at the end is with the state before the two
    // refused calls.
    TerminalDefaults before = GetTerminalSettingsState().defaults;
    EXPECT_EQ(SetTargetType(9), -1);
    EXPECT_EQ(SetTargetType(21), -1);
    // The type is stored even though the call answered -1, and the later of the two refused types
    // is the one kept.
    EXPECT_EQ(GetTargetType(), 21);
    EXPECT_EQ(GetTerminalSettingsState().defaults, before);
}

TEST_F(TerminalSettingsTest, APortKeepsWhatItsLastTerminalLeft)
{
    SetTargetType(12);
    TerminalConfig com1;
    // Nothing is recorded for the port yet, so loading hands out the defaults.
    LoadPortSettings(0, com1);
    EXPECT_EQ(com1, GetTerminalSettingsState().defaults);

    MarkPortSettingsUsed(0);  // the terminal was created
    TerminalConfig again;
    LoadPortSettings(0, again);
    EXPECT_EQ(again.serial.baudRate, 9600u) << "a marked record holds the defaults";

    com1.serial.baudRate = 19200;
    com1.enterMode = 2;
    com1.loadCommand = "L\\r";
    SavePortSettings(0, com1);  // the terminal closed
    // Loading into a config that already holds other values replaces them all, the load command
    // included.
    LoadPortSettings(0, again);
    EXPECT_EQ(again, com1);

    // Records are kept per port: what COM1 saved does not show on COM2.
    TerminalConfig com2;
    LoadPortSettings(1, com2);
    EXPECT_EQ(com2, GetTerminalSettingsState().defaults);

    SetTargetType(12);  // a new start forgets every record
    LoadPortSettings(0, again);
    EXPECT_EQ(again.serial.baudRate, 9600u);
}

TEST_F(TerminalSettingsTest, TheDialogRepairsValuesItHasNoButtonFor)
{
    SerialSettings s;
    s.baudRate = 1234;
    s.dataBits = 9;
    s.parity = 7;
    s.stopBits = 3;
    // DTR sits in bits 0-1 and RTS in bits 2-3, so 0x0B, binary 1011, reads as DTR 3 and RTS 2.
    // Only the DTR value is put back to 0; RTS 2 is valid and stays.
    s.lineControl = 0x0B;  // DTR 3, RTS 2
    RepairDialogValues(s);
    EXPECT_EQ(s.baudRate, 9600u);
    EXPECT_EQ(s.dataBits, 8);
    EXPECT_EQ(s.parity, 0);
    EXPECT_EQ(s.stopBits, 0);
    EXPECT_EQ(s.dtrControl(), 0);
    EXPECT_EQ(s.rtsControl(), 2);
}

TEST(SerialLine, RepairsLetOnlyValuesALineHas)
{
    struct Row {
        std::uint32_t baud;
        int dataBits, parity, stopBits;
        std::uint32_t wantBaud;
        int wantData, wantParity, wantStop;
    };
    // Each field is judged alone: in the fourth row 9 data bits become 8 while parity 1 and stop
    // bits 1 stay. Data bits 4 and stop bits 2 are still accepted here. Stop bits are codes, where
    // 0 stands for one, 1 for one and a half and 2 for two.
    const Row rows[] = {
        {0, 8, 0, 0, 9600, 8, 0, 0},
        {4800, 3, 5, 3, 4800, 8, 0, 0},  // stop bits 3 would reach the port otherwise
        {115200, 4, 4, 2, 115200, 4, 4, 2},
        {300, 9, 1, 1, 300, 8, 1, 1},
        {300, 7, 2, 200, 300, 7, 2, 0},
    };
    for (const Row& r : rows) {
        SerialSettings s;
        s.baudRate = r.baud;
        s.dataBits = std::uint8_t(r.dataBits);
        s.parity = std::uint8_t(r.parity);
        s.stopBits = std::uint8_t(r.stopBits);
        RepairSerialSettings(s);
        EXPECT_EQ(s.baudRate, r.wantBaud);
        EXPECT_EQ(s.dataBits, r.wantData);
        EXPECT_EQ(s.parity, r.wantParity);
        EXPECT_EQ(s.stopBits, r.wantStop);
    }
}

TEST(SerialLine, LinuxRefusesWhatNoLinuxLineHas)
{
    // Starts from plain 9600 settings that pass on their own, so a refusal comes from the one
    // change made.
    auto with = [](auto change) {
        SerialSettings s;
        s.baudRate = 9600;
        change(s);
        return LinuxCanSet(s);
    };
    EXPECT_TRUE(with([](SerialSettings&) {}));
    EXPECT_TRUE(with([](SerialSettings& s) { s.flowControl = FlowCtsOut | FlowXonXoffTransmit; }));
    EXPECT_TRUE(
        with([](SerialSettings& s) { s.setRtsControl(2), s.setDtrControl(1), s.parity = 3; }));
    // termios has character sizes from 5 to 8 bits only, and stop bits code 1, which is 1.5, has
    // no flag either.
    EXPECT_FALSE(with([](SerialSettings& s) { s.dataBits = 4; }));
    EXPECT_FALSE(with([](SerialSettings& s) { s.stopBits = 1; }));
    EXPECT_FALSE(with([](SerialSettings& s) { s.flowControl = FlowDsrOut; }));
    EXPECT_FALSE(with([](SerialSettings& s) { s.setDtrControl(2); }));
    EXPECT_FALSE(with([](SerialSettings& s) { s.setRtsControl(3); }));
}

// A line answers success for a change it took only in part; what it reads back
// is what it runs.
TEST(SerialLine, ReadsBackWhatTheLineRunsAndPutsItBack)
{
    PtyPair pty;
    const std::optional<LineParameters> before = ReadLineParameters(pty.slave);
    ASSERT_TRUE(before);
    const std::vector<std::uint8_t> saved = SaveLine(pty.slave);
    ASSERT_FALSE(saved.empty());

    termios t {};
    ASSERT_EQ(tcgetattr(pty.slave, &t), 0);
    // The termios flags set here and the fields of asked below describe the same line in two
    // forms: CRTSCTS matches RTS control 2, and IXOFF matches FlowXonXoffReceive.
    cfsetspeed(&t, B19200);
    t.c_cflag = (t.c_cflag & ~tcflag_t(CSIZE)) | CS7 | PARENB | CSTOPB | CRTSCTS;
    t.c_iflag |= IXOFF;
    tcsetattr(pty.slave, TCSANOW, &t);  // a pseudo-terminal drops parity and 7 bits
    SerialSettings asked;
    asked.baudRate = 19200;
    asked.dataBits = 7;
    asked.parity = 2;
    asked.stopBits = 2;
    asked.setRtsControl(2);  // RTS handshake: CTS/RTS flow, as the CTS box
    asked.flowControl = FlowXonXoffReceive;
    const std::optional<LineParameters> runs = ReadLineParameters(pty.slave);
    ASSERT_TRUE(runs);
    // Asking for 7 bits and even parity differs from what runs. With only those two put back to 8
    // and none the rest must match, which shows that speed, stop bits and flow control were taken.
    EXPECT_NE(*runs, WantedLineParameters(asked));
    asked.dataBits = 8;
    asked.parity = 0;
    EXPECT_EQ(*runs, WantedLineParameters(asked));

    ASSERT_TRUE(RestoreLine(pty.slave, saved));
    EXPECT_EQ(ReadLineParameters(pty.slave), before);
    // An empty saved state is refused, and a bad descriptor yields no parameters.
    EXPECT_FALSE(RestoreLine(pty.slave, {}));
    EXPECT_FALSE(ReadLineParameters(-1));
}

TEST(SerialLine, ADeviceIsOneUnderAnyOfItsNames)
{
    PtyPair first, second;
    TempDirectory scratch;
    const std::string& dir = scratch.path;
    const std::string link = dir + "/com", file = dir + "/file", fileLink = dir + "/file-link";
    // ptsname may reuse one static buffer, so each result is consumed at once instead of being
    // kept beside the next.
    std::filesystem::create_symlink(ptsname(first.master), link);
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    std::filesystem::create_symlink(file, fileLink);

    const std::optional<PortDevice> device = PathDevice(ptsname(first.master));
    ASSERT_TRUE(device);
    EXPECT_EQ(PathDevice(link), device);
    EXPECT_NE(PathDevice(ptsname(second.master)), device);
    // A regular file has an identity too, the same through its link and different from the
    // pseudo-terminal's. A missing or empty path has none.
    EXPECT_EQ(PathDevice(fileLink), PathDevice(file));
    EXPECT_NE(PathDevice(file), device);
    EXPECT_FALSE(PathDevice(dir + "/missing"));
    EXPECT_FALSE(PathDevice(""));
}

TEST(SerialLine, TitleNamesPortAndSettings)
{
    SerialSettings s;
    s.baudRate = 9600;
    // The port index counts from 0, so 0 is shown as COM1 and 7 as COM8.
    EXPECT_EQ(TerminalTitle(0, s, false, false), "(COM1:9600,N,8,1)");
    s.baudRate = 115200, s.parity = 2, s.dataBits = 7, s.stopBits = 2;
    EXPECT_EQ(TerminalTitle(7, s, false, false), "(COM8:115200,E,7,2)");
    s.parity = 4, s.dataBits = 5, s.stopBits = 1;
    // The first flag adds the log part and the second the disconnected part, which comes before
    // the log when both are set.
    EXPECT_EQ(TerminalTitle(2, s, true, false), "(COM3:115200,S,5,1.5)  Terminal log= logfile.log");
    EXPECT_EQ(TerminalTitle(2, s, true, true),
        "(COM3:115200,S,5,1.5)  Disconnected  Terminal log= logfile.log");
}

TEST(SerialLine, PortPathsComeFromTheEnvironment)
{
    ::setenv("KORVANE_COM3", "/tmp/board", 1);
    ::unsetenv("KORVANE_COM4");
    // Index 2 reads the variable for COM3. With its variable unset, index 3 falls back to the
    // system's ttyS3, and indexes outside the eight ports give an empty path.
    EXPECT_EQ(ComPortPath(2), "/tmp/board");
    EXPECT_EQ(ComPortPath(3), "/dev/ttyS3");
    EXPECT_EQ(ComPortPath(8), "");
    EXPECT_EQ(ComPortPath(-1), "");
    ::unsetenv("KORVANE_COM3");
}

}  // namespace
