#include "document/layers/layers_stream.h"

#include <algorithm>
#include <optional>
#include <set>

#include "document/document.h"
#include "document/record_fields.h"
#include "imagecore/bitmap/platform_bitmaps.h"
#include "imagecore/picture_codec.h"
#include "imagecore/streams/zlib_streams.h"
#include "platform/io/byte_reader.h"
#include "platform/io/memory_stream.h"

namespace qm {
namespace {

constexpr std::string_view kSignature = "LUMIVEXLAYERS";
constexpr std::int32_t kVersion = 6;
constexpr std::size_t kHeaderSize = 25;
constexpr int kTiffPictureFormat = 1;  // is stored as PNG

// No picture is that wide.
constexpr int kMaxCoordinate = 1 << 24;
// A lens's bitmap grows to its display size when it is drawn; all of them together by no more pixels than this.
constexpr std::int64_t kMaxLensGrowth = 1 << 26;

struct Header {
    std::int32_t Version = kVersion;
    std::int32_t PictureFormat = 0;
    std::int32_t LayerCount = 0;
};

std::optional<Header> ReadHeader(TStream& stream) {
    std::array<std::uint8_t, kHeaderSize> bytes{};
    const std::size_t length = stream.Read(bytes);
    ByteReader in(ByteView(bytes).first(length));
    if (length < kHeaderSize || !in.Accept(kSignature)) return std::nullopt;
    const Header header{in.I32(), in.I32(), in.I32()};
    return header.Version >= 1 ? std::optional(header) : std::nullopt;
}

template <typename Fields, typename Layer>
void TransferProperties(Fields fields, Layer& layer, int version) {
    fields(layer.Visible, layer.VisibleBox, layer.Transparency, layer.PosX, layer.PosY, layer.Cropped, layer.Locked);
    fields(layer.Magnify, layer.MagnifyRate, layer.MagnifyShape);
    if (version >= 3) fields(layer.MagnifySource);
    fields(layer.Operation, layer.Width, layer.Height);
    if (version >= 3) fields(layer.ResampleFilter, layer.UseResampleFilter, layer.Name, layer.UserData, layer.IsMask);
    if (version >= 4) fields(layer.Selectable);
    if (version >= 6) fields(layer.DimOutside);
}

bool IsRawFormat(int format) {
    return format == kDeflatedLayerPictures || format == kRawLayerPictures;
}

const PictureCodec& OrInstalled(const PictureCodec* codec) {
    return codec ? *codec : PictureCodec::Instance();
}

void WriteRawPicture(const TIEBitmap& bitmap, TStream& stream, bool deflated) {
    const std::int64_t lengthField = stream.GetPosition();
    stream.WriteValue<std::int32_t>(0);
    if (deflated) {
        TZCompressionStream deflater(stream, zcDefault);
        bitmap.SaveRawToStream(deflater);
        deflater.Finish();
    } else {
        bitmap.SaveRawToStream(stream);
    }
    const std::int64_t length = stream.GetPosition() - lengthField - std::int64_t{sizeof(std::int32_t)};
    if (!std::in_range<std::int32_t>(length)) throw EWriteError("The picture of a layer is too large for the file");
    PatchValue(stream, lengthField, static_cast<std::int32_t>(length));
}

void WritePicture(TIEBitmap& bitmap, TStream& stream, int format, const PictureCodec* codec) {
    if (IsRawFormat(format)) return WriteRawPicture(bitmap, stream, format == kDeflatedLayerPictures);
    const TIEPixelFormat pixels = bitmap.GetPixelFormat();
    OrInstalled(codec).Write(stream, bitmap,
                             {.FormatId = format,
                              .BitsPerSample = pixels == ie1g ? 1 : 8,
                              .SamplesPerPixel = pixels == ie1g || pixels == ie8g ? 1 : 3});
    stream.Seek(0, SeekOrigin::End);
}

void CheckGeometry(const LayerProperties& layer) {
    const auto within = [](int value, int lowest) { return value >= lowest && value <= kMaxCoordinate; };
    const bool sound = within(layer.PosX, -kMaxCoordinate) && within(layer.PosY, -kMaxCoordinate) &&
                       within(layer.Width, 0) && within(layer.Height, 0);
    if (!sound) throw CorruptInput("Impossible layer position");
}

class LayersReader {
public:
    LayersReader(TStream& stream, Header header, const PictureCodec* codec)
        : stream_(stream), header_(header), codec_(codec), budget_(stream.GetSize()) {}

    // Leaves the stream behind the record. The layer changes only when all of it could be read.
    void ReadInto(TIELayer& layer) {
        TIELayer read;
        static_cast<LayerProperties&>(read) = layer;
        TransferProperties(FieldReader(stream_), read, header_.Version);
        CheckGeometry(read);
        const auto position = stream_.ReadValue<std::int64_t>();
        const std::int64_t nextRecord = stream_.GetPosition();
        ReadPicture(position, read);
        CheckLens(read);
        stream_.SetPosition(nextRecord);

        TakePicture(layer.GetBitmap(), std::move(read.GetBitmap()));
        static_cast<LayerProperties&>(layer) = std::move(read);
        layer.ClientAreaBox = {};
    }

private:
    // Pictures that share their bytes would let a small file fill the memory.
    void ReadPicture(std::int64_t position, TIELayer& layer) {
        if (position < 0 || position >= stream_.GetSize()) throw TruncatedInput();
        if (!positions_.insert(position).second) throw CorruptInput("Two layers share a picture");
        stream_.SetPosition(position);
        const PictureReadOptions options{.FormatId = header_.PictureFormat, .NativePixelFormat = layer.IsMask};
        const bool read = IsRawFormat(header_.PictureFormat)
                              ? ReadRawPicture(layer.GetBitmap())
                              : OrInstalled(codec_).Read(stream_, layer.GetBitmap(), options);
        if (!read) throw CorruptInput("The picture of a layer is damaged");
    }

    bool ReadRawPicture(TIEBitmap& bitmap) {
        const auto length = stream_.ReadValue<std::int32_t>();
        budget_ -= length;
        if (length < 0 || budget_ < 0) throw TruncatedInput();
        TMemoryStream block(stream_.ReadBytes(length));
        if (header_.PictureFormat == kRawLayerPictures) return bitmap.LoadRawFromStream(block);
        TZDecompressionStream inflater(block);
        return bitmap.LoadRawFromStream(inflater);
    }

    void CheckLens(const TIELayer& layer) {
        if (!layer.Magnify) return;
        const QSize stored = layer.GetBitmap().GetSize();
        const QSize grown = stored.expandedTo(layer.GetSize());
        lensGrowth_ += std::int64_t{grown.width()} * grown.height() - std::int64_t{stored.width()} * stored.height();
        if (lensGrowth_ > kMaxLensGrowth) throw CorruptInput("Impossible lens size");
    }

    // The layer's bitmap stays in a platform bitmap where that can hold the picture. The move changes no sample,
    // so the picture is as full as it was read.
    static void TakePicture(TIEBitmap& bitmap, TIEBitmap&& picture) {
        if (bitmap.GetLocation() == ieTBitmap && PlatformFormatOf(picture.GetPixelFormat())) {
            const bool full = picture.Full;
            picture.SetLocation(ieTBitmap);
            picture.Full = full;
        }
        bitmap = std::move(picture);
    }

    TStream& stream_;
    Header header_;
    const PictureCodec* codec_;
    std::int64_t budget_;  // bytes that no picture has used yet
    std::int64_t lensGrowth_ = 0;
    std::set<std::int64_t> positions_;
};

}  // namespace

bool IETestLayersStream(TStream& stream) {
    const std::int64_t start = stream.GetPosition();
    const bool recognised = ReadHeader(stream).has_value();
    stream.SetPosition(start);
    return recognised;
}

void SaveLayersToStream(Document& document, TStream& stream, int pictureFormat, const PictureCodec* codec) {
    if (pictureFormat == kTiffPictureFormat) pictureFormat = kPngPictureFormat;
    FieldWriter fields(stream);
    stream.WriteBuffer(AsBytes(kSignature));
    fields(kVersion, pictureFormat, document.Layers.GetCount());

    std::vector<std::int64_t> positionFields;
    for (const TIELayer& layer : document.Layers.All()) {
        TransferProperties(fields, layer, kVersion);
        positionFields.push_back(stream.GetPosition());
        fields(Unused{sizeof(std::int64_t)});
    }
    for (int index = 0; index < document.Layers.GetCount(); ++index) {
        PatchValue(stream, positionFields[index], stream.GetPosition());
        WritePicture(document.Layers[index].GetBitmap(), stream, pictureFormat, codec);
    }
}

bool LoadLayersFromStream(Document& document, TStream& stream, const PictureCodec* codec) {
    const std::optional<Header> header = ReadHeader(stream);
    if (!header) return false;
    if (header->LayerCount < 1) throw CorruptInput("The file holds no layer");

    const SelectionCarrier carrier(document);
    LayerStack& layers = document.Layers;
    LayersReader reader(stream, *header, codec);
    reader.ReadInto(layers.Canvas());
    layers.KeepOnlyCanvas();
    while (layers.GetCount() < header->LayerCount) {
        auto layer = std::make_unique<TIELayer>();
        layer->GetBitmap().SetLocation(layers.Canvas().GetBitmap().GetLocation());
        reader.ReadInto(*layer);
        layers.Add(std::move(layer));
    }
    return true;
}

}  // namespace qm
