// process_picture THREADS OPERATION [NUMBER]... < IN > OUT
//
// Runs one operation of the processing component. A picture is four 32-bit numbers (width, height, pixel format,
// whether it has alpha), then its rows from the top without padding, then the alpha rows. The operation "dib" takes
// a packed DIB or a BMP file instead.

#include <cstdio>
#include <iostream>
#include <iterator>
#include <map>

#include "imagecore/bitmap/staging.h"
#include "imagecore/dib/packed_dib.h"
#include "imagecore/encoding/bits.h"
#include "imagecore/library/settings.h"
#include "imagecore/mask/mask.h"
#include "imagecore/processing/lumivex_proc.h"
#include "imagecore/region/magic_wand.h"
#include "imagecore/rotate/flip.h"
#include "platform/io/byte_reader.h"
#include "platform/io/byte_writer.h"

namespace qm {
namespace {

ByteSpan PackedRow(TIEBitmap& plane, int y) {
    return ByteSpan(plane.GetScanLine(y), IERowLength(plane.GetWidth(), plane.GetBitCount(), 8));
}

void ForEachRow(TIEBitmap& picture, const std::function<void(ByteSpan)>& visit) {
    for (int y = 0; y < picture.GetHeight(); ++y) visit(PackedRow(picture, y));
    if (picture.HasAlphaChannel()) ForEachRow(*picture.GetAlphaChannel(), visit);
}

TIEBitmap ReadPicture(ByteView data) {
    ByteReader in(data);
    const QSize size{in.I32(), in.I32()};
    TIEBitmap picture = NewBitmap(size, static_cast<TIEPixelFormat>(in.I32()));
    if (in.I32() != 0) picture.GetAlphaChannel()->Full = false;
    ForEachRow(picture, [&](ByteSpan row) { in.Read(row); });
    return picture;
}

void WritePicture(TIEBitmap& picture) {
    ByteWriter out;
    out.I32(picture.GetWidth());
    out.I32(picture.GetHeight());
    out.I32(picture.GetPixelFormat());
    out.I32(picture.HasAlphaChannel());
    ForEachRow(picture, [&](ByteSpan row) { out.Write(row); });
    std::cout << AsChars(out.Data());
}

void Apply(TIEBitmap& picture, const std::string& operation, const std::vector<double>& numbers) {
    TLumivexProc proc(picture);
    const auto n = [&](std::size_t index) { return static_cast<int>(numbers.at(index)); };
    const auto wand = [&] {
        TIEMask mask;
        mask.AllocateBits(picture.GetWidth(), picture.GetHeight(), 8);
        IEMagicWandFloodFill(picture, n(0), n(1), 255, mask, n(2), n(3));
        picture.CopyFromMask(mask);
    };
    const std::map<std::string, std::function<void()>> operations{
        {"resample", [&] { proc.Resample(n(0), n(1), static_cast<TResampleFilter>(n(2))); }},
        {"rotate", [&] { proc.Rotate(numbers.at(0), n(1), static_cast<TIEAntialiasMode>(n(2)), n(3)); }},
        {"flip", [&] { IEFlip(picture, static_cast<TFlipDir>(n(0))); }},
        {"blur", [&] { proc.Blur(numbers.at(0)); }},
        {"shadow", [&] { proc.AddSoftShadow(numbers.at(0), n(1), n(2), true, n(3), n(4)); }},
        {"minimum", [&] { proc.Minimum(n(0)); }},
        {"colors", [&] { proc.ConvertTo(n(0)); }},
        {"neural",
         [&] {
             IEQuantizerEngine = 0;
             IENeuralQuantQuality = n(1);
             proc.ConvertTo(n(0));
         }},
        {"wand", wand},
    };
    operations.at(operation)();
}

}  // namespace
}  // namespace qm

int main(int argc, char** argv) {
    using namespace qm;
    if (argc < 3) return 2;
    IEProcessorCountCache = std::stoi(argv[1]);
    const std::string operation = argv[2];
    std::vector<double> numbers;
    for (int i = 3; i < argc; ++i) numbers.push_back(std::stod(argv[i]));
    const Bytes input(std::istreambuf_iterator<char>(std::cin), {});

    TIEBitmap picture;
    if (operation == "dib") {
        if (CopyBmpFileToBitmap(input, picture) == 0) return 1;
    } else {
        picture = ReadPicture(input);
        Apply(picture, operation, numbers);
    }
    WritePicture(picture);
}
