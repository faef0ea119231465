#include "components/picture/png_reader.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "components/picture/png_format.h"
#include "platform/arithmetic.h"
#include "platform/io/byte_reader.h"

namespace qm::formpicture {
namespace {

// Turns unfiltered rows into pixels.
class PixelConverter {
public:
    explicit PixelConverter(SampleLayout layout) : layout_(layout) {}

    void SetPalette(ByteView entries) {
        if (layout_.Type != ColorType::Palette) return;
        palette_.clear();
        for (; !entries.empty(); entries = entries.subspan(3))
            palette_.push_back(qRgb(entries[0], entries[1], entries[2]));
    }

    void SetTransparency(ByteView chunk) {
        for (std::size_t i = 0; i < std::min(palette_.size(), chunk.size()); ++i) {
            palette_[i] = (palette_[i] & RGB_MASK) | QRgb{chunk[i]} << 24;
        }
        if (layout_.Type != ColorType::Grey && layout_.Type != ColorType::Rgb) return;
        if (std::ssize(chunk) < 2 * layout_.SamplesPerPixel()) return;
        const int mask = layout_.Depth == 16 ? 0xFFFF : layout_.Depth == 2 ? 3 : 0xFF;
        key_.emplace();
        for (int i = 0; i < layout_.SamplesPerPixel(); ++i)
            (*key_)[i] = Load<std::uint16_t>(&chunk[2 * i], ByteOrder::Big) & mask;
    }

    QRgb PixelAt(ByteView row, std::size_t column) const {
        Samples samples{};
        const int count = layout_.SamplesPerPixel();
        for (int i = 0; i < count; ++i) samples[i] = SampleAt(row, column * count + i);
        if (layout_.Type == ColorType::Palette) {
            if (samples[0] >= std::ssize(palette_)) throw EStreamError("Invalid palette index");
            return palette_[samples[0]];
        }
        int alpha = samples == key_ ? 0 : 255;
        for (int& sample : samples)
            sample = layout_.Depth == 16 ? sample >> 8 : sample * 255 / ((1 << layout_.Depth) - 1);
        if (count % 2 == 0) alpha = samples[count - 1];
        return count < 3 ? qRgba(samples[0], samples[0], samples[0], alpha)
                         : qRgba(samples[0], samples[1], samples[2], alpha);
    }

private:
    using Samples = std::array<int, 4>;

    int SampleAt(ByteView row, std::size_t index) const {
        if (layout_.Depth == 16) return Load<std::uint16_t>(&row[2 * index], ByteOrder::Big);
        const std::size_t bit = index * layout_.Depth;
        return row[bit / 8] >> (8 - layout_.Depth - bit % 8) & ((1 << layout_.Depth) - 1);
    }

    SampleLayout layout_;
    std::vector<QRgb> palette_;
    std::optional<Samples> key_;
};

struct Pass {
    int FirstRow;
    int RowStep;
    int FirstColumn;
    int ColumnStep;
};
constexpr Pass kWholeImage[] = {{0, 1, 0, 1}};
constexpr Pass kAdam7[] = {{0, 8, 0, 8}, {0, 8, 4, 8}, {4, 8, 0, 4}, {0, 4, 2, 4},
                           {2, 4, 0, 2}, {0, 2, 1, 2}, {1, 2, 0, 1}};

// Takes the compressed data piece by piece, and puts each row into the image as soon as it is complete.
class RowDecoder {
public:
    RowDecoder(TDIB32& image, SampleLayout layout, bool interlaced)
        : Converter(layout),
          image_(image),
          layout_(layout),
          passes_(interlaced ? std::span<const Pass>(kAdam7) : kWholeImage) {
        BeginPass();
        CheckZlib(inflateInit(&zlib_));
    }
    ~RowDecoder() { inflateEnd(&zlib_); }
    RowDecoder(const RowDecoder&) = delete;
    RowDecoder& operator=(const RowDecoder&) = delete;

    PixelConverter Converter;

    void Feed(ByteView compressed) {
        zlib_.next_in = const_cast<Bytef*>(compressed.data());
        zlib_.avail_in = compressed.size();
        while (!passes_.empty()) {
            const int result = inflate(&zlib_, Z_PARTIAL_FLUSH);
            if (result == Z_BUF_ERROR && zlib_.avail_in == 0) return;
            if (CheckZlib(result) == Z_NEED_DICT) throw EStreamError("Compression error");
            if (zlib_.avail_out == 0) FinishRow();
            if (result == Z_STREAM_END && (!passes_.empty() || zlib_.avail_in > 0))
                throw EStreamError("Extra compressed data found");
        }
    }

private:
    int PassWidth() const {
        return CeilDiv(image_.GetWidth() - passes_.front().FirstColumn, passes_.front().ColumnStep);
    }

    void BeginPass() {
        const auto isEmpty = [this](const Pass& pass) {
            return !image_.GetBounds().contains(pass.FirstColumn, pass.FirstRow);
        };
        while (!passes_.empty() && isEmpty(passes_.front())) passes_ = passes_.subspan(1);
        if (passes_.empty()) return;
        y_ = passes_.front().FirstRow;
        row_.assign(1 + layout_.RowBytes(PassWidth()), 0);
        above_ = row_;
        BeginRow();
    }

    void BeginRow() {
        std::swap(row_, above_);
        zlib_.next_out = row_.data();
        zlib_.avail_out = row_.size();
    }

    void FinishRow() {
        const ByteSpan bytes = ByteSpan(row_).subspan(1);
        const std::size_t step = layout_.FilterStep();
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] += Predict(row_[0], bytes, ByteView(above_).subspan(1), i, step);

        const Pass& pass = passes_.front();
        const std::span<QRgb> pixels = image_.Row(y_);
        for (int i = 0, count = PassWidth(); i < count; ++i)
            pixels[pass.FirstColumn + i * pass.ColumnStep] = Converter.PixelAt(bytes, i);

        if (image_.GetHeight() - y_ > pass.RowStep) {
            y_ += pass.RowStep;
            return BeginRow();
        }
        passes_ = passes_.subspan(1);
        BeginPass();
    }

    TDIB32& image_;
    SampleLayout layout_;
    std::span<const Pass> passes_;  // those still to come
    int y_ = 0;
    Bytes row_;  // the filter type, then the samples
    Bytes above_;
    z_stream zlib_{};
};

class TPNGReader {
public:
    explicit TPNGReader(TStream& stream) : in_(stream, ByteOrder::Big) {}

    TDIB32 Read() {
        if (AsChars(in_.View(kSignature.size())) != kSignature) throw EStreamError("Invalid format");
        NextChunk();
        if (!Is("IHDR")) throw EStreamError("Invalid format");
        const Bytes data = ChunkData();
        ByteReader header(data, ByteOrder::Big);
        const int width = header.I32();
        const int height = header.I32();
        const int depth = header.U8();
        const SampleLayout layout{static_cast<ColorType>(header.U8()), depth};
        if (width < 0 || height < 0) throw EStreamError("Invalid format");

        TDIB32 image;
        if (width == 0 || height == 0) {
            image.SetSize(width, height);
            return image;
        }
        if (header.U8() != 0) throw EStreamError("Unsupported compression scheme");
        if (!layout.IsValid()) throw EStreamError("Invalid color format");
        header.Skip(1);  // the filter method
        RequireDataFor(CheckedSize(layout.RowBytes(width), height));
        image.SetSize(width, height);
        RowDecoder rows(image, layout, header.U8() != 0);
        ReadChunks(rows);
        return image;
    }

private:
    // No deflate stream shrinks more than this, so a short file cannot ask for much memory.
    void RequireDataFor(std::size_t sampleBytes) const {
        constexpr std::size_t kBestRatio = 1032;
        in_.Require(static_cast<std::int64_t>(sampleBytes / kBestRatio));
    }

    void NextChunk() {
        length_ = in_.U32();
        in_.Read(type_);
    }

    bool Is(std::string_view name) const {
        return std::ranges::equal(type_, name,
                                  [](std::uint8_t letter, char wanted) { return (letter & ~kLowerCase) == wanted; });
    }

    Bytes ChunkData() {
        Bytes data = in_.ReadBytes(length_);
        if (in_.U32() != ChunkCrc(type_, data)) throw EStreamError("CRC error");
        return data;
    }

    void ReadChunks(RowDecoder& rows) {
        for (bool afterData = false; NextChunk(), !Is("IEND"); afterData = Is("IDAT")) {
            if (Is("IDAT")) {
                rows.Feed(ChunkData());
            } else if (afterData || !ReadSideChunk(rows.Converter)) {
                in_.Skip(length_ + 4);
                if ((type_[0] & kLowerCase) == 0) throw EStreamError("Unexpected but critical chunk detected");
            }
        }
        in_.Skip(length_ + 4);
    }

    bool ReadSideChunk(PixelConverter& converter) {
        if (Is("PLTE")) {
            if (length_ % 3 != 0) throw EStreamError("Invalid palette");
            converter.SetPalette(ChunkData());
        } else if (Is("TRNS")) {
            converter.SetTransparency(ChunkData());
        } else if (Is("GAMA") || Is("BKGD")) {
            ChunkData();  // for its CRC alone
        } else {
            return false;
        }
        return true;
    }

    static constexpr std::uint8_t kLowerCase = 0x20;

    ByteReader in_;
    std::int64_t length_ = 0;
    std::array<std::uint8_t, 4> type_{};
};

}  // namespace

TDIB32 ReadPng(TStream& stream) {
    return TPNGReader(stream).Read();
}

}  // namespace qm::formpicture
