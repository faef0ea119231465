// Kodak's codings, but for the adaptive one of the DC40 and DC50.
#include <numeric>

#include "formats/jpeg/jpeg_codec.h"
#include "specialformats/cameraraw/identify/fields.h"
#include "specialformats/cameraraw/load/loaders.h"
#include "specialformats/cameraraw/load/samples.h"

namespace qm::raw {
namespace {

// A private directory at a fixed place may name a better curve than the TIFF structure does.
void FindPrivateCurve(RawContext& context) {
    constexpr int kCurveTag = 2317;
    ByteReader& in = context.Source;
    for (int entries = ValueAt<std::uint16_t>(in, 12); entries > 0; --entries) {
        const int tag = in.U16();
        in.Skip(2);  // the type
        const std::uint32_t count = in.U32();
        const std::uint32_t position = in.U32();
        if (tag != kCurveTag) continue;
        context.ToneCurvePos = position;
        context.ToneCurveCount = count;
    }
}

// A table of 4-bit lengths, then differences of those lengths, from the lowest bit of big-endian 16-bit words up.
class NibbleBlock {
public:
    static constexpr int kMaxCount = 384;

    NibbleBlock(ByteReader& in, int count) : in_(in) {
        for (int i = 0; i + 1 < count; i += 2) {
            const int pair = in.U8();
            lengths_[i] = pair & 15;
            lengths_[i + 1] = pair >> 4;
        }
        if (count % 8 == 4) AppendWord();  // which completes the table to a multiple of four bytes
    }

    int LongestLength() const { return std::ranges::max(lengths_); }

    int NextDifference() {
        const int length = lengths_[next_++];
        if (bitCount_ < length) {
            AppendWord();
            AppendWord();
        }
        const int bits = static_cast<int>(bitBuffer_ & ((1 << length) - 1));
        bitBuffer_ >>= length;
        bitCount_ -= length;
        return SignedDifference(bits, length);
    }

private:
    void AppendWord() {
        bitBuffer_ |= std::uint64_t{in_.U16()} << bitCount_;
        bitCount_ += 16;
    }

    ByteReader& in_;
    std::array<std::uint8_t, kMaxCount> lengths_{};
    int next_ = 0;
    std::uint64_t bitBuffer_ = 0;
    int bitCount_ = 0;
};

// Six words hold a sample each, and two more in their top bits.
std::array<int, 8> ReadUncodedGroup(ByteReader& in) {
    const auto w = ValuesAt<6>(in, in.Position());
    std::array<int, 8> samples;
    for (int i = 0; i < 2; ++i) samples[i] = w[i] >> 12 << 8 | w[i + 2] >> 12 << 4 | w[i + 4] >> 12;
    for (int i = 0; i < 6; ++i) samples[i + 2] = w[i] & 0xFFF;
    return samples;
}

// What would not shrink is stored as it is, and known by lengths that 12-bit samples cannot have.
void Read65000Block(ByteReader& in, std::span<int> samples) {
    const std::int64_t start = in.Position();
    NibbleBlock block(in, static_cast<int>(samples.size()));
    if (block.LongestLength() <= 12) {
        std::array<int, 2> predictors{};
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = predictors[i % 2] += block.NextDifference();
        return;
    }
    in.Seek(start);
    for (std::size_t i = 0; i < samples.size(); i += 8) {
        std::copy_n(ReadUncodedGroup(in).begin(), std::min<std::size_t>(8, samples.size() - i), &samples[i]);
    }
}

// Cells of 2 x 2 pixels: four differences of luminance, then one each of blue and red chrominance.
void LoadYCbCrBlock(RawContext& context, const ToneCurve& curve, int row, int left, int width) {
    NibbleBlock block(context.Source, std::min((width + 1) * 3 / 4 * 4, NibbleBlock::kMaxCount));
    std::array<int, 4> y{};
    int cb = 0;
    int cr = 0;
    for (int column = left; column < left + width; column += 2) {
        for (int i = 0; i < 4; ++i) y[i] = y[i ^ 1] + block.NextDifference();
        cb += block.NextDifference();
        cr += block.NextDifference();
        for (int i = 0; i < 4; ++i) {
            Pixel& pixel = context.Pixels[row + i / 2][column + i % 2];
            const std::array samples{y[i] + cr, y[i], y[i] + cb};
            for (int c = 0; c < 3; ++c) pixel[c] = samples[c] > 0 ? curve(samples[c]) : 0;
        }
    }
}

// The JPEG data has the bytes of every pair exchanged.
std::size_t RawKodakJpegFill(ByteReader& in, ByteSpan buffer) {
    const std::size_t count = in.ReadSome(buffer);
    if (count == 0) throw TruncatedInput();
    for (std::size_t i = 0; i + 1 < count; i += 2) std::swap(buffer[i], buffer[i + 1]);
    return count;
}

}  // namespace

ToneCurve RawReadKodakCurve(RawContext& context) {
    ToneCurve curve;
    std::iota(curve.Values.begin(), curve.Values.end(), 0);
    if (!context.IsKodak() || context.ToneCurvePos == 0) return curve;

    ReadIfPresent([&] { FindPrivateCurve(context); });
    const std::int64_t count = std::min(context.ToneCurveCount, std::ssize(curve.Values));
    if (context.ToneCurvePos != 0 && count > 0) {
        context.Source.Seek(context.ToneCurvePos);
        for (int i = 0; i < std::ssize(curve.Values); ++i) {
            curve.Values[i] = i < count ? context.Source.U16() : curve.Values[i - 1];
        }
        context.WhiteLevel = curve.Values.back() << 2;
    }
    context.Source.Seek(context.SensorOffset);
    return curve;
}

void KodakEasyLoadRaw(RawContext& context) {
    const ToneCurve curve = RawReadKodakCurve(context);
    MaskedFrame frame(context, context.FrameWidth);
    for (int row = 0; row < context.VisibleHeight; ++row) {
        context.ReportRow(row, context.VisibleHeight);
        for (int column = 0; column < context.FrameWidth; ++column)
            frame.Store(row, column, curve(context.Source.U8()));
    }
    if (!context.ModelName.startsWith("DC2")) frame.SetBlackLevel();
}

void Kodak65000LoadRaw(RawContext& context) {
    constexpr int kBlockWidth = 256;
    const ToneCurve curve = RawReadKodakCurve(context);
    context.Source.Order = ByteOrder::Big;
    std::array<int, kBlockWidth> samples;
    for (int row = 0; row < context.VisibleHeight; ++row) {
        context.ReportRow(row, context.VisibleHeight);
        for (int left = 0; left < context.VisibleWidth; left += kBlockWidth) {
            const int count = std::min(context.VisibleWidth - left, kBlockWidth);
            Read65000Block(context.Source, std::span(samples).first(count));
            for (int i = 0; i < count; ++i) context.Store(row, left + i, curve(samples[i]));
        }
    }
}

void KodakYCbCrLoadRaw(RawContext& context) {
    constexpr int kBlockWidth = 128;
    const ToneCurve curve = RawReadKodakCurve(context);
    context.Source.Order = ByteOrder::Big;
    for (int row = 0; row < context.VisibleHeight; row += 2) {
        context.ReportRow(row, context.VisibleHeight);
        for (int left = 0; left < context.VisibleWidth; left += kBlockWidth) {
            LoadYCbCrBlock(context, curve, row, left, std::min(context.VisibleWidth - left, kBlockWidth));
        }
    }
}

void KodakDc120RotatedLoadRaw(RawContext& context) {
    constexpr int kRowSize = 848;
    constexpr std::array kMul{162, 192, 187, 92};
    constexpr std::array kAdd{0, 636, 424, 212};
    for (int row = 0; row < context.VisibleHeight; ++row) {
        context.ReportRow(row, context.VisibleHeight);
        const ByteView samples = context.Source.View(kRowSize);
        const int rotation = row * kMul[row % 4] + kAdd[row % 4];
        for (int column = 0; column < context.VisibleWidth; ++column) {
            context.Store(row, column, samples[(rotation + column) % kRowSize] << 6);
        }
    }
}

// Two neighbouring pixels of the JPEG picture make one cell of the mosaic.
void RawLoadKodakJpeg(RawContext& context) {
    const int width = context.VisibleWidth;
    const int height = context.VisibleHeight / 2;
    JpegDecompressor jpeg;
    jpeg.IEJpegSetFillInputBuffer([&](ByteSpan buffer) { return RawKodakJpegFill(context.Source, buffer); });
    jpeg.IEJpegReadHeader();
    if (std::cmp_not_equal(jpeg.Info.image_width, width) || std::cmp_not_equal(jpeg.Info.image_height, height) ||
        jpeg.Info.num_components != 3) {
        throw Exception(": incorrect JPEG dimensions");
    }
    jpeg.IEJpegStartDecompress();
    Bytes line(3 * width);
    for (int row = 0; row < height; ++row) {
        context.ReportRow(row, height);
        jpeg.IEJpegReadScanlines(line.data());
        for (int column = 0; column + 1 < width; column += 2) {
            const std::uint8_t* p = &line[3 * column];
            const std::uint8_t* q = p + 3;
            context.Store(2 * row, column, p[1] << 6);
            context.Store(2 * row + 1, column + 1, q[1] << 6);
            context.Store(2 * row, column + 1, (p[0] + q[0]) << 5);
            context.Store(2 * row + 1, column, (p[2] + q[2]) << 5);
        }
    }
    jpeg.IEJpegFinishDecompress();
}

}  // namespace qm::raw
