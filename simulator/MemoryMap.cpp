#include "simulator/MemoryMap.h"

#include <cstring>
#include <new>

#include "simulator/DeviceAccess.h"
#include "simulator/SimulatorHooks.h"

TargetMemoryMap TargetMemory;

namespace {

constexpr int PageShift = 12;
constexpr uint32_t PageSize = 1u << PageShift;
constexpr uint32_t PageCount = 1u << (32 - PageShift);
constexpr uint8_t MixedPage = 15;  // the first bank touching the page covers only part of it

// RAM banks are in use when their last address is nonzero (a one-byte bank at
// first == last counts), ROM and IO banks when first != last. RAM and ROM also
// need a buffer allocated for exactly their current addresses.
bool HasBufferForRange(const MemoryBank& bank)
{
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

// The bank of slot s of the page lookup: 0-3 RAM, 4-7 ROM.
MemoryBank& LookupBank(TargetMemoryMap& map, int slot)
{
    return slot < 4 ? map.ram[slot] : map.rom[slot - 4];
}

// A page goes straight to a bank when the first bank of the search order that
// touches the page covers all of it: then that bank wins for every byte.
void MarkPages(TargetMemoryMap& map, bool forWrite)
{
    const int shift = forWrite ? 0 : 4;
    for (int i = 0; i < BanksPerKind; ++i) {
        for (int kind = 0; kind < 2; ++kind) {
            const int slot = kind == 0 ? i : 4 + i;
            const MemoryBank& bank = LookupBank(map, slot);
            const bool usable = kind == 0
                ? RamBankUsable(bank)
                : RomBankUsable(bank) && (!forWrite || map.romWriteEnabled);
            if (!usable || bank.first > bank.last)
                continue;
            for (uint32_t page = bank.first >> PageShift;; ++page) {
                uint8_t& entry = map.pages[page];
                if (((entry >> shift) & 15) == 0) {
                    const uint64_t start = uint64_t(page) << PageShift;
                    const bool covers =
                        bank.first <= start && uint64_t(bank.last) >= start + PageSize - 1;
                    entry = uint8_t(entry | ((covers ? slot + 1 : MixedPage) << shift));
                }
                if (page == bank.last >> PageShift)
                    break;
            }
        }
    }
}

void RebuildPages(TargetMemoryMap& map)
{
    if (!map.pages) {
        map.pages.reset(new (std::nothrow) uint8_t[PageCount]);
        if (!map.pages)
            return;  // without the lookup every access takes the bank search
    }
    std::memset(map.pages.get(), 0, PageCount);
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
    RebuildPages(TargetMemory);
}

// A buffer for the bank's current range, filled; false when the size is 2^32
// bytes (it cannot be addressed by a 32-bit offset) or the allocation fails.
bool AllocateBank(MemoryBank& bank, uint8_t fill)
{
    const uint64_t size = uint64_t(bank.last) - bank.first + 1;
    if (size > UINT32_MAX)
        return false;
    uint8_t* bytes = new (std::nothrow) uint8_t[size_t(size)];
    if (!bytes)
        return false;
    std::memset(bytes, fill, size_t(size));
    bank.buffer.reset(bytes);
    bank.bufferFirst = bank.first;
    bank.bufferLast = bank.last;
    return true;
}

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
    if (!map.debugTargetIsSimulator)
        return 0;
    if (MemoryBank* bank = FindStorageBank(map, address, false)) {
        *out = bank->buffer[address - bank->first];
        return 0;
    }
    if (!IoBankHolds(map, address))
        return 1;
    if (BreakOnIoAccess())
        return 0;
    *out = UnansweredIoByte;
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
    if (BreakOnIoAccess())
        return 0;
    WriteDeviceRegister(address, value);
    return 0;
}

// The bank slot (0-7) that serves the whole page of an address, or -1 when
// the access takes the bank search.
inline int DirectSlot(const TargetMemoryMap& map, uint32_t address, int shift)
{
    if (!map.pages)
        return -1;
    const unsigned slot = unsigned((map.pages[address >> PageShift] >> shift) & 15) - 1;
    return slot < 8 ? int(slot) : -1;
}

inline int ReadSlot(const TargetMemoryMap& map, uint32_t address)
{
    return DirectSlot(map, address, 4);
}
inline int WriteSlot(const TargetMemoryMap& map, uint32_t address)
{
    return DirectSlot(map, address, 0);
}

inline uint8_t* HostByte(TargetMemoryMap& map, int slot, uint32_t address)
{
    MemoryBank& bank = LookupBank(map, slot);
    return &bank.buffer[address - bank.first];
}

// The host bytes of count bytes in one directly served page (shift as in
// DirectSlot), or null.
inline uint8_t* DirectSpan(TargetMemoryMap& map, uint32_t address, uint32_t count, int shift)
{
    if ((address & (PageSize - 1)) + count > PageSize)
        return nullptr;
    const int slot = DirectSlot(map, address, shift);
    return slot >= 0 ? HostByte(map, slot, address) : nullptr;
}

}  // namespace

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
    RebuildPages(map);
    return done ? 1 : 0;
}

void FreeTargetMemory()
{
    TargetMemoryMap& map = TargetMemory;
    if (!map.isSetUp)
        return;
    for (int slot = 0; slot < 8; ++slot)
        LookupBank(map, slot).buffer.reset();
    RebuildPages(map);
}

int ResetTargetMemoryToDefault()
{
    FreeTargetMemory();
    TargetMemory.isSetUp = false;
    return InitTargetMemory();
}

void SetRomWriteEnabled(bool enabled)
{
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
    if (ReadSlot(map, address) >= 0 || WriteSlot(map, address) >= 0)
        return true;
    return FindStorageBank(map, address, false) || IoBankHolds(map, address);
}

bool IsWritableAddress(uint32_t address)
{
    TargetMemoryMap& map = TargetMemory;
    return WriteSlot(map, address) >= 0 || FindStorageBank(map, address, true);
}

bool IsIoAddress(uint32_t address) { return IoBankHolds(TargetMemory, address); }

int ReadTargetByte(uint32_t address, uint8_t* out)
{
    TargetMemoryMap& map = TargetMemory;
    const int slot = ReadSlot(map, address);
    if (slot >= 0) {
        *out = *HostByte(map, slot, address);
        return 0;
    }
    return ReadTargetByteSlow(map, address, out);
}

int WriteTargetByte(uint32_t address, uint8_t value)
{
    TargetMemoryMap& map = TargetMemory;
    const int slot = WriteSlot(map, address);
    if (slot >= 0) {
        *HostByte(map, slot, address) = value;
        return 0;
    }
    return WriteTargetByteSlow(map, address, value);
}

const uint8_t* DirectReadSpan(uint32_t address, uint32_t count)
{
    return DirectSpan(TargetMemory, address, count, 4);
}
uint8_t* DirectWriteSpan(uint32_t address, uint32_t count)
{
    return DirectSpan(TargetMemory, address, count, 0);
}

int FindDeviceAtAddress(uint32_t address, uint32_t* reg)
{
    simulator::DeviceAccess* devices = simulator::GetDeviceAccess();
    if (!devices)
        return -1;
    const int count = devices->DeviceSlotCount();
    for (int slot = 0; slot < count; ++slot) {
        const simulator::DeviceWindow window = devices->DeviceSlotWindow(slot);
        if (window.handle < 0 || window.registerCount == 0 || address < window.base)
            continue;
        // In 64 bits, so a window near the top of the address space does not wrap.
        const uint64_t offset = uint64_t(address) - window.base;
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
    simulator::DeviceAccess* devices = simulator::GetDeviceAccess();
    *handle = devices->DeviceSlotWindow(slot).handle;
    if (devices->QuerySim(*handle) == 0) {
        devices->EmptyDeviceSlot(slot);
        return nullptr;
    }
    return devices;
}

}  // namespace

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
    if (!devices)
        return 0;
    devices->OutputSim(handle, value, reg);
    return 1;
}
