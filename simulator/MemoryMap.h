#pragma once
// The simulated target's address space: four RAM, four ROM and four IO banks.
// Every byte the CPU, the loader and the views touch goes through
// ReadTargetByte and WriteTargetByte. RAM and ROM are host buffers; an IO
// address becomes a register access of the device connected there.

#include <cstdint>
#include <memory>
#include <utility>

constexpr int BanksPerKind = 4;

struct MemoryBank {
    uint32_t first = 0;
    uint32_t last = 0;  // inclusive
    std::unique_ptr<uint8_t[]> buffer;  // RAM and ROM only
    // The range the buffer was allocated for: a bank whose addresses changed
    // since is unmapped until the next InitTargetMemory.
    uint32_t bufferFirst = 0;
    uint32_t bufferLast = 0;
};

// first[4] then last[4] of the four banks of one kind.
struct BankRanges {
    uint32_t first[BanksPerKind] = {};
    uint32_t last[BanksPerKind] = {};
};

constexpr int MemoryPageShift = 12;
constexpr uint32_t MemoryPageSize = 1u << MemoryPageShift;

// One 4 KB page of the lookup: the host byte of the page's first address for
// reads and for writes, each null where the faithful byte path decides.
struct MemoryPage {
    const uint8_t* read = nullptr;
    uint8_t* write = nullptr;
};

// The lookup of every map that has no table of its own (before its first
// rebuild, or when the table could not be allocated): all pages unserved.
// Never written.
extern MemoryPage UnservedPages[];

// The page lookup's table. Never null, so the inline span checks need no
// test for it; a moved-from table falls back to the unserved pages.
struct MemoryPageTable {
    const MemoryPage* pages = UnservedPages;
    std::unique_ptr<MemoryPage[]> owned;  // the table pages points to, once built

    MemoryPageTable() = default;
    MemoryPageTable(MemoryPageTable&& other) noexcept { *this = std::move(other); }
    MemoryPageTable& operator=(MemoryPageTable&& other) noexcept
    {
        if (this != &other) {
            owned = std::move(other.owned);
            pages = owned ? owned.get() : UnservedPages;
            other.pages = UnservedPages;
        }
        return *this;
    }
};

// The longest instruction (opcode, a long source and a long destination):
// the bytes an executing step takes from the host.
constexpr uint32_t InstructionSpanBytes = 10;

// The page of the last instruction found in host memory, kept so that the
// next one in the same page skips the lookup: an instruction at first + k,
// for k < reach, has its bytes at host + k. Cleared by every rebuild.
struct KeptInstructionPage {
    uint32_t first = 0;
    uint32_t reach = 0;  // 0 while none is kept
    const uint8_t* host = nullptr;
};

struct TargetMemoryMap {
    MemoryBank ram[BanksPerKind];
    MemoryBank rom[BanksPerKind];
    MemoryBank io[BanksPerKind];  // first and last only
    bool isSetUp = false;  // false until the first InitTargetMemory
    bool romWriteEnabled = false;  // the ROM write option
    bool debugTargetIsSimulator = true;
    // Lookup from 4 KB page to the host bytes of the bank that serves the whole
    // page, rebuilt whenever banks, buffers, the ROM write option or the debug
    // target change. A null entry means the page takes the bank search.
    MemoryPageTable pageTable;
    // The page ranges the lookup holds entries for (each RAM and ROM bank, for
    // reads and for writes), so that a rebuild clears only those.
    uint32_t markedFirst[4 * BanksPerKind] = {};
    uint32_t markedLast[4 * BanksPerKind] = {};
    int markedCount = 0;
    KeptInstructionPage instructionPage;
};

// The simulator's memory map, owned by its Simulator (simulator/Simulator.h).
extern TargetMemoryMap& TargetMemory;

constexpr uint8_t FillRam = 0x00;
constexpr uint8_t FillRom = 0xFF;
constexpr uint8_t UnansweredIoByte = 0xFF;

void SetDefaultMemoryMap();
void GetRamBanks(BankRanges* ranges);
void GetRomBanks(BankRanges* ranges);
void GetIoBanks(BankRanges* ranges);
void SetRamBanks(const BankRanges* ranges);
void SetRomBanks(const BankRanges* ranges);
void SetIoBanks(const BankRanges* ranges);

// 1 when every buffer was obtained, 0 when an allocation failed (a bank of
// 2^32 bytes is refused).
int InitTargetMemory();
void FreeTargetMemory();
int ResetTargetMemoryToDefault();

// The ROM write option (on: ROM banks are writable) and whether the IDE's
// debug target is the simulator (off: reads read nothing). Both are kept here
// because the page lookup depends on them.
void SetRomWriteEnabled(bool enabled);
bool IsRomWriteEnabled();
void SetDebugTargetIsSimulator(bool isSimulator);
bool DebugTargetIsSimulator();

bool IsMappedAddress(uint32_t address);
bool IsWritableAddress(uint32_t address);
bool IsIoAddress(uint32_t address);

// 0 = done (also when the access was declined and nothing was read),
// 1 = unmapped (or write-protected for a write).
int ReadTargetByte(uint32_t address, uint8_t* out);
int WriteTargetByte(uint32_t address, uint8_t value);

// Slot index of the device whose register window holds the address, and its
// register index; -1 when none.
int FindDeviceAtAddress(uint32_t address, uint32_t* reg);
// 1 when a connected device took the access, else 0.
int ReadDeviceRegister(uint32_t address, uint8_t* out);
int WriteDeviceRegister(uint32_t address, uint8_t value);

// Host bytes of count bytes at address when they lie in one page that a single
// RAM or ROM bank serves for reads (writes); null when the faithful byte path
// must be taken (IO, bank edges, declined reads, write-protected ROM). Inline:
// they are on the path of every instruction.
inline const uint8_t* DirectReadSpan(uint32_t address, uint32_t count)
{
    const uint32_t offset = address & (MemoryPageSize - 1);
    if (offset + count > MemoryPageSize)
        return nullptr;
    const uint8_t* host = TargetMemory.pageTable.pages[address >> MemoryPageShift].read;
    return host ? host + offset : nullptr;
}

inline uint8_t* DirectWriteSpan(uint32_t address, uint32_t count)
{
    const uint32_t offset = address & (MemoryPageSize - 1);
    if (offset + count > MemoryPageSize)
        return nullptr;
    uint8_t* host = TargetMemory.pageTable.pages[address >> MemoryPageShift].write;
    return host ? host + offset : nullptr;
}

// True, with the host bytes of the InstructionSpanBytes bytes of an
// instruction at address, when they lie in the kept page (consecutive
// instructions mostly share their page).
inline bool KeptInstructionSpan(uint32_t address, const uint8_t** host)
{
    const KeptInstructionPage& kept = TargetMemory.instructionPage;
    const uint32_t offset = address - kept.first;
    if (offset >= kept.reach)
        return false;
    *host = kept.host + offset;
    return true;
}

// DirectReadSpan of the InstructionSpanBytes bytes at address, keeping the
// page when they lie in host memory. For the CPU's executing step alone,
// which sets up its tables before it first keeps a page.
const uint8_t* FindInstructionSpan(uint32_t address);
