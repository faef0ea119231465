#include <QHash>
#include <algorithm>
#include <limits>
#include <optional>

#include "formats/common/writing.h"
#include "formats/tiff/pack_bits.h"
#include "imagecore/bitmap/bitmap_rows.h"
#include "imagecore/bitmap/staging.h"
#include "imagecore/color/color_operations.h"
#include "imagecore/resample/resample.h"
#include "platform/arithmetic.h"
#include "platform/text_encoding.h"
#include "specialformats/psd/psd_format.h"
#include "specialformats/psd/psd_resources.h"
#include "specialformats/psd/psd_white_matte.h"

namespace qm::psd {
namespace {

// One channel of a bitmap, under the number that the file gives it.
struct Channel {
    int Id;
    const TIEBitmap& Source;

    int InSource() const { return std::max(Id, 0); }
};

struct PreparedLayer {
    const TIELayer& Layer;
    TIEBitmap Pixels;
    const TIELayer* MaskLayer = nullptr;
    TIEBitmap Mask;
    std::vector<std::size_t> LengthFields;  // where the record awaits the length of each channel

    std::vector<Channel> Channels() const {
        std::vector<Channel> channels;
        if (const TIEBitmap* alpha = Pixels.GetMatchingAlphaChannel()) channels.push_back({kAlphaChannel, *alpha});
        for (int id = 0; id < Pixels.GetChannelCount(); ++id) channels.push_back({id, Pixels});
        if (MaskLayer) channels.push_back({kMaskChannel, Mask});
        return channels;
    }
};

// In the bitmap and indexed modes a file can have neither layers nor a merged alpha channel; a palette keeps its
// transparent index instead.
const TIEBitmap* MergedAlphaOf(const TIEBitmap& picture) {
    const bool allowsAlpha = picture.GetPixelFormat() != ie1g && picture.GetPixelFormat() != ie8p;
    return allowsAlpha ? TransparencyOf(picture) : nullptr;
}

// The picture's own, unless the colour mode of that cannot hold the picture's transparency.
TIEPixelFormat FormatToWrite(const TIEBitmap& picture) {
    const TIEPixelFormat format = picture.GetPixelFormat() == ie32RGB ? ie24RGB : picture.GetPixelFormat();
    if (!TransparencyOf(picture)) return format;
    if (format == ie1g) return ie8g;
    return format == ie8p && !PsdHasTransparentIndex(picture) ? ie24RGB : format;
}

// With its alpha channel; the inks of a CMYK file in place of the colours that they became, while those are unchanged.
class PictureToWrite {
public:
    PictureToWrite(const TIEBitmap& picture, const TIOParamsVals& params) : original_(picture) {
        const CarriedSamples* carried = params.Carried.get();
        if (carried && carried->BitsPerSample == 8 && carried->Describe(picture, CarriedModel::Inks)) {
            copy_.emplace(InksBitmapOf(*carried));
            if (const TIEBitmap* alpha = picture.GetMatchingAlphaChannel()) copy_->GetAlphaChannel()->Assign(*alpha);
            return;
        }
        const TIEPixelFormat format = FormatToWrite(picture);
        if (format == picture.GetPixelFormat()) return;
        copy_.emplace(picture);
        copy_->SetPixelFormat(format);
    }

    const TIEBitmap& operator*() const { return copy_ ? *copy_ : original_; }

private:
    const TIEBitmap& original_;
    std::optional<TIEBitmap> copy_;
};

template <std::integral Field>
Field Fitted(std::size_t value) {
    if (std::cmp_greater(value, std::numeric_limits<Field>::max())) throw EWriteError("Too large for a PSD file");
    return static_cast<Field>(value);
}

TIEBitmap AtDisplaySize(const TIELayer& layer) {
    const TIEBitmap& bitmap = layer.GetBitmap();
    if (bitmap.IsEmpty() || layer.GetSize().isEmpty()) return {};
    TIEBitmap copy;
    if (bitmap.GetSize() == layer.GetSize()) {
        copy.Assign(bitmap);
    } else {
        copy = NewBitmapLike(bitmap, layer.GetSize());
        ResampleBitmap(bitmap, copy, layer.FilterOr(rfNone));
    }
    return copy;
}

// A file has one palette for all its layers.
void MapToPalette(TIEBitmap& bitmap, const TIEBitmap& model) {
    TIEBitmap indexes = NewBitmapLike(model, bitmap.GetSize());
    QHash<TColor, std::uint8_t> known;
    std::vector<TRGB> colors(bitmap.GetWidth());
    for (int y = 0; y < bitmap.GetHeight(); ++y) {
        ReadRowRGB(bitmap, y, colors);
        std::ranges::transform(colors, indexes.GetScanLine(y), [&](TRGB color) {
            const TColor key = ToColor(color);
            if (!known.contains(key)) known.insert(key, IENearestPaletteIndex(model.GetPalette(), color));
            return known.value(key);
        });
    }
    bitmap.AssignImage(std::move(indexes));
}

std::vector<PreparedLayer> PsdPrepareLayers(std::span<const TIELayer* const> layers, const TIEBitmap& merged) {
    std::vector<PreparedLayer> prepared;
    for (std::size_t index = 0; index < layers.size(); ++index) {
        if (layers[index]->IsMask) continue;
        PreparedLayer& layer = prepared.emplace_back(*layers[index], AtDisplaySize(*layers[index]));
        if (layer.Pixels.IsEmpty()) continue;
        if (merged.GetPixelFormat() == ie8p) MapToPalette(layer.Pixels, merged);
        layer.Pixels.SetPixelFormat(merged.GetPixelFormat());

        if (index + 1 == layers.size() || !layers[index + 1]->IsMask) continue;
        layer.MaskLayer = layers[index + 1];
        layer.Mask = AtDisplaySize(*layer.MaskLayer);
        layer.Mask.SetPixelFormat(ie8g);
    }
    return prepared;
}

// One row of a channel as the file holds it. Alpha channels and masks have 8 bits at least.
void GatherRow(const Channel& channel, int y, int depth, Bytes& row) {
    const TIEPixelFormat format = channel.Source.GetPixelFormat();
    const int step = ChannelCountOf(format);
    std::size_t index = SampleIndex(format, channel.InSource());
    row.resize(RowSize(channel.Source.GetWidth(), format == ie1g ? 1 : std::max(depth, 8)));
    const std::uint8_t* bytes = channel.Source.GetScanLine(y);
    if (depth == 16) {
        for (std::size_t i = 0; i < row.size(); i += 2, index += step) {
            const int word = format == ie8g ? bytes[index] * 257 : Load<std::uint16_t>(bytes + 2 * index);
            Store<std::uint16_t>(&row[i], word, ByteOrder::Big);
        }
        return;
    }
    const std::uint8_t toggle = SampleToggle(format, channel.InSource());
    for (std::size_t i = 0; i < row.size(); ++i, index += step) row[i] = bytes[index] ^ toggle;
}

Bytes NameField(QString name) {
    constexpr int kLongestName = 255;
    name.truncate(kLongestName);
    while (EncodeText(name).size() > kLongestName) name.chop(1);
    return EncodeText(name);
}

class Writer {
public:
    Writer(const TIEBitmap& merged, TIEProgressState& progress)
        : merged_(merged),
          mergedAlpha_(MergedAlphaOf(merged)),
          header_(HeaderFor(merged.GetSize(), merged.GetPixelFormat())),
          progress_(progress) {
        if (mergedAlpha_) ++header_.ChannelCount;
    }

    Bytes Write(std::span<const TIELayer* const> layers, const TIOParamsVals& params);

private:
    void WriteWithLength(const std::function<void()>& writeContent);
    void WriteBounds(QPoint position, QSize size);
    void WriteRecord(PreparedLayer& prepared);
    void WriteExtraData(const PreparedLayer& prepared);
    void WriteUnicodeName(const QString& name);
    void PsdWriteLayerInfo(std::span<PreparedLayer> layers);
    void PsdWriteLayerSection(std::span<PreparedLayer> layers);
    void PsdWriteChannels(std::span<const Channel> channels);

    const TIEBitmap& merged_;
    const TIEBitmap* mergedAlpha_;  // the channel behind the colours
    Header header_;
    TIEProgressState& progress_;
    ByteWriter out_{ByteOrder::Big};
};

void Writer::WriteWithLength(const std::function<void()>& writeContent) {
    const std::size_t field = out_.Size();
    out_.U32(0);
    writeContent();
    out_.Patch<std::uint32_t>(field, Fitted<std::uint32_t>(out_.Size() - field - 4));
}

void Writer::WriteBounds(QPoint position, QSize size) {
    out_.I32(position.y());
    out_.I32(position.x());
    out_.I32(ClampInt(std::int64_t{position.y()} + size.height()));
    out_.I32(ClampInt(std::int64_t{position.x()} + size.width()));
}

void Writer::WriteRecord(PreparedLayer& prepared) {
    const TIELayer& layer = prepared.Layer;
    WriteBounds(layer.GetPos(), prepared.Pixels.GetSize());
    const std::vector<Channel> channels = prepared.Channels();
    out_.U16(channels.size());
    for (const Channel& channel : channels) {
        out_.I16(channel.Id);
        prepared.LengthFields.push_back(out_.Size());
        out_.U32(0);
    }
    out_.Text(kBlockSignature);
    out_.Text("norm");
    out_.U8(layer.Transparency);
    out_.U8(0);  // not clipped by the layer below
    out_.U8(layer.Visible ? 0 : kHiddenFlag);
    out_.U8(0);
    WriteWithLength([&] { WriteExtraData(prepared); });
}

void Writer::WriteExtraData(const PreparedLayer& prepared) {
    constexpr std::uint8_t kNamePadding = 1;
    WriteWithLength([&] {
        if (!prepared.MaskLayer) return;
        WriteBounds(prepared.MaskLayer->GetPos(), prepared.Mask.GetSize());
        out_.Zeros(4);  // black outside, no flags, and padding
    });
    out_.U32(0);  // no blending ranges
    const Bytes name = NameField(prepared.Layer.Name);
    out_.U8(name.size());
    out_.Write(name);
    for (std::size_t length = 1 + name.size(); length % 4 != 0; ++length) out_.U8(kNamePadding);
    WriteUnicodeName(prepared.Layer.Name);
}

// Readers take the field of the record for a code page of their own, so a name beyond ASCII stands in full in
// "luni" too: a count of UTF-16 code units, the units, and padding to 4 bytes.
void Writer::WriteUnicodeName(const QString& name) {
    if (std::ranges::all_of(name, [](QChar c) { return c.unicode() < 0x80; })) return;
    out_.Text(kBlockSignature);
    out_.Text("luni");
    WriteWithLength([&] {
        out_.U32(Fitted<std::uint32_t>(name.size()));
        for (const QChar unit : name) out_.U16(unit.unicode());
        if (name.size() % 2 != 0) out_.U16(0);
    });
}

void Writer::PsdWriteLayerInfo(std::span<PreparedLayer> layers) {
    const auto count = Fitted<std::int16_t>(layers.size());
    out_.I16(mergedAlpha_ ? -count : count);  // negative when the merged picture has an alpha channel
    for (PreparedLayer& layer : layers) WriteRecord(layer);
    for (const PreparedLayer& layer : layers) {
        auto lengthField = layer.LengthFields.begin();
        for (const Channel& channel : layer.Channels()) {
            const std::size_t start = out_.Size();
            PsdWriteChannels({&channel, 1});
            out_.Patch<std::uint32_t>(*lengthField++, out_.Size() - start);
        }
        progress_.Advance();
    }
}

void Writer::PsdWriteLayerSection(std::span<PreparedLayer> layers) {
    if (layers.empty()) return;
    WriteWithLength([&] { PsdWriteLayerInfo(layers); });
    out_.U32(0);  // no global mask
}

// The compression, one table with the length of every row, and the rows.
void Writer::PsdWriteChannels(std::span<const Channel> channels) {
    const int height = channels.front().Source.GetHeight();
    out_.Put<Compression>(Compression::PackBits);
    std::size_t lengthField = out_.Size();
    out_.Zeros(2 * channels.size() * height);
    Bytes row;
    Bytes packed;
    for (const Channel& channel : channels) {
        for (int y = 0; y < height && !progress_.Aborted(); ++y, lengthField += 2) {
            GatherRow(channel, y, header_.Depth, row);
            packed.clear();
            TiffPackBitsEncodeRow(row, packed);
            out_.Patch<std::uint16_t>(lengthField, Fitted<std::uint16_t>(packed.size()));
            out_.Write(packed);
        }
    }
}

Bytes Writer::Write(std::span<const TIELayer* const> layers, const TIOParamsVals& params) {
    std::vector<PreparedLayer> prepared = PsdPrepareLayers(layers, merged_);
    progress_.Begin(std::ssize(prepared) + 1);
    WriteHeader(out_, header_);
    WriteWithLength([&] { out_.Write(PsdWriteColorModeData(merged_)); });
    WriteWithLength([&] { out_.Write(PsdWriteImageResources(merged_, params)); });
    WriteWithLength([&] { PsdWriteLayerSection(prepared); });

    // Readers of other programs take the merged colours of an RGB document with transparency for mixed with white,
    // and unmix them by the alpha channel that follows; mixed they show what the layers hold.
    TIEBitmap matted;
    if (mergedAlpha_ && IsMattedWithWhite(merged_.GetPixelFormat())) {
        matted.Assign(merged_);
        PsdMatteWithWhite(matted);
    }
    const TIEBitmap& colors = matted.IsEmpty() ? merged_ : matted;
    std::vector<Channel> channels;
    channels.reserve(header_.ChannelCount);
    for (int id = 0; id < merged_.GetChannelCount(); ++id) channels.push_back({id, colors});
    if (mergedAlpha_) channels.push_back({kAlphaChannel, *mergedAlpha_});
    PsdWriteChannels(channels);
    progress_.Advance();
    return out_.Take();
}

}  // namespace
}  // namespace qm::psd

namespace qm {

void PsdWriteImage(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress) {
    AbortOnFailure(progress, [&] {
        // Readers that take the transparency from the layers find it in a layer of the whole picture.
        const psd::PictureToWrite picture(bitmap, params);
        if (!psd::MergedAlphaOf(*picture)) return PsdWriteLayeredImage(stream, *picture, {}, params, progress);
        const TIELayer layer(std::make_unique<TIEBitmap>(*picture));
        const std::array<const TIELayer*, 1> layers{&layer};
        PsdWriteLayeredImage(stream, *picture, layers, params, progress);
    });
}

void PsdWriteLayeredImage(TStream& stream, const TIEBitmap& merged, std::span<const TIELayer* const> layers,
                          TIOParamsVals& params, TIEProgressState& progress) {
    if (merged.IsEmpty()) return progress.Abort(kNoPictureToSave);
    AbortOnFailure(progress, [&] {
        const psd::PictureToWrite picture(merged, params);
        const Bytes file = psd::Writer(*picture, progress).Write(layers, params);
        if (!progress.Aborted()) stream.WriteBuffer(file);
    });
}

}  // namespace qm
