// Copying and drawing a full-HD picture, each to be read as a ratio to BM_MemoryCopy.
#include <benchmark/benchmark.h>

#include <cstring>

#include "imagecore/bitmap/bitmap.h"

namespace qm {
namespace {

constexpr PixelArea kScreen{0, 0, 1920, 1080};

TIEBitmap Screen() {
    TIEBitmap bitmap(kScreen.Width, kScreen.Height, ie24RGB);
    bitmap.Fill(clSkyBlue);
    return bitmap;
}

void BM_MemoryCopy(benchmark::State& state) {
    const Bytes source(kScreen.Width * kScreen.Height * 3, 1);
    Bytes dest(source.size());
    for (auto _ : state) benchmark::DoNotOptimize(std::memcpy(dest.data(), source.data(), source.size()));
}
BENCHMARK(BM_MemoryCopy);

void BM_Assign(benchmark::State& state) {
    const TIEBitmap source = Screen();
    TIEBitmap dest;
    for (auto _ : state) dest.Assign(source);
}
BENCHMARK(BM_Assign);

// The arguments are the magnification and the alpha of every pixel.
void BM_Render(benchmark::State& state) {
    const auto zoom = static_cast<int>(state.range(0));
    TIEBitmap source = Screen();
    source.GetAlphaChannel()->Fill(static_cast<double>(state.range(1)));
    TIEBitmap dest = Screen();
    for (auto _ : state) source.RenderToTIEBitmap(dest, kScreen, {0, 0, kScreen.Width / zoom, kScreen.Height / zoom});
}
BENCHMARK(BM_Render)->ArgsProduct({{1, 3}, {255, 128}});

}  // namespace
}  // namespace qm

BENCHMARK_MAIN();
