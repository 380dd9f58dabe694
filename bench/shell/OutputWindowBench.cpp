// The Output window taking a long assembly's report: 6,300 diagnostic lines
// appended in one go, as the assembler does, with the window shown (offscreen).
// The peers in the same run: the line model alone (what the command line pays)
// and the window painted at once for every line.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <string>
#include <vector>

#include "shell/OutputWindow.h"
#include "shell/Startup.h"

namespace {

constexpr int LineCount = 6300;

const std::vector<std::string>& Lines()
{
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> made;
        char text[128];
        for (int n = 1; n <= LineCount; ++n) {
            std::snprintf(text, sizeof text, "\"/home/student/lab/prog.s68\" (%d): error: %s\n", n,
                n % 3 ? "Illegal mnemonic" : "Undefined symbol");
            made.push_back(text);
        }
        return made;
    }();
    return lines;
}

struct ShownOutput {
    ShownOutput()
    {
        CreateFixedFonts(&view);
        view.resize(900, 300);
        view.show();
        QApplication::processEvents();
    }
    OutputChild view;
};

void BM_OutputWindowAppend(benchmark::State& state)
{
    ShownOutput output;
    for (auto _ : state) {
        output.view.Clear();
        for (const std::string& line : Lines())
            output.view.Append(line.c_str());
        QApplication::processEvents();  // the final view
    }
    state.SetItemsProcessed(state.iterations() * LineCount);
}
BENCHMARK(BM_OutputWindowAppend)->Unit(benchmark::kMillisecond);

void BM_OutputWindowPaintEveryLine(benchmark::State& state)
{
    ShownOutput output;
    for (auto _ : state) {
        output.view.Clear();
        for (const std::string& line : Lines()) {
            output.view.Append(line.c_str());
            output.view.viewport()->repaint();
        }
        QApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * LineCount);
}
BENCHMARK(BM_OutputWindowPaintEveryLine)->Unit(benchmark::kMillisecond);

void BM_OutputModelAppend(benchmark::State& state)
{
    const StartupState& startup = GetStartupState();
    for (auto _ : state) {
        OutputWindowData data;
        data.lineHeight = startup.lineHeight;
        data.charWidth = startup.charWidth;
        ResizeOutput(data, 900, 300);
        for (const std::string& line : Lines())
            AppendText(data, line.c_str());
        benchmark::DoNotOptimize(data.lastLine);
    }
    state.SetItemsProcessed(state.iterations() * LineCount);
}
BENCHMARK(BM_OutputModelAppend)->Unit(benchmark::kMillisecond);

}  // namespace
