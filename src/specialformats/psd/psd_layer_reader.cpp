#include "specialformats/psd/psd_layer_reader.h"

#include <algorithm>
#include <span>

#include "formats/common/reading.h"
#include "platform/text_encoding.h"

namespace qm::psd {
namespace {

struct Bounds {
    QPoint Position;
    QSize Size{0, 0};
};

struct ChannelEntry {
    int Id;
    std::uint32_t Length;
};

struct LayerRecord {
    std::unique_ptr<TIELayer> Layer = std::make_unique<TIELayer>();
    QSize Size;
    Bounds Mask;
    std::vector<ChannelEntry> Channels;
};

Bounds ReadBounds(ByteReader& in) {
    constexpr int kFarthest = 1 << 28;  // leaves room for sums of positions and sizes
    std::array<int, 4> sides;
    for (int& side : sides) side = std::clamp(in.I32(), -kFarthest, kFarthest);
    const auto [top, left, bottom, right] = sides;
    return {{left, top}, {right - left, bottom - top}};
}

// A count of UTF-16 code units and the units, big-endian.
QString ReadUnicodeName(ByteReader& in) {
    const std::uint32_t count = in.U32();
    in.Require(std::int64_t{count} * 2);
    QString name(static_cast<qsizetype>(count), QChar());
    for (QChar& unit : name) unit = QChar(in.U16());
    return name;
}

// Blocks of a signature, a key, a length and data. The name in full stands in "luni", where the one of the record
// holds what a code page holds of it.
void ReadAdditionalInfo(ByteReader& in, LayerRecord& record) {
    constexpr int kBlockHeader = 12;
    while (in.Remaining() >= kBlockHeader) {
        if (!in.Accept(kBlockSignature) && !in.Accept("8B64")) return;
        const bool isName = in.Accept("luni");
        if (!isName) in.Skip(4);
        ByteReader data(in.View(in.U32()), ByteOrder::Big);
        if (isName) record.Layer->Name = ReadUnicodeName(data);
    }
}

void ReadExtraData(ByteReader& in, LayerRecord& record) {
    ByteReader mask(in.View(in.U32()), ByteOrder::Big);
    if (!mask.AtEnd()) record.Mask = ReadBounds(mask);
    in.Skip(in.U32());  // the blending ranges
    const std::uint8_t length = in.U8();
    record.Layer->Name = DecodeText(in.View(length));
    in.Skip(std::min<std::int64_t>(in.Remaining(), 3 - length % 4));  // the name pads its field to 4 bytes
    ReadAdditionalInfo(in, record);
}

LayerRecord ReadRecord(ByteReader& in) {
    LayerRecord record;
    TIELayer& layer = *record.Layer;
    const Bounds bounds = ReadBounds(in);
    layer.SetPos(bounds.Position);
    record.Size = bounds.Size;
    for (int count = in.U16(); count > 0; --count) record.Channels.push_back({in.I16(), in.U32()});
    in.Skip(8);  // the blend mode and its signature
    layer.Transparency = in.U8();
    layer.Cropped = in.U8() == 0;
    layer.Visible = (in.U8() & kHiddenFlag) == 0;
    in.Skip(1);
    ByteReader extra(in.View(in.U32()), ByteOrder::Big);
    ReadExtraData(extra, record);
    return record;
}

std::unique_ptr<TIELayer> ReadMask(ByteReader& in, const Bounds& bounds, int fileDepth) {
    auto mask = std::make_unique<TIELayer>();
    mask->SetPos(bounds.Position);
    mask->IsMask = true;
    mask->Visible = false;
    const PixelCoding coding{.Format = ie8g, .Depth = std::max(fileDepth, 8)};
    ChannelReader(in, coding, bounds.Size, 1, ChannelTarget::Layer).PsdReadImageData(0, mask->GetBitmap());
    return mask;
}

void ReadChannels(ByteReader& in, LayerRecord& record, const PixelCoding& coding, PsdLayerList& layers) {
    TIEBitmap& bitmap = record.Layer->GetBitmap();
    std::unique_ptr<TIELayer> mask;
    for (const auto [id, length] : record.Channels) {
        ByteReader data(in.View(length), ByteOrder::Big);
        if (record.Size.isEmpty()) continue;
        if (id == kMaskChannel && !record.Mask.Size.isEmpty()) {
            mask = ReadMask(data, record.Mask, coding.Depth);
        } else if (HasPlace(coding.Format, id)) {
            ChannelReader(data, coding, record.Size, 1, ChannelTarget::Layer).PsdReadImageData(id, bitmap);
        }
    }
    if (bitmap.IsEmpty()) return;
    layers.push_back(std::move(record.Layer));
    if (mask) layers.push_back(std::move(mask));
}

// Every layer is held until the last is read, each with its opacity and its mask.
void CountLayers(std::span<const LayerRecord> records, const PixelCoding& coding, TIEPixelFormat heldFormat,
                 LoadBudget::Share* share) {
    const auto areaOf = [](QSize size) { return static_cast<double>(size.width()) * size.height(); };
    double bytes = 0;
    for (const LayerRecord& record : records) {
        if (record.Size.isEmpty()) continue;
        const auto has = [&](auto test) { return std::ranges::any_of(record.Channels, test, &ChannelEntry::Id); };
        if (has([&](int id) { return id != kMaskChannel && HasPlace(coding.Format, id); })) {
            bytes += PictureBytes(record.Size, heldFormat);
        }
        if (has([&](int id) { return id != kMaskChannel && HasPlace(coding.Format, id) && id == kAlphaChannel; }) ||
            (coding.Format == ie8p && coding.TransparentIndex)) {
            bytes += areaOf(record.Size);
        }
        if (has([](int id) { return id == kMaskChannel; }) && !record.Mask.Size.isEmpty()) {
            bytes += areaOf(record.Mask.Size);
        }
    }
    const QString what = QString("The layer stack of %1 layers").arg(records.size());
    if (share) {
        *share = LoadBudget::Current().Take(LoadPart::Layers, bytes, what);
    } else {
        LoadBudget::Current().Keep(LoadPart::Layers, bytes, what);
    }
}

// Documents of 16 bits per channel leave the layer info empty and hold it, without its length, in a tagged block
// behind the global layer mask info. Finds that block's data.
bool SeekDeepLayerInfo(ByteReader& in, std::int64_t sectionEnd) {
    constexpr int kBlockHeader = 12;  // signature, key and length
    if (sectionEnd - in.Position() < 4) return false;
    in.Skip(in.U32());  // the global layer mask info
    while (sectionEnd - in.Position() >= kBlockHeader) {
        if (!in.Accept(kBlockSignature) && !in.Accept("8B64")) return false;
        const bool isLayerInfo = in.Accept("Lr16");
        if (!isLayerInfo) in.Skip(4);
        const std::uint32_t length = in.U32();
        if (isLayerInfo) return length > 0;
        in.Skip(length);
    }
    return false;
}

}  // namespace

PsdLayerList PsdReadLayers(ByteReader& in, std::int64_t sectionEnd, const PixelCoding& coding, int limit,
                           TIEProgressState& progress, TIEPixelFormat heldFormat, LoadBudget::Share* share) {
    if (in.U32() == 0 && !SeekDeepLayerInfo(in, sectionEnd)) return {};
    const int count = std::abs(in.I16());  // negative when the merged picture has transparency
    if (count > limit) return {};
    std::vector<LayerRecord> records;
    while (std::ssize(records) < count) records.push_back(ReadRecord(in));
    CountLayers(records, coding, heldFormat, share);

    PsdLayerList layers;
    progress.Begin(count);
    for (LayerRecord& record : records) {
        if (progress.Aborted()) break;
        ReadChannels(in, record, coding, layers);
        progress.Advance();
    }
    return layers;
}

}  // namespace qm::psd
