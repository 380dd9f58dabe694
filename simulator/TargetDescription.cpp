/*
 * Converts between the text form of a target and its live banks and devices. A load disconnects
 * the old devices, reads the file, frees the memory buffers, applies the lines to the memory map
 * and only then builds new buffers, because these are made from the ranges as they stand. Saving
 * goes the other way, from the live map and device slots to text. The path and display name live
 * in TargetDescription and are passed on to the installed host.
 */
#include "simulator/TargetDescription.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/Files.h"
#include "base/StringUtils.h"
#include "platform/Dialogs.h"
#include "platform/Seam.h"
#include "platform/ShellServices.h"
#include "simulator/DeviceBinding.h"
#include "simulator/MemoryMap.h"

TargetDescriptionState TargetDescription;

const char WholeAddressSpaceBankText[] =
    "A RAM or ROM bank can't cover all 4 GB of the address space";

bool CoversWholeAddressSpace(unsigned first, unsigned last)
{
    return first == 0 && last == 0xFFFFFFFFu;
}

namespace {

constexpr int FieldCount = 5;
constexpr char FileFilterText[] = "Target Descriptor (*.m68ksim)";
constexpr char FilePattern[] = "*.m68ksim";

simulator::TargetHost& Host() { return platform::Seam<simulator::TargetHost>::Get(); }

struct Field {
    char text[TargetFieldLimit + 1] = {};
    int length = 0;
};

// Kept to the 32 bits of the value: a field of 15 characters cannot overflow
// a long long.
uint32_t FieldValue(const Field& field)
{
    // Negative text wraps: "-1" becomes 0xFFFFFFFF, which is how AppendLine writes that address. A
    // missing or non-numeric field gives 0.
    return static_cast<uint32_t>(std::strtoll(field.text, nullptr, 10));
}

// Up to five fields after the leading ":", each cut to its limit; a field
// never runs past the line's end.
void SplitFields(std::string_view line, Field (&fields)[FieldCount])
{
    // Starts past the leading ':', which the caller has checked. ":rwmem:0:0:65535:" gives
    // "rwmem", "0", "0", "65535" and an empty fifth field.
    size_t i = 1;
    for (Field& field : fields) {
        while (i < line.size() && line[i] != ':' && static_cast<unsigned char>(line[i]) >= 32) {
            // Surplus characters are dropped but still stepped over, so the next field starts at
            // the right place; the zeroed buffer keeps the text terminated.
            if (field.length < TargetFieldLimit)
                field.text[field.length++] = line[i];
            ++i;
        }
        if (i < line.size())
            ++i;  // the character that ended the field
    }
}

bool HasFreeDeviceSlot()
{
    for (const DeviceSlot& slot : DeviceBinding.deviceSlots)
        if (slot.handle < 0)
            return true;
    return false;
}

// The bank tables as they were at construction, so banks that a description does not name keep
// their ranges when a changed table is stored.
struct WorkingCopy {
    BankRanges ram, rom, io;
    WorkingCopy()
    {
        GetRamBanks(&ram);
        GetRomBanks(&rom);
        GetIoBanks(&io);
    }
    // Only the table a line changed: every store rebuilds the page lookup.
    void Store(const BankRanges* table) const
    {
        if (table == &ram)
            SetRamBanks(&ram);
        else if (table == &rom)
            SetRomBanks(&rom);
        else
            SetIoBanks(&io);
    }
};

// Addresses go out as signed decimals, 0xFFFFFFFF as -1, which FieldValue turns back. With a
// five-letter keyword the longest line is 44 characters, so it fits the buffer.
void AppendLine(std::string& out, const char* keyword, uint32_t a, uint32_t b, uint32_t c)
{
    char line[64];
    std::snprintf(line, sizeof line, ":%s:%d:%d:%d:\n", keyword, static_cast<int32_t>(a),
        static_cast<int32_t>(b), static_cast<int32_t>(c));
    out += line;
}

platform::FileDialogRequest TargetFileRequest(platform::FileDialogRequest::Kind kind)
{
    platform::FileDialogRequest request;
    request.kind = kind;
    request.filters = {{FileFilterText, FilePattern}};
    request.pathMustExist = true;
    return request;
}

}  // namespace

// A range of 0..0 is empty for either kind, while 0x1000..0x1000 is in use for RAM but empty for
// ROM and I/O.
bool BankInUse(const BankRanges& ranges, int i, bool ram)
{
    return ram ? ranges.last[i] != 0 : ranges.first[i] != ranges.last[i];
}

int ReadTargetDescription(std::string_view text)
{
    WorkingCopy banks;
    bool wholeSpaceRefused = false;
    bool tableFullSeen = false;
    size_t pos = 0;
    while (pos < text.size()) {
        // A line of more than the limit is read as several.
        size_t n = 0;
        // n counts the newline too and is at least 1, so line[0] exists and pos advances. The next
        // piece of an overlong line is skipped unless it happens to start with ':'.
        while (pos + n < text.size() && n < TargetLineLimit && text[pos + n++] != '\n') { }
        const std::string_view line = text.substr(pos, n);
        pos += n;
        if (line[0] != ':')
            continue;
        Field fields[FieldCount];
        SplitFields(line, fields);
        const char* keyword = fields[0].text;
        // For a bank these are index, first and last address; for a device, kind, option and base
        // address.
        const uint32_t a = FieldValue(fields[1]), b = FieldValue(fields[2]),
                       c = FieldValue(fields[3]);
        BankRanges* table = nullptr;
        bool storage = true;
        if (std::strcmp(keyword, "rwmem") == 0)
            table = &banks.ram;
        else if (std::strcmp(keyword, "romem") == 0)
            table = &banks.rom;
        else if (std::strcmp(keyword, "iomem") == 0)
            table = &banks.io, storage = false;

        if (table) {
            // A negative index has become a huge unsigned value, so this one test rejects it too.
            if (a >= BanksPerKind)
                continue;
            if (storage && CoversWholeAddressSpace(b, c)) {
                wholeSpaceRefused = true;
                continue;
            }
            table->first[a] = b;
            table->last[a] = c;
            banks.Store(table);
        } else if (std::strcmp(keyword, "plux") == 0) {
            const int kind = static_cast<int>(a);
            if (kind < 1 || kind > LastLibraryKind)
                continue;
            // A full table is reported by the first device that finds it full.
            if (!HasFreeDeviceSlot()) {
                if (tableFullSeen)
                    continue;
                tableFullSeen = true;
            }
            ConnectDevice(c, static_cast<int>(b), kind);
        }
    }
    // Told once, after the other lines have been applied, however many banks were refused.
    if (wholeSpaceRefused)
        ShellErrorBox(WholeAddressSpaceBankText);
    return 1;
}

std::string WriteTargetDescription()
{
    // A device whose window the user closed is no longer part of the target.
    DropDeadDevices();
    std::string out;
    const WorkingCopy banks;
    for (int i = 0; i < BanksPerKind; ++i)
        if (BankInUse(banks.io, i, false))
            AppendLine(out, "iomem", i, banks.io.first[i], banks.io.last[i]);
    for (int i = 0; i < BanksPerKind; ++i)
        if (BankInUse(banks.ram, i, true))
            AppendLine(out, "rwmem", i, banks.ram.first[i], banks.ram.last[i]);
    for (int i = 0; i < BanksPerKind; ++i)
        if (BankInUse(banks.rom, i, false))
            AppendLine(out, "romem", i, banks.rom.first[i], banks.rom.last[i]);
    // The option is asked for through Panelux at save time, since it is not taken from the slot as
    // kind and base are.
    for (const DeviceSlot& slot : DeviceBinding.deviceSlots)
        if (slot.handle >= 0)
            AppendLine(out, "plux", static_cast<uint32_t>(slot.kind),
                static_cast<uint32_t>(Panelux.GetOptionSim(slot.handle)), slot.base);
    return out;
}

void LoadTargetDescriptionFile(const char* path, bool fileNameOnly)
{
    if (!path || !*path)
        return;
    // Before the open, so a file that cannot be read still leaves no devices.
    DisconnectAllDevices();
    std::string text, error;
    if (ReadWholeFile(path, text, error) != ReadResult::Done) {
        ShellErrorBox(
            ("Can't open '" + std::string(fileNameOnly ? GetFileNamePart(path) : path) + "'")
                .c_str());
        return;
    }
    SetTargetPath(path);
    // The first set-up would put the default map over what the file says.
    if (!TargetMemory.isSetUp)
        InitTargetMemory();
    // The buffers go before the ranges change, and new ones are built only after the whole text
    // has been applied.
    FreeTargetMemory();
    ReadTargetDescription(text);
    RecreateTargetMemory();
    SetTargetPath(path);
}

bool RecreateTargetMemory()
{
    if (InitTargetMemory() == 1)
        return true;
    ShellErrorBox("Failed to initialize target memory");
    FreeTargetMemory();
    return false;
}

void SelectTargetDescriptionFile()
{
    platform::FileDialogRequest request =
        TargetFileRequest(platform::FileDialogRequest::Kind::Open);
    request.title = "Select Target Description File";
    request.fileMustExist = true;
    std::string chosen;
    // A cancelled dialog leaves the current devices and banks alone; disconnecting starts only
    // inside the load.
    if (!platform::GetDialogs().FileDialog(request, chosen))
        return;
    LoadTargetDescriptionFile(chosen.c_str(), true);
}

void SaveTargetDescriptionFile()
{
    platform::FileDialogRequest request =
        TargetFileRequest(platform::FileDialogRequest::Kind::Save);
    request.title = "Save Target Description File";
    request.overwritePrompt = true;
    std::string chosen, error;
    if (!platform::GetDialogs().FileDialog(request, chosen) || chosen.empty())
        return;
    // Written beside the old file and renamed over it: a failed save keeps it whole.
    if (WriteFileSafely(chosen, WriteTargetDescription(), error) != 1)
        ShellErrorBox(
            ("Can't create '" + std::string(GetFileNamePart(chosen.c_str())) + "'").c_str());
}

void SetTargetPath(const char* path)
{
    if (!path) {
        TargetDescription.path.clear();
        TargetDescription.displayName.clear();
    } else {
        TargetDescription.path = path;
        // The extension is looked for in the file name only, never in a directory.
        const std::string name = GetFileNamePart(path);
        // Without a dot, rfind gives npos and the whole name is kept; "board.v2.m68ksim" becomes
        // "board.v2". The result is then cut to 20 characters.
        TargetDescription.displayName = name.substr(0, name.rfind('.')).substr(0, TargetNameLimit);
    }
    Host().SetKeptTargetPath(path);
    Host().InvalidateTargetName();
}

// An empty name is replaced in the state itself, not just in the result. The pointer leads into
// displayName, so it holds only until the name next changes.
const char* GetTargetName()
{
    if (TargetDescription.displayName.empty())
        TargetDescription.displayName = "<DEFAULT>";
    return TargetDescription.displayName.c_str();
}
