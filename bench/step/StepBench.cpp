// Instructions per second of the step: executing a mix program, and decoding
// it with text as the disassembly view does.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "simulator/MemoryMap.h"
#include "simulator/cpu/CpuMemory.h"
#include "simulator/cpu/CpuState.h"
#include "simulator/cpu/Exceptions.h"
#include "simulator/cpu/InstructionStep.h"

namespace {

constexpr uint32_t Start = 0x1000;

// Register arithmetic, memory operands, an immediate, a branch, MOVEM both
// ways, a shift and a DBRA loop inside an endless outer loop.
const std::vector<uint16_t> MixProgram = {
    0x7E63,  // $1000 MOVEQ   #99,D7
    0xD081,  // $1002 ADD.L   D1,D0
    0x9642,  // $1004 SUB.W   D2,D3
    0x2080,  // $1006 MOVE.L  D0,(A0)
    0x3818,  // $1008 MOVE.W  (A0)+,D4
    0x0285, 0x00FF, 0x00FF,  // $100A ANDI.L  #$FF00FF,D5
    0xB280,  // $1010 CMP.L   D0,D1
    0x6702,  // $1012 BEQ.S   $1016
    0x5286,  // $1014 ADDQ.L  #1,D6
    0x48E7, 0xF000,  // $1016 MOVEM.L D0-D3,-(A7)
    0x4CDF, 0x000F,  // $101A MOVEM.L (A7)+,D0-D3
    0x41E8, 0xFFFE,  // $101E LEA     (-2,A0),A0
    0xE58D,  // $1022 LSL.L   #2,D5
    0x51CF, 0xFFDC,  // $1024 DBRA    D7,$1002
    0x60D6,  // $1028 BRA.S   $1000
};
constexpr uint32_t End = Start + 0x2A;

void SetUpMix()
{
    TargetMemory = TargetMemoryMap {};
    InitTargetMemory();
    uint32_t address = Start;
    for (uint16_t word : MixProgram) {
        WriteTargetWord(address, word);
        address += 2;
    }
    CpuReset(false);
    Cpu.PC = Start;
    Cpu.A[0] = 0x2000;
    Cpu.D[1] = 3;
    Cpu.D[2] = 5;
}

void ExecuteMix(benchmark::State& state)
{
    SetUpMix();
    uint32_t flowChanged = 0;
    for (auto _ : state) {
        CpuStep(Cpu.PC, 1, 0, &flowChanged);
        benchmark::DoNotOptimize(flowChanged);
    }
    state.SetItemsProcessed(state.iterations());
    if (Cpu.PC < Start || Cpu.PC >= End)
        state.SkipWithError("the mix program left its loop");
}
BENCHMARK(ExecuteMix);

// Decoding steps over the program's lines, as the disassembly view walks them.
void DecodeMix(benchmark::State& state, int produceText)
{
    SetUpMix();
    uint32_t address = Start;
    for (auto _ : state) {
        const uint32_t length = CpuStep(address, 0, produceText, nullptr);
        address = address + length >= End ? Start : address + length;
    }
    state.SetItemsProcessed(state.iterations());
}

void DecodeMixWithText(benchmark::State& state) { DecodeMix(state, 1); }
BENCHMARK(DecodeMixWithText);

void DecodeMixForLength(benchmark::State& state) { DecodeMix(state, 0); }
BENCHMARK(DecodeMixForLength);

}  // namespace
