#include <algorithm>

#include "formats/common/writing.h"
#include "formats/hdphoto/jxr_codec.h"
#include "imagecore/bitmap/pixel_runs.h"
#include "imagecore/encoding/bits.h"
#include "metadata/tiff/tiff_tags.h"
#include "platform/arithmetic.h"
#include "platform/io/memory_stream.h"
#include "platform/scoped.h"

// Last, for its macros.
#include "formats/hdphoto/jxr_library.h"

namespace qm::jxr {
namespace {

constexpr int kLosslessQuantizer = 1;
constexpr int kCoarsestQuantizer = 100;  // for quality 0; the step doubles with every 16
constexpr U8 kPlanarAlpha = 2;           // alpha as an image of its own, behind the colours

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

// The rows that the encoder takes, each `Stride` bytes long, and their pixel format.
struct Rows {
    const GUID* Format = nullptr;
    int BitCount = 0;
    std::int64_t Stride = 0;
    Bytes Data;
};

Rows AllocateRows(QSize size, const GUID& format, int bitCount) {
    const std::int64_t stride = IERowLength(PaddedSide(size.width()), bitCount, 128);
    if (size.isEmpty() || !std::in_range<U32>(stride * PaddedSide(size.height()))) Check(WMP_errInvalidArgument);
    return {&format, bitCount, stride, Bytes(stride * PaddedSide(size.height()))};
}

Rows OpaqueRows(const TIEBitmap& image) {
    const GUID& format = *std::ranges::find(kNativeFormats, image.GetPixelFormat(), &NativeFormat::Format)->Id;
    Rows rows = AllocateRows(image.GetSize(), format, image.GetBitCount());
    for (int y = 0; y < image.GetHeight(); ++y) std::ranges::copy(RowBytes(image, y), &rows.Data[y * rows.Stride]);
    if (image.GetPixelFormat() == ieCMYK) IEInvertBytes(rows.Data.data(), rows.Data.size());
    return rows;
}

// Inks as the file holds them, or else colours of eight bits in the order blue, green, red; then the alpha.
Rows RowsWithAlpha(const TIEBitmap& bitmap, const TIEBitmap& alpha) {
    if (bitmap.GetPixelFormat() == ieCMYK) {
        Rows rows = AllocateRows(bitmap.GetSize(), GUID_PKPixelFormat40bppCMYKAlpha, 40);
        for (int y = 0; y < bitmap.GetHeight(); ++y) {
            const TCMYK* inks = bitmap.Row<TCMYK>(y);
            std::uint8_t* out = &rows.Data[y * rows.Stride];
            for (int x = 0; x < bitmap.GetWidth(); ++x, out += 5) {
                std::ranges::copy(std::array{inks[x].C, inks[x].M, inks[x].Y, inks[x].K}, out);
                IEInvertBytes(out, 4);
                out[4] = alpha.GetScanLine(y)[x];
            }
        }
        return rows;
    }
    const ConvertedImage image(bitmap, {ie24RGB});
    Rows rows = AllocateRows(bitmap.GetSize(), GUID_PKPixelFormat32bppBGRA, 32);
    Bytes row;
    for (int y = 0; y < bitmap.GetHeight(); ++y) {
        ReadRowWithAlpha(*image, &alpha, y, row);
        std::ranges::copy(row, &rows.Data[y * rows.Stride]);
    }
    return rows;
}

// jxrlib lists where the plane of alpha ends in place of its length (T.832 annex A), which other readers take for a
// plane that runs beyond the file.
void ListAlphaPlaneLength(Bytes& file) {
    constexpr std::size_t kEntrySize = 12;
    constexpr std::size_t kValueField = 8;
    const auto word = [&](std::size_t at) { return Load<std::uint16_t>(&file[at]); };
    const std::size_t directory = Load<std::uint32_t>(&file[4]);
    const std::size_t count = word(directory);
    if (directory + 2 + count * kEntrySize > file.size()) throw EWriteError("Cannot encode the HD Photo image");
    std::uint8_t* start = nullptr;
    std::uint8_t* length = nullptr;
    for (std::size_t entry = directory + 2; entry < directory + 2 + count * kEntrySize; entry += kEntrySize) {
        if (word(entry) == tiff::kHdAlphaOffset) start = &file[entry + kValueField];
        if (word(entry) == tiff::kHdAlphaByteCount) length = &file[entry + kValueField];
    }
    if (!start || !length) return;
    const std::uint32_t offset = Load<std::uint32_t>(start);
    const std::uint32_t end = Load<std::uint32_t>(length);
    if (std::size_t{offset} + end > file.size() && offset < end && end <= file.size()) {
        Store<std::uint32_t>(length, end - offset);
    }
}

}  // namespace

Bytes Encode(const TIEBitmap& bitmap, const EncoderOptions& options) {
    const ConvertedImage image(bitmap, {ie24RGB, ie1g, ie8g, ie16g, ieCMYK, ieRGB48});
    const TIEBitmap* alpha = TransparencyOf(bitmap);
    Rows rows = alpha ? RowsWithAlpha(*image, *alpha) : OpaqueRows(*image);
    CWMIStrCodecParam codec = CodecParameters(*image, options);
    if (alpha) codec.uAlphaMode = kPlanarAlpha;

    TMemoryStream file;
    WMPStream stream = AdaptStream(file);
    PKImageEncode* encoder = nullptr;
    Check(PKImageEncode_Create_WMP(&encoder));
    encoder->pStream = &stream;  // Release closes it, also when Initialize has failed
    const ScopeExit release([&] { encoder->Release(&encoder); });
    Check(encoder->Initialize(encoder, &stream, &codec, sizeof(codec)));
    Check(encoder->SetPixelFormat(encoder, *rows.Format));
    Check(encoder->SetSize(encoder, image->GetWidth(), image->GetHeight()));
    Check(encoder->SetResolution(encoder, options.Resolution.width(), options.Resolution.height()));
    encoder->WMP.wmiSCP_Alpha.uiDefaultQPIndex = kLosslessQuantizer;  // the plane of alpha takes it from here
    Check(encoder->WritePixels(encoder, image->GetHeight(), rows.Data.data(), rows.Stride));
    Bytes written = file.Take();
    if (alpha) ListAlphaPlaneLength(written);
    return written;
}

}  // namespace qm::jxr
