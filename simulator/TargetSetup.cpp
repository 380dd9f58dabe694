/*
 * Moves bank addresses between the simulator and the setup dialog's edits, and connects or
 * detaches simulated devices. The edits show each bank as base and size; they are turned back into
 * first and last addresses only after every edit has passed as a number, and stored once all kinds
 * are accepted. Storing changes addresses alone, so the command handler rebuilds the target memory
 * separately when an edit has been reported. The device dialogs parse the number at the start of
 * the selected row, so the row layout and its parsing must change together.
 */
#include "simulator/TargetSetup.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "base/StringUtils.h"
#include "platform/ShellServices.h"
#include "simulator/DeviceBinding.h"
#include "simulator/MemoryMap.h"
#include "simulator/SimulatorState.h"
#include "simulator/TargetDescription.h"

namespace {

// Edits are cut to this length both when validated and when read, so the two steps judge the same
// text.
constexpr size_t EditReadLimit = 31;

// Ties a kind's edits to the functions that load and store its ranges, so that filling and
// applying can each loop over one table.
struct BankKind {
    const BankEditIds& ids;
    void (*get)(BankRanges*);
    void (*set)(const BankRanges*);
    bool storage;  // RAM or ROM: backed by a buffer
    bool ram;
};

// The order the dialog shows and stores: IO, RAM, ROM.
const BankKind bankKinds[] = {
    {IoBankEdits, GetIoBanks, SetIoBanks, false, false},
    {RamBankEdits, GetRamBanks, SetRamBanks, true, true},
    {RomBankEdits, GetRomBanks, SetRomBanks, true, false},
};

std::string Hex(uint32_t value)
{
    // Eight digits and the terminator fit; 0xC001 gives "C001" and 0 gives "0".
    char text[12];
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(value));
    return text;
}

bool IsDeviceBase(uint32_t base)
{
    // A negative handle marks a free slot, whose leftover base must not count as taken.
    for (const DeviceSlot& slot : DeviceBinding.deviceSlots)
        if (slot.handle >= 0 && slot.base == base)
            return true;
    return false;
}

// Hexadecimal digits after optional blanks and "0x", as "%X" reads them;
// false when there are none or the value needs more than 32 bits.
bool ReadHexAddress(std::string text, uint32_t* value)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    // The prefix is skipped only when a digit follows it; a bare "0x" reads as the digit 0 and
    // stops at the x.
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        i + 2 < text.size() && HexDigitValue(text[i + 2]) >= 0)
        i += 2;
    uint64_t v = 0;
    size_t digits = 0;
    for (; i < text.size() && HexDigitValue(text[i]) >= 0; ++i, ++digits) {
        v = v * 16 + static_cast<unsigned>(HexDigitValue(text[i]));
        // Tested at each digit, so v is below 2^32 before the next multiply and cannot overflow
        // its 64 bits. Leading zeros pass, a ninth significant digit does not.
        if (v > 0xFFFFFFFFu)
            return false;
    }
    *value = static_cast<uint32_t>(v);
    // Text after the digits is ignored, which lets DisconnectSelectedDevice pass a whole list row.
    return digits > 0;
}

// ParseNumberToken keeps only the low 32 bits: an edit with more significant
// digits is refused rather than read as another address.
bool FitsHexEdit(const std::string& text)
{
    // A sign and a prefix are not digits and must not be counted.
    size_t i = text.starts_with('-') ? 1 : 0;
    if (text.compare(i, 2, "0x") == 0 || text.compare(i, 2, "0X") == 0)
        i += 2;
    while (i < text.size() && text[i] == '0')
        ++i;
    size_t digits = 0;
    while (i + digits < text.size() && HexDigitValue(text[i + digits]) >= 0)
        ++digits;
    // "000012345678" has eight significant digits and fits; "123456789" has nine and is refused.
    return digits <= 8;
}

}  // namespace

void FillTargetSetupDialog(DialogControls& dialog)
{
    for (const BankKind& kind : bankKinds) {
        BankRanges r;
        kind.get(&r);
        for (int i = 0; i < BanksPerKind; ++i) {
            // A bank out of use shows empty edits, so nothing stale is applied later.
            const bool used = BankInUse(r, i, kind.ram);
            dialog.SetText(kind.ids.base[i], used ? Hex(r.first[i]) : "");
            // The last address is inclusive, hence the 1: 0x1000 to 0x1FFF shows 1000. A range
            // over all 32 bits wraps to size 0, and applying base 0 with size 0 gives last
            // FFFFFFFF again.
            dialog.SetText(kind.ids.size[i], used ? Hex(r.last[i] - r.first[i] + 1) : "");
        }
    }
}

uint32_t ReadHexEdit(DialogControls& dialog, int id, bool* present)
{
    const std::string text = dialog.Text(id).substr(0, EditReadLimit);
    uint32_t value = 0;
    *present = !text.empty();
    // An unreadable number still counts as present, with value 0; a caller that must refuse it
    // runs ValidateHexEdit first.
    if (*present && ParseNumberToken(text.c_str(), &value, 16) != 0)
        value = 0;
    return value;
}

int ValidateHexEdit(DialogControls& dialog, int id)
{
    const std::string text = dialog.Text(id).substr(0, EditReadLimit);
    uint32_t value = 0;
    // Empty text passes because an empty size is how the user marks a bank as unused.
    if (text.empty() || (ParseNumberToken(text.c_str(), &value, 16) == 0 && FitsHexEdit(text)))
        return 1;
    dialog.FocusAndSelect(id);
    return 0;
}

int ApplyTargetSetupDialog(DialogControls& dialog)
{
    // Validated IO, ROM, RAM; each kind's bases before its sizes.
    for (const BankEditIds* ids : {&IoBankEdits, &RomBankEdits, &RamBankEdits})
        for (const int* group : {ids->base, ids->size})
            for (int i = 0; i < BanksPerKind; ++i)
                if (!ValidateHexEdit(dialog, group[i]))
                    return ApplyBadNumber;

    // Collected locally first: a refusal at the last ROM bank must leave the IO and RAM banks
    // unstored.
    BankRanges ranges[std::size(bankKinds)];
    for (size_t k = 0; k < std::size(bankKinds); ++k) {
        const BankKind& kind = bankKinds[k];
        for (int i = 0; i < BanksPerKind; ++i) {
            bool hasSize = false, hasBase = false;
            const uint32_t size = ReadHexEdit(dialog, kind.ids.size[i], &hasSize);
            const uint32_t base = ReadHexEdit(dialog, kind.ids.base[i], &hasBase);
            // The size alone decides whether a bank exists. Without it a typed base is dropped and
            // the range becomes 0 to 0; base 0x2000 with size 0x100 ends at 0x20FF.
            ranges[k].first[i] = hasSize ? base : 0;
            ranges[k].last[i] = hasSize ? base + size - 1 : 0;
            // A size of 0 at base 0 wraps to last FFFFFFFF and is caught here. IO banks have no
            // buffer, so they skip the test.
            if (kind.storage && CoversWholeAddressSpace(ranges[k].first[i], ranges[k].last[i])) {
                dialog.FocusAndSelect(kind.ids.size[i]);
                return ApplyWholeSpaceBank;
            }
        }
    }
    for (size_t k = 0; k < std::size(bankKinds); ++k)
        bankKinds[k].set(&ranges[k]);
    return ApplyDone;
}

bool TargetSetupAllowed() { return SimulatorWindowState.runMode == RunModeHalted; }

void TargetSetupLogic::Initialise()
{
    FillTargetSetupDialog(dialog);
    dialog.Enable(ConnectButtonId, false);
    dialog.Enable(DisconnectButtonId, false);
    // Cleared after the fill, so an EditChanged raised by setting the texts does not count as an
    // edit.
    memoryChanged = false;
    result = 0;
}

bool TargetSetupLogic::ApplyWithMessage()
{
    switch (ApplyTargetSetupDialog(dialog)) {
    case ApplyBadNumber: ShellErrorBox("Hexadecimal number expected"); return false;
    case ApplyWholeSpaceBank: ShellErrorBox(WholeAddressSpaceBankText); return false;
    default: return true;
    }
}

void TargetSetupLogic::Command(int id)
{
    switch (id) {
    case SetupOkId:
        if (!ApplyWithMessage())
            return;
        // The new banks are already stored; the memory is rebuilt only if an edit was reported.
        // Otherwise the dialog ends with the result earlier commands left.
        if (memoryChanged) {
            RecreateTargetMemory();
            result = 1;
        }
        actions.EndDialog(result);
        return;
    case SetupDefaultId:
        if (ResetTargetMemoryToDefault() != 1)
            ShellErrorBox("Failed to initialize target memory");
        // Refilled even after a failed reset, so the edits show the banks as they now stand.
        FillTargetSetupDialog(dialog);
        SetTargetPath(nullptr);
        return;
    case SelectFileId:
        SelectTargetDescriptionFile();
        FillTargetSetupDialog(dialog);
        result = 1;
        return;
    case SaveAsId:
        if (!ApplyWithMessage())
            return;
        if (memoryChanged) {
            // On failure nothing is saved and memoryChanged stays set, so the next OK or save
            // tries the rebuild again.
            if (!RecreateTargetMemory())
                return;
            // A later OK without new edits need not rebuild; result stays 1 to report this change
            // when the dialog ends.
            memoryChanged = false;
            result = 1;
        }
        SaveTargetDescriptionFile();
        return;
    case AttachDeviceId:
        // The connect dialog checks bases against the banks as edited.
        ApplyTargetSetupDialog(dialog);
        actions.RunIoSetupDialog();
        return;
    case ShowDetachId: actions.RunIoDetachDialog(); return;
    default: return;
    }
}

std::string IoSetupTitle()
{
    char title[64];
    std::snprintf(
        title, sizeof title, "Simulated IO Setup (PANELUX Version: %d)", Panelux.GetIOVersion());
    return title;
}

std::string ExpandTabsForList(std::string_view row)
{
    std::string out;
    for (char c : row) {
        if (c == '\0' || c == '\r')
            break;
        if (c != '\t') {
            out += c;
            continue;
        }
        // Adds at least one blank: a TAB after "1" adds three, one already at column 4 adds four.
        do
            out += ' ';
        while (out.size() % 4 != 0);
    }
    return out;
}

void FillDeviceKindList(DialogControls& dialog)
{
    dialog.ClearList();
    for (int k = 1; k <= OfferedDeviceKinds; ++k) {
        // Dereferenced directly, so the table must hold every kind from 1 to OfferedDeviceKinds.
        const DeviceKindEntry& e = *FindDeviceKindEntry(k);
        char row[128];
        // The kind number leads the row because ConnectSelectedDevice reads it back from there.
        std::snprintf(
            row, sizeof row, "%d\t%s\t%d\t%s", k, e.direction, e.registerCount, e.description);
        dialog.AddRow(ExpandTabsForList(row));
    }
}

void UpdateIoSetupControls(DialogControls& dialog, bool firstTime)
{
    DropDeadDevices();
    const bool selected = dialog.SelectedRow() >= 0;
    dialog.Enable(ConnectButtonId, selected);
    dialog.Enable(BaseAddressEditId, selected);
    // Later calls keep the address the user has typed.
    if (firstTime)
        dialog.SetText(BaseAddressEditId, "");
    dialog.FocusAndSelect(BaseAddressEditId);
}

void ConnectSelectedDevice(DialogControls& dialog)
{
    // Comes before IsDeviceBase, which reads the slots this call may change.
    DropDeadDevices();
    const int row = dialog.SelectedRow();
    if (row < 0)
        return;
    const int kind = std::atoi(dialog.RowText(row).c_str());
    std::string text = dialog.Text(BaseAddressEditId).substr(0, EditReadLimit);
    // "$C001" becomes "0C001", which reads as 0xC001.
    if (!text.empty() && text[0] == '$')
        text[0] = '0';
    uint32_t base = 0;
    if (!ReadHexAddress(text, &base) || !IsIoAddress(base)) {
        ShellErrorBox("Invalid base address specified");
        return;
    }
    // Overlapping windows at different bases are the user's affair.
    if (IsDeviceBase(base)) {
        ShellErrorBox("You can't connect this address to multiple devices");
        return;
    }
    if ((base & 1) == 0) {
        ShellErrorBox("Kaltu: can't connect to even base address");
        return;
    }
    ConnectDevice(base, 0, kind);
}

void FillDetachList(DialogControls& dialog)
{
    DropDeadDevices();
    dialog.ClearList();
    for (const DeviceSlot& slot : DeviceBinding.deviceSlots) {
        if (slot.handle < 0)
            continue;
        // A kind from a file that the table does not hold shows no description.
        const DeviceKindEntry* e = FindDeviceKindEntry(slot.kind);
        // The blanks end the number, so a description starting with a hexadecimal letter is not
        // read into the base on detaching.
        dialog.AddRow(Hex(slot.base) + "  " + (e ? e->description : ""));
    }
    dialog.Enable(DisconnectButtonId, false);
}

void DisconnectSelectedDevice(DialogControls& dialog)
{
    const int row = dialog.SelectedRow();
    if (row < 0)
        return;
    const std::string text = dialog.RowText(row);
    uint32_t base = 0;
    // The test of the first character also refuses a leading blank, which ReadHexAddress alone
    // would skip.
    if (text.empty() || HexDigitValue(text[0]) < 0 || !ReadHexAddress(text, &base))
        return;
    DisconnectDevicesAt(base);
}
