#include "imagecore/dib/video_frame.h"

#include <algorithm>
#include <array>
#include <span>

#include "imagecore/bitmap/staging.h"
#include "platform/arithmetic.h"
#include "platform/errors.h"

namespace qm {
namespace {

// Where in its group of bytes a pixel finds its samples.
struct SampleOffsets {
    std::uint8_t Y, U, V;
};

struct Layout {
    // Planar layouts: a plane of luma, then two of chroma with one sample for each square of this side.
    int ChromaBlock = 0;
    bool VPlaneFirst = false;

    // Packed layouts: groups of pixels, one after the other.
    int GroupBytes = 0;
    int GroupPixels = 0;
    std::array<SampleOffsets, 8> Pixels{};
    bool BitPacked = false;  // see UnpackBits
};

constexpr Layout Packed(int groupBytes, std::initializer_list<SampleOffsets> pixels, bool bitPacked = false) {
    Layout layout{.GroupBytes = groupBytes, .GroupPixels = static_cast<int>(pixels.size()), .BitPacked = bitPacked};
    std::ranges::copy(pixels, layout.Pixels.begin());
    return layout;
}

constexpr Layout kI420{.ChromaBlock = 2};
constexpr Layout kYV12{.ChromaBlock = 2, .VPlaneFirst = true};
constexpr Layout kYVU9{.ChromaBlock = 4, .VPlaneFirst = true};
constexpr Layout kYUY2 = Packed(4, {{0, 1, 3}, {2, 1, 3}});
constexpr Layout kUYVY = Packed(4, {{1, 0, 2}, {3, 0, 2}});
constexpr Layout kYVYU = Packed(4, {{0, 3, 1}, {2, 3, 1}});
constexpr Layout kIYU1 = Packed(6, {{1, 0, 3}, {2, 0, 3}, {4, 0, 3}, {5, 0, 3}});
constexpr Layout kIYU2 = Packed(3, {{1, 0, 2}});
constexpr Layout kY211 = Packed(4, {{0, 1, 3}, {0, 1, 3}, {2, 1, 3}, {2, 1, 3}});
constexpr Layout kY41P =
    Packed(12, {{1, 0, 2}, {3, 0, 2}, {5, 0, 2}, {7, 0, 2}, {8, 4, 6}, {9, 4, 6}, {10, 4, 6}, {11, 4, 6}});
constexpr Layout kCLJR = Packed(4, {{2, 1, 0}, {3, 1, 0}, {4, 1, 0}, {5, 1, 0}}, true);

struct FrameKind {
    std::string_view Code;
    const Layout& Samples;
    bool BottomUp = false;  // when the header's height is positive
};

constexpr FrameKind kFrameKinds[] = {
    {"I420", kI420}, {"IYUV", kI420}, {"YV12", kYV12}, {"YVU9", kYVU9},       {"YUY2", kYUY2},
    {"YUNV", kYUY2}, {"UYVY", kUYVY}, {"UYNV", kUYVY}, {"cyuv", kUYVY, true}, {"YVYU", kYVYU},
    {"IYU1", kIYU1}, {"IYU2", kIYU2}, {"Y211", kY211}, {"Y41P", kY41P, true}, {"CLJR", kCLJR},
};

const FrameKind* FindKind(std::uint32_t fourCC) {
    const auto found = std::ranges::find(kFrameKinds, fourCC, [](const FrameKind& kind) { return FourCC(kind.Code); });
    return found != std::end(kFrameKinds) ? found : nullptr;
}

std::size_t FrameSize(const Layout& layout, QSize size) {
    if (layout.ChromaBlock == 0)
        return CheckedSize(size.width() / layout.GroupPixels, layout.GroupBytes, size.height());
    return CheckedSize(size.width(), size.height()) +
           CheckedSize(2, size.width() / layout.ChromaBlock, size.height() / layout.ChromaBlock);
}

// From the low end of the word: V and U in 6 bits each, then four lumas in 5. Each is widened to a byte.
std::array<std::uint8_t, 6> UnpackBits(std::uint32_t word) {
    std::array<std::uint8_t, 6> samples{};
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const int bits = i < 2 ? 6 : 5;
        samples[i] = static_cast<std::uint8_t>(word << (8 - bits));
        word >>= bits;
    }
    return samples;
}

void ConvertPackedRow(const Layout& layout, ByteView frame, int row, std::span<TRGB> dest) {
    const std::size_t groups = dest.size() / layout.GroupPixels;
    auto pixel = dest.begin();
    for (std::size_t group = 0; group < groups; ++group) {
        const std::uint8_t* samples = &frame[(row * groups + group) * layout.GroupBytes];
        std::array<std::uint8_t, 6> unpacked;
        if (layout.BitPacked) {
            unpacked = UnpackBits(Load<std::uint32_t>(samples));
            samples = unpacked.data();
        }
        for (const auto [y, u, v] : std::span(layout.Pixels).first(layout.GroupPixels)) {
            *pixel++ = IEYUVToRGB(samples[y], samples[u], samples[v]);
        }
    }
    std::fill(pixel, dest.end(), TRGB{});
}

void ConvertPlanarRow(const Layout& layout, ByteView frame, int row, int height, std::span<TRGB> dest) {
    constexpr int kNoChroma = 128;
    const std::size_t block = layout.ChromaBlock;
    const std::size_t chromaWidth = dest.size() / block;
    const std::size_t chromaHeight = height / block;
    const std::size_t planeSize = chromaWidth * chromaHeight;
    const ByteView luma = frame.subspan(row * dest.size());
    ByteView u = frame.subspan(height * dest.size());
    ByteView v = u.subspan(planeSize);
    if (layout.VPlaneFirst) std::swap(u, v);

    const std::size_t chromaRow = std::min(row / block, chromaHeight - 1) * chromaWidth;
    for (std::size_t x = 0; x < dest.size(); ++x) {
        const std::size_t at = chromaRow + std::min(x / block, chromaWidth - 1);
        dest[x] = planeSize > 0 ? IEYUVToRGB(luma[x], u[at], v[at]) : IEYUVToRGB(luma[x], kNoChroma, kNoChroma);
    }
}

void Convert(const Layout& layout, ByteView frame, TIEBitmap& bitmap, bool topDown) {
    if (frame.size() < FrameSize(layout, bitmap.GetSize())) throw TruncatedInput();
    PrepareDestination(bitmap, ie24RGB);
    const int height = bitmap.GetHeight();
    for (int row = 0; row < height; ++row) {
        const std::span dest(bitmap.Row<TRGB>(topDown ? row : height - 1 - row), bitmap.GetWidth());
        if (layout.ChromaBlock == 0) {
            ConvertPackedRow(layout, frame, row, dest);
        } else {
            ConvertPlanarRow(layout, frame, row, height, dest);
        }
    }
}

}  // namespace

TRGB IEYUVToRGB(int y, int u, int v) {
    const double luma = 1.164 * (y - 16);
    const auto level = [](double value) { return ClampByte(Round(value)); };
    u -= 128;
    v -= 128;
    return {.B = level(luma + 2.018 * u), .G = level(luma - 0.813 * v - 0.391 * u), .R = level(luma + 1.596 * v)};
}

std::optional<std::size_t> VideoFrameSize(std::uint32_t fourCC, QSize size) {
    const FrameKind* kind = FindKind(fourCC);
    if (!kind) return std::nullopt;
    return FrameSize(kind->Samples, size);
}

void VideoFrameToBitmap(std::uint32_t fourCC, ByteView frame, TIEBitmap& bitmap, bool positiveHeight) {
    const FrameKind* kind = FindKind(fourCC);
    if (!kind) throw CorruptInput("Unsupported kind of video frame");
    Convert(kind->Samples, frame, bitmap, positiveHeight != kind->BottomUp);
}

void IEFrameIYU1ToBitmap(ByteView frame, TIEBitmap& bitmap, bool topDown) {
    Convert(kIYU1, frame, bitmap, topDown);
}

void IEFrameIYU2ToBitmap(ByteView frame, TIEBitmap& bitmap, bool topDown) {
    Convert(kIYU2, frame, bitmap, topDown);
}

void IEFrameUYVYToBitmap(ByteView frame, TIEBitmap& bitmap, bool topDown) {
    Convert(kUYVY, frame, bitmap, topDown);
}

void IEFrameYUY2ToBitmap(ByteView frame, TIEBitmap& bitmap, bool topDown) {
    Convert(kYUY2, frame, bitmap, topDown);
}

void IEFrameYVYUToBitmap(ByteView frame, TIEBitmap& bitmap, bool topDown) {
    Convert(kYVYU, frame, bitmap, topDown);
}

void IEFrameY41PToBitmap(ByteView frame, TIEBitmap& bitmap, bool topDown) {
    Convert(kY41P, frame, bitmap, topDown);
}

void IEFrameY211ToBitmap(ByteView frame, TIEBitmap& bitmap, bool topDown) {
    Convert(kY211, frame, bitmap, topDown);
}

void IEFrameCLJRToBitmap(ByteView frame, TIEBitmap& bitmap, bool topDown) {
    Convert(kCLJR, frame, bitmap, topDown);
}

void IEFrameYVU9ToBitmap(ByteView frame, TIEBitmap& bitmap, bool topDown) {
    Convert(kYVU9, frame, bitmap, topDown);
}

void IEFrameYV12ToBitmap(ByteView frame, TIEBitmap& bitmap, bool topDown) {
    Convert(kYV12, frame, bitmap, topDown);
}

void IEFrameI420ToBitmap(ByteView frame, TIEBitmap& bitmap, bool topDown) {
    Convert(kI420, frame, bitmap, topDown);
}

}  // namespace qm
