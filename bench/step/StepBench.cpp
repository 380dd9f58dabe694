// Instructions per second of the step: executing a mix program, and decoding
// it with text as the disassembly view does.
//
// `step_bench --callgrind=MODE:COUNT` (MODE execute, text or length) runs
// COUNT steps of one benchmark's loop in CountedSteps and nothing else, so
// that callgrind counts the host instructions per step (count_instructions.sh).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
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

// One step of each loop; inlined into the benchmark and the counted loop alike.
[[gnu::always_inline]] inline void ExecuteOne()
{
    uint32_t flowChanged = 0;
    CpuStep(Cpu.PC, 1, 0, &flowChanged);
    benchmark::DoNotOptimize(flowChanged);
}

[[gnu::always_inline]] inline uint32_t DecodeOne(uint32_t address, int produceText)
{
    const uint32_t length = CpuStep(address, 0, produceText, nullptr);
    return address + length >= End ? Start : address + length;
}

void ExecuteMix(benchmark::State& state)
{
    SetUpMix();
    for (auto _ : state)
        ExecuteOne();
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
    for (auto _ : state)
        address = DecodeOne(address, produceText);
    state.SetItemsProcessed(state.iterations());
}

void DecodeMixWithText(benchmark::State& state) { DecodeMix(state, 1); }
BENCHMARK(DecodeMixWithText);

void DecodeMixForLength(benchmark::State& state) { DecodeMix(state, 0); }
BENCHMARK(DecodeMixForLength);

[[gnu::always_inline]] inline void RunSteps(int mode, long count)
{
    uint32_t address = Start;
    for (long i = 0; i < count; ++i) {
        if (mode == 0)
            ExecuteOne();
        else
            address = DecodeOne(address, mode == 1 ? 1 : 0);
    }
    benchmark::DoNotOptimize(address);
}

}  // namespace

// The only code callgrind counts (--toggle-collect=CountedSteps). Not
// inlined, so that its instructions stay its own.
extern "C" [[gnu::noinline]] void CountedSteps(int mode, long count) { RunSteps(mode, count); }

namespace {

// --callgrind=MODE:COUNT; 0 when argv has no such option, -1 when it is malformed.
int CallgrindRun(int argc, char** argv)
{
    constexpr const char* Prefix = "--callgrind=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], Prefix, std::strlen(Prefix)) != 0)
            continue;
        const std::string option = argv[i] + std::strlen(Prefix);
        const size_t colon = option.find(':');
        const std::string name = option.substr(0, colon);
        const long count = colon == std::string::npos ? 0 : std::atol(option.c_str() + colon + 1);
        const int mode = name == "execute" ? 0 : name == "text" ? 1 : name == "length" ? 2 : -1;
        if (mode < 0 || count <= 0) {
            std::fprintf(stderr, "usage: --callgrind=execute|text|length:COUNT\n");
            return -1;
        }
        SetUpMix();
        RunSteps(mode, 1000);  // builds the executor table outside the count
        SetUpMix();
        CountedSteps(mode, count);
        if (mode == 0 && (Cpu.PC < Start || Cpu.PC >= End)) {
            std::fprintf(stderr, "the mix program left its loop\n");
            return -1;
        }
        std::printf("%s %ld steps\n", name.c_str(), count);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const int counted = CallgrindRun(argc, argv);
    if (counted != 0)
        return counted > 0 ? 0 : 2;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
