/*
 * Drives the simulated target memory through its free functions: bank setters, allocation, byte
 * reads and writes, address queries and direct spans. Every test starts from a fresh simulator
 * with its default map allocated; many then set banks of their own and call InitTargetMemory
 * again, since the ranges need buffers that fit them. Marker bytes in those buffers show which
 * bank answered a read, and the result code shows whether the address was refused, 0 for accepted
 * and 1 for unmapped. The fixture's fake devices and recording hooks supply the registers behind
 * the IO bank and the answer to the break-on-IO question.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "simulator/Simulator.h"
#include "tests/support/SimulatorFakes.h"

namespace {

// Differs from the 0x00 and 0xFF fills and from the RAM and ROM markers, so a read that stored
// nothing can be told from one that stored any of those.
constexpr uint8_t Untouched = 0x5A;

// The simulator is one global object, so it is replaced both before and after each test; banks,
// the ROM write option or the debug target set by one test would otherwise reach the next.
class MemoryMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        simulator::TheSimulator() = simulator::Simulator {};
        // InitTargetMemory returns 1 on success, while the byte accessors return 0 on success. A
        // failure here is fatal, so the test body does not run on a map without buffers.
        ASSERT_EQ(InitTargetMemory(), 1);
    }
    void TearDown() override { simulator::TheSimulator() = simulator::Simulator {}; }

    // Installs the banks and allocates them; each bank's buffer is then filled
    // with its own marker (RAM i: 0xA0 + i, ROM i: 0xB0 + i) so a read shows
    // which bank served it.
    int Install(const BankRanges& ram, const BankRanges& rom, const BankRanges& io)
    {
        SetRamBanks(&ram);
        SetRomBanks(&rom);
        SetIoBanks(&io);
        // Allocation comes before marking because it supplies the buffers and their fill. Its
        // result is kept rather than asserted, so the banks that did get a buffer are marked even
        // when a later one failed.
        const int result = InitTargetMemory();
        for (int i = 0; i < BanksPerKind; ++i) {
            Mark(TargetMemory.ram[i], uint8_t(0xA0 + i));
            Mark(TargetMemory.rom[i], uint8_t(0xB0 + i));
        }
        return result;
    }
    // Skips a bank without a buffer. The range includes both ends, so 0x0000 to 0xFFFF gives
    // 0x10000 bytes; widening to 64 bits first keeps a range ending at 0xFFFFFFFF from wrapping to
    // length 0.
    static void Mark(MemoryBank& bank, uint8_t marker)
    {
        if (bank.buffer)
            std::memset(bank.buffer.get(), marker, size_t(uint64_t(bank.last) - bank.first + 1));
    }
    // Seeds the byte with Untouched before the call, so callers can check separately whether the
    // access was accepted and whether it stored a byte. A skipped IO access, for example, gives
    // Untouched together with result 0.
    static uint8_t Read(uint32_t address, int* result)
    {
        uint8_t byte = Untouched;
        *result = ReadTargetByte(address, &byte);
        return byte;
    }

    RecordingHooks hooks;
    FakeDevices devices;
};

// Fills the slots in list order, so a {0, 0} entry holds an empty slot open for a later bank. The
// index is not checked: the list may have at most BanksPerKind entries.
BankRanges Ranges(std::initializer_list<std::pair<uint32_t, uint32_t>> banks)
{
    BankRanges ranges;
    int i = 0;
    for (const auto& [first, last] : banks) {
        ranges.first[i] = first;
        ranges.last[i] = last;
        ++i;
    }
    return ranges;
}

TEST_F(MemoryMapTest, DefaultMapAnswersEveryKindOfAddress)
{
    struct Case {
        uint32_t address;
        int result;
        uint8_t byte;
        bool mapped, writable, io;
    };
    // Takes both ends of the default RAM and ROM banks and the addresses just outside them. IO
    // without a device still reads 0xFF with result 0, whereas an unmapped address gives 1 and
    // leaves the byte alone. IsWritableAddress is false for IO, although a write there is
    // accepted.
    const Case cases[] = {
        {0x000000, 0, 0x00, true, true, false},
        {0x00FFFF, 0, 0x00, true, true, false},
        {0x010000, 1, Untouched, false, false, false},
        {0x2FFFFF, 1, Untouched, false, false, false},
        {0x300000, 0, 0xFF, true, false, false},
        {0x30FFFF, 0, 0xFF, true, false, false},
        {0x310000, 1, Untouched, false, false, false},
        {0x3E0000, 0, 0xFF, true, false, true},
        {0x7FFFFF, 0, 0xFF, true, false, true},
        {0x800000, 1, Untouched, false, false, false},
        {0xFFFFFFFF, 1, Untouched, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.address);
        int result = -1;
        EXPECT_EQ(Read(c.address, &result), c.byte);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(IsMappedAddress(c.address), c.mapped);
        EXPECT_EQ(IsWritableAddress(c.address), c.writable);
        EXPECT_EQ(IsIoAddress(c.address), c.io);
    }
    BankRanges ram, rom, io;
    GetRamBanks(&ram);
    GetRomBanks(&rom);
    GetIoBanks(&io);
    EXPECT_EQ(ram.last[0], 0xFFFFu);
    EXPECT_EQ(rom.first[0], 0x300000u);
    EXPECT_EQ(io.last[0], 0x7FFFFFu);
    // The OR is zero only if all three values are, which checks one unused slot of each kind in a
    // single line.
    EXPECT_EQ(ram.last[1] | rom.last[3] | io.first[2], 0u);
}

TEST_F(MemoryMapTest, RomWritesFollowTheOption)
{
    EXPECT_EQ(WriteTargetByte(0x300000, 0x12), 1);
    int result;
    EXPECT_EQ(Read(0x300000, &result), 0xFF);
    SetRomWriteEnabled(true);
    EXPECT_TRUE(IsWritableAddress(0x300000));
    EXPECT_EQ(WriteTargetByte(0x300000, 0x12), 0);
    EXPECT_EQ(Read(0x300000, &result), 0x12);
    // Turning the option off protects the ROM again but does not undo earlier writes, so 0x12
    // stays in place of both the 0xFF fill and the refused 0x34.
    SetRomWriteEnabled(false);
    EXPECT_EQ(WriteTargetByte(0x300000, 0x34), 1);
    EXPECT_EQ(Read(0x300000, &result), 0x12);
}

TEST_F(MemoryMapTest, OverlappingBanksFollowTheSearchOrder)
{
    // RAM 1 overlaps RAM 0; ROM 0 overlaps RAM 1 and IO 0; RAM 2 and ROM 2 share
    // a range; boundaries fall inside pages so the lookup must defer to the search.
    ASSERT_EQ(
        Install(Ranges({{0x0000, 0xFFFF}, {0x8000, 0x1FFFF}, {0x40000, 0x40FFF}}),
            Ranges({{0x18000, 0x28123}, {0, 0}, {0x40000, 0x40FFF}}), Ranges({{0x20000, 0x2FFFF}})),
        1);
    struct Case {
        uint32_t address;
        uint8_t byte;
    };
    // The search goes slot by slot, RAM i before ROM i, with IO last. At 0x18000 both ROM 0 and
    // RAM 1 match and ROM 0 wins, as slot 0 comes before slot 1; at 0x40000 RAM 2 wins over ROM 2
    // within one slot. 0x28124 is one past ROM 0 in the same page and falls through to IO 0.
    const Case cases[] = {
        {0x9000, 0xA0},
        {0xFFFF, 0xA0},
        {0x10000, 0xA1},
        {0x17FFF, 0xA1},
        {0x18000, 0xB0},
        {0x1FFFF, 0xB0},
        {0x28123, 0xB0},
        {0x28124, 0xFF},
        {0x2FFFF, 0xFF},
        {0x40000, 0xA2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.address);
        int result = -1;
        EXPECT_EQ(Read(c.address, &result), c.byte);
        EXPECT_EQ(result, 0);
    }
    // With ROM writes off a write passes over ROM 0 to IO 0 behind it; with them
    // on ROM 0 takes it.
    EXPECT_EQ(WriteTargetByte(0x28000, 0x11), 0);
    int result;
    // The write above reported success yet left the ROM byte alone: IO 0 accepted it, with no
    // device connected to receive it.
    EXPECT_EQ(Read(0x28000, &result), 0xB0);
    SetRomWriteEnabled(true);
    EXPECT_EQ(WriteTargetByte(0x28000, 0x11), 0);
    EXPECT_EQ(Read(0x28000, &result), 0x11);
}

// Reads and writes of one address can end in different banks. The write skips protected ROM 0 and
// lands in RAM 1, where a normal read cannot show it because ROM 0 answers first. The test
// therefore looks into the buffer at offset 0x1800 - 0x1000 = 0x800.
TEST_F(MemoryMapTest, WriteToProtectedRomGoesToALaterRamBank)
{
    ASSERT_EQ(
        Install(Ranges({{0, 0}, {0x1000, 0x1FFF}}), Ranges({{0x1000, 0x1FFF}}), Ranges({})), 1);
    EXPECT_EQ(WriteTargetByte(0x1800, 0x42), 0);
    int result;
    EXPECT_EQ(Read(0x1800, &result), 0xB0);  // ROM 0 still answers reads
    EXPECT_EQ(TargetMemory.ram[1].buffer[0x800], 0x42);
    // Now ROM 0 takes the write before the search gets to RAM 1, whose byte must stay 0x42.
    SetRomWriteEnabled(true);
    EXPECT_EQ(WriteTargetByte(0x1800, 0x43), 0);
    EXPECT_EQ(Read(0x1800, &result), 0x43);
    EXPECT_EQ(TargetMemory.ram[1].buffer[0x800], 0x42);
}

// The page lookup must give what the plain bank search gives, around every
// bank edge and page edge, for reads and for writes with both ROM options.
TEST_F(MemoryMapTest, PageLookupAgreesWithTheBankSearch)
{
    // The ranges are chosen for awkward edges: RAM 1 starts inside a page that RAM 0 also covers,
    // RAM 2 is a single byte at the end of a page in the middle of the IO range, and the last ROM
    // bank stops one byte short of the top of the address space.
    const BankRanges ram =
        Ranges({{0x0000, 0x2FFF}, {0x1801, 0x5000}, {0x7FFF, 0x7FFF}, {0x9000, 0x9FFF}});
    const BankRanges rom =
        Ranges({{0x2000, 0x6FFF}, {0x9800, 0xB7FF}, {0, 0}, {0xFFFFF000, 0xFFFFFFFE}});
    const BankRanges io = Ranges({{0x6000, 0xC000}});
    ASSERT_EQ(Install(ram, rom, io), 1);
    // Reference model of the search: gives the marker of the first matching bank, 0xFF for IO or
    // -1 for unmapped. A RAM slot is empty when its last address is 0, a ROM slot when both ends
    // are equal. At 0x3000 a read gives 0xB0 from ROM 0, while a write with ROM writes off passes
    // on to RAM 1 and gives 0xA1.
    auto expectedByte = [&](uint32_t a, bool forWrite, bool romWrites) -> int {
        for (int i = 0; i < BanksPerKind; ++i) {
            if (ram.last[i] != 0 && ram.first[i] <= a && a <= ram.last[i])
                return 0xA0 + i;
            if (rom.first[i] != rom.last[i] && rom.first[i] <= a && a <= rom.last[i] &&
                (!forWrite || romWrites))
                return 0xB0 + i;
        }
        return (io.first[0] <= a && a <= io.last[0]) ? 0xFF : -1;
    };
    std::vector<uint32_t> probes;
    for (const BankRanges* ranges : {&ram, &rom, &io}) {
        for (int i = 0; i < BanksPerKind; ++i) {
            for (uint32_t edge : {ranges->first[i], ranges->last[i]}) {
                // Probes lie around the edge itself and around both ends of the page that holds
                // it. For edge 0x1801 the page probes are 0x0FFF, 0x1000, 0x1001, 0x1FFE and
                // 0x1FFF. Unsigned wrap is wanted: edge 0 minus 1 probes 0xFFFFFFFF.
                for (uint32_t delta : {0u, 1u, 2u, 0xFFFu, 0x1000u})
                    probes.insert(
                        probes.end(), {edge + delta, edge - delta, (edge & ~0xFFFu) + delta - 1});
            }
        }
    }
    for (bool romWrites : {false, true}) {
        SetRomWriteEnabled(romWrites);
        for (uint32_t a : probes) {
            SCOPED_TRACE(testing::Message() << std::hex << a << " rom writes " << romWrites);
            int result = -1;
            const int expected = expectedByte(a, false, romWrites);
            const uint8_t byte = Read(a, &result);
            EXPECT_EQ(result, expected < 0 ? 1 : 0);
            EXPECT_EQ(int(byte), expected < 0 ? Untouched : expected);
            EXPECT_EQ(IsMappedAddress(a), expected >= 0);
            // Write routing is checked by query only. A real write would replace markers that
            // later probes rely on. 0xFF is left out because IO does not count as writable in
            // IsWritableAddress.
            const int writeTarget = expectedByte(a, true, romWrites);
            EXPECT_EQ(IsWritableAddress(a), writeTarget >= 0 && writeTarget != 0xFF);
        }
    }
}

// The page lookup moves with its map: the map that was moved reads its RAM
// through the lookup again once back, and the one left behind, whose buffers
// went too, serves no page directly.
TEST_F(MemoryMapTest, ThePageLookupMovesWithItsMap)
{
    ASSERT_EQ(WriteTargetByte(0x1234, 0x42), 0);
    TargetMemoryMap moved = std::move(TargetMemory);
    EXPECT_EQ(DirectReadSpan(0x1234, 1), nullptr);
    EXPECT_EQ(DirectWriteSpan(0x1234, 1), nullptr);
    int result = 0;
    EXPECT_EQ(Read(0x1234, &result), Untouched);
    EXPECT_EQ(result, 1);
    TargetMemory = std::move(moved);
    const uint8_t* host = DirectReadSpan(0x1234, 1);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(*host, 0x42);
    // Both spans must name the same host byte, as RAM is read and written in one buffer.
    EXPECT_EQ(DirectWriteSpan(0x1234, 1), host);
}

// Both default banks are made dirty first, which needs ROM writes on. Only the ROM range then
// changes, yet RAM must lose its 0x77 too, since InitTargetMemory refills the banks whose ranges
// stayed the same. The old ROM address ends up unmapped.
TEST_F(MemoryMapTest, NewAllocationRefillsEveryBank)
{
    SetRomWriteEnabled(true);
    ASSERT_EQ(WriteTargetByte(0x100, 0x77), 0);
    ASSERT_EQ(WriteTargetByte(0x300100, 0x77), 0);
    BankRanges rom = Ranges({{0x200000, 0x20FFFF}});
    SetRomBanks(&rom);
    ASSERT_EQ(InitTargetMemory(), 1);
    int result;
    EXPECT_EQ(Read(0x100, &result), 0x00);
    EXPECT_EQ(Read(0x200100, &result), 0xFF);
    EXPECT_EQ(Read(0x300100, &result), Untouched);
    EXPECT_EQ(result, 1);
}

TEST_F(MemoryMapTest, BanksWithoutABufferForTheirAddressesAreUnmapped)
{
    // Growing RAM 0 without a new allocation must not reach past its buffer.
    BankRanges ram = Ranges({{0x0000, 0x1FFFF}});
    SetRamBanks(&ram);
    // 0x0000 was mapped before the range grew and is probed along with 0x18000: a buffer that no
    // longer fits its range takes the whole bank out, not just the part past its end.
    for (uint32_t a : {0x0000u, 0x18000u}) {
        int result = -1;
        EXPECT_FALSE(IsMappedAddress(a));
        EXPECT_FALSE(IsWritableAddress(a));
        EXPECT_EQ(Read(a, &result), Untouched);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(WriteTargetByte(a, 1), 1);
    }
    ASSERT_EQ(InitTargetMemory(), 1);
    EXPECT_TRUE(IsMappedAddress(0x18000));
    EXPECT_EQ(WriteTargetByte(0x18000, 1), 0);
}

TEST_F(MemoryMapTest, ABankOfTheWholeAddressSpaceIsRefused)
{
    // RAM 1 would need 2^32 bytes: the allocation fails there and everything
    // from it on stays unmapped, while RAM 0 and ROM 0 before it still work.
    const int result = Install(Ranges({{0x0000, 0xFFFF}, {0x00000000, 0xFFFFFFFF}}),
        Ranges({{0x300000, 0x30FFFF}, {0x400000, 0x40FFFF}}), Ranges({}));
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(TargetMemory.ram[1].buffer);
    // ROM 1 has an ordinary 64 KB range. It has no buffer only because allocation goes in slot
    // order and stops at RAM 1, which comes before it.
    EXPECT_FALSE(TargetMemory.rom[1].buffer);
    int read;
    EXPECT_EQ(Read(0x8000, &read), 0xA0);
    EXPECT_EQ(Read(0x300000, &read), 0xB0);
    for (uint32_t a : {0x20000u, 0x400000u, 0xFFFFFFFFu}) {
        EXPECT_FALSE(IsMappedAddress(a));
        EXPECT_EQ(Read(a, &read), Untouched);
        EXPECT_EQ(read, 1);
        EXPECT_EQ(WriteTargetByte(a, 1), 1);
    }
}

// Equal ends do not make a RAM slot empty; only a last address of 0 does. The neighbours on both
// sides must stay unmapped, so the bank is exactly one byte long.
TEST_F(MemoryMapTest, AOneByteRamBankIsABank)
{
    ASSERT_EQ(Install(Ranges({{0x0000, 0xFFFF}, {0x50000, 0x50000}}), Ranges({}), Ranges({})), 1);
    EXPECT_TRUE(IsMappedAddress(0x50000));
    EXPECT_TRUE(IsWritableAddress(0x50000));
    EXPECT_EQ(WriteTargetByte(0x50000, 0x99), 0);
    int result;
    EXPECT_EQ(Read(0x50000, &result), 0x99);
    EXPECT_FALSE(IsMappedAddress(0x50001));
    EXPECT_FALSE(IsMappedAddress(0x4FFFF));
}

TEST_F(MemoryMapTest, FreedAndResetMemory)
{
    FreeTargetMemory();
    int result;
    Read(0x100, &result);
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(IsMappedAddress(0x300000));

    ASSERT_EQ(Install(Ranges({{0x100000, 0x10FFFF}}), Ranges({}), Ranges({})), 1);
    // The reset restores the default ranges and allocates them as well, so reads work at once
    // without another InitTargetMemory, and the bank installed above is gone.
    ASSERT_EQ(ResetTargetMemoryToDefault(), 1);
    EXPECT_EQ(Read(0x100, &result), 0x00);
    EXPECT_EQ(Read(0x300000, &result), 0xFF);
    EXPECT_FALSE(IsMappedAddress(0x100000));
}

TEST_F(MemoryMapTest, ReadsReadNothingWhileTheSimulatorIsNotTheDebugTarget)
{
    devices.Connect(0x3E0801, 4);
    SetDebugTargetIsSimulator(false);
    // One address each for RAM, ROM, a device register and an unmapped gap. All report 0 without
    // storing a byte, so even 0x10000, normally refused with 1, counts as accepted.
    for (uint32_t a : {0x100u, 0x300000u, 0x3E0801u, 0x10000u}) {
        SCOPED_TRACE(testing::Message() << std::hex << a);
        int result = -1;
        EXPECT_EQ(Read(a, &result), Untouched);
        EXPECT_EQ(result, 0);
    }
    EXPECT_TRUE(devices.calls.empty());
    // Writes are not held back by the debug target: this one reaches RAM and is read back once the
    // simulator is the target again.
    EXPECT_EQ(WriteTargetByte(0x100, 0x21), 0);
    SetDebugTargetIsSimulator(true);
    int result;
    EXPECT_EQ(Read(0x100, &result), 0x21);
}

TEST_F(MemoryMapTest, DeviceRegisterWindow)
{
    const uint32_t base = 0x3E0801;
    const int handle = devices.Connect(base, 4);
    struct Case {
        uint32_t address;
        int reg;  // -1: no register, the bus reads 0xFF
    };
    // Registers sit two addresses apart, and the address between two belongs to the lower one, so
    // the register is (address - base) / 2. Four registers span 2 * 4 - 1 = 7 bytes: base + 6 is
    // the last inside the window and base + 7 is outside.
    const Case cases[] = {
        {base - 1, -1}, {base, 0}, {base + 1, 0}, {base + 2, 1}, {base + 6, 3}, {base + 7, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.address);
        devices.calls.clear();
        int result = -1;
        const uint8_t byte = Read(c.address, &result);
        EXPECT_EQ(result, 0);
        if (c.reg < 0) {
            EXPECT_EQ(byte, 0xFF);
            EXPECT_TRUE(devices.calls.empty());
        } else {
            EXPECT_EQ(byte, devices.devices[size_t(handle)].registers[size_t(c.reg)]);
            // One byte read must cause exactly one register access, which is why the call list is
            // cleared for each case.
            ASSERT_EQ(devices.calls.size(), 1u);
            EXPECT_EQ(devices.calls[0].reg, unsigned(c.reg));
        }
    }
    devices.calls.clear();
    EXPECT_EQ(WriteTargetByte(base + 4, 0x3C), 0);
    ASSERT_EQ(devices.calls.size(), 1u);
    EXPECT_TRUE(devices.calls[0].write);
    EXPECT_EQ(devices.calls[0].reg, 2u);
    EXPECT_EQ(devices.calls[0].value, 0x3Cu);
}

TEST_F(MemoryMapTest, OverlappingWindowsGoToTheLowerSlot)
{
    const int first = devices.Connect(0x3E0801, 4);
    devices.Connect(0x3E0803, 4);
    uint32_t reg = 99;
    // 0x3E0803 is register 1 of the first device (offset 2) and register 0 of the second; the
    // lower slot wins. The first window ends at 0x3E0807, so 0x3E0809 belongs to the second device
    // alone, at offset 6, register 3.
    EXPECT_EQ(FindDeviceAtAddress(0x3E0803, &reg), 0);
    EXPECT_EQ(reg, 1u);
    int result;
    EXPECT_EQ(Read(0x3E0803, &result), devices.devices[size_t(first)].registers[1]);
    EXPECT_EQ(FindDeviceAtAddress(0x3E0809, &reg), 1);
    EXPECT_EQ(reg, 3u);
}

TEST_F(MemoryMapTest, WindowsNeverWrapOrAnswerWithoutRegisters)
{
    devices.Connect(0x3E0901, 0);  // kind without registers
    // Sixteen registers need 31 bytes, which would end at 0x10000000F. Cut to 32 bits that end is
    // 0x0000000F, so address 5 must not match. The part below the top still answers: 0xFFFFFFFF is
    // offset 14, register 7.
    devices.Connect(0xFFFFFFF1, 16);  // window would run past $FFFFFFFF
    uint32_t reg = 99;
    EXPECT_EQ(FindDeviceAtAddress(0x3E0901, &reg), -1);
    EXPECT_EQ(FindDeviceAtAddress(0x3E0900, &reg), -1);
    EXPECT_EQ(FindDeviceAtAddress(0x00000005, &reg), -1);
    EXPECT_EQ(FindDeviceAtAddress(0xFFFFFFF0, &reg), -1);
    EXPECT_EQ(FindDeviceAtAddress(0xFFFFFFFF, &reg), 1);
    EXPECT_EQ(reg, 7u);
}

TEST_F(MemoryMapTest, AClosedDeviceIsDroppedAtItsNextAccess)
{
    const int handle = devices.Connect(0x3E0801, 4);
    devices.devices[size_t(handle)].open = false;
    int result;
    EXPECT_EQ(Read(0x3E0801, &result), 0xFF);
    // The failed access itself clears the slot, handle and base both, and the bus value 0xFF is
    // returned. The write that follows finds no device and makes no call.
    EXPECT_EQ(devices.slots[0].handle, -1);
    EXPECT_EQ(devices.slots[0].base, 0u);
    EXPECT_EQ(WriteDeviceRegister(0x3E0801, 1), 0);
    EXPECT_TRUE(devices.calls.empty());
}

TEST_F(MemoryMapTest, BreakOnIoSkipsTheAccess)
{
    devices.Connect(0x3E0801, 4);
    hooks.breakOnIo = true;
    int result = -1;
    EXPECT_EQ(Read(0x3E0801, &result), Untouched);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(WriteTargetByte(0x3E0801, 1), 0);
    EXPECT_TRUE(devices.calls.empty());
    // One question for the read and one for the write. A skipped access still reports 0, so
    // callers see no error, only an unchanged byte.
    EXPECT_EQ(hooks.ioBreakQueries, 2);
    // RAM and ROM never ask.
    Read(0x100, &result);
    WriteTargetByte(0x100, 1);
    EXPECT_EQ(hooks.ioBreakQueries, 2);
}

}  // namespace
