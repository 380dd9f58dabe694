/*
 * Drives the logic behind the target setup, IO connect and detach dialogs without opening a
 * window. A test puts text into the edits of a Controls object, calls the logic, and then reads
 * back the bank ranges, the device slots, the recorded error boxes and what the logic did to the
 * controls. The simulator's banks and the DeviceBinding slots are global state, so the fixture
 * makes a fresh simulator before each test and ends it afterwards. Numbers in the edits are
 * hexadecimal, and a bank is typed as base and size but stored as first and last address.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/RecordingDialogs.h"
#include "simulator/SimulatorState.h"
#include "simulator/TargetSetup.h"
#include "tests/support/RecordingShellServices.h"
#include "tests/target/FakeLibrary.h"

namespace {

// The dialogs' controls as plain data.
struct Controls final : DialogControls, TargetSetupActions {
    // Reading an id that was never set adds it with an empty text, so an untouched edit reads as
    // empty.
    std::map<int, std::string> texts;
    std::map<int, bool> enabled;
    std::vector<std::string> rows;
    // Row index in the list, -1 for no selection. ClearList resets it, so a test has to choose its
    // row after the list is filled.
    int selected = -1;
    int focused = 0;
    // Results passed to EndDialog, in order. An empty vector means the dialog is still open, and a
    // second entry would show that it was ended twice.
    std::vector<int> ended;
    int ioSetupRuns = 0, detachRuns = 0;

    std::string Text(int id) override { return texts[id]; }
    void SetText(int id, const std::string& text) override { texts[id] = text; }
    void FocusAndSelect(int id) override { focused = id; }
    void Enable(int id, bool on) override { enabled[id] = on; }
    void ClearList() override { rows.clear(), selected = -1; }
    void AddRow(const std::string& text) override { rows.push_back(text); }
    int SelectedRow() override { return selected; }
    std::string RowText(int row) override
    {
        return row >= 0 && row < int(rows.size()) ? rows[size_t(row)] : "";
    }
    void EndDialog(int result) override { ended.push_back(result); }
    void RunIoSetupDialog() override { ++ioSetupRuns; }
    void RunIoDetachDialog() override { ++detachRuns; }
};

// The fixture resets the run state too, because a run mode left by one test would change what
// TargetSetupAllowed answers in the next.
class SetupLogic : public testing::Test {
protected:
    void SetUp() override
    {
        fake::FreshSimulator();
        SimulatorWindowState = SimulatorRunState {};
    }
    void TearDown() override { fake::EndSimulator(); }
    platform::RecordingDialogs dialogs;
    RecordingShellServices shell;
    Controls controls;
};

TEST_F(SetupLogic, FillShowsBanksInUseAndEmptiesTheRest)
{
    // Stale text goes into all 24 edits first. An edit that the fill skips then shows up as
    // "stale" instead of passing as empty.
    for (const BankEditIds* ids : {&RamBankEdits, &RomBankEdits, &IoBankEdits})
        for (int i = 0; i < 4; ++i)
            controls.texts[ids->base[i]] = controls.texts[ids->size[i]] = "stale";
    BankRanges ram;
    GetRamBanks(&ram);
    // The bank ends at the last 32-bit address. Its size is last - first + 1 = FFFFFFFF - FFFF0000
    // + 1 = 10000, which holds although last + 1 alone would wrap to 0.
    ram.first[3] = 0xFFFF0000, ram.last[3] = 0xFFFFFFFF;
    SetRamBanks(&ram);
    FillTargetSetupDialog(controls);
    const std::map<int, std::string> expected = {{1298, "0"}, {1302, "10000"}, {1301, "FFFF0000"},
        {1306, "10000"}, {1307, "300000"}, {1311, "10000"}, {1315, "3E0000"}, {1319, "420000"}};
    // Walks the edits rather than the expected values, so an unused bank has to show an empty base
    // and an empty size, not zeros.
    for (const auto& [id, text] : controls.texts) {
        auto it = expected.find(id);
        EXPECT_EQ(text, it == expected.end() ? "" : it->second) << id;
    }
}

TEST_F(SetupLogic, ApplyReadsTheEdits)
{
    // The edits start from the current banks, so the changes below are the differences from the
    // default map.
    FillTargetSetupDialog(controls);
    controls.texts[1303] = "10000";  // RAM 1 size, empty base
    controls.texts[1309] = "800000";
    controls.texts[1313] = "0x10";
    controls.texts[1318] = "FFFFFF00";  // IO 3 up to the last address
    controls.texts[1322] = "0000000000100";  // leading zeros are no more bits
    controls.texts[1307] = "";  // ROM 0: an empty base is 0
    controls.texts[1319] = "";  // IO 0: an empty size puts the bank out of use
    ASSERT_EQ(ApplyTargetSetupDialog(controls), ApplyDone);
    BankRanges ram, rom, io;
    GetRamBanks(&ram), GetRomBanks(&rom), GetIoBanks(&io);
    // RAM 1 has size 10000 and an empty base, giving 0 to FFFF. That is the same range as RAM 0,
    // and the overlap is accepted.
    EXPECT_EQ(ram.first[1], 0u);
    EXPECT_EQ(ram.last[1], 0xFFFFu);
    EXPECT_EQ(rom.first[2], 0x800000u);
    // The last address is base + size - 1, here 800000 + 10 - 1 = 80000F. The 0x prefix on the
    // size is accepted.
    EXPECT_EQ(rom.last[2], 0x80000Fu);
    EXPECT_EQ(rom.first[0], 0u);
    EXPECT_EQ(rom.last[0], 0xFFFFu);
    EXPECT_EQ(io.first[3], 0xFFFFFF00u);
    // FFFFFF00 + 100 wraps to 0 in 32 bits, and taking 1 off gives FFFFFFFF, so a bank may touch
    // the end of the address space.
    EXPECT_EQ(io.last[3], 0xFFFFFFFFu);
    // The base edit still says 3E0000. The empty size decides, and both ends are stored as 0, the
    // form of a bank out of use.
    EXPECT_EQ(io.first[0], 0u);
    EXPECT_EQ(io.last[0], 0u);
}

TEST_F(SetupLogic, ApplyStopsAtTheFirstBadEditWithNothingChanged)
{
    // Each row changes some edits of a freshly filled dialog and names the result and the edit
    // that must get the focus. Where several edits are bad, the focus shows which is read first. A
    // size of "0" is not an empty size: with base 0 it gives 0 + 0 - 1 = FFFFFFFF, the whole 4 GB,
    // which is refused for RAM and ROM.
    struct Case {
        std::map<int, std::string> edits;
        int result, focused;
    } cases[] = {
        {{{1302, "1G"}}, ApplyBadNumber, 1302},
        {{{1302, "zz"}, {1311, "-q"}, {1319, "10Z"}}, ApplyBadNumber, 1319},  // IO first
        {{{1302, "zz"}, {1310, "q"}}, ApplyBadNumber, 1310},  // then ROM, then RAM
        {{{1298, "x"}, {1299, "y"}}, ApplyBadNumber, 1298},  // bases before sizes
        {{{1298, ""}, {1302, "0"}}, ApplyWholeSpaceBank, 1302},  // RAM of 4 GB
        {{{1308, "0"}, {1312, "0"}}, ApplyWholeSpaceBank, 1312},  // ROM of 4 GB
        {{{1306, "100000000"}}, ApplyBadNumber, 1306},  // more than 32 bits
        {{{1318, "0x1FFFFFFFF"}}, ApplyBadNumber, 1318},
    };
    for (const Case& c : cases) {
        // Simulator and controls start anew for each row, so a stored bank or an old focus cannot
        // carry over into the next one.
        fake::FreshSimulator();
        controls = Controls {};
        FillTargetSetupDialog(controls);
        // IO 1 gets 0 to FFF. IO edits are read before ROM and RAM, so this bank has already been
        // read when a later edit fails. It must still not be stored: the banks change together or
        // not at all.
        controls.texts[1320] = "1000";  // a valid edit that must not be stored
        for (const auto& [id, text] : c.edits)
            controls.texts[id] = text;
        BankRanges before[3], after[3];
        GetRamBanks(&before[0]), GetRomBanks(&before[1]), GetIoBanks(&before[2]);
        EXPECT_EQ(ApplyTargetSetupDialog(controls), c.result) << c.focused;
        EXPECT_EQ(controls.focused, c.focused);
        GetRamBanks(&after[0]), GetRomBanks(&after[1]), GetIoBanks(&after[2]);
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 4; ++i)
                EXPECT_TRUE(before[k].first[i] == after[k].first[i] &&
                    before[k].last[i] == after[k].last[i])
                    << c.focused;
    }
    // An IO bank of all 4 GB needs no buffer.
    controls = Controls {};
    FillTargetSetupDialog(controls);
    // Base empty and size "0" again make 0 to FFFFFFFF, the range refused above for RAM and ROM.
    controls.texts[1319] = "0", controls.texts[1315] = "";
    EXPECT_EQ(ApplyTargetSetupDialog(controls), ApplyDone);
}

TEST_F(SetupLogic, OkWithoutEditsKeepsMemory)
{
    TargetSetupLogic logic(controls, controls);
    logic.Initialise();
    EXPECT_FALSE(controls.enabled[ConnectButtonId]);
    EXPECT_FALSE(controls.enabled[DisconnectButtonId]);
    // The byte lies in RAM 0, which covers 0 to FFFF in the default map, and serves as a marker
    // that the buffer was not replaced.
    WriteTargetByte(0x100, 0x42);
    logic.Command(SetupOkId);
    // Result 0 tells the caller that nothing changed. OK after an edit ends with 1.
    EXPECT_EQ(controls.ended, std::vector<int> {0});
    uint8_t byte = 0;
    ReadTargetByte(0x100, &byte);
    EXPECT_EQ(byte, 0x42);
}

TEST_F(SetupLogic, OkAfterAnEditRecreatesMemory)
{
    TargetSetupLogic logic(controls, controls);
    logic.Initialise();
    WriteTargetByte(0x100, 0x42);
    controls.texts[1303] = "100";
    controls.texts[1299] = "20000";
    // Writing to the map does not notify the logic as typing would, so the test reports the edit
    // itself. Compare the test above, where OK without this call leaves memory alone.
    logic.EditChanged();
    logic.Command(SetupOkId);
    EXPECT_EQ(controls.ended, std::vector<int> {1});
    // Starts at a value that is neither the old 42 nor the expected 0, so a read that stores
    // nothing fails the check.
    uint8_t byte = 0x55;
    ReadTargetByte(0x100, &byte);
    EXPECT_EQ(byte, 0);  // a fresh buffer
    // RAM 1 is 20000 to 200FF. A write to its last address returns 0, and one to the next address
    // returns 1.
    EXPECT_EQ(WriteTargetByte(0x200FF, 1), 0);
    EXPECT_EQ(WriteTargetByte(0x20100, 1), 1);
}

TEST_F(SetupLogic, BadEditsKeepTheDialogOpen)
{
    TargetSetupLogic logic(controls, controls);
    logic.Initialise();
    controls.texts[1315] = "3E0000G";
    logic.EditChanged();
    // OK and Save As both apply the edits first, so each reports the same bad number and goes no
    // further.
    logic.Command(SetupOkId);
    logic.Command(SaveAsId);
    controls.texts[1315] = "3E0000";
    // With the IO base repaired, RAM 0 at base 0 and size 0 spans the whole address space, which
    // gives the third error.
    controls.texts[1298] = controls.texts[1302] = "0";
    logic.Command(SetupOkId);
    EXPECT_TRUE(controls.ended.empty());
    EXPECT_TRUE(dialogs.fileDialogs.empty());  // Save As stopped before its dialog
    EXPECT_EQ(shell.errors,
        (std::vector<std::string> {"Hexadecimal number expected", "Hexadecimal number expected",
            WholeAddressSpaceBankText}));
    // Attach stores what it can and opens the connect dialog without a message.
    controls.texts[1302] = "10000";
    controls.texts[1317] = "900000";
    controls.texts[1321] = "1000";
    logic.Command(AttachDeviceId);
    // IO 2 is 900000 to 900FFF. The address counts as IO although OK was never accepted, so the
    // attach command stored the edits itself.
    EXPECT_TRUE(IsIoAddress(0x900001));
    EXPECT_EQ(controls.ioSetupRuns, 1);
    EXPECT_EQ(shell.errors.size(), 3u);
    logic.Command(ShowDetachId);
    EXPECT_EQ(controls.detachRuns, 1);
}

TEST_F(SetupLogic, DefaultKeepsDevicesAndForgetsTheFile)
{
    // The values here are decimal: RAM 1 is 65536 to 131071, that is 10000 to 1FFFF, and a device
    // of kind 11 sits at 4063233, that is 3E0001.
    ReadTargetDescription(":rwmem:1:65536:131071:\n:plux:11:0:4063233:\n");
    SetTargetPath("/t/board.m68ksim");
    TargetSetupLogic logic(controls, controls);
    logic.Initialise();
    EXPECT_EQ(controls.texts[1299], "10000");
    // The user types into RAM 1, then takes the default map after all.
    controls.texts[1303] = "20000";
    // Marks the dialog as edited before the default map is taken. The OK below must then apply the
    // refilled edits and not the size typed here.
    logic.EditChanged();
    logic.Command(SetupDefaultId);
    EXPECT_EQ(controls.texts[1299], "");
    EXPECT_EQ(controls.texts[1303], "");
    EXPECT_STREQ(GetTargetName(), "<DEFAULT>");
    // The slot still holds an open handle: the default map replaces the banks but leaves connected
    // devices alone.
    EXPECT_EQ(DeviceBinding.deviceSlots[0].handle >= 0, true);
    logic.Command(SetupOkId);
    BankRanges ram;
    GetRamBanks(&ram);
    EXPECT_EQ(ram.last[1], 0u);  // nothing stale came back
    EXPECT_EQ(controls.ended, std::vector<int> {1});
}

TEST_F(SetupLogic, SelectFillsTheDialog)
{
    TargetSetupLogic logic(controls, controls);
    logic.Initialise();
    // Even with the file dialog cancelled, the command leaves a result of 1 and edits that show
    // the current banks.
    dialogs.CancelFile();
    logic.Command(SelectFileId);
    EXPECT_EQ(logic.result, 1);
    EXPECT_EQ(controls.texts[1299], "");
}

TEST_F(SetupLogic, SetupIsOfferedOnlyWhileHalted)
{
    EXPECT_TRUE(TargetSetupAllowed());
    for (int mode : {RunModeRun, RunModeRunFast}) {
        SimulatorWindowState.runMode = mode;
        EXPECT_FALSE(TargetSetupAllowed());
    }
}

TEST_F(SetupLogic, ExpandTabsForList)
{
    // A TAB fills up to the next multiple of four columns, and at least one space. After "10" that
    // is two spaces, after "1234" it is four, since column 4 is itself a stop. A carriage return
    // or a NUL ends the shown text. The last row passes its length of 9 so that the NUL and what
    // follows it are part of the string.
    struct Case {
        std::string row, shown;
    } cases[] = {
        {"1\tO\t1\tTobrik Parallel output", "1   O   1   Tobrik Parallel output"},
        {"10\tIO\t4\tConsole", "10  IO  4   Console"},
        {"1234\tx", "1234    x"},
        {"1\t\t0\t", "1       0   "},  // a kind never filled, ending in a TAB
        {"", ""},
        {"\t", "    "},
        {"7\tIO\r8\tI", "7   IO"},
        {std::string("5\t\0hidden", 9), "5   "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandTabsForList(c.row), c.shown) << c.row;
}

TEST_F(SetupLogic, KindListAndTitle)
{
    FillDeviceKindList(controls);
    ASSERT_EQ(controls.rows.size(), 12u);
    // Row n holds kind n + 1, so kind 10, the console, stands in row 9.
    EXPECT_EQ(controls.rows[0], "1   O   1   Tobrik Parallel output");
    EXPECT_EQ(controls.rows[9], "10  IO  4   Console");
    EXPECT_EQ(controls.rows[11], "12  O   1   Hexdisplay");
    EXPECT_EQ(IoSetupTitle(), "Simulated IO Setup (PANELUX Version: 14)");

    DeviceBinding = DeviceBindingState {};  // a library without a list
    FillDeviceKindList(controls);
    // Without a list the row keeps its number and a width of 0, and the empty kind field still
    // takes its four columns.
    EXPECT_EQ(controls.rows[2], "3       0   ");
}

TEST_F(SetupLogic, ConnectChecksTheBaseAddress)
{
    FillDeviceKindList(controls);
    controls.selected = 9;  // Console
    UpdateIoSetupControls(controls, true);
    EXPECT_TRUE(controls.enabled[ConnectButtonId]);
    EXPECT_EQ(controls.focused, BaseAddressEditId);
    // The rows run in order against the same slots, so the outcome of one depends on those
    // connected before it. "$3E0801" is refused because the second row has already taken that
    // base. The IO bank is 3E0000 to 7FFFFF, which puts 1001 and 13E0801 outside. 1003E0801 cut to
    // 32 bits would be 3E0801 and bring the message about multiple devices, so the expected text
    // shows that it is not cut.
    struct Case {
        const char* base;
        const char* box;  // null: connected
    } cases[] = {
        {"3E0800", "Kaltu: can't connect to even base address"},
        {"3E0801", nullptr},
        {"$3E0801", "You can't connect this address to multiple devices"},
        {"3e0803", nullptr},  // overlapping windows at different bases
        {"1001", "Invalid base address specified"},
        {"1000", "Invalid base address specified"},  // before the even check
        {"", "Invalid base address specified"},
        {"xyz", "Invalid base address specified"},
        {"13E0801", "Invalid base address specified"},
        {"1003E0801", "Invalid base address specified"},  // more than 32 bits
        {"$3E0805", nullptr},
    };
    size_t connected = 0;
    for (const Case& c : cases) {
        shell.errors.clear();
        controls.texts[BaseAddressEditId] = c.base;
        ConnectSelectedDevice(controls);
        if (c.box) {
            EXPECT_EQ(shell.errors, std::vector<std::string> {c.box}) << c.base;
        } else {
            EXPECT_TRUE(shell.errors.empty()) << c.base;
            ++connected;
        }
        // The library is opened once per accepted row and not at all for a refused one, so the
        // checks come before the open.
        EXPECT_EQ(fake::library.kindsOpened.size(), connected) << c.base;
    }
    EXPECT_EQ(DeviceBinding.deviceSlots[2].base, 0x3E0805u);
    EXPECT_EQ(DeviceBinding.deviceSlots[2].kind, 10);
    EXPECT_EQ(Panelux.GetOptionSim(DeviceBinding.deviceSlots[2].handle), 1);  // the default

    controls.selected = -1;
    UpdateIoSetupControls(controls, false);
    EXPECT_FALSE(controls.enabled[ConnectButtonId]);
    EXPECT_FALSE(controls.enabled[BaseAddressEditId]);
    // Without a selection, connecting opens nothing and shows no box.
    ConnectSelectedDevice(controls);
    EXPECT_EQ(fake::library.kindsOpened.size(), connected);
    EXPECT_TRUE(shell.errors.empty());
}

TEST_F(SetupLogic, DetachListAndDisconnect)
{
    // The bases are decimal: 4065281 is 3E0801, 4063233 is 3E0001 and 4063235 is 3E0003. Two
    // devices share a base on purpose, which the connect dialog would refuse.
    ReadTargetDescription(":plux:10:1:4065281:\n:plux:11:0:4063233:\n:plux:11:0:4063233:\n"
                          ":plux:12:0:4063235:\n");
    DeviceBinding.deviceSlots[3].kind = 99;  // a kind the table does not hold
    FillDetachList(controls);
    EXPECT_EQ(controls.rows,
        (std::vector<std::string> {
            "3E0801  Console", "3E0001  IO-Port", "3E0001  IO-Port", "3E0003  "}));
    EXPECT_FALSE(controls.enabled[DisconnectButtonId]);

    DisconnectSelectedDevice(controls);  // no selection: nothing
    EXPECT_EQ(fake::library.closes, 0);
    controls.selected = 1;
    // The device is found by the address in the row's text, not by the row number, so one command
    // closes both devices at 3E0001.
    DisconnectSelectedDevice(controls);  // both devices at that base
    EXPECT_EQ(fake::library.closes, 2);
    // The slot still has its handle, but the library reports the device closed, and the refilled
    // list leaves it out.
    fake::library.devices[DeviceBinding.deviceSlots[0].handle].open = false;  // closed by hand
    FillDetachList(controls);
    EXPECT_EQ(controls.rows, std::vector<std::string> {"3E0003  "});
    // A row text that does not start with an address closes nothing.
    controls.rows[0] = "  not an address";
    controls.selected = 0;
    DisconnectSelectedDevice(controls);
    EXPECT_EQ(fake::library.closes, 2);
}

}  // namespace
