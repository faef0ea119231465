// The processing component's costly operations on a 16:9 picture of noise. The argument is its width.
//
//     bench_processing [--instruction_set=plain|avx2|avx512] [--threads=N] [benchmark flags]
//
// The instruction set is the most that the kernels may use, so that a processor with AVX-512 measures the AVX2 paths
// as well; the threads are the most workers that a pass may take, by default one for each core.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "imagecore/bitmap/bitmap.h"
#include "imagecore/bitmap/conversion.h"
#include "imagecore/color/color_operations.h"
#include "imagecore/library/instruction_set.h"
#include "imagecore/library/settings.h"
#include "imagecore/processing/lumivex_proc.h"
#include "imagecore/resample/resample.h"

namespace qm {
namespace {

constexpr int kScreenWidth = 3840;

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

// Every filter but the plain stretch, to 1.5 times and to half of a 3840 x 2160 picture, the result made afresh as
// OpenCV makes its own: the arguments are the filter and the scale in percent.
void ResampleByFilter(benchmark::State& state) {
    const auto filter = static_cast<TResampleFilter>(state.range(0));
    const int percent = static_cast<int>(state.range(1));
    const TIEBitmap picture = Noise(kScreenWidth);
    for (auto _ : state) {
        TIEBitmap result(kScreenWidth * percent / 100, picture.GetHeight() * percent / 100, ie24RGB);
        ResampleBitmap(picture, result, filter);
        benchmark::DoNotOptimize(result.GetScanLine(0));
    }
}

// The grey of the processing component, which keeps three bytes a pixel, of one picture over and over (the work
// is the same whatever the pixels), and the conversion to a grey plane made afresh, as OpenCV makes its own.
void GrayInPlace(benchmark::State& state) {
    TIEBitmap picture = Noise(static_cast<int>(state.range(0)));
    for (auto _ : state) IEConvertToGray24(picture, 0, 0, picture.GetWidth(), picture.GetHeight());
}

void GrayPlane(benchmark::State& state) {
    const TIEBitmap picture = Noise(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TIEBitmap plane(picture.GetWidth(), picture.GetHeight(), ie8g);
        ConvertPixels(picture, plane);
        benchmark::DoNotOptimize(plane.GetScanLine(0));
    }
}

void TwoScreenSizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(1920)->Arg(3840)->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(LanczosToHalf)->Apply(TwoScreenSizes);
BENCHMARK(BlurRadius5)->Apply(TwoScreenSizes);
BENCHMARK(RotateBilinear30)->Apply(TwoScreenSizes);
BENCHMARK(GrayInPlace)->Apply(TwoScreenSizes);
BENCHMARK(GrayPlane)->Apply(TwoScreenSizes);
BENCHMARK(ResampleByFilter)
    ->ArgsProduct({benchmark::CreateDenseRange(rfTriangle, rfBicubic, 1), {150, 50}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Takes the flags out of the arguments; false for an instruction set that is none of the three, or a thread count
// that is not a positive number.
bool TakeLimits(int& argc, char** argv) {
    constexpr std::string_view kFlag = "--instruction_set=";
    constexpr std::string_view kThreads = "--threads=";
    constexpr std::pair<std::string_view, InstructionSet> kNames[] = {
        {"plain", InstructionSet::Plain}, {"avx2", InstructionSet::Avx2}, {"avx512", InstructionSet::Avx512}};
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with(kThreads)) {
            const std::string_view count = argument.substr(kThreads.size());
            int threads = 0;
            const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), threads);
            if (error != std::errc() || end != count.data() + count.size() || threads < 1) return false;
            IEProcessorCountCache = threads;
            continue;
        }
        if (!argument.starts_with(kFlag)) {
            argv[kept++] = argv[i];
            continue;
        }
        const auto* named =
            std::ranges::find(kNames, argument.substr(kFlag.size()), [](const auto& name) { return name.first; });
        if (named == std::end(kNames)) return false;
        IEInstructionSetLimit = named->second;
    }
    argc = kept;
    return true;
}

}  // namespace
}  // namespace qm

int main(int argc, char** argv) {
    if (!qm::TakeLimits(argc, argv)) {
        std::cerr << "bench_processing: --instruction_set takes plain, avx2 or avx512, --threads a count\n";
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
