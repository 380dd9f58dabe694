#pragma once
// Target description files (".m68ksim"): the banks of the memory map and the
// connected devices, as lines of the form ":keyword:a:b:c:". Loading replaces
// the devices and re-creates the memory buffers; the last file loaded is kept
// so the simulator window can load it again when it is next created.

#include <string>
#include <string_view>

namespace simulator {

// What the target description tells the simulator window. With none installed
// (a headless run) nothing is kept or repainted.
struct TargetHost {
    virtual ~TargetHost() = default;
    // The file loaded again when the window is next created; null: none.
    virtual void SetKeptTargetPath(const char* path) { (void)path; }
    // The field that shows GetTargetName.
    virtual void InvalidateTargetName() { }
};

}  // namespace simulator

struct BankRanges;

struct TargetDescriptionState {
    std::string path;  // the loaded file, whole
    std::string displayName;  // its name without directory and extension
};

// The simulator's one target description. A test starts afresh with
// `TargetDescription = TargetDescriptionState{}`.
extern TargetDescriptionState TargetDescription;

constexpr int TargetLineLimit = 127;
constexpr int TargetFieldLimit = 15;
constexpr int TargetNameLimit = 20;

// Applies the lines of a file's text to the memory map's bank addresses and
// connects its devices. Returns 1.
int ReadTargetDescription(std::string_view text);
// The lines that describe the current banks and devices.
std::string WriteTargetDescription();

// Loads a file by path; fileNameOnly names the file without its directory
// in the message when it cannot be opened.
void LoadTargetDescriptionFile(const char* path, bool fileNameOnly = false);
// New buffers for the banks as they stand; on failure "Failed to initialize
// target memory" and the memory is freed.
bool RecreateTargetMemory();
// The open and save file dialogs, then the load or the save.
void SelectTargetDescriptionFile();
void SaveTargetDescriptionFile();

void SetTargetPath(const char* path);
const char* GetTargetName();

// The text of the refusal of a RAM or ROM bank covering all 4 GB.
extern const char WholeAddressSpaceBankText[];
// Whether bank i holds a range; RAM counts a one-byte bank as in use, as the
// memory map does.
bool BankInUse(const BankRanges& ranges, int i, bool ram);
// True for a RAM or ROM range that no buffer can back.
bool CoversWholeAddressSpace(unsigned first, unsigned last);
