// Loads the picture file that the command line names, and saves it in the same format. ratios_codecs.py runs this.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "imageio/lumivex_io.h"
#include "platform/io/file_stream.h"
#include "platform/io/memory_stream.h"

namespace qm {
namespace {

void LoadPicture(benchmark::State& state, const Bytes& file) {
    for (auto _ : state) {
        TLumivexIO io;
        io.LoadFromBuffer(file);
        if (io.Aborting) state.SkipWithError("The picture cannot be loaded");
    }
}

void SavePicture(benchmark::State& state, const Bytes& file) {
    TLumivexIO io;
    io.LoadFromBuffer(file);
    io.Params.PNGFilter = TIEPngFilter::Adaptive;  // Pillow has no other choice
    for (auto _ : state) {
        TMemoryStream stream;
        io.SaveToStream(stream, io.Params.FileType);
        if (io.Aborting) state.SkipWithError("The picture cannot be saved");
    }
}

}  // namespace
}  // namespace qm

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc != 2) {
        std::fputs("Usage: bench_codecs [OPTION]... PICTURE\n", stderr);
        return 1;
    }
    const qm::Bytes file = qm::ReadFile(argv[1]);
    benchmark::RegisterBenchmark("load", qm::LoadPicture, file)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("save", qm::SavePicture, file)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
}
