// Target memory access: the page lookup for RAM and ROM, the byte path for
// bank edges and IO, and the CPU's sized accesses on top.

#include <benchmark/benchmark.h>

#include "simulator/DeviceAccess.h"
#include "simulator/MemoryMap.h"
#include "simulator/cpu/CpuMemory.h"
#include "simulator/cpu/StepContext.h"

namespace {

// One device of 4 registers at the console address, in the last of 20 slots.
struct BenchDevice : simulator::DeviceAccess {
    simulator::DeviceWindow slots[20];
    BenchDevice() { slots[19] = {0, simulator::ConsoleDeviceAddress, 4}; }
    int DeviceSlotCount() override { return 20; }
    simulator::DeviceWindow DeviceSlotWindow(int slot) override { return slots[slot]; }
    void EmptyDeviceSlot(int) override { }
    int FindConsoleDevice() override { return 0; }
    int QuerySim(int handle) override { return handle == 0; }
    uint8_t InputSim(int, unsigned reg) override { return uint8_t(reg); }
    void OutputSim(int, unsigned, unsigned) override { }
};

void DefaultMap()
{
    TargetMemory = TargetMemoryMap {};
    InitTargetMemory();
}

void BM_ReadByteRam(benchmark::State& state)
{
    DefaultMap();
    uint32_t address = 0;
    uint8_t byte = 0;
    for (auto _ : state) {
        ReadTargetByte(address, &byte);
        benchmark::DoNotOptimize(byte);
        address = (address + 1) & 0xFFFF;
    }
}
BENCHMARK(BM_ReadByteRam);

// A bank edge inside a page takes the bank search for every byte.
void BM_ReadByteAtBankEdge(benchmark::State& state)
{
    DefaultMap();
    BankRanges ram;
    ram.first[0] = 0x0000;
    ram.last[0] = 0x7FF;
    ram.first[3] = 0x0800;
    ram.last[3] = 0xFFF;
    SetRamBanks(&ram);
    InitTargetMemory();
    uint32_t address = 0;
    uint8_t byte = 0;
    for (auto _ : state) {
        ReadTargetByte(address, &byte);
        benchmark::DoNotOptimize(byte);
        address = (address + 1) & 0xFFF;
    }
}
BENCHMARK(BM_ReadByteAtBankEdge);

void BM_WriteByteRam(benchmark::State& state)
{
    DefaultMap();
    uint32_t address = 0;
    for (auto _ : state) {
        WriteTargetByte(address, uint8_t(address));
        address = (address + 1) & 0xFFFF;
    }
}
BENCHMARK(BM_WriteByteRam);

void BM_ReadLongSized(benchmark::State& state)
{
    DefaultMap();
    StepContext step;
    uint32_t address = 0;
    uint32_t value = 0;
    for (auto _ : state) {
        ReadMemorySized(step, address, &value, 4);
        benchmark::DoNotOptimize(value);
        address = (address + 4) & 0xFFFC;
    }
}
BENCHMARK(BM_ReadLongSized);

void BM_FetchWord(benchmark::State& state)
{
    DefaultMap();
    StepContext step;
    step.fetchCursor = 0x1000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FetchInstructionSigned(step, 2));
        if (step.fetchCursor >= 0xF000)
            step.fetchCursor = 0x1000;
    }
}
BENCHMARK(BM_FetchWord);

// IO: bank search, device slot scan and the device call per byte.
void BM_ReadByteDevice(benchmark::State& state)
{
    DefaultMap();
    BenchDevice device;
    platform::ScopedInstall<simulator::DeviceAccess> install(device);
    uint8_t byte = 0;
    for (auto _ : state) {
        ReadTargetByte(simulator::ConsoleDeviceAddress + 2, &byte);
        benchmark::DoNotOptimize(byte);
    }
}
BENCHMARK(BM_ReadByteDevice);

void BM_RebuildOnRomOption(benchmark::State& state)
{
    DefaultMap();
    bool on = false;
    for (auto _ : state) {
        on = !on;
        SetRomWriteEnabled(on);
    }
}
BENCHMARK(BM_RebuildOnRomOption);

}  // namespace
