// The three dialogs through their widgets, with the real device library on
// the offscreen platform; file dialogs and boxes answered by the recorder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>

#include "platform/RecordingDialogs.h"
#include "shell/FrameServices.h"
#include "simulator/DeviceBinding.h"
#include "simulator/MemoryMap.h"
#include "simulator/RunControl.h"
#include "simulator/Simulator.h"
#include "simulator/SimulatorState.h"
#include "simulator/TargetDescription.h"
#include "simulator/setup/TargetSetupDialog.h"
#include "tests/support/DeviceWindows.h"
#include "tests/support/DialogDriver.h"
#include "tests/target/BoxTexts.h"

namespace {

// List rows count from 0 and kinds from 1, so a row is its kind less one.
constexpr int IoPortRow = 10;  // kind 11
constexpr int ConsoleRow = 9;  // kind 10

using dialogdriver::Click;
using dialogdriver::Control;
using dialogdriver::Type;
using dialogdriver::WhenModal;
using panelux::test::DeviceWindowTitled;

// The starting value 0x5A differs from each byte the tests expect, so a read that reports success
// without storing anything is noticed. An address in the IO bank with no device also reads
// successfully, as 0xFF.
uint8_t Read(uint32_t address)
{
    uint8_t value = 0x5A;
    EXPECT_EQ(ReadTargetByte(address, &value), 0);
    return value;
}

class SetupDialog : public testing::Test {
protected:
    // State is global and shared by all tests, so it is replaced before the memory is made:
    // InitTargetMemory() must see the default banks, not those of the previous test. A failed
    // ASSERT here keeps the test body from running.
    void SetUp() override
    {
        simulator::TheSimulator() = simulator::Simulator {};
        Panelux = LibraryExports();
        TargetDescription = TargetDescriptionState {};
        ASSERT_EQ(InitTargetMemory(), 1);
        LoadDeviceKindList();
    }
    void TearDown() override
    {
        DisconnectAllDevices();
        // Deletions posted with deleteLater() wait for an event loop, and none runs between tests.
        // Sending them now keeps widgets of one test from turning up in the window searches of the
        // next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::Seam<simulator::DeviceAccess>::Install(nullptr);
        platform::Seam<simulator::DeviceIrqQuery>::Install(nullptr);
        FreeTargetMemory();
    }
    std::string Path(const char* name) const
    {
        return QDir(work.path()).filePath(name).toStdString();
    }

    // Declaration order is also the order of setup: services exists before installServices points
    // to it, and outlives it on the way down.
    platform::RecordingDialogs dialogs;
    // The logic's boxes reach the dialogs as in the program.
    FrameServices services;
    platform::ScopedInstall<platform::ShellServices> installServices {services};
    QTemporaryDir work;
};

TEST_F(SetupDialog, ControlsCarryTheirIds)
{
    TargetSetupDialog dialog;
    const std::pair<int, const char*> buttons[] = {{1, "OK"}, {2, "Default"}, {1295, "Select"},
        {1296, "Save As"}, {1297, "Attach New Device"}, {1325, "Show/Detach Device(s)"},
        {1282, "Connect"}, {1288, "Disconnect"}};
    for (const auto& [id, text] : buttons) {
        auto* b = Control<QPushButton>(&dialog, id);
        ASSERT_NE(b, nullptr) << id;
        EXPECT_EQ(b->text(), text);
        // Connect and Disconnect belong to the other two dialogs' lists and start disabled here;
        // the remaining buttons are ready at once.
        EXPECT_EQ(b->isEnabled(), id != 1282 && id != 1288) << id;
    }
    for (const BankEditIds* ids : {&RamBankEdits, &RomBankEdits, &IoBankEdits})
        for (int i = 0; i < 4; ++i) {
            EXPECT_NE(Control<QLineEdit>(&dialog, ids->base[i]), nullptr);
            EXPECT_NE(Control<QLineEdit>(&dialog, ids->size[i]), nullptr);
        }
    ASSERT_NE(Control<QListWidget>(&dialog, 1280), nullptr);
    EXPECT_EQ(Control<QListWidget>(&dialog, 1280)->count(), 0);
    QStringList texts;
    for (auto* label : dialog.findChildren<QLabel*>())
        texts << label->text();
    for (auto* group : dialog.findChildren<QGroupBox*>())
        texts << group->title();
    for (const char* text : {"R/W Memory banks", "RO Memory banks", "IO banks",
             "Configuration from file", "Controller specific devices", "Base       Con.   Device",
             "Base addresses and sizes are interpreted as hex numbers", "Base", "Size", "0", "3"})
        EXPECT_TRUE(texts.contains(text)) << text;
    // The default map as the dialog shows it.
    EXPECT_EQ(Control<QLineEdit>(&dialog, 1302)->text(), "10000");
    EXPECT_EQ(Control<QLineEdit>(&dialog, 1307)->text(), "300000");
    EXPECT_EQ(Control<QLineEdit>(&dialog, 1319)->text(), "420000");
    EXPECT_EQ(Control<QLineEdit>(&dialog, 1299)->text(), "");
}

TEST_F(SetupDialog, TypedBanksApplyOnOk)
{
    TargetSetupDialog dialog;
    dialog.show();
    // Leaves a mark in the old RAM buffer. Reading 0 at this address after OK shows that the
    // buffers were replaced, not kept.
    WriteTargetByte(0x100, 0x42);
    Type(&dialog, 1303, "10000");  // RAM 1, empty base: overlaps bank 0
    Type(&dialog, 1316, "900000");
    // Base 900000 with size 1000 ends at 900FFF, as last is the bank's final address: base + size
    // - 1.
    Type(&dialog, 1320, "1000");
    Click(&dialog, 1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 1);
    BankRanges ram, io;
    GetRamBanks(&ram), GetIoBanks(&io);
    EXPECT_EQ(ram.first[1], 0u);
    EXPECT_EQ(ram.last[1], 0xFFFFu);
    EXPECT_EQ(io.first[1], 0x900000u);
    EXPECT_EQ(io.last[1], 0x900FFFu);
    EXPECT_EQ(Read(0x100), 0);  // buffers made afresh
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(SetupDialog, ABadEditKeepsTheDialogOpenWithTheEditSelected)
{
    TargetSetupDialog dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // The G makes this invalid hex. OK must then apply nothing, stay open and select the whole
    // text, so that typing replaces it; the IO bank still starts at 3E0000.
    Type(&dialog, 1315, "3E00G0");
    Click(&dialog, 1);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(BoxTexts(dialogs), std::vector<std::string> {"Hexadecimal number expected"});
    auto* edit = Control<QLineEdit>(&dialog, 1315);
    EXPECT_EQ(dialog.focusWidget(), edit);
    EXPECT_EQ(edit->selectedText(), "3E00G0");
    BankRanges io;
    GetIoBanks(&io);
    EXPECT_EQ(io.first[0], 0x3E0000u);
}

TEST_F(SetupDialog, EscapeAndTheCloseBoxAreDefault)
{
    // The bank is 10000 to 1FFFF and the device sits at 3E0101. Both are loaded before the dialog
    // is built, so its edits open with the file's values.
    std::ofstream(Path("lab.m68ksim")) << ":rwmem:1:65536:131071:\n:plux:11:0:4063489:\n";
    LoadTargetDescriptionFile(Path("lab.m68ksim").c_str());
    ASSERT_STREQ(GetTargetName(), "lab");
    TargetSetupDialog dialog;
    dialog.show();
    EXPECT_EQ(Control<QLineEdit>(&dialog, 1299)->text(), "10000");
    // Escape restores the default banks and name but doesn't end the dialog, and neither does
    // closing the window. OK is what finally hides it.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_STREQ(GetTargetName(), "<DEFAULT>");
    EXPECT_EQ(Control<QLineEdit>(&dialog, 1299)->text(), "");
    EXPECT_NE(DeviceWindowTitled("$3E0101"), nullptr);  // devices stay
    dialog.close();
    EXPECT_TRUE(dialog.isVisible());
    Click(&dialog, 1);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(SetupDialog, SelectAndSaveAsThroughTheFileDialogs)
{
    std::ofstream(Path("in.m68ksim")) << ":romem:2:8388608:8454143:\n";
    TargetSetupDialog dialog;
    dialog.show();
    // The answer is queued before the click, because the click opens the file dialog and runs
    // through to its end.
    dialogs.ChooseFile(Path("in.m68ksim"));
    Click(&dialog, 1295);
    EXPECT_EQ(Control<QLineEdit>(&dialog, 1309)->text(), "800000");
    EXPECT_EQ(Control<QLineEdit>(&dialog, 1313)->text(), "10000");
    EXPECT_STREQ(GetTargetName(), "in");

    // These edits are typed but not confirmed with OK, yet Save As must include them. Base A00000
    // and size 100 end at A000FF, which is 10485760 to 10486015 in the file. Saving leaves the
    // target's name at "in".
    Type(&dialog, 1301, "A00000");
    Type(&dialog, 1306, "100");
    dialogs.ChooseFile(Path("out.m68ksim"));
    Click(&dialog, 1296);
    std::ifstream saved(Path("out.m68ksim"));
    const std::string text((std::istreambuf_iterator<char>(saved)), {});
    EXPECT_EQ(text,
        ":iomem:0:4063232:8388607:\n:rwmem:0:0:65535:\n:rwmem:3:10485760:10486015:\n"
        ":romem:0:3145728:3211263:\n:romem:2:8388608:8454143:\n");
    EXPECT_STREQ(GetTargetName(), "in");
    EXPECT_EQ(WriteTargetByte(0xA000FF, 1), 0);  // the edit made its buffer
    Click(&dialog, 1);
    EXPECT_EQ(dialog.result(), 1);
}

TEST_F(SetupDialog, ConnectDialogChecksAndConnects)
{
    TargetSetupDialog setup;
    setup.show();
    EXPECT_TRUE(setup.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(Read(0x3E0101), 0xFF);  // nothing there yet
    bool ran = false;
    // Must be set up before the click on Attach New Device: that click runs a modal dialog and
    // returns once the dialog has closed. The flag ran shows that the checks inside were really
    // reached; without it, a dialog that never opened would pass them unseen.
    WhenModal<IoSetupDialog>([&](IoSetupDialog& io) {
        ran = true;
        EXPECT_EQ(io.windowTitle(), "Simulated IO Setup (PANELUX Version: 14)");
        EXPECT_TRUE(io.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        auto* list = Control<QListWidget>(&io, 1280);
        ASSERT_EQ(list->count(), 12);
        EXPECT_EQ(list->item(ConsoleRow)->text(), "10  IO  4   Console");
        EXPECT_FALSE(Control<QPushButton>(&io, 1282)->isEnabled());
        EXPECT_FALSE(Control<QLineEdit>(&io, 1281)->isEnabled());
        list->setCurrentRow(ConsoleRow);
        EXPECT_TRUE(Control<QPushButton>(&io, 1282)->isEnabled());
        // Four tries, three boxes. 3E0800 is even; 1000 is outside the IO bank, and is turned down
        // for that although it is even too; 3E0801 connects without a box; $3E0801 is the same
        // address with a prefix, so it counts as a duplicate.
        for (const char* base : {"3E0800", "1000", "3E0801", "$3E0801"}) {
            Type(&io, 1281, base);
            Click(&io, 1282);
        }
        list->setCurrentRow(IoPortRow);
        Type(&io, 1281, "3E0101");
        Click(&io, 1282);
        QTest::keyClick(&io, Qt::Key_Escape);
        EXPECT_TRUE(io.isVisible());  // only Close ends it
        Click(&io, 1);
    });
    Click(&setup, 1297);
    ASSERT_TRUE(ran);
    EXPECT_EQ(BoxTexts(dialogs),
        (std::vector<std::string> {"Kaltu: can't connect to even base address",
            "Invalid base address specified",
            "You can't connect this address to multiple devices"}));
    EXPECT_NE(DeviceWindowTitled("$3E0801"), nullptr);
    EXPECT_NE(DeviceWindowTitled("$3E0101"), nullptr);
    EXPECT_GE(FindConsoleDevice(), 0);
    EXPECT_EQ(Read(0x3E0101), 0);  // the IO port answers at its base
    EXPECT_TRUE(setup.isVisible());
}

TEST_F(SetupDialog, DetachDialogDisconnects)
{
    ConnectDevice(0x3E0101, 0, 11);
    ConnectDevice(0x3E0801, 0, 10);
    TargetSetupDialog setup;
    setup.show();
    bool ran = false;
    // Rows follow the order of connection. Detaching the first one moves the console up to row 0
    // and clears the selection, so Disconnect is disabled again until a row is picked.
    WhenModal<IoDetachDialog>([&](IoDetachDialog& detach) {
        ran = true;
        EXPECT_EQ(detach.windowTitle(), "Detach device");
        EXPECT_TRUE(detach.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        auto* list = Control<QListWidget>(&detach, 1280);
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(0)->text(), "3E0101  IO-Port");
        EXPECT_EQ(list->item(1)->text(), "3E0801  Console");
        EXPECT_FALSE(Control<QPushButton>(&detach, 1288)->isEnabled());
        list->setCurrentRow(0);
        EXPECT_TRUE(Control<QPushButton>(&detach, 1288)->isEnabled());
        Click(&detach, 1288);
        ASSERT_EQ(list->count(), 1);
        EXPECT_EQ(list->item(0)->text(), "3E0801  Console");
        EXPECT_FALSE(Control<QPushButton>(&detach, 1288)->isEnabled());
        Click(&detach, 1);
    });
    Click(&setup, 1325);
    ASSERT_TRUE(ran);
    // With the device gone its address falls back to 0xFF, the value of an IO address that nothing
    // answers.
    EXPECT_EQ(Read(0x3E0101), 0xFF);
    EXPECT_EQ(DeviceWindowTitled("$3E0101"), nullptr);
}

TEST_F(SetupDialog, NotOfferedWhileRunning)
{
    // The run mode is checked before any window is made: the call returns 0 at once and no modal
    // dialog is left active.
    SimulatorWindowState.runMode = RunModeRunFast;
    EXPECT_EQ(TargetSetupDlgProc(nullptr), 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace

namespace {
// With TARNIK_SNAPSHOTS set to a directory, the three dialogs are grabbed there.
TEST_F(SetupDialog, Snapshots)
{
    const QByteArray dir = qgetenv("TARNIK_SNAPSHOTS");
    if (dir.isEmpty())
        GTEST_SKIP();
    // Devices are connected first, so that the detach dialog has rows to show in its picture.
    ConnectDevice(0x3E0801, 0, 10);
    ConnectDevice(0x3E0101, 0, 11);
    TargetSetupDialog setup;
    setup.show();
    setup.grab().save(QString(dir) + "/targetsetup.png");
    // Built directly and opened with show(), not through the setup dialog's buttons, whose modal
    // loops would hold up the test. Both have setup as parent and, declared after it, are
    // destroyed before it.
    IoSetupDialog io(&setup);
    io.show();
    Control<QListWidget>(&io, 1280)->setCurrentRow(ConsoleRow);
    io.grab().save(QString(dir) + "/iosetup.png");
    IoDetachDialog detach(&setup);
    detach.show();
    detach.grab().save(QString(dir) + "/iodetach.png");
}
}  // namespace
