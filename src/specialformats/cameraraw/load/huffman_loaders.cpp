// Samples stored as Huffman-coded differences from a neighbour of the same colour. Sums of differences wrap around.
#include <QRect>
#include <optional>

#include "specialformats/cameraraw/allocation.h"
#include "specialformats/cameraraw/identify/fields.h"
#include "specialformats/cameraraw/load/decoding_trees.h"
#include "specialformats/cameraraw/load/loaders.h"
#include "specialformats/cameraraw/load/samples.h"
#include "specialformats/losslessjpeg/lossless_jpeg.h"

namespace qm::raw {
namespace {

using PredictorPair = std::array<std::uint32_t, 2>;

// The first two samples of a row go on from `rowStart`, and the others from the sample two before them.
int Predict(PredictorPair& rowStart, PredictorPair& previous, int column, int difference) {
    if (column < 2) return static_cast<int>(previous[column] = rowStart[column] += difference);
    return static_cast<int>(previous[column % 2] += difference);
}

// One sensor is stored as three upright slices, one after the other.
QPoint PlaceInFrame(std::int64_t index, int frameWidth, int height) {
    constexpr int kSlicedFrameWidth = 5108;
    constexpr int kSliceWidth = 1680;
    int left = 0;
    int width = frameWidth;
    if (frameWidth == kSlicedFrameWidth) {
        const int slice = static_cast<int>(std::min<std::int64_t>(index / (kSliceWidth * height), 2));
        left = slice * kSliceWidth;
        width = slice < 2 ? kSliceWidth : frameWidth - left;
        index -= left * height;
    }
    return {left + static_cast<int>(index % width), static_cast<int>(std::min<std::int64_t>(index / width, 1 << 30))};
}

constexpr int kCanonHeaderSize = 540;

// In coded data a zero follows every 0xFF. The low bits, which come first if there are any, have no such rule.
bool RawCanonHasLowBits(ByteReader& in) {
    const ByteView head = BytesAt(in, 0, 16384);
    bool looksCoded = false;
    for (std::size_t i = kCanonHeaderSize; i + 1 < head.size(); ++i) {
        if (head[i] != 0xFF) continue;
        if (head[i + 1] != 0) return true;
        looksCoded = true;
    }
    return !looksCoded;
}

Bytes WithoutStuffing(ByteView data) {
    Bytes plain;
    plain.reserve(data.size());
    for (std::size_t i = 0; i < data.size(); i += data[i] == 0xFF ? 2 : 1) plain.push_back(data[i]);
    return plain;
}

// Blocks of 64 differences, coded with runs of zeros as the coefficients of a JPEG block are.
class CanonBlockDecoder {
public:
    CanonBlockDecoder(const CanonTables& tables, ByteView data, int frameWidth)
        : firstTree_(DecodingTree::RawMakeDecoder(tables.First)),
          secondTree_(DecodingTree::RawMakeDecoder(tables.Second)),
          data_(WithoutStuffing(data)),
          frameWidth_(frameWidth) {}

    void Decode(std::span<std::uint16_t> samples) {
        for (; samples.size() >= kBlockSize; samples = samples.subspan(kBlockSize)) {
            std::array<std::uint16_t, kBlockSize> differences = ReadBlock();
            carry_ = differences[0] += carry_;
            for (int i = 0; i < kBlockSize; ++i) {
                if (column_ == 0) base_ = {512, 512};
                if (++column_ == frameWidth_) column_ = 0;
                samples[i] = base_[i % 2] += differences[i];
            }
        }
        RequireNoOverrun(bits_);
    }

private:
    static constexpr int kBlockSize = 64;

    std::array<std::uint16_t, kBlockSize> ReadBlock() {
        constexpr int kOneZero = 0xFF;
        std::array<std::uint16_t, kBlockSize> differences{};
        for (int i = 0; i < kBlockSize; ++i) {
            const int symbol = (i == 0 ? firstTree_ : secondTree_).Decode(bits_);
            if (symbol == 0 && i > 0) break;
            if (symbol == kOneZero) continue;
            i += symbol >> 4;
            const int difference = ReadDifference(bits_, symbol & 15);
            if (i < kBlockSize) differences[i] = static_cast<std::uint16_t>(difference);
        }
        return differences;
    }

    DecodingTree firstTree_;
    DecodingTree secondTree_;
    Bytes data_;
    BitReader bits_{data_};
    int frameWidth_;
    int column_ = 0;
    std::uint16_t carry_ = 0;
    std::array<std::uint16_t, 2> base_{};
};

void AppendCanonLowBits(RawContext& context, int firstRow, std::span<std::uint16_t> band) {
    context.Source.Seek(26 + std::int64_t{firstRow} * context.FrameWidth / 4);
    const ByteView lowBits = context.Source.View(std::ssize(band) / 4);
    for (std::size_t i = 0; i < band.size(); ++i) {
        const int sample = band[i] << 2 | (lowBits[i / 4] >> i % 4 * 2 & 3);
        band[i] = context.FrameWidth == 2672 && sample < 512 ? sample + 2 : sample;
    }
}

std::vector<std::uint16_t> ReadNikonCurve(ByteReader& in) {
    auto curve = NewBuffer<std::uint16_t>("nikon_compressed_load_raw()", std::max<int>(in.U16(), 1));
    for (std::uint16_t& value : curve) value = in.U16();
    return curve;
}

}  // namespace

void LosslessHuffmanLoadRaw(RawContext& context) {
    const ToneCurve curve = RawReadKodakCurve(context);
    if (!StartsWith(RestOfFile(context), "\xFF\xD8")) throw CorruptInput("No lossless JPEG data");
    LosslessJpegDecoder jpeg(RestOfFile(context));
    if (jpeg.GetHeader().ComponentCount != 2) throw CorruptInput("Unknown layout of the sensor data");
    const int height = jpeg.GetHeader().Height;
    const int width = 2 * jpeg.GetHeader().Width;
    // Where the directories give the frame a size of their own, samples that the data lacks would stay black.
    if (std::int64_t{height} * width < std::int64_t{context.FrameHeight} * context.FrameWidth) {
        throw CorruptInput("The sensor data is smaller than its frame");
    }

    MaskedFrame frame(context, context.FrameWidth);
    const QRect visible(context.VisibleLeft, context.VisibleTop, context.VisibleWidth, context.VisibleHeight);
    std::optional<int> darkest;
    PredictorPair rowStart{2048, 2048};
    PredictorPair previous{};
    for (int row = 0; row < height; ++row) {
        context.ReportRow(row, height);
        for (int column = 0; column < width; ++column) {
            const int value = curve(Predict(rowStart, previous, column, jpeg.DecodeDiff(column % 2)));
            const QPoint place = PlaceInFrame(std::int64_t{row} * width + column, context.FrameWidth, height);
            frame.Store(place.y(), place.x(), value);
            if (visible.contains(place)) darkest = std::min(value, darkest.value_or(value));
        }
        if (jpeg.IsOverrun()) throw TruncatedInput();
    }
    if (!darkest) throw CorruptInput("The sensor data lies outside the picture");
    frame.SetBlackLevel();
    if (context.IsKodak()) context.BlackLevel = *darkest;
}

void CanonCompressedLoadRaw(RawContext& context) {
    constexpr int kBandHeight = 8;
    if (!context.CanonTableNumber) throw CorruptInput("The file names no code table");
    const int width = context.FrameWidth;
    const bool hasLowBits = RawCanonHasLowBits(context.Source);
    context.Source.Seek(kCanonHeaderSize + (hasLowBits ? std::int64_t{context.FrameHeight} * width / 4 : 0));
    CanonBlockDecoder decoder(context.Tables.Canon[std::min(*context.CanonTableNumber, 2U)], RestOfFile(context),
                              width);

    auto band = NewBuffer<std::uint16_t>("canon_compressed_load_raw()", kBandHeight * width);
    MaskedFrame frame(context, width);
    for (int row = 0; row < context.FrameHeight; row += kBandHeight) {
        context.ReportRow(row, context.FrameHeight);
        decoder.Decode(band);
        if (hasLowBits) AppendCanonLowBits(context, row, band);
        for (int i = 0; i < std::ssize(band); ++i)
            frame.Store(row + i / width, i % width, band[i] << (hasLowBits ? 2 : 4));
    }
    frame.SetBlackLevel();
}

void NikonCompressedLoadRaw(RawContext& context) {
    if (context.ToneCurvePos == 0) throw CorruptInput("The tone curve is missing");
    const DecodingTree tree = DecodingTree::RawMakeDecoder(context.Tables.Nikon);
    BitReader bits(RestOfFile(context));
    const auto starts = ValuesAt<4>(context.Source, context.ToneCurvePos);
    const std::vector<std::uint16_t> curve = ReadNikonCurve(context.Source);

    std::array<PredictorPair, 2> rowStarts{{{starts[0], starts[1]}, {starts[2], starts[3]}}};
    PredictorPair previous{};
    for (int row = 0; row < context.VisibleHeight; ++row) {
        context.ReportRow(row, context.VisibleHeight);
        for (int column = 0; column < context.FrameWidth; ++column) {
            const int sample = Predict(rowStarts[row % 2], previous, column, ReadDifference(bits, tree.Decode(bits)));
            context.Store(row, column - context.VisibleLeft, curve[std::clamp<int>(sample, 0, curve.size() - 1)] << 2);
        }
        RequireNoOverrun(bits);
    }
}

void FoveonX3LoadRaw(RawContext& context) {
    constexpr int kSymbolCount = 1024;
    ByteReader& in = context.Source;
    const auto differences = ValuesAt<kSymbolCount, std::int16_t>(in, 260);
    const DecodingTree tree =
        DecodingTree::RawFoveonMakeDecoder(ValuesAt<kSymbolCount, std::uint32_t>(in, in.Position()));

    BitReader bits(RestOfFile(context));
    for (int frameRow = 0; frameRow < context.FrameHeight; ++frameRow) {
        context.ReportRow(frameRow, context.FrameHeight);
        const int row = frameRow - context.VisibleTop;
        std::array<std::int16_t, 3> layers{};
        for (int column = -context.VisibleLeft; column < context.FrameWidth - context.VisibleLeft; ++column) {
            for (std::int16_t& layer : layers) layer += differences[tree.Decode(bits)];
            if (!context.IsVisibleRow(row) || !context.IsVisibleColumn(column)) continue;
            for (int c = 0; c < 3; ++c) context.Pixels[row][column][c] = std::max<int>(layers[c], 0);
        }
        RequireNoOverrun(bits);
        bits.Position = (bits.Position / 32 + 1) * 32;  // a row that fills its last word is followed by a spare one
    }
}

}  // namespace qm::raw
