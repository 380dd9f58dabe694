#include "simulator/SRecordLoader.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>

#include "base/StringUtils.h"
#include "platform/ShellServices.h"
#include "simulator/MemoryMap.h"
#include "simulator/SimulatorView.h"

namespace {

// The loader writes ROM like RAM; whatever the user had set comes back on
// every way out.
class RomWritesDuringLoad {
public:
    RomWritesDuringLoad() : saved_(IsRomWriteEnabled()) { SetRomWriteEnabled(true); }
    ~RomWritesDuringLoad() { SetRomWriteEnabled(saved_); }
    RomWritesDuringLoad(const RomWritesDuringLoad&) = delete;
    RomWritesDuringLoad& operator=(const RomWritesDuringLoad&) = delete;

private:
    bool saved_;
};

// Exactly digits hex digits at text[at]: no blanks, signs or prefixes.
bool ScanHexField(const std::string& text, size_t at, int digits, uint32_t* value)
{
    if (text.size() < at + size_t(digits))
        return false;
    uint32_t result = 0;
    for (int i = 0; i < digits; ++i) {
        const int digit = HexDigitValue(text[at + size_t(i)]);
        if (digit < 0)
            return false;
        result = (result << 4) | uint32_t(digit);
    }
    *value = result;
    return true;
}

// Address digits of a record type: data records S1-S3, terminations S9-S7.
struct RecordKind {
    char type;
    int addressDigits;
    bool termination;
};
constexpr RecordKind RecordKinds[] = {
    {'1', 4, false},
    {'2', 6, false},
    {'3', 8, false},
    {'7', 8, true},
    {'8', 6, true},
    {'9', 4, true},
};

const RecordKind* FindRecordKind(char type)
{
    for (const RecordKind& kind : RecordKinds) {
        if (kind.type == type)
            return &kind;
    }
    return nullptr;
}

bool IsBlankLine(const std::string& line)
{
    return line.find_first_not_of(" \t") == std::string::npos;
}

// Stores the data pairs of one record from text[at]. The checksum is the
// last complete pair of the line (trailing blanks aside), wherever the data
// ends; a pair that is not hexadecimal ends the data before it. False after
// the Output line of a byte that cannot be written, or for a record that
// would run past the top of the address space.
bool StoreRecordData(const std::string& line, size_t at, uint32_t address)
{
    const size_t end = line.find_last_not_of(" \t") + 1;
    const size_t pairs = end > at ? (end - at) / 2 : 0;
    if (pairs < 2)
        return true;  // the checksum at most
    const size_t checksumAt = at + 2 * (pairs - 1);
    std::string bytes;
    for (uint32_t pair; at < checksumAt && ScanHexField(line, at, 2, &pair); at += 2)
        bytes.push_back(char(pair));
    if (uint64_t(address) + bytes.size() > uint64_t(UINT32_MAX) + 1)
        return false;
    for (char byte : bytes) {
        bool failed = !IsWritableAddress(address);
        // Offered even when unwritable: an IO bank's device register takes it.
        if (WriteTargetByte(address, uint8_t(byte)) != 0)
            failed = true;
        if (failed) {
            char text[64];
            std::snprintf(text, sizeof text, "VM: Can't write to simulator memory at 0x%08lX\n",
                static_cast<unsigned long>(address));
            AppendOutputText(text);
            return false;
        }
        ++address;
    }
    return true;
}

enum class RecordOutcome { Next, End, Error };

// One line of the file. first is true until a line other than a header or a
// blank one has been met.
RecordOutcome LoadRecord(const std::string& line, bool& first)
{
    // Blank lines hold no record; the assembler writes none, an editor may.
    if (IsBlankLine(line) || (line.size() >= 2 && line[0] == 'S' && line[1] == '0'))
        return RecordOutcome::Next;

    const RecordKind* kind = line.size() >= 2 && line[0] == 'S' ? FindRecordKind(line[1]) : nullptr;
    uint32_t address = 0;
    bool error = kind == nullptr;
    if (kind && !kind->termination && !ScanHexField(line, 4, kind->addressDigits, &address))
        error = true;
    if (kind && kind->termination)
        ScanHexField(line, 4, kind->addressDigits, &SRecordLoad.LoadEntryAddress);

    // The first record names the entry; a termination met first leaves 0.
    if (first) {
        SRecordLoad.LoadEntryAddress = address;
        first = false;
    }
    if (error)
        return RecordOutcome::Error;
    if (kind->termination)
        return RecordOutcome::End;
    if (!StoreRecordData(line, 4 + size_t(kind->addressDigits), address))
        return RecordOutcome::Error;
    return RecordOutcome::Next;
}

bool ReadModificationTime(const char* path, timespec* time)
{
    struct stat status;
    if (!path || stat(path, &status) != 0)
        return false;
    *time = status.st_mtim;
    return true;
}

bool IsLater(const timespec& a, const timespec& b)
{
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

}  // namespace

int LoadSRecordFile(const char* path)
{
    // A directory opens as a stream that reads nothing; it is no load file.
    struct stat status;
    if (!path || stat(path, &status) != 0 || S_ISDIR(status.st_mode))
        return LoadCannotOpen;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return LoadCannotOpen;

    RecordOutcome outcome = RecordOutcome::Next;
    {
        RomWritesDuringLoad romWrites;
        bool first = true;
        std::string text;
        // LF, CR LF and a lone CR all end a line.
        while (outcome == RecordOutcome::Next && std::getline(file, text)) {
            for (size_t at = 0; outcome == RecordOutcome::Next && at <= text.size();) {
                size_t end = text.find('\r', at);
                if (end == std::string::npos)
                    end = text.size();
                outcome = LoadRecord(text.substr(at, end - at), first);
                at = end + 1;
            }
        }
        if (file.bad())
            outcome = RecordOutcome::Error;  // a read error is no end of file
    }
    if (outcome == RecordOutcome::Error)
        return LoadStoppedAtError;

    // The time the file had when it was opened: a change made during the
    // load still counts as a change.
    SRecordLoad.LoadFileTime = status.st_mtim;
    SRecordLoad.LoadFileName = GetFileNamePart(path);
    return LoadedOk;
}

void LoadSRecordFileWithMessage(const char* path)
{
    if (LoadSRecordFile(path) != LoadedOk) {
        simulator::View().MessageBox(
            "There were Load-errors, check simulator settings and/or loadfile", "Message",
            simulator::BoxNoIcon);
        SRecordLoad.LoadEntryAddress = 0;
    }
}

bool LoadFileChanged(const char* path)
{
    timespec time;
    if (!ReadModificationTime(path, &time) || !IsLater(time, SRecordLoad.LoadFileTime))
        return false;
    SRecordLoad.LoadFileTime = time;
    return true;
}
