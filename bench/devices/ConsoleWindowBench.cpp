// A console taking 1 MiB of a program's output through the library's exports,
// with its window shown (offscreen), then the event loop run once for the final
// view, as a run's tick ends. The peer in the same run: the console model alone
// taking the same bytes, with no window behind it.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <string>

#include "devices/DeviceLibrary.h"
#include "devices/panelux.h"

namespace {

constexpr int ConsoleKind = 10;
constexpr unsigned PrintRegister = 1;

// What a program prints: lines of varied length with CR LF, a tab now and then.
const std::string& ProgramOutput()
{
    static const std::string text = [] {
        std::string made;
        for (unsigned i = 0; made.size() < (1u << 20); ++i) {
            made += "count " + std::to_string(i) + (i % 7 ? " " : "\t") + "sum ";
            made += std::to_string(i * 40503u) + std::string(i % 40, '*') + "\r\n";
        }
        made.resize(1u << 20);
        return made;
    }();
    return text;
}

void BM_ConsoleWindowPrint(benchmark::State& state)
{
    const int handle = OpenSim(ConsoleKind, "$3E0801", 0);
    QApplication::processEvents();
    for (auto _ : state) {
        for (char c : ProgramOutput())
            OutputSim(handle, static_cast<unsigned char>(c), PrintRegister);
        QApplication::processEvents();  // the final view
    }
    CloseSim(handle);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(ProgramOutput().size()));
}
BENCHMARK(BM_ConsoleWindowPrint)->Unit(benchmark::kMillisecond);

// No window: what the model's writes ask of their view goes nowhere.
struct NoView final : panelux::DeviceView {
    void Invalidate(const panelux::DeviceRect*, bool) override { }
    void UpdateNow() override { }
    void CheckMenuItem(int, bool) override { }
    void SetTimer(int, int) override { }
    void KillTimer(int) override { }
};

struct NoWindows final : panelux::DeviceHost {
    void ShowMessage(const char*, const char*) override { }
    panelux::DeviceView* CreateDeviceWindow(panelux::SimDevice&) override { return &view; }
    void ShowDeviceWindow(panelux::DeviceView&) override { }
    void DestroyDeviceWindow(panelux::DeviceView&) override { }
    NoView view;
};

void BM_ConsoleModelPrint(benchmark::State& state)
{
    NoWindows host;
    panelux::DeviceLibrary library(host);
    const int handle = library.OpenSim(ConsoleKind, "$3E0801", 0);
    for (auto _ : state) {
        for (char c : ProgramOutput())
            library.OutputSim(handle, static_cast<unsigned char>(c), PrintRegister);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(ProgramOutput().size()));
}
BENCHMARK(BM_ConsoleModelPrint)->Unit(benchmark::kMillisecond);

}  // namespace
