// The 16-bit format, [MS-WMF]. Most records hold their arguments last to first, so y comes before x.
#include <set>

#include "imageio/metafile/player.h"
#include "imageio/metafile/records.h"
#include "platform/arithmetic.h"
#include "platform/text_encoding.h"

namespace qm::metafile {
namespace {

constexpr std::string_view kPlaceableKey = "\xD7\xCD\xC6\x9A";
constexpr int kHeaderWords = 9;
constexpr int kRecordHeadWords = 3;
constexpr int kFaceNameLength = 32;
// The metric and English mapping modes measure the picture at its own resolution.
constexpr double kPixelsPerMeter = kPixelsPerInch / 0.0254;

// 2.1.1.1
enum RecordType : std::uint32_t {
    kEof = 0x0000,
    kSaveDC = 0x001E,
    kRealizePalette = 0x0035,
    kSetPalEntries = 0x0037,
    kCreatePalette = 0x00F7,
    kSetBkMode = 0x0102,
    kSetMapMode = 0x0103,
    kSetRop2 = 0x0104,
    kSetRelAbs = 0x0105,
    kSetPolyFillMode = 0x0106,
    kSetStretchBltMode = 0x0107,
    kSetTextCharExtra = 0x0108,
    kRestoreDC = 0x0127,
    kInvertRegion = 0x012A,
    kPaintRegion = 0x012B,
    kSelectClipRegion = 0x012C,
    kSelectObject = 0x012D,
    kSetTextAlign = 0x012E,
    kResizePalette = 0x0139,
    kDibCreatePatternBrush = 0x0142,
    kSetLayout = 0x0149,
    kDeleteObject = 0x01F0,
    kCreatePatternBrush = 0x01F9,
    kSetBkColor = 0x0201,
    kSetTextColor = 0x0209,
    kSetTextJustification = 0x020A,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kSetViewportOrg = 0x020D,
    kSetViewportExt = 0x020E,
    kOffsetWindowOrg = 0x020F,
    kOffsetViewportOrg = 0x0211,
    kLineTo = 0x0213,
    kMoveTo = 0x0214,
    kOffsetClipRgn = 0x0220,
    kFillRegion = 0x0228,
    kSetMapperFlags = 0x0231,
    kSelectPalette = 0x0234,
    kCreatePenIndirect = 0x02FA,
    kCreateFontIndirect = 0x02FB,
    kCreateBrushIndirect = 0x02FC,
    kPolygon = 0x0324,
    kPolyline = 0x0325,
    kScaleWindowExt = 0x0410,
    kScaleViewportExt = 0x0412,
    kExcludeClipRect = 0x0415,
    kIntersectClipRect = 0x0416,
    kEllipse = 0x0418,
    kFloodFill = 0x0419,
    kRectangle = 0x041B,
    kSetPixel = 0x041F,
    kFrameRegion = 0x0429,
    kAnimatePalette = 0x0436,
    kTextOut = 0x0521,
    kPolyPolygon = 0x0538,
    kExtFloodFill = 0x0548,
    kRoundRect = 0x061C,
    kPatBlt = 0x061D,
    kEscape = 0x0626,
    kCreateRegion = 0x06FF,
    kArc = 0x0817,
    kPie = 0x081A,
    kChord = 0x0830,
    kBitBlt = 0x0922,
    kDibBitBlt = 0x0940,
    kExtTextOut = 0x0A32,
    kStretchBlt = 0x0B23,
    kDibStretchBlt = 0x0B41,
    kSetDibToDev = 0x0D33,
    kStretchDib = 0x0F43,
};

QPointF ReadXY(ByteReader& in) {
    return QPoint{in.I16(), in.I16()};
}

QPointF ReadYX(ByteReader& in) {
    return ReadXY(in).transposed();
}

QRectF ReadRect(ByteReader& in) {
    return {ReadXY(in), ReadXY(in)};
}

QRectF ReadReversedRect(ByteReader& in) {
    const QPointF bottomRight = ReadYX(in);
    return {ReadYX(in), bottomRight};
}

// Height, width, y, x.
QRectF ReadArea(ByteReader& in) {
    const QPointF size = ReadYX(in);
    return {ReadYX(in), QSizeF(size.x(), size.y())};
}

QPointF ReadFactors(ByteReader& in) {
    const QPointF y = ReadXY(in);
    const QPointF x = ReadXY(in);
    return {x.y() / x.x(), y.y() / y.x()};
}

QPolygonF ReadPoints(ByteReader& in, int count) {
    QPolygonF points;
    while (points.size() < count) points << ReadXY(in);
    return points;
}

std::vector<QPolygonF> ReadPolygons(ByteReader& in) {
    ByteReader counts(in.View(2 * in.U16()));
    std::vector<QPolygonF> polygons;
    while (!counts.AtEnd()) polygons.push_back(ReadPoints(in, counts.U16()));
    return polygons;
}

Region ReadRegion(ByteReader& in) {
    in.Skip(10);
    int scans = in.I16();
    in.Skip(10);  // the longest scan, and the bounds
    Region region;
    for (; scans > 0; --scans) {
        const int edges = in.U16();
        const QPointF rows = ReadXY(in);
        for (const QPointF columns : ReadPoints(in, edges / 2)) {
            region << QRectF(QPointF(columns.x(), rows.x()), QPointF(columns.y(), rows.y()));
        }
        in.Skip(2);  // the count once more
    }
    return region;
}

// 2.2.2.1. Only one of a single bit can be read without knowing the device that it was made for.
QImage ReadDeviceBitmap(ByteReader& in, int gapBeforeBits) {
    in.Skip(2);
    const QPoint size = ReadXY(in).toPoint();
    const int stride = in.U16();
    if (!in.Accept("\1\1") || size.x() < 1 || size.y() < 1 || stride * 8 < size.x()) {
        throw CorruptInput("Unsupported device bitmap in the metafile");
    }
    in.Skip(gapBeforeBits);
    const ByteView bits = in.View(std::int64_t{stride} * size.y());
    QImage image = QImage(bits.data(), size.x(), size.y(), stride, QImage::Format_Mono).copy();
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    return image;
}

Dib ReadTrailingDib(ByteReader& in) {
    return ReadDib(in.View(in.Remaining()));
}

DrawingObject ReadObject(std::uint32_t type, ByteReader& in) {
    switch (type) {
        case kCreatePenIndirect: return Pen{in.U16(), std::abs(ReadXY(in).x()), in.U32()};
        case kCreateBrushIndirect: {
            const std::uint32_t style = in.U16();
            const ColorRef color = in.U32();
            return Brush::From(style, color, in.AtEnd() ? 0 : in.U16());
        }
        case kCreateFontIndirect: {
            Font font = Font::Read<std::int16_t>(in);
            font.Face.Name = DecodeLegacy(UpToZero(in.Peek(kFaceNameLength)), CodePageOfCharset(font.Face.Charset));
            return font;
        }
        case kDibCreatePatternBrush: {
            constexpr int kDevicePattern = 3;
            const bool keepsColors = in.U16() != kDevicePattern;
            in.Skip(2);
            const QImage pattern = ReadTrailingDib(in).Image;
            return Brush::From(keepsColors ? pattern.convertToFormat(QImage::Format_RGB32) : pattern);
        }
        case kCreatePatternBrush: return Brush::From(ReadDeviceBitmap(in, 22));
        case kCreatePalette: return ReadPalette(in);
        default: return ReadRegion(in);
    }
}

class WmfDecoder {
public:
    explicit WmfDecoder(Player& player) : player_(player), state_(player.State) {}

    void Play(std::uint32_t type, ByteReader& in);

private:
    void CreateObject(std::uint32_t type, ByteReader& in);
    void DeleteObject(std::uint32_t index);
    void SelectClipRegion(const DrawingObject& region);
    void FillRegion(std::uint32_t type, ByteReader& in);
    void DrawArc(ArcShape shape, ByteReader& in);
    void TextOut(ByteReader& in);
    void ExtTextOut(ByteReader& in);
    void BlitBitmap(std::uint32_t type, ByteReader& in);
    void BlitDib(std::uint32_t type, ByteReader& in);

    Player& player_;
    DeviceState& state_;
    std::uint32_t indexesUsed_ = 0;
    std::set<std::uint32_t> freedIndexes_;
};

void WmfDecoder::Play(std::uint32_t type, ByteReader& in) {
    switch (type) {
        case kSaveDC: return player_.Save();
        case kRestoreDC: return player_.Restore(in.I16());
        case kSetBkMode: state_.Background = BackgroundMode{in.U16()}; return;
        case kSetRop2: state_.MixMode = in.U16(); return;
        case kSetPolyFillMode: state_.Fill = FillMode{in.U16()}; return;
        case kSetTextAlign: state_.TextAlign = in.U16(); return;
        case kSetBkColor: state_.BackgroundColor = in.U32(); return;
        case kSetTextColor: state_.TextColor = in.U32(); return;

        // The viewport counts in pixels of the picture, which a placeable header makes its own.
        case kSetMapMode: return state_.Map.SetMode(MapMode{in.U16()}, {kPixelsPerMeter, kPixelsPerMeter});
        case kSetWindowOrg: state_.Map.WindowOrigin = ReadYX(in); return;
        case kSetViewportOrg: state_.Map.ViewportOrigin = ReadYX(in); return;
        case kOffsetWindowOrg: state_.Map.WindowOrigin += ReadYX(in); return;
        case kOffsetViewportOrg: state_.Map.ViewportOrigin += ReadYX(in); return;
        case kSetWindowExt: return state_.Map.SetWindowExtent(ReadYX(in));
        case kSetViewportExt: return state_.Map.SetViewportExtent(ReadYX(in));
        case kScaleWindowExt: return state_.Map.ScaleWindowExtent(ReadFactors(in));
        case kScaleViewportExt: return state_.Map.ScaleViewportExtent(ReadFactors(in));

        case kCreatePenIndirect:
        case kCreateBrushIndirect:
        case kCreateFontIndirect:
        case kDibCreatePatternBrush:
        case kCreatePatternBrush:
        case kCreatePalette:
        case kCreateRegion: return CreateObject(type, in);
        case kSelectObject:
        case kSelectPalette: return player_.Select(player_.Find(in.U16()));
        case kDeleteObject: return DeleteObject(in.U16());

        case kIntersectClipRect: return player_.ClipTo({ReadReversedRect(in)}, RegionMode::And);
        case kExcludeClipRect: return player_.ClipTo({ReadReversedRect(in)}, RegionMode::Difference);
        case kOffsetClipRgn: return player_.OffsetClip(ReadYX(in));
        case kSelectClipRegion: return SelectClipRegion(player_.Find(in.U16()));

        case kMoveTo: return player_.MoveTo(ReadYX(in));
        case kLineTo: return player_.LineTo(ReadYX(in));
        case kPolygon: return player_.DrawPoly(PolyShape::Polygon, {ReadPoints(in, in.U16())});
        case kPolyline: return player_.DrawPoly(PolyShape::Polyline, {ReadPoints(in, in.U16())});
        case kPolyPolygon: return player_.DrawPoly(PolyShape::Polygon, ReadPolygons(in));
        case kRectangle: return player_.DrawRectangle(ReadReversedRect(in));
        case kEllipse: return player_.DrawEllipse(ReadReversedRect(in));
        case kArc: return DrawArc(ArcShape::Arc, in);
        case kPie: return DrawArc(ArcShape::Pie, in);
        case kChord: return DrawArc(ArcShape::Chord, in);
        case kPaintRegion:
        case kFillRegion: return FillRegion(type, in);
        case kRoundRect: {
            const QPointF corner = ReadYX(in);
            return player_.DrawRectangle(ReadReversedRect(in), corner);
        }
        case kSetPixel: {
            const ColorRef color = in.U32();
            return player_.SetPixel(ReadYX(in), color);
        }

        case kTextOut: return TextOut(in);
        case kExtTextOut: return ExtTextOut(in);

        case kPatBlt: {
            const auto operation = RasterOperation::FromCode(in.U32());
            return player_.DrawBlit({.Dest = ReadArea(in), .Operation = operation});
        }
        case kBitBlt:
        case kStretchBlt:
        case kDibBitBlt:
        case kDibStretchBlt: return BlitBitmap(type, in);
        case kStretchDib:
        case kSetDibToDev: return BlitDib(type, in);

        // What docs/video-and-metafiles.md lists as passed over. It ends as a number of no record does, but is named.
        // NOLINTNEXTLINE(bugprone-branch-clone)
        case kFloodFill:
        case kExtFloodFill:
        case kFrameRegion:
        case kInvertRegion:
        case kSetPalEntries:
        case kResizePalette:
        case kAnimatePalette:
        case kRealizePalette:
        case kSetTextCharExtra:
        case kSetTextJustification:
        case kSetStretchBltMode:
        case kSetLayout:
        case kSetMapperFlags:
        case kSetRelAbs:
        case kEscape: return;
        default: return;  // no record of the format
    }
}

// An object takes the lowest free index, even if it turns out to be damaged.
void WmfDecoder::CreateObject(std::uint32_t type, ByteReader& in) {
    const std::uint32_t index =
        freedIndexes_.empty() ? indexesUsed_++ : freedIndexes_.extract(freedIndexes_.begin()).value();
    player_.Define(index, {});
    player_.Define(index, ReadObject(type, in));
}

void WmfDecoder::DeleteObject(std::uint32_t index) {
    if (player_.Delete(index)) freedIndexes_.insert(index);
}

void WmfDecoder::SelectClipRegion(const DrawingObject& region) {
    std::holds_alternative<Region>(region) ? player_.Select(region) : player_.ResetClip();
}

void WmfDecoder::FillRegion(std::uint32_t type, ByteReader& in) {
    const DrawingObject region = player_.Find(in.U16());
    if (!std::holds_alternative<Region>(region)) return;
    player_.FillRegion(std::get<Region>(region), type == kFillRegion ? player_.Find(in.U16()) : state_.CurrentBrush);
}

void WmfDecoder::DrawArc(ArcShape shape, ByteReader& in) {
    const QPointF end = ReadYX(in);
    const QPointF start = ReadYX(in);
    player_.DrawArc(shape, ReadReversedRect(in), start, end);
}

void WmfDecoder::TextOut(ByteReader& in) {
    const int length = in.U16();
    const QString text = state_.CurrentFont.Decode(in.View(length));
    in.Skip(length % 2);
    player_.DrawText({ReadYX(in), text});
}

void WmfDecoder::ExtTextOut(ByteReader& in) {
    TextRun run{ReadYX(in)};
    const int length = in.U16();
    run.Options = in.U16();
    if (run.Options & (TextRun::kOpaque | TextRun::kClipped)) run.Box = ReadRect(in);
    run.Text = state_.CurrentFont.Decode(in.View(length));
    if (in.Remaining() >= length % 2 + 2 * length) {
        in.Skip(length % 2);
        while (std::ssize(run.Advances) < length) run.Advances.push_back(in.I16());
    }
    player_.DrawText(run);
}

void WmfDecoder::BlitBitmap(std::uint32_t type, ByteReader& in) {
    // The high byte of the type is the number of words in a record without a bitmap, one of them unused.
    const bool hasBitmap = in.Size() != 2 * (type >> 8);
    const bool stretches = type == kStretchBlt || type == kDibStretchBlt;
    Blit blit{.Operation = RasterOperation::FromCode(in.U32())};
    blit.Source = stretches ? ReadArea(in) : QRectF(ReadYX(in), QSizeF());
    if (!hasBitmap) in.Skip(2);
    blit.Dest = ReadArea(in);
    if (!stretches) blit.Source.setSize(blit.Dest.size());
    if (hasBitmap && blit.Operation.UsesSource()) {
        blit.Image = type == kBitBlt || type == kStretchBlt ? ReadDeviceBitmap(in, 0) : ReadTrailingDib(in).Image;
    }
    player_.DrawBlit(blit);
}

void WmfDecoder::BlitDib(std::uint32_t type, ByteReader& in) {
    Blit blit;
    if (type == kStretchDib) {
        blit.Operation = RasterOperation::FromCode(in.U32());
        in.Skip(2);  // the kind of colour table
        blit.Source = ReadArea(in);
        blit.Dest = ReadArea(in);
    } else {
        in.Skip(6);  // the same, and which rows are present
        const QPointF source = ReadYX(in);
        blit.Dest = ReadArea(in);
        blit.Source = {source, blit.Dest.size()};
    }
    if (blit.Operation.UsesSource()) blit.SetDib(ReadTrailingDib(in));
    player_.DrawBlit(blit);
}

// Without a placeable header the picture is the first window that the file sets up.
void TakeFrameFromWindow(Contents& contents) {
    const auto record = std::ranges::find(contents.Records, kSetWindowExt, &Record::Type);
    if (record == contents.Records.end()) return;
    ByteReader in(record->Parameters);
    contents.Frame = {{0, 0}, ReadYX(in)};
    contents.Size = contents.Frame.normalized().size().toSize();
}

void ReadPlaceableHeader(ByteReader& in, Contents& contents) {
    in.Skip(2);
    contents.Frame = ReadRect(in);
    const int unitsPerInch = in.U16();
    in.Skip(6);  // reserved, and a checksum that many writers get wrong
    const QSize units = contents.Frame.normalized().size().toSize();
    const auto pixels = [&](int length) {
        return unitsPerInch ? MulDiv(length, kPixelsPerInch, unitsPerInch) : length;
    };
    contents.Size = {pixels(units.width()), pixels(units.height())};
}

}  // namespace

Contents ReadWmf(ByteReader& in) {
    Contents contents;
    const bool placeable = in.Accept(kPlaceableKey);
    if (placeable) ReadPlaceableHeader(in, contents);

    const std::int64_t start = in.Position();
    if (in.U16() > 2 || in.U16() != kHeaderWords) throw CorruptInput("Metafile is not valid");
    in.Skip(2);
    const std::int64_t end = start + 2 * std::int64_t{in.U32()};
    in.Skip(8);
    // Some writers give a wrong size, and others leave out the last record.
    while (in.Position() < end || !in.AtEnd()) {
        const std::int64_t words = in.U32();
        const std::uint32_t type = in.U16();
        if (type == kEof) break;
        if (words < kRecordHeadWords) throw CorruptInput(kMalformedRecord);
        contents.Records.push_back({type, in.ReadBytes(2 * (words - kRecordHeadWords))});
    }
    if (!placeable) TakeFrameFromWindow(contents);
    return contents;
}

void PlayWmf(const Contents& contents, Player& player) {
    player.BoxesExcludeFarEdges = true;
    player.ShowDeviceArea({{0, 0}, contents.Size});
    Mapping& map = player.State.Map;
    map.SetMode(MapMode::Anisotropic, {});
    map.WindowOrigin = contents.Frame.topLeft();
    map.SetWindowExtent({contents.Frame.width(), contents.Frame.height()});
    map.SetViewportExtent(QPoint(contents.Size.width(), contents.Size.height()));

    WmfDecoder decoder(player);
    ForEachRecord(contents, player, [&](std::uint32_t type, ByteReader& in) { decoder.Play(type, in); });
}

}  // namespace qm::metafile
