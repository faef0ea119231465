#include <algorithm>
#include <bit>
#include <optional>

#include "formats/common/reading.h"
#include "formats/hdphoto/jxr_codec.h"
#include "imagecore/bitmap/pixel_runs.h"
#include "imagecore/color/pixel_run.h"
#include "imagecore/encoding/bits.h"
#include "platform/arithmetic.h"
#include "platform/io/memory_stream.h"
#include "platform/isolated_work.h"

// Last, for its macros.
#include "formats/hdphoto/jxr_library.h"

namespace qm::jxr {
namespace {

constexpr double kMostPixelsPerByte = 2048;  // a macroblock of 256 pixels takes at least one bit
constexpr std::size_t kFirstDirectoryField = 4;
constexpr U8 kImageAndAlpha = 2;

PKPixelInfo InfoOf(const GUID& format) {
    PKPixelInfo info{.pGUIDPixFmt = &format};
    if (Failed(PixelFormatLookup(&info, LOOKUP_FORWARD))) throw CorruptInput("Unknown pixel format");
    return info;
}

const NativeFormat* FindNativeFormat(const GUID& format) {
    const auto* found = std::ranges::find_if(
        kNativeFormats, [&](const NativeFormat& native) { return std::memcmp(native.Id, &format, sizeof(GUID)) == 0; });
    return found == std::end(kNativeFormats) ? nullptr : found;
}

// Unsigned bytes or words, one for each channel, of a colour model that we know.
bool HasPlainSamples(const PKPixelInfo& info) {
    const COLORFORMAT model = info.cfColorFormat;
    const bool isKnown = model == Y_ONLY || model == CF_RGB || model == CMYK || model == NCOMPONENT;
    return isKnown && (info.bdBitDepth == BD_8 || info.bdBitDepth == BD_16);
}

bool HasAlpha(const PKPixelInfo& info) {
    return (info.grBit & PK_pixfmtHasAlpha) != 0;
}

// The library turns floating, fixed-point and packed pixels into plain ones, and keeps their alpha where it can.
PKPixelInfo DeliveredFormat(const PKPixelInfo& stored) {
    if (stored.bdBitDepth == BD_1 || HasPlainSamples(stored)) return stored;
    std::optional<PKPixelInfo> opaque;
    const GUID* target = nullptr;
    for (U32 i = 0; !Failed(PKFormatConverter_EnumConversions(stored.pGUIDPixFmt, i, &target)); ++i) {
        const PKPixelInfo info = InfoOf(*target);
        if (!HasPlainSamples(info)) continue;
        if (HasAlpha(info) == HasAlpha(stored)) return info;
        if (!opaque) opaque = info;
    }
    if (!opaque) throw CorruptInput("Unsupported pixel format");
    return *opaque;
}

// Runs in a process that ends right afterwards, and so releases nothing.
bool RunDecoder(TStream& file, QSize size, const GUID& stored, const GUID& delivered, ByteSpan rows, U32 stride) {
    WMPStream stream = AdaptStream(file);
    PKImageDecode* decoder = nullptr;
    if (Failed(PKImageDecode_Create_WMP(&decoder)) || Failed(decoder->Initialize(decoder, &stream))) return false;
    CWMImageInfo& image = decoder->WMP.wmiI;
    const bool isAsListed = std::cmp_equal(image.cWidth, size.width()) &&
                            std::cmp_equal(image.cHeight, size.height()) &&
                            std::memcmp(&decoder->guidPixFormat, &stored, sizeof(GUID)) == 0;
    if (!isAsListed) return false;
    image.oOrientation = O_NONE;
    decoder->WMP.wmiSCP.uAlphaMode = HasAlpha(InfoOf(delivered)) ? kImageAndAlpha : 0;

    const PKRect whole{0, 0, size.width(), size.height()};
    PKFormatConverter* converter = nullptr;
    return !Failed(PKCodecFactory_CreateFormatConverter(&converter)) &&
           !Failed(converter->Initialize(converter, decoder, nullptr, delivered)) &&
           !Failed(converter->Copy(converter, &whole, rows.data(), stride));
}

// Of a word only the high byte counts, and of further channels only the last, when it is alpha.
void ConvertToRGB(ByteView row, const PKPixelInfo& info, std::span<TRGB> colors, std::uint8_t* alpha) {
    const std::size_t sampleSize = info.bdBitDepth == BD_16 ? 2 : 1;
    for (std::size_t x = 0; x < colors.size(); ++x) {
        const auto sample = [&](int channel) { return row[x * info.cbitUnit / 8 + (channel + 1) * sampleSize - 1]; };
        if (alpha) alpha[x] = sample(static_cast<int>(info.cChannel) - 1);
        if (info.cfColorFormat == Y_ONLY) {
            colors[x] = {sample(0), sample(0), sample(0)};
        } else if (info.cfColorFormat == CMYK) {
            TCMYK pixel{sample(0), sample(1), sample(2), sample(3)};
            IEInvertBytes(&pixel, sizeof(pixel));
            ConvertPixelRun(&pixel, iecmsCMYK, &colors[x], iecmsBGR, 1);
        } else {
            colors[x] = info.grBit & PK_pixfmtBGR ? TRGB{sample(0), sample(1), sample(2)}
                                                  : TRGB{sample(2), sample(1), sample(0)};
        }
        if (alpha && (info.grBit & PK_pixfmtPreMul) != 0 && alpha[x] > 0) {
            for (std::uint8_t* channel : {&colors[x].B, &colors[x].G, &colors[x].R}) {
                *channel = std::min(255, (*channel * 255 + alpha[x] / 2) / alpha[x]);
            }
        }
    }
}

// The library widens packed samples of 5 and 6 bits by shifting them, which leaves white short of 255; they are brought
// to the whole range, as the format means them.
void ScalePackedSamples(std::span<TRGB> colors, const PKPixelInfo& stored) {
    if (stored.bdBitDepth != BD_5 && stored.bdBitDepth != BD_565) return;
    const auto scale = [](std::uint8_t& channel, int bits) {
        const int most = (1 << bits) - 1;
        channel = static_cast<std::uint8_t>(((channel >> (8 - bits)) * 255 + most / 2) / most);
    };
    for (TRGB& color : colors) {
        scale(color.R, 5);
        scale(color.G, stored.bdBitDepth == BD_565 ? 6 : 5);
        scale(color.B, 5);
    }
}

// The library reads a plane that the file ends inside of as if zeros followed, and so would show wrong pixels.
void RequireWholePlanes(const Image& image, std::int64_t fileSize) {
    if (image.DataOffset + image.DataSize > fileSize) throw TruncatedInput("The file ends inside the image plane");
    if (image.AlphaOffset == 0) return;
    // jxrlib lists where the plane of alpha ends in place of its length. It puts the plane last, so that its files
    // list their own size, or a little less where tags came after it worked the value out, as in the files that
    // earlier versions of this program wrote.
    constexpr std::int64_t kLaterTags = 64;
    const bool isLength = image.AlphaOffset + image.AlphaSize <= fileSize;
    const bool isEnd =
        image.AlphaSize > image.AlphaOffset && image.AlphaSize <= fileSize && fileSize - image.AlphaSize <= kLaterTags;
    if (!isLength && !isEnd) throw TruncatedInput("The file ends inside the alpha plane");
}

}  // namespace

bool IsCodecAvailable() {
    PKCodecFactory* factory = nullptr;
    return !Failed(PKCreateCodecFactory(&factory, WMP_SDK_VERSION)) && !Failed(factory->Release(&factory));
}

TIEPixelFormat NearestPixelFormat(const Image& image) {
    const NativeFormat* native = FindNativeFormat(std::bit_cast<GUID>(image.PixelFormat));
    return native ? native->Format : ie24RGB;
}

// jxrlib checks little of what it reads: damaged files make it assert, overrun its buffers and loop for ever.
TIEBitmap Decode(Bytes file, const Image& image) {
    RequireWholePlanes(image, std::ssize(file));
    RequirePlausibleSize(image.Size, std::ssize(file), kMostPixelsPerByte);
    RequireAllowedSize(image.Size);
    const auto [width, height] = std::pair(image.Size.width(), image.Size.height());
    const auto format = std::bit_cast<GUID>(image.PixelFormat);
    const PKPixelInfo stored = InfoOf(format);
    const PKPixelInfo delivered = DeliveredFormat(stored);
    const std::int64_t stride = IERowLength(PaddedSide(width), std::max(stored.cbitUnit, delivered.cbitUnit), 128);
    if (!std::in_range<U32>(stride * PaddedSide(height))) throw EOutOfMemory();
    // The decoder's rows and the picture made of them are held together.
    RequireAllowedBytes(static_cast<double>(stride) * PaddedSide(height) + PictureBytes(image.Size),
                        DescribeSize(image.Size));

    Store<std::uint32_t>(&file[kFirstDirectoryField], image.DirectoryOffset);  // the library knows only the first
    TMemoryStream stream(std::move(file));
    IsolatedWork work(stride * PaddedSide(height));
    const auto decode = [&](ByteSpan rows) {
        return RunDecoder(stream, image.Size, format, *delivered.pGUIDPixFmt, rows, stride);
    };
    const std::chrono::seconds timeLimit(10 + std::int64_t{width} * height / 500'000);
    if (!work.Run(decode, timeLimit)) throw CorruptInput("Damaged HD Photo image");

    const NativeFormat* native = FindNativeFormat(format);
    TIEBitmap bitmap;
    AllocateImage(bitmap, image.Size, NearestPixelFormat(image));
    TIEBitmap* alpha = HasAlpha(delivered) ? &BeginAlphaChannel(bitmap) : nullptr;
    for (int y = 0; y < height; ++y) {
        const ByteView row = work.Result().subspan(y * stride, IERowLength(width, delivered.cbitUnit, 8));
        if (!native) {
            const std::span colors(bitmap.Row<TRGB>(y), width);
            ConvertToRGB(row, delivered, colors, alpha ? alpha->GetScanLine(y) : nullptr);
            ScalePackedSamples(colors, stored);
            continue;
        }
        std::ranges::copy(row, bitmap.GetScanLine(y));
        if (native->Format == ieCMYK) IEInvertBytes(bitmap.GetScanLine(y), row.size());
    }
    if (alpha) DropOpaqueAlphaChannel(bitmap);
    return bitmap;
}

}  // namespace qm::jxr
