#include <algorithm>

#include "formats/common/writing.h"
#include "formats/ico/ico_directory.h"
#include "formats/ico/ico_format.h"
#include "formats/ico/ico_image.h"
#include "imagecore/bitmap/staging.h"
#include "imagecore/resample/resample.h"

namespace qm::ico {
namespace {

constexpr int kLargestIconSide = 256;

int ChooseBitCount(int wanted, const TIOParamsVals& params) {
    if (wanted != 0) return IsKnownBitCount(wanted) ? wanted : 24;
    const int bits = params.BitsPerSample;
    const int samples = params.SamplesPerPixel;
    if (samples == 1 && (bits == 1 || bits == 4)) return bits;
    return bits == 8 && (samples == 3 || samples == 4) ? bits * samples : 8;
}

DirectoryEntry EntryFor(QSize size, int bitCount) {
    if (bitCount > 8) return {.StoredSize = size, .Planes = 1, .BitCount = bitCount};
    return {.StoredSize = size, .ColorCount = std::min(1 << bitCount, 255)};
}

TIEBitmap Resampled(const TIEBitmap& bitmap, QSize size) {
    TIEBitmap result = NewBitmap(size, bitmap.GetPixelFormat());
    result.BWConversion = bitmap.BWConversion;
    ResampleBitmap(bitmap, result, bitmap.GetPixelFormat() == ie1g ? rfNone : rfFastLinear);
    return result;
}

void WriteIcon(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, std::span<const IcoImageShape> shapes,
               TIEProgressState& progress) {
    const bool hasEmptyShape = std::ranges::any_of(shapes, &QSize::isEmpty, &IcoImageShape::Size);
    if (bitmap.IsEmpty()) return progress.Abort(kNoPictureToSave);
    if (shapes.empty() || hasEmptyShape) return progress.Abort("The icon's images are given no size");
    // The directory holds each side in a byte, in which 0 stands for 256.
    const auto tooLarge = std::ranges::find_if(shapes, [](const IcoImageShape& shape) {
        return shape.Size.width() > kLargestIconSide || shape.Size.height() > kLargestIconSide;
    });
    if (tooLarge != shapes.end()) {
        return progress.Abort(QString("An icon's image holds no side above %1 pixels (ICOSizes: %2 x %3)")
                                  .arg(kLargestIconSide)
                                  .arg(tooLarge->Size.width())
                                  .arg(tooLarge->Size.height()));
    }
    params.FreeColorMap();
    if (bitmap.GetPixelFormat() == ie1g) params.BitsPerSample = params.SamplesPerPixel = 1;

    std::vector<StoredImage> images;
    progress.Begin(std::ssize(shapes));
    progress.Report(0);
    for (const auto& [size, wantedBits] : shapes) {
        if (progress.Aborted()) return;
        const int bitCount = ChooseBitCount(wantedBits, params);
        images.push_back({EntryFor(size, bitCount), EncodeImage(Resampled(bitmap, size), bitCount, params)});
        progress.Advance();
    }
    WriteIconFile(stream, images);
}

}  // namespace
}  // namespace qm::ico

namespace qm {

void IcoWriteImage(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params,
                   std::span<const IcoImageShape> shapes, TIEProgressState& progress) {
    AbortOnFailure(progress, [&] { ico::WriteIcon(stream, bitmap, params, shapes, progress); });
}

void IcoWriteImage(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress) {
    std::vector<IcoImageShape> shapes;
    for (std::size_t i = 0; i < params.ICOSizes.size() && params.ICOSizes[i].width() > 0; ++i) {
        shapes.push_back({params.ICOSizes[i], params.ICOBitCounts[i]});
    }
    IcoWriteImage(stream, bitmap, params, shapes, progress);
}

}  // namespace qm
