// The byte form of imaging annotations: a header, then records that begin a mark or give it a named block.
#include "imagecore/dib/packed_dib.h"
#include "metadata/annotations/imaging_annotations.h"
#include "platform/arithmetic.h"
#include "platform/io/byte_reader.h"
#include "platform/io/byte_writer.h"
#include "platform/text_encoding.h"

namespace qm {
namespace {

enum class Record : std::int32_t { DefaultBlock = 2, Mark = 5, MarkBlock = 6 };

constexpr std::size_t kNameSize = 8;
constexpr int kBlockHeaderSize = kNameSize + 4;
constexpr int kUnitScale = 1000;

constexpr std::string_view kGroupBlock = "OiGroup";
constexpr std::string_view kIndexBlock = "OiIndex";
constexpr std::string_view kDataBlock = "OiAnoDat";
constexpr std::string_view kImageBlock = "OiDIB";
constexpr std::string_view kTextBlock = "OiAnText";

struct NamedBlock {
    std::string_view Name;
    ByteView Data;
};

NamedBlock ReadNamedBlock(ByteReader& in, bool hasWideSizes) {
    const std::string_view name = AsChars(UpToZero(in.View(kNameSize)));
    const std::uint32_t size = in.U32();
    if (hasWideSizes) in.Skip(4);
    return {name, in.View(size)};
}

void ReadPoints(ByteReader& in, TIEImagingObject& mark) {
    in.Skip(4);  // the room that the writer had for points
    mark.Points.clear();
    for (int count = in.I32(); count > 0 && in.Remaining() >= 8; --count) mark.Points.push_back({in.I32(), in.I32()});
}

// Answers the scale at which the text was created.
int ReadText(ByteReader& in, TIEImagingObject& mark) {
    in.Skip(8);  // orientation, reserved
    const int scale = in.I32();
    const std::uint32_t length = in.U32();
    mark.Text = DecodeText(UpToZero(in.Peek(length)));
    return scale == 0 ? TIEImagingObject::kCreationScale : scale;
}

void ApplyBlock(const NamedBlock& block, TIEImagingObject& mark) {
    ByteReader in(block.Data);
    if (block.Name == kDataBlock && mark.IsLine()) {
        ReadPoints(in, mark);
    } else if (block.Name == kTextBlock && mark.IsText()) {
        const int scale = ReadText(in, mark);
        mark.SetFontHeight(ClampInt(std::int64_t{mark.GetFont().lfHeight} * TIEImagingObject::kCreationScale / scale));
    } else if (block.Name == kImageBlock && mark.GetType() == ImagingMarkType::EmbeddedImage) {
        if (CopyDibToBitmap(block.Data, mark.Image.emplace()) == 0) mark.Image.reset();
    }
}

void ReadMarks(ByteView block, std::vector<TIEImagingObject>& marks) {
    ByteReader in(block);
    in.Skip(4);
    const bool hasWideSizes = in.I32() == 0;
    while (!in.AtEnd()) {
        const auto record = in.Get<Record>();
        const std::uint32_t size = in.U32();
        if (record == Record::Mark) {
            TIEImagingObject mark;
            in.Read(mark.Attributes);
            marks.push_back(std::move(mark));
        } else if (record == Record::MarkBlock || record == Record::DefaultBlock) {
            const NamedBlock named = ReadNamedBlock(in, hasWideSizes);
            if (record == Record::MarkBlock && !marks.empty()) ApplyBlock(named, marks.back());
        } else {
            in.Skip(size);
        }
    }
}

void WriteNamedBlock(ByteWriter& out, Record record, std::string_view name, ByteView data) {
    out.Put<Record>(record);
    out.I32(kBlockHeaderSize);
    out.Field(AsBytes(name), kNameSize);
    out.U32(data.size());
    out.Write(data);
}

void WriteGroupAndIndex(ByteWriter& out, Record record, int index) {
    WriteNamedBlock(out, record, kGroupBlock, AsBytes(std::string("0") + '\0'));
    WriteNamedBlock(out, record, kIndexBlock, AsBytes(std::to_string(index) + '\0'));
}

Bytes PlacementData() {
    constexpr int kUnrotated = 1;
    constexpr std::size_t kSize = 56;
    ByteWriter data;
    data.I32(kUnrotated);
    data.I32(kUnitScale);
    // Horizontal and vertical, now and at creation.
    for (int i = 0; i < 4; ++i) data.I32(TFont::kPixelsPerInch);
    data.Zeros(kSize - data.Size());
    return data.Take();
}

Bytes PointData(const std::vector<QPoint>& points) {
    ByteWriter data;
    data.U32(points.size());
    data.U32(points.size());
    for (const QPoint point : points) {
        data.I32(point.x());
        data.I32(point.y());
    }
    return data.Take();
}

Bytes TextData(const QString& text) {
    const Bytes encoded = EncodeText(text);
    ByteWriter data;
    data.I32(0);  // orientation
    data.I32(kUnitScale);
    data.I32(TIEImagingObject::kCreationScale);
    data.U32(encoded.size());
    data.Field(encoded, encoded.size() + 1);
    return data.Take();
}

void WriteMark(ByteWriter& out, const TIEImagingObject& mark) {
    constexpr int kImageDpi = 200;
    const auto writeBlock = [&](std::string_view name, ByteView data) {
        WriteNamedBlock(out, Record::MarkBlock, name, data);
    };
    out.Put<Record>(Record::Mark);
    out.U32(mark.Attributes.size());
    out.Write(mark.Attributes);
    if (mark.IsLine()) {
        writeBlock(kDataBlock, PointData(mark.Points));
    } else if (mark.IsText()) {
        writeBlock(kTextBlock, TextData(mark.Text));
    } else if (mark.GetType() == ImagingMarkType::EmbeddedImage) {
        writeBlock(kDataBlock, PlacementData());
        if (mark.Image) writeBlock(kImageBlock, _CopyBitmaptoDIBEx(*mark.Image, 0, 0, 0, 0, kImageDpi, kImageDpi));
    }
}

}  // namespace

void TIEImagingAnnot::LoadFromBuffer(ByteView block) {
    if (block.empty()) return;
    std::vector<TIEImagingObject> marks;
    try {
        ReadMarks(block, marks);
    } catch (const TruncatedInput&) {
        // The marks so far are good.
    }
    for (TIEImagingObject& mark : marks) {
        if (mark.GetType() >= ImagingMarkType::EmbeddedImage) Objects.push_back(std::move(mark));
    }
    Changed = false;
}

Bytes TIEImagingAnnot::SaveToBuffer() const {
    if (Objects.empty()) return {};
    ByteWriter out;
    out.I32(0);
    out.I32(1);  // sizes take four bytes
    WriteGroupAndIndex(out, Record::DefaultBlock, 1);
    for (int index = 0; const TIEImagingObject& mark : Objects) {
        WriteMark(out, mark);
        WriteGroupAndIndex(out, Record::MarkBlock, index++);
    }
    return out.Take();
}

}  // namespace qm
