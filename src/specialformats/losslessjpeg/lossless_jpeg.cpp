#include "specialformats/losslessjpeg/lossless_jpeg.h"

#include <map>
#include <optional>

#include "platform/arithmetic.h"

namespace qm {
namespace {

constexpr std::size_t kShortestFrame = 32;
constexpr int kMaxComponents = 4;

enum Marker : std::uint8_t {
    kStuffedZero = 0x00,
    kTemporary = 0x01,
    kLosslessFrame = 0xC3,
    kHuffmanTables = 0xC4,
    kFirstRestart = 0xD0,
    kLastRestart = 0xD7,
    kEndOfImage = 0xD9,
    kStartOfScan = 0xDA,
    kRestartInterval = 0xDD,
    kPrefix = 0xFF,
};

bool IsRestart(std::uint8_t marker) {
    return marker >= kFirstRestart && marker <= kLastRestart;
}

// The next marker that has a segment.
std::uint8_t ReadMarker(ByteReader& in) {
    while (true) {
        if (in.U8() != kPrefix) throw CorruptInput("A JPEG marker is missing");
        std::uint8_t marker = in.U8();
        while (marker == kPrefix) marker = in.U8();
        if (marker != kStuffedZero && marker != kTemporary && !IsRestart(marker)) return marker;
    }
}

class HeaderReader {
public:
    // Leaves `in` at the first byte of the coded data.
    LosslessJpegHeader Read(ByteReader& in) {
        in.Skip(2);  // the start of image
        while (true) {
            const std::uint8_t marker = ReadMarker(in);
            ByteReader segment(in.View(in.U16() - 2), ByteOrder::Big);
            switch (marker) {
                case kLosslessFrame: ReadFrame(segment); break;
                case kHuffmanTables: ReadTables(segment); break;
                case kRestartInterval: header_.RestartInterval = segment.U16(); break;
                case kStartOfScan: ReadScan(segment); return std::move(header_);
                default: break;
            }
        }
    }

private:
    void ReadFrame(ByteReader& in) {
        header_.Precision = in.U8();
        header_.Height = in.U16();
        header_.Width = in.U16();
        header_.ComponentCount = in.U8();
    }

    void ReadTables(ByteReader& in) {
        constexpr int kShortestTable = 18;
        while (in.Remaining() >= kShortestTable) {
            const int identifier = in.U8() & 0x0F;
            const DifferenceTable table(in);
            tables_.insert_or_assign(identifier, table);
            if (!firstTable_) firstTable_ = table;
        }
    }

    void ReadScan(ByteReader& in) {
        const int count = in.U8();
        if (header_.Width == 0 || header_.Height == 0) throw CorruptInput("No lossless JPEG frame");
        if (count == 0 || count > kMaxComponents || count != header_.ComponentCount || !firstTable_) {
            throw CorruptInput("Impossible JPEG scan");
        }
        for (int component = 0; component < count; ++component) {
            in.Skip(1);  // its identifier
            const auto selected = tables_.find(in.U8() >> 4);
            header_.Tables.push_back(selected == tables_.end() ? *firstTable_ : selected->second);
        }
        header_.Predictor = in.U8();
        in.Skip(1);
        header_.PointTransform = in.U8() & 0x0F;
        if (header_.Precision > 16 || header_.PointTransform >= header_.Precision) {
            throw CorruptInput("Impossible sample precision");
        }
    }

    LosslessJpegHeader header_;
    std::map<int, DifferenceTable> tables_;
    std::optional<DifferenceTable> firstTable_;
};

// The coded data up to the next restart marker or the end of image. `data` moves behind that marker.
Bytes TakeInterval(ByteView& data) {
    Bytes interval;
    while (true) {
        const auto prefix = std::ranges::find(data, kPrefix);
        interval.insert(interval.end(), data.begin(), prefix);
        const auto marker = std::find_if(prefix, data.end(), [](std::uint8_t byte) { return byte != kPrefix; });
        if (marker == data.end() || *marker == kEndOfImage) break;
        data = {marker + 1, data.end()};
        if (IsRestart(*marker)) return interval;
        interval.push_back(kPrefix);
        if (*marker != kStuffedZero) interval.push_back(*marker);
    }
    data = {};
    return interval;
}

}  // namespace

LosslessJpegHeader ReadLosslessJpegHeader(ByteReader& in) {
    return HeaderReader().Read(in);
}

LosslessJpegDecoder::LosslessJpegDecoder(ByteView data) {
    if (data.size() < kShortestFrame) throw TruncatedInput();
    ByteReader in(data, ByteOrder::Big);
    header_ = ReadLosslessJpegHeader(in);
    in.Require(CheckedSize(header_.Width, header_.Height, header_.ComponentCount) / 8);  // a sample takes a bit or more
    laterIntervals_ = in.View(in.Remaining());
    for (auto* row : {&row_, &rowAbove_, &output_}) row->resize(header_.Width * header_.ComponentCount);
    BeginInterval();
}

void LosslessJpegDecoder::BeginInterval() {
    if (IsOverrun()) throw TruncatedInput();
    interval_ = TakeInterval(laterIntervals_);
    bits_ = tiff::BitReader(interval_);
    pixelsInInterval_ = 0;
    isFirstPixel_ = true;
    isFirstLine_ = true;
}

// T.81 H.1.2.1
inline int LosslessJpegDecoder::Predict(std::size_t sample) const {
    const std::size_t step = header_.ComponentCount;
    if (isFirstPixel_) return 1 << (header_.Precision - header_.PointTransform - 1);
    if (sample < step) return rowAbove_[sample];
    const int left = row_[sample - step];
    if (isFirstLine_) return left;
    const int above = rowAbove_[sample];
    const int corner = rowAbove_[sample - step];
    switch (header_.Predictor) {
        case 2: return above;
        case 3: return corner;
        case 4: return left + above - corner;
        case 5: return left + ((above - corner) >> 1);
        case 6: return above + ((left - corner) >> 1);
        case 7: return (left + above) >> 1;
        default: return left;
    }
}

std::span<const std::uint16_t> LosslessJpegDecoder::DecodeRow() {
    const int mask = header_.Precision == 8 ? 0xFF : 0xFFFF;
    row_.swap(rowAbove_);
    for (std::size_t sample = 0; sample < row_.size();) {
        if (header_.RestartInterval > 0) {
            if (pixelsInInterval_ == header_.RestartInterval) BeginInterval();
            ++pixelsInInterval_;
        }
        for (const DifferenceTable& table : header_.Tables) {
            row_[sample] = (Predict(sample) + table.DecodeDiff(bits_)) & mask;
            output_[sample] = row_[sample] << header_.PointTransform;
            ++sample;
        }
        isFirstPixel_ = false;
    }
    isFirstLine_ = false;
    if (IsOverrun()) throw TruncatedInput();
    return output_;
}

}  // namespace qm
