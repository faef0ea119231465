#include "formats/pages/page_images.h"

#include "formats/jpeg/jpeg_format.h"
#include "imagecore/bitmap/pixel_runs.h"
#include "platform/io/memory_stream.h"
#include "platform/scoped.h"

namespace qm::pages {

ConvertedImage PageImage(const TIEBitmap& bitmap, QSize paper, TIOParamsVals& params) {
    if (bitmap.IsEmpty() || paper.isEmpty()) throw EWriteError("Empty page");
    const bool isBilevel = bitmap.GetPixelFormat() == ie1g;
    params.BitsPerSample = isBilevel ? 1 : 8;
    params.SamplesPerPixel = isBilevel ? 1 : 3;
    return {bitmap, {ie24RGB, ie1g}};
}

Bytes PlainRows(const TIEBitmap& image) {
    Bytes rows;
    rows.reserve(RowBytes(image, 0).size() * image.GetHeight());
    for (int y = 0; y < image.GetHeight(); ++y) {
        const ByteView row = RowBytes(image, y);
        const auto copy = rows.insert(rows.end(), row.begin(), row.end());
        if (image.GetPixelFormat() == ie24RGB) IESwapRGBRun(&*copy, image.GetWidth());
    }
    return rows;
}

// The filter turns black runs into set bits, which the page shows as white: so it is the negative that gets coded.
Bytes FaxCodedRows(const TIEBitmap& image, CcittCoding coding) {
    CcittEncoder encoder(coding, image.GetWidth());
    for (int y = 0; y < image.GetHeight(); ++y) {
        Bytes row = ToBytes(RowBytes(image, y));
        IEInvertBytes(row.data(), row.size());
        encoder.EncodeRow(row.data());
    }
    return encoder.Finish();
}

Bytes JpegCoded(const TIEBitmap& image, TIOParamsVals& params, bool allowGray, TIEProgressState& progress) {
    using enum TIEJpegColorSpace;
    const TIEJpegColorSpace wanted = params.JPEGColorSpace;
    const ScopedValue space(params.JPEGColorSpace, wanted == RGB || (wanted == Gray && allowGray) ? wanted : YCbCr);
    TMemoryStream coded;
    JpegWriteImage(coded, image, params, progress);
    return coded.Take();
}

}  // namespace qm::pages
