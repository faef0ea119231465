#include <algorithm>

#include "formats/common/writing.h"
#include "formats/hdphoto/jxr_codec.h"
#include "imagecore/bitmap/pixel_runs.h"
#include "imagecore/encoding/bits.h"
#include "platform/arithmetic.h"
#include "platform/io/memory_stream.h"
#include "platform/scoped.h"

// Last, for its macros.
#include "formats/hdphoto/jxr_library.h"

namespace qm::jxr {
namespace {

constexpr int kLosslessQuantizer = 1;
constexpr int kCoarsestQuantizer = 100;  // for quality 0; the step doubles with every 16

void Check(ERR result) {
    if (Failed(result)) throw EWriteError("Cannot encode the HD Photo image");
}

int QuantizerFor(const EncoderOptions& options) {
    if (options.UseCodecOptions) return std::clamp(options.Quality, kLosslessQuantizer, 255);
    if (options.Lossless || options.ImageQuality < 0) return kLosslessQuantizer;
    return std::max(Round((1 - options.ImageQuality) * kCoarsestQuantizer), kLosslessQuantizer);
}

// Fills in the tiles' sizes in macroblocks, and answers the number of cuts that the side has room for.
U32 CutIntoTiles(int side, int cuts, std::span<U32> sizes) {
    const int macroblocks = PaddedSide(side) / MB_WIDTH_PIXEL;
    const int tiles = std::clamp<int>(cuts, 0, std::min<int>(macroblocks, sizes.size()) - 1) + 1;
    if (tiles > 1) std::ranges::fill(sizes.first(tiles), macroblocks / tiles);
    return tiles - 1;
}

CWMIStrCodecParam CodecParameters(const TIEBitmap& image, const EncoderOptions& options) {
    CWMIStrCodecParam codec{};
    // There is no nearly right value for a single bit.
    codec.uiDefaultQPIndex = image.GetPixelFormat() == ie1g ? kLosslessQuantizer : QuantizerFor(options);
    codec.uiDefaultQPIndexAlpha = kLosslessQuantizer;
    codec.cfColorFormat =
        options.UseCodecOptions ? static_cast<COLORFORMAT>(std::clamp(options.Subsampling, 0, 3)) : YUV_444;
    codec.olOverlap = options.UseCodecOptions ? static_cast<OVERLAP>(std::clamp(options.Overlap, 0, 2)) : OL_ONE;
    if (image.GetPixelFormat() == ieCMYK) codec.cfColorFormat = CMYK;
    codec.bdBitDepth = BD_LONG;
    codec.bfBitstreamFormat = options.FrequencyOrder ? FREQUENCY : SPATIAL;
    codec.sbSubband = SB_ALL;
    codec.cNumOfSliceMinus1H = CutIntoTiles(image.GetHeight(), options.HorizontalTileSlices, codec.uiTileY);
    codec.cNumOfSliceMinus1V = CutIntoTiles(image.GetWidth(), options.VerticalTileSlices, codec.uiTileX);
    return codec;
}

Bytes PaddedRows(const TIEBitmap& image, std::size_t stride) {
    Bytes rows(stride * PaddedSide(image.GetHeight()));
    for (int y = 0; y < image.GetHeight(); ++y) std::ranges::copy(RowBytes(image, y), &rows[y * stride]);
    if (image.GetPixelFormat() == ieCMYK) IEInvertBytes(rows.data(), rows.size());
    return rows;
}

}  // namespace

Bytes Encode(const TIEBitmap& bitmap, const EncoderOptions& options) {
    const ConvertedImage image(bitmap, {ie24RGB, ie1g, ie8g, ie16g, ieCMYK, ieRGB48});
    const std::int64_t stride = IERowLength(PaddedSide(image->GetWidth()), image->GetBitCount(), 128);
    if (image->IsEmpty() || !std::in_range<U32>(stride * PaddedSide(image->GetHeight()))) Check(WMP_errInvalidArgument);
    Bytes rows = PaddedRows(*image, stride);
    CWMIStrCodecParam codec = CodecParameters(*image, options);
    const GUID& format = *std::ranges::find(kNativeFormats, image->GetPixelFormat(), &NativeFormat::Format)->Id;

    TMemoryStream file;
    WMPStream stream = AdaptStream(file);
    PKImageEncode* encoder = nullptr;
    Check(PKImageEncode_Create_WMP(&encoder));
    encoder->pStream = &stream;  // Release closes it, also when Initialize has failed
    const ScopeExit release([&] { encoder->Release(&encoder); });
    Check(encoder->Initialize(encoder, &stream, &codec, sizeof(codec)));
    Check(encoder->SetPixelFormat(encoder, format));
    Check(encoder->SetSize(encoder, image->GetWidth(), image->GetHeight()));
    Check(encoder->SetResolution(encoder, options.Resolution.width(), options.Resolution.height()));
    Check(encoder->WritePixels(encoder, image->GetHeight(), rows.data(), stride));
    return file.Take();
}

}  // namespace qm::jxr
