// Headerless pixels. Their size, pixel format and layout are the caller's, so the first bytes of an input choose them
// and the rest is the file.

#include "formats/rawbitmap/raw_bitmap_format.h"
#include "imagecore/bitmap/bitmap.h"
#include "platform/io/memory_stream.h"

namespace {

constexpr std::size_t kChoices = 6;
constexpr qm::TIEPixelFormat kFormats[] = {qm::ie1g,  qm::ie8p,   qm::ie8g,    qm::ie16g,   qm::ie24RGB,
                                           qm::ie32f, qm::ieCMYK, qm::ieRGB48, qm::ieCIELab};
constexpr int kRowAligns[] = {8, 16, 32, 1, 0, 7, 64, 24};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qm;
    if (size < kChoices) return 0;
    const int width = data[0] % 64 + 1, height = data[1] % 64 + 1;
    TIOParamsVals params;
    params.BMPRAWRowAlign = kRowAligns[data[2] % std::size(kRowAligns)];
    params.BMPRAWPlanar = static_cast<TIERawBitmapPlanar>(data[3] % 3);
    params.BMPRAWBGR = data[3] & 4;
    params.BMPRAWDataFormat = static_cast<TIERawBitmapDataFormat>(data[3] / 8 % 4);
    params.BMPRAWHeaderSize = data[4];
    TIEBitmap bitmap(width, height, kFormats[data[5] % std::size(kFormats)]);
    TMemoryStream stream(ToBytes({data + kChoices, size - kChoices}));
    TIEProgressState progress;
    try {
        RawBitmapReadImage(stream, bitmap, params, false, progress);
    } catch (const Exception&) {
        // Hexadecimal text cannot hold floating-point samples.
    }
    return 0;
}
