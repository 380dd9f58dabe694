// Assembler throughput in source lines per second, on a generated program of
// about 100,000 instruction lines: every addressing mode, labels, expressions;
// and the time per label of programs of N labels, each defined on a nop and
// used once by a dc.l. `assembler_bench --write-source=FILE [--labels=N]` only
// writes one of these programs (compare_with_gnu.py and label_scaling.py
// assemble the same text with GNU as).

#include "assembler/Assembler.h"
#include "platform/ShellServices.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// One label per 10 instructions makes 10,000 labels, well below the symbol table's 40,000 entries.
constexpr int InstructionLines = 100000;
constexpr int LinesPerLabel = 10;

// One line per template; %1 %2 %3 are small numbers taken from the line's
// index, L the most recent label (always within reach of a PC-relative word).
const char* const Templates[] = {
    "\tmove.w\td%1,d%2",
    "\tmove.l\t(a%1)+,-(a%2)",
    "\tadd.w\t(%3,a%1),d%2",
    "\tmove.b\t(%3,a%1,d%2.w),(a%1)",
    "\tlea\t(L,pc),a%1",
    "\tmove.w\t(L+2,pc,d%1.l),d%2",
    "\tmove.l\t($12%3%3).l,d%1",
    "\tmove.w\t($1%3%3).w,(a%2)",
    "\tmove.w\t#$%3%3%1,d%2",
    "\tmovem.l\td0-d7/a0-a6,-(sp)",
    "\tbne.w\tL",
    "\tdbra\td%1,L",
    "\tcmpi.l\t#L+4*%3,d%1",
    "\tlsl.l\t#%2,d%1",
    "\tbset.b\t#%1,(a%2)",
    "\tsubq.w\t#%2,(%3,a%1)",
    "\tjsr\t(L).l",
    "\tand.l\t(a%1),d%2",
    "\tor.b\td%1,-(a%2)",
    "\tmovem.w\t(sp)+,d0-d3/a%1",
    "\tmulu.w\t#%3%3,d%1",
    "\texg\td%1,a%2",
    "\tneg.l\t(a%1)+",
    "\tmoveq\t#-%3,d%1",
    "\tasr.w\td%1,d%2",
    "\tbra.s\tL",
};

// Label names as programs write them, a verb and a noun and a number.
const char* const LabelWords[] = {
    "loop",
    "next",
    "done",
    "skip",
    "fill",
    "copy",
    "scan",
    "test",
    "read",
    "send",
    "wait",
    "init",
    "find",
    "sort",
    "move",
    "clear",
    "print",
    "store",
    "check",
    "parse",
};
constexpr int LabelWordCount = sizeof LabelWords / sizeof LabelWords[0];

// Treats n as a number in base 20: the last digit picks the first word, the next digit the second,
// and the rest is the suffix. So 1 gives "next_loop0", 21 gives "next_next0" and 400 gives
// "loop_loop1", and no two values of n share a name.
void LabelName(char* out, size_t size, int n)
{
    std::snprintf(out, size, "%s_%s%d", LabelWords[n % LabelWordCount],
        LabelWords[(n / LabelWordCount) % LabelWordCount], n / (LabelWordCount * LabelWordCount));
}

std::string GenerateSource()
{
    std::string text = "\torg\t$1000\n";
    // Room for about 24 characters per instruction, so the text rarely has to be moved while it
    // grows.
    text.reserve(InstructionLines * 24);
    int label = 0;
    char labelName[48];
    for (int i = 0; i < InstructionLines; ++i) {
        // True for i = 0 as well, so labelName is set before any template uses it.
        if (i % LinesPerLabel == 0) {
            LabelName(labelName, sizeof labelName, ++label);
            text += labelName;
            text += ":\n";
        }
        const char* t = Templates[i % (sizeof Templates / sizeof Templates[0])];
        for (const char* p = t; *p; ++p) {
            if (*p == '%' && p[1] >= '1' && p[1] <= '3') {
                // The ranges keep operands valid: %1 is 0 to 6, so a%1 is never the stack pointer,
                // %2 is 1 to 7, and %3 is 1 to 9. All are single digits. For i = 52 the first
                // template becomes "move.w d3,d1", from 52 % 7 = 3 and 1 + 7 % 7 = 1.
                int n = p[1] == '1' ? i % 7 : p[1] == '2' ? 1 + (i / 7) % 7 : 1 + (i / 3) % 9;
                text += static_cast<char>('0' + n);
                ++p;
            } else if (*p == 'L' && (p[1] == ',' || p[1] == ')' || p[1] == '+' || p[1] == '\0')) {
                text += labelName;
            } else {
                text += *p;
            }
        }
        text += '\n';
    }
    text += "\tend\n";
    return text;
}

// N labels on nops, then a table of their addresses: the symbol table's load.
std::string GenerateLabelSource(int labels)
{
    std::string text = "\torg\t$1000\n";
    text.reserve(static_cast<size_t>(labels) * 32);
    char line[48];
    for (int i = 1; i <= labels; ++i) {
        std::snprintf(line, sizeof line, "label%d:\tnop\n", i);
        text += line;
    }
    for (int i = 1; i <= labels; ++i) {
        std::snprintf(line, sizeof line, "\tdc.l\tlabel%d\n", i);
        text += line;
    }
    text += "\tend\n";
    return text;
}

// Drops all messages so that their display is not timed. EndProcess returns, so a fatal error
// comes back through RunAssembler instead of ending the benchmark.
struct SilentServices : platform::ShellServices {
    void AppendOutputText(const char*) override { }
    void ProgramFatalError(const char*) override { }
    void EndProcess(int) override { }
};

// Runs the options over the source until the state has its time.
void AssembleProgram(benchmark::State& state, const std::string& source, const char* options)
{
    std::filesystem::path directory = std::filesystem::temp_directory_path() / "tarnik-asm-bench";
    std::filesystem::create_directories(directory);
    std::ofstream(directory / "bench.s68", std::ios::binary) << source;
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(directory);
    SilentServices services;
    platform::ScopedInstall<platform::ShellServices> install(services);
    std::string commandLine = std::string(options) + "bench.s68";
    for (auto _ : state) {
        if (!RunAssembler(commandLine.c_str()))
            state.SkipWithError("the generated program did not assemble");
    }
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(directory);
}

void AssembleGeneratedProgram(benchmark::State& state, const char* options)
{
    AssembleProgram(state, GenerateSource(), options);
    int lines = InstructionLines + InstructionLines / LinesPerLabel + 2;
    state.counters["lines_per_second"] = benchmark::Counter(
        static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_AssembleToSRecords(benchmark::State& state) { AssembleGeneratedProgram(state, " -w "); }
// Differs from the run above only by -L, so the gap between the two is the cost of that option.
void BM_AssembleWithListing(benchmark::State& state) { AssembleGeneratedProgram(state, " -L -w "); }

// The time per label stays flat when the symbol table's cost is linear.
void BM_AssembleLabels(benchmark::State& state)
{
    const int labels = static_cast<int>(state.range(0));
    AssembleProgram(state, GenerateLabelSource(labels), " -L -w ");
    state.counters["per_label"] = benchmark::Counter(static_cast<double>(labels),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_AssembleToSRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssembleWithListing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssembleLabels)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(39000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    const char* flag = "--write-source=";
    const char* labelsFlag = "--labels=";
    if ((argc == 2 || argc == 3) && std::strncmp(argv[1], flag, std::strlen(flag)) == 0) {
        int labels = 0;
        if (argc == 3) {
            if (std::strncmp(argv[2], labelsFlag, std::strlen(labelsFlag)) != 0)
                return 2;
            labels = std::atoi(argv[2] + std::strlen(labelsFlag));
            if (labels < 1)
                return 2;
        }
        std::ofstream out(argv[1] + std::strlen(flag), std::ios::binary);
        out << (labels ? GenerateLabelSource(labels) : GenerateSource());
        return out ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
