// The processing component's costly operations on a 16:9 picture of noise. The argument is its width.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <string>

#include "imagecore/bitmap/bitmap.h"
#include "imagecore/processing/lumivex_proc.h"

namespace qm {
namespace {

TIEBitmap Noise(int width) {
    TIEBitmap picture(width, width * 9 / 16, ie24RGB);
    std::minstd_rand random;
    for (int y = 0; y < picture.GetHeight(); ++y) std::generate_n(picture.GetScanLine(y), 3 * width, std::ref(random));
    return picture;
}

// Of the whole process, so it says most when one benchmark runs alone.
double PeakResidentBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string word; status >> word && word != "VmHWM:";) {
    }
    double kibibytes = 0;
    status >> kibibytes;
    return kibibytes * 1024;
}

void Measure(benchmark::State& state, void (*operation)(TLumivexProc& proc)) {
    for (auto _ : state) {
        state.PauseTiming();
        TIEBitmap picture = Noise(static_cast<int>(state.range(0)));
        TLumivexProc proc(picture);
        state.ResumeTiming();
        operation(proc);
    }
    state.counters["peak_bytes"] = PeakResidentBytes();
}

void LanczosToHalf(benchmark::State& state) {
    Measure(state, [](TLumivexProc& proc) { proc.Resample(proc.GetBitmap()->GetWidth() / 2, -1, rfLanczos3); });
}

void BlurRadius5(benchmark::State& state) {
    Measure(state, [](TLumivexProc& proc) { proc.Blur(5); });
}

void RotateBilinear30(benchmark::State& state) {
    Measure(state, [](TLumivexProc& proc) { proc.Rotate(30, true, ierBilinear); });
}

void TwoScreenSizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(1920)->Arg(3840)->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(LanczosToHalf)->Apply(TwoScreenSizes);
BENCHMARK(BlurRadius5)->Apply(TwoScreenSizes);
BENCHMARK(RotateBilinear30)->Apply(TwoScreenSizes);

}  // namespace
}  // namespace qm

BENCHMARK_MAIN();
