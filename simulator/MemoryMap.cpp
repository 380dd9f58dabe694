/*
 * Serves the target's byte reads and writes from RAM, ROM and IO banks. An access first tries the
 * page table, which holds a host pointer for pages that lie wholly in one bank; failing that it
 * searches the storage banks, then the IO banks, whose addresses go on to a connected device. The
 * page table is derived from the bank ranges, the buffers and the two mode flags, so a change to
 * any of these must be followed by RebuildPages. Setting a range allocates nothing: a moved RAM or
 * ROM bank serves no address until InitTargetMemory gives it a fitting buffer.
 */
#include "simulator/MemoryMap.h"

#include <cstring>
#include <new>

#include "simulator/DeviceAccess.h"
#include "simulator/SimulatorHooks.h"

// Has one entry for each page of the 32-bit address space, as many as the table RebuildPages
// allocates, so the same index fits both.
MemoryPage UnservedPages[1u << (32 - MemoryPageShift)];

namespace {

constexpr int PageShift = MemoryPageShift;
constexpr uint32_t PageSize = MemoryPageSize;
constexpr uint32_t PageCount = 1u << (32 - PageShift);

// RAM banks are in use when their last address is nonzero (a one-byte bank at
// first == last counts), ROM and IO banks when first != last. RAM and ROM also
// need a buffer allocated for exactly their current addresses.
bool HasBufferForRange(const MemoryBank& bank)
{
    // Accesses index the buffer with address minus first and check nothing else, so a bank whose
    // range was changed under an old buffer has to stop serving.
    return bank.buffer && bank.bufferFirst == bank.first && bank.bufferLast == bank.last;
}

bool RamBankUsable(const MemoryBank& bank) { return bank.last != 0 && HasBufferForRange(bank); }
bool RomBankUsable(const MemoryBank& bank)
{
    return bank.first != bank.last && HasBufferForRange(bank);
}
bool InRange(const MemoryBank& bank, uint32_t address)
{
    return bank.first <= address && address <= bank.last;
}

bool RamHolds(const MemoryBank& bank, uint32_t address)
{
    return RamBankUsable(bank) && InRange(bank, address);
}
bool RomHolds(const MemoryBank& bank, uint32_t address)
{
    return RomBankUsable(bank) && InRange(bank, address);
}
bool IoHolds(const MemoryBank& bank, uint32_t address)
{
    return bank.first != bank.last && InRange(bank, address);
}

// The RAM or ROM bank that serves an address, in the search order RAM i, ROM i
// for i = 0..3; a write passes over ROM while ROM writes are off.
MemoryBank* FindStorageBank(TargetMemoryMap& map, uint32_t address, bool forWrite)
{
    // Where banks overlap, RAM 0 hides ROM 0 and ROM 0 hides RAM 1. With ROM writes off, a write
    // to ROM 0 falls through to a later bank, so a read and a write of one address can reach
    // different banks.
    for (int i = 0; i < BanksPerKind; ++i) {
        if (RamHolds(map.ram[i], address))
            return &map.ram[i];
        if (RomHolds(map.rom[i], address) && (!forWrite || map.romWriteEnabled))
            return &map.rom[i];
    }
    return nullptr;
}

bool IoBankHolds(const TargetMemoryMap& map, uint32_t address)
{
    for (const MemoryBank& bank : map.io) {
        if (IoHolds(bank, address))
            return true;
    }
    return false;
}

// A page goes straight to a bank when the first bank of the search order that
// touches the page covers all of it: then that bank wins for every byte. The
// banks are walked from the last of the order to the first, so the first
// bank touching a page writes the page's entry last.
void MarkPages(TargetMemoryMap& map, bool forWrite)
{
    // Slot 7 is ROM 3, slot 6 is RAM 3, and so on down to slot 0, RAM 0: the reverse of
    // FindStorageBank's order. The two must change together, or direct and searched accesses would
    // disagree.
    for (int slot = 7; slot >= 0; --slot) {
        const int i = slot >> 1;
        const bool isRam = (slot & 1) == 0;
        MemoryBank& bank = isRam ? map.ram[i] : map.rom[i];
        const bool usable =
            isRam ? RamBankUsable(bank) : RomBankUsable(bank) && (!forWrite || map.romWriteEnabled);
        // The page loop ends only on meeting lastPage, so a reversed range must not enter it.
        if (!usable || bank.first > bank.last)
            continue;
        const uint32_t firstPage = bank.first >> PageShift;
        const uint32_t lastPage = bank.last >> PageShift;
        for (uint32_t page = firstPage;; ++page) {
            const uint64_t start = uint64_t(page) << PageShift;
            const bool covers = bank.first <= start && uint64_t(bank.last) >= start + PageSize - 1;
            // A partly covered page gets null on purpose. If RAM 0 ends in the middle of a page
            // that RAM 1 covers whole, RAM 1's pointer is wiped here; otherwise accesses to RAM
            // 0's bytes would land in RAM 1.
            uint8_t* host = covers ? &bank.buffer[uint32_t(start) - bank.first] : nullptr;
            MemoryPage& entry = map.pageTable.owned[page];
            if (forWrite)
                entry.write = host;
            else
                entry.read = host;
            if (page == lastPage)
                break;
        }
        // Remembered so that the next rebuild clears only these pages instead of the whole table.
        // Eight banks in two passes record sixteen ranges at most.
        map.markedFirst[map.markedCount] = firstPage;
        map.markedLast[map.markedCount] = lastPage;
        ++map.markedCount;
    }
}

void RebuildPages(TargetMemoryMap& map)
{
    // The kept page holds a raw pointer into a bank's buffer, so it is dropped first, even when
    // there turns out to be no table to rebuild.
    map.instructionPage = KeptInstructionPage {};
    MemoryPageTable& table = map.pageTable;
    if (!table.owned) {
        // Value-initialised: every page starts on the bank search.
        table.owned.reset(new (std::nothrow) MemoryPage[PageCount]());
        if (!table.owned)
            return;  // without the lookup every access takes the bank search
        table.pages = table.owned.get();
    }
    // The old marks are cleared before MarkPages runs, because it fills the same list again from
    // the start. Without this, pages of a moved bank would keep pointers into its old buffer.
    for (int k = 0; k < map.markedCount; ++k) {
        for (uint32_t page = map.markedFirst[k];; ++page) {
            table.owned[page] = MemoryPage {};
            if (page == map.markedLast[k])
                break;
        }
    }
    map.markedCount = 0;
    // With another debug target ReadTargetByteSlow leaves the caller's byte alone, and a direct
    // read pointer would bypass that test. The write path does not look at the flag, so write
    // pages are marked either way.
    if (map.debugTargetIsSimulator)
        MarkPages(map, false);
    MarkPages(map, true);
}

void CopyRanges(const MemoryBank* banks, BankRanges* ranges)
{
    for (int i = 0; i < BanksPerKind; ++i) {
        ranges->first[i] = banks[i].first;
        ranges->last[i] = banks[i].last;
    }
}

void StoreRanges(MemoryBank* banks, const BankRanges* ranges)
{
    for (int i = 0; i < BanksPerKind; ++i) {
        banks[i].first = ranges->first[i];
        banks[i].last = ranges->last[i];
    }
    // A bank whose range no longer matches its buffer loses its direct pages at once.
    RebuildPages(TargetMemory);
}

// A buffer for the bank's current range, filled; false when the size is 2^32
// bytes (it cannot be addressed by a 32-bit offset) or the allocation fails.
bool AllocateBank(MemoryBank& bank, uint8_t fill)
{
    // Computed in 64 bits, since both ends are inclusive: 0 to 0xFFFF gives 65536 bytes, and 0 to
    // 0xFFFFFFFF gives 2^32, which would wrap to 0 in 32 bits.
    const uint64_t size = uint64_t(bank.last) - bank.first + 1;
    if (size > UINT32_MAX)
        return false;
    uint8_t* bytes = new (std::nothrow) uint8_t[size_t(size)];
    if (!bytes)
        return false;
    std::memset(bytes, fill, size_t(size));
    bank.buffer.reset(bytes);
    // Records the range the buffer was made for; HasBufferForRange compares it with the current
    // one on later accesses.
    bank.bufferFirst = bank.first;
    bank.bufferLast = bank.last;
    return true;
}

// Stops at the first failure. Banks before it keep their new buffers, and the conditions follow
// the usable tests, so a RAM bank of one byte is allocated but a ROM bank of one byte is not.
bool AllocateBanks(TargetMemoryMap& map)
{
    for (int i = 0; i < BanksPerKind; ++i) {
        MemoryBank& ram = map.ram[i];
        if (ram.last != 0 && ram.last >= ram.first && !AllocateBank(ram, FillRam))
            return false;
        MemoryBank& rom = map.rom[i];
        if (rom.last > rom.first && !AllocateBank(rom, FillRom))
            return false;
    }
    return true;
}

int ReadTargetByteSlow(TargetMemoryMap& map, uint32_t address, uint8_t* out)
{
    // The result is 0 here although the byte was not written; 1 is kept for an address that no
    // bank holds.
    if (!map.debugTargetIsSimulator)
        return 0;
    if (MemoryBank* bank = FindStorageBank(map, address, false)) {
        *out = bank->buffer[address - bank->first];
        return 0;
    }
    if (!IoBankHolds(map, address))
        return 1;
    // A break ends the access before the device is touched, so a register whose reading has side
    // effects is not read; the caller's byte stays unchanged.
    if (BreakOnIoAccess())
        return 0;
    *out = UnansweredIoByte;
    // The result is not needed: when no device answers, the byte keeps the value just stored.
    ReadDeviceRegister(address, out);
    return 0;
}

int WriteTargetByteSlow(TargetMemoryMap& map, uint32_t address, uint8_t value)
{
    if (MemoryBank* bank = FindStorageBank(map, address, true)) {
        bank->buffer[address - bank->first] = value;
        return 0;
    }
    if (!IoBankHolds(map, address))
        return 1;
    // As for a read, a break reports 0, and the value does not reach the device.
    if (BreakOnIoAccess())
        return 0;
    WriteDeviceRegister(address, value);
    return 0;
}

inline const MemoryPage& PageOf(const TargetMemoryMap& map, uint32_t address)
{
    return map.pageTable.pages[address >> PageShift];
}

}  // namespace

// Sets ranges only; the buffers come from InitTargetMemory. Both ends are inclusive, so RAM 0 and
// ROM 0 are 64 KB each, and the console device's address 0x3E0801 falls into IO bank 0.
void SetDefaultMemoryMap()
{
    BankRanges ram, rom, io;
    ram.last[0] = 0x00FFFF;
    rom.first[0] = 0x300000;
    rom.last[0] = 0x30FFFF;
    io.first[0] = 0x3E0000;
    io.last[0] = 0x7FFFFF;
    SetRamBanks(&ram);
    SetRomBanks(&rom);
    SetIoBanks(&io);
}

void GetRamBanks(BankRanges* ranges) { CopyRanges(TargetMemory.ram, ranges); }
void GetRomBanks(BankRanges* ranges) { CopyRanges(TargetMemory.rom, ranges); }
void GetIoBanks(BankRanges* ranges) { CopyRanges(TargetMemory.io, ranges); }
void SetRamBanks(const BankRanges* ranges) { StoreRanges(TargetMemory.ram, ranges); }
void SetRomBanks(const BankRanges* ranges) { StoreRanges(TargetMemory.rom, ranges); }
void SetIoBanks(const BankRanges* ranges) { StoreRanges(TargetMemory.io, ranges); }

// The first call replaces any ranges set before it with the default map. Later calls keep the
// current ranges but give every bank in use a new, freshly filled buffer, so the old contents are
// lost.
int InitTargetMemory()
{
    TargetMemoryMap& map = TargetMemory;
    if (!map.isSetUp) {
        SetDefaultMemoryMap();
        map.isSetUp = true;
    } else {
        FreeTargetMemory();
    }
    const bool done = AllocateBanks(map);
    // Done after a failure too, so the banks that did get a buffer are served while the result 0
    // reports the failure.
    RebuildPages(map);
    return done ? 1 : 0;
}

void FreeTargetMemory()
{
    TargetMemoryMap& map = TargetMemory;
    if (!map.isSetUp)
        return;
    for (int i = 0; i < BanksPerKind; ++i) {
        map.ram[i].buffer.reset();
        map.rom[i].buffer.reset();
    }
    RebuildPages(map);
}

int ResetTargetMemoryToDefault()
{
    // Must come before the flag is cleared, because FreeTargetMemory does nothing on a map that is
    // not set up. The cleared flag then sends InitTargetMemory to the default ranges.
    FreeTargetMemory();
    TargetMemory.isSetUp = false;
    return InitTargetMemory();
}

void SetRomWriteEnabled(bool enabled)
{
    // An unchanged flag returns early and spares the rebuild, which would also drop the kept
    // instruction page.
    if (TargetMemory.romWriteEnabled == enabled)
        return;
    TargetMemory.romWriteEnabled = enabled;
    RebuildPages(TargetMemory);
}

bool IsRomWriteEnabled() { return TargetMemory.romWriteEnabled; }

void SetDebugTargetIsSimulator(bool isSimulator)
{
    if (TargetMemory.debugTargetIsSimulator == isSimulator)
        return;
    TargetMemory.debugTargetIsSimulator = isSimulator;
    RebuildPages(TargetMemory);
}

bool DebugTargetIsSimulator() { return TargetMemory.debugTargetIsSimulator; }

bool IsMappedAddress(uint32_t address)
{
    TargetMemoryMap& map = TargetMemory;
    // A pointer proves the address is mapped, but null proves nothing: the page may be shared by
    // banks or belong to IO, so the banks are searched.
    if (const MemoryPage& page = PageOf(map, address); page.read || page.write)
        return true;
    return FindStorageBank(map, address, false) || IoBankHolds(map, address);
}

bool IsWritableAddress(uint32_t address)
{
    TargetMemoryMap& map = TargetMemory;
    if (PageOf(map, address).write)
        return true;
    // Counts storage only: an IO address gives false here, although WriteTargetByte accepts it.
    return FindStorageBank(map, address, true);
}

bool IsIoAddress(uint32_t address) { return IoBankHolds(TargetMemory, address); }

int ReadTargetByte(uint32_t address, uint8_t* out)
{
    if (const uint8_t* host = DirectReadSpan(address, 1)) {
        *out = *host;
        return 0;
    }
    return ReadTargetByteSlow(TargetMemory, address, out);
}

int WriteTargetByte(uint32_t address, uint8_t value)
{
    if (uint8_t* host = DirectWriteSpan(address, 1)) {
        *host = value;
        return 0;
    }
    return WriteTargetByteSlow(TargetMemory, address, value);
}

const uint8_t* FindInstructionSpan(uint32_t address)
{
    const uint8_t* host = DirectReadSpan(address, InstructionSpanBytes);
    if (host) {
        // Keeps the whole page for later fetches: its base address, the number of offsets at which
        // a full span still fits, and the host address of its first byte. With a page of 4096
        // bytes and a span of 10, that would be 4087 offsets, 0 to 4086. On a null span the page
        // kept earlier stays.
        const uint32_t offset = address & (PageSize - 1);
        TargetMemory.instructionPage = {
            address - offset, PageSize - InstructionSpanBytes + 1, host - offset};
    }
    return host;
}

int FindDeviceAtAddress(uint32_t address, uint32_t* reg)
{
    simulator::DeviceAccess& devices = simulator::Devices();
    const int count = devices.DeviceSlotCount();
    for (int slot = 0; slot < count; ++slot) {
        const simulator::DeviceWindow window = devices.DeviceSlotWindow(slot);
        if (window.handle < 0 || window.registerCount == 0 || address < window.base)
            continue;
        // In 64 bits, so a window near the top of the address space does not wrap.
        const uint64_t offset = uint64_t(address) - window.base;
        // Registers lie two addresses apart. With two registers at base 0x3E0801 the limit is 2:
        // 0x3E0801 and 0x3E0802 give register 0, 0x3E0803 gives register 1, and 0x3E0804 is
        // outside. A count of 0 has to be skipped above, as the limit would wrap to a huge value.
        if (offset <= 2 * uint64_t(window.registerCount) - 2) {
            *reg = uint32_t(offset >> 1);
            return slot;
        }
    }
    return -1;
}

namespace {

// The slot's device when it is still open; a device whose window the user
// closed is dropped from its slot.
simulator::DeviceAccess* LiveDevice(uint32_t address, int* handle, uint32_t* reg)
{
    const int slot = FindDeviceAtAddress(address, reg);
    if (slot < 0)
        return nullptr;
    simulator::DeviceAccess& devices = simulator::Devices();
    *handle = devices.DeviceSlotWindow(slot).handle;
    // The access that finds the device gone counts as unanswered, even if a later slot covers the
    // same address; with this slot emptied, the next access can reach that one.
    if (devices.QuerySim(*handle) == 0) {
        devices.EmptyDeviceSlot(slot);
        return nullptr;
    }
    return &devices;
}

}  // namespace

// Gives 1 when a device supplied the byte; on 0 the caller's byte is untouched, which
// ReadTargetByteSlow relies on.
int ReadDeviceRegister(uint32_t address, uint8_t* out)
{
    int handle = -1;
    uint32_t reg = 0;
    simulator::DeviceAccess* devices = LiveDevice(address, &handle, &reg);
    if (!devices)
        return 0;
    *out = devices->InputSim(handle, reg);
    return 1;
}

int WriteDeviceRegister(uint32_t address, uint8_t value)
{
    int handle = -1;
    uint32_t reg = 0;
    simulator::DeviceAccess* devices = LiveDevice(address, &handle, &reg);
    // Without a live device the value is dropped, and only the result 0 tells the caller.
    if (!devices)
        return 0;
    devices->OutputSim(handle, value, reg);
    return 1;
}
