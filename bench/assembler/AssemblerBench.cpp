// Assembler throughput in source lines per second, on a generated program of
// about 100,000 instruction lines: every addressing mode, labels, expressions.
// `assembler_bench --write-source=FILE` only writes that program (the GNU as
// comparison in compare_with_gnu.py assembles the same text).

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

// Drops all messages so that their display is not timed. EndProcess returns, so a fatal error
// comes back through RunAssembler instead of ending the benchmark.
struct SilentServices : platform::ShellServices {
    void AppendOutputText(const char*) override { }
    void ProgramFatalError(const char*) override { }
    void EndProcess(int) override { }
};

// The options must end in a space, because the file name is appended directly. Generating and
// writing the source stays outside the timed loop.
void AssembleGeneratedProgram(benchmark::State& state, const char* options)
{
    std::filesystem::path directory = std::filesystem::temp_directory_path() / "tarnik-asm-bench";
    std::filesystem::create_directories(directory);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // assembler opens it.
    std::ofstream(directory / "bench.s68", std::ios::binary) << GenerateSource();
    std::filesystem::path previous = std::filesystem::current_path();
    // The command line names the source without a path, so it is found through the current
    // directory.
    std::filesystem::current_path(directory);
    SilentServices services;
    platform::ScopedInstall<platform::ShellServices> install(services);
    std::string commandLine = std::string(options) + "bench.s68";
    for (auto _ : state) {
        if (!RunAssembler(commandLine.c_str()))
            state.SkipWithError("the generated program did not assemble");
    }
    // The process must leave the directory before it is removed. A failed run gets here too, since
    // SkipWithError only ends the loop.
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(directory);
    // Counts label lines and the org and end lines too: 100,000 + 10,000 + 2 = 110,002.
    int lines = InstructionLines + InstructionLines / LinesPerLabel + 2;
    // The count is for one iteration; the flag multiplies it by the iterations and divides by the
    // elapsed time.
    state.counters["lines_per_second"] = benchmark::Counter(
        static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_AssembleToSRecords(benchmark::State& state) { AssembleGeneratedProgram(state, " -w "); }
// Differs from the run above only by -L, so the gap between the two is the cost of that option.
void BM_AssembleWithListing(benchmark::State& state) { AssembleGeneratedProgram(state, " -L -w "); }

BENCHMARK(BM_AssembleToSRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssembleWithListing)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    const char* flag = "--write-source=";
    // Handled before the benchmark library sees the arguments, and only when it is the sole
    // argument.
    if (argc == 2 && std::strncmp(argv[1], flag, std::strlen(flag)) == 0) {
        std::ofstream out(argv[1] + std::strlen(flag), std::ios::binary);
        out << GenerateSource();
        // A file that cannot be opened leaves the stream failed and gives exit code 1.
        return out ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
