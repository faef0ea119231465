// The 32-bit format, [MS-EMF]. Comments are passed over, and with them all EMF+ records.
#include <algorithm>
#include <bit>

#include "imageio/metafile/player.h"
#include "imageio/metafile/records.h"
#include "platform/arithmetic.h"

namespace qm::metafile {
namespace {

constexpr int kRecordHeadSize = 8;
constexpr int kRectSize = 16;
constexpr int kFaceNameLength = 32;
constexpr double kFrameUnitsPerMeter = 100'000;
constexpr int kFrameUnitsPerInch = 2540;

// 2.1.1
enum RecordType : std::uint32_t {
    kPolyBezier = 2,
    kPolygon,
    kPolyline,
    kPolyBezierTo,
    kPolylineTo,
    kPolyPolyline,
    kPolyPolygon,
    kSetWindowExt,
    kSetWindowOrg,
    kSetViewportExt,
    kSetViewportOrg,
    kSetBrushOrg,
    kEof,
    kSetPixel,
    kSetMapperFlags,
    kSetMapMode,
    kSetBkMode,
    kSetPolyFillMode,
    kSetRop2,
    kSetStretchBltMode,
    kSetTextAlign,
    kSetColorAdjustment,
    kSetTextColor,
    kSetBkColor,
    kOffsetClipRgn,
    kMoveTo,
    kSetMetaRgn,
    kExcludeClipRect,
    kIntersectClipRect,
    kScaleViewportExt,
    kScaleWindowExt,
    kSaveDC,
    kRestoreDC,
    kSetWorldTransform,
    kModifyWorldTransform,
    kSelectObject,
    kCreatePen,
    kCreateBrushIndirect,
    kDeleteObject,
    kAngleArc,
    kEllipse,
    kRectangle,
    kRoundRect,
    kArc,
    kChord,
    kPie,
    kSelectPalette,
    kCreatePalette,
    kSetPaletteEntries,
    kResizePalette,
    kRealizePalette,
    kExtFloodFill,
    kLineTo,
    kArcTo,
    kPolyDraw,
    kSetArcDirection,
    kSetMiterLimit,
    kBeginPath,
    kEndPath,
    kCloseFigure,
    kFillPath,
    kStrokeAndFillPath,
    kStrokePath,
    kFlattenPath,
    kWidenPath,
    kSelectClipPath,
    kAbortPath,
    kComment = 70,
    kFillRgn,
    kFrameRgn,
    kInvertRgn,
    kPaintRgn,
    kExtSelectClipRgn,
    kBitBlt,
    kStretchBlt,
    kMaskBlt,
    kPlgBlt,
    kSetDiBitsToDevice,
    kStretchDiBits,
    kExtCreateFontIndirect,
    kExtTextOutA,
    kExtTextOutW,
    kPolyBezier16,
    kPolygon16,
    kPolyline16,
    kPolyBezierTo16,
    kPolylineTo16,
    kPolyPolyline16,
    kPolyPolygon16,
    kPolyDraw16,
    kCreateMonoBrush,
    kCreateDibPatternBrush,
    kExtCreatePen,
    kPolyTextOutA,
    kPolyTextOutW,
    kSetIcmMode,
    kCreateColorSpace,
    kSetColorSpace,
    kDeleteColorSpace,
    kGlsRecord,
    kGlsBoundedRecord,
    kPixelFormat,
    kDrawEscape,
    kExtEscape,
    kSmallTextOut = 108,
    kForceUfiMapping,
    kNamedEscape,
    kColorCorrectPalette,
    kSetIcmProfileA,
    kSetIcmProfileW,
    kAlphaBlend,
    kSetLayout,
    kTransparentBlt,
    kGradientFill = 118,
    kSetLinkedUfis,
    kSetTextJustification,
    kColorMatchToTargetW,
    kCreateColorSpaceW,
};

template <typename Number = std::int32_t>
QPointF ReadPoint(ByteReader& in) {
    return QPoint{in.Get<Number>(), in.Get<Number>()};
}

QSizeF ReadSize(ByteReader& in) {
    return QSize{in.I32(), in.I32()};
}

QRectF ReadRect(ByteReader& in) {
    return {ReadPoint(in), ReadPoint(in)};
}

QRectF ReadArea(ByteReader& in) {
    return {ReadPoint(in), ReadSize(in)};
}

QPointF ReadFactors(ByteReader& in) {
    const QPointF x = ReadPoint(in);
    const QPointF y = ReadPoint(in);
    return {x.x() / x.y(), y.x() / y.y()};
}

QTransform ReadTransform(ByteReader& in) {
    return {in.F32(), in.F32(), in.F32(), in.F32(), in.F32(), in.F32()};
}

// The records from kPolyBezier16 on hold 16-bit points.
QPolygonF ReadPoints(std::uint32_t type, ByteReader& in, std::uint32_t count) {
    QPolygonF points;
    while (points.size() < count) points << (type >= kPolyBezier16 ? ReadPoint<std::int16_t>(in) : ReadPoint(in));
    return points;
}

QPolygonF ReadFigure(std::uint32_t type, ByteReader& in) {
    in.Skip(kRectSize);
    return ReadPoints(type, in, in.U32());
}

std::vector<QPolygonF> ReadFigures(std::uint32_t type, ByteReader& in) {
    in.Skip(kRectSize);
    const std::int64_t count = in.U32();
    in.Skip(4);  // all their points
    ByteReader lengths(in.View(4 * count));
    std::vector<QPolygonF> figures;
    while (!lengths.AtEnd()) figures.push_back(ReadPoints(type, in, lengths.U32()));
    return figures;
}

Region ReadRegion(ByteReader& in) {
    in.Skip(8);
    const std::uint32_t count = in.U32();
    in.Skip(4 + kRectSize);
    Region region;
    while (region.size() < count) region << ReadRect(in);
    return region;
}

// Offsets count from the record's head.
ByteView BlockAt(ByteReader& in, std::int64_t offset, std::int64_t size) {
    if (size == 0) return {};
    const std::int64_t position = in.Position();
    in.Seek(offset - kRecordHeadSize);
    const ByteView block = in.View(size);
    in.Seek(position);
    return block;
}

ByteView ReadBlock(ByteReader& in) {
    const std::uint32_t offset = in.U32();
    return BlockAt(in, offset, in.U32());
}

struct StoredDib {
    explicit StoredDib(ByteReader& in) : Header(ReadBlock(in)), Pixels(ReadBlock(in)) {}
    Dib Read() const { return ReadDib(Header, Pixels); }

    ByteView Header;
    ByteView Pixels;
};

QString FromUtf16(ByteView bytes) {
    QString text;
    for (ByteReader in(bytes); !in.AtEnd();) text += QChar(in.U16());
    return text;
}

// Glyph numbers belong to a font that we may not have, but nearly all fonts begin with ASCII, three places on.
QString FromGlyphs(QString glyphs) {
    for (QChar& glyph : glyphs)
        glyph = QChar(glyph.unicode() >= 3 && glyph.unicode() <= 97 ? glyph.unicode() + 29 : ' ');
    return glyphs;
}

Pen ReadExtendedPen(ByteReader& in) {
    constexpr std::uint32_t kNullBrush = 1;
    constexpr std::uint32_t kMostDashes = 16;
    in.Skip(16);  // a pattern bitmap, for which the colour stands in
    Pen pen{in.U32(), double(in.U32())};
    if (!(pen.Style & Pen::kGeometric)) pen.Width = 0;
    if (in.U32() == kNullBrush) pen.Style = Pen::kNull;
    pen.Color = in.U32();
    in.Skip(4);  // hatch
    for (auto count = in.AtEnd() ? 0 : std::min(in.U32(), kMostDashes); count > 0; --count) {
        pen.Dashes << std::clamp(in.U32() / std::max(pen.Width, 1.0), 0.5, 1000.0);
    }
    if (pen.Dashes.size() % 2 != 0) pen.Dashes += QList(pen.Dashes);
    return pen;
}

DrawingObject ReadObject(std::uint32_t type, ByteReader& in) {
    switch (type) {
        case kCreatePen: return Pen{in.U32(), std::abs(ReadPoint(in).x()), in.U32()};
        case kExtCreatePen: return ReadExtendedPen(in);
        case kCreatePalette: return ReadPalette(in);
        case kCreateBrushIndirect: {
            const std::array fields{in.U32(), in.U32(), in.U32()};
            return Brush::From(fields[0], fields[1], fields[2]);
        }
        case kExtCreateFontIndirect: {
            Font font = Font::Read<std::int32_t>(in);
            font.Face.Name = FromUtf16(in.View(2 * kFaceNameLength)).section(QChar(), 0, 0);
            return font;
        }
        default: {
            in.Skip(4);  // the kind of colour table
            const QImage pattern = StoredDib(in).Read().Image;
            return Brush::From(type == kCreateMonoBrush ? pattern : pattern.convertToFormat(QImage::Format_RGB32));
        }
    }
}

QImage WithoutColor(const QImage& picture, ColorRef key) {
    const QRgb transparent = ToQColor(static_cast<TColor>(key & kWhite)).rgb();
    QImage keyed = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    auto* pixels = reinterpret_cast<QRgb*>(keyed.bits());
    std::replace(pixels, pixels + keyed.sizeInBytes() / sizeof(QRgb), transparent, QRgb{0});
    return keyed;
}

// BitBlt, StretchBlt, AlphaBlend and TransparentBlt differ in what one word means.
Blit ReadBitmapBlit(std::uint32_t type, ByteReader& in) {
    constexpr std::uint32_t kSourceHasAlpha = 1 << 24;
    in.Skip(kRectSize);
    Blit blit{ReadArea(in)};
    const std::uint32_t how = in.U32();
    const QPointF sourceOrigin = ReadPoint(in);
    const QTransform sourceTransform = ReadTransform(in);
    in.Skip(8);  // background colour, and the kind of colour table
    const StoredDib dib(in);
    const QRectF source(sourceOrigin, type == kBitBlt ? blit.Dest.size() : ReadSize(in));
    blit.Source = {sourceTransform.map(source.topLeft()), sourceTransform.map(source.bottomRight())};

    if (type == kAlphaBlend) {
        blit.Opacity = (how >> 16 & 0xFF) / 255.0;
        blit.Image = how & kSourceHasAlpha ? ReadDibWithAlpha(dib.Header, dib.Pixels) : dib.Read().Image;
    } else if (type == kTransparentBlt) {
        blit.Image = WithoutColor(dib.Read().Image, how);
    } else {
        blit.Operation = RasterOperation::FromCode(how);
        if (blit.Operation.UsesSource()) blit.Image = dib.Read().Image;
    }
    return blit;
}

Blit ReadDibBlit(std::uint32_t type, ByteReader& in) {
    in.Skip(kRectSize);
    const QPointF destOrigin = ReadPoint(in);
    Blit blit{.Source = ReadArea(in)};
    const StoredDib dib(in);
    in.Skip(4);  // the kind of colour table
    if (type == kStretchDiBits) blit.Operation = RasterOperation::FromCode(in.U32());
    blit.Dest = {destOrigin, type == kStretchDiBits ? ReadSize(in) : blit.Source.size()};
    if (blit.Operation.UsesSource()) blit.SetDib(dib.Read());
    return blit;
}

// 2.1.11
constexpr std::uint32_t kGlyphIndexes = 0x0010;
constexpr std::uint32_t kNoBox = 0x0100;
constexpr std::uint32_t kSmallCharacters = 0x0200;
constexpr std::uint32_t kAdvancePairs = 0x2000;
constexpr int kTextScalesSize = 12;

// One EmrText object, 2.2.5; its offsets count from the head of the record that holds it.
TextRun ReadText(bool isWide, ByteReader& in, const Font& font) {
    TextRun run{ReadPoint(in)};
    const std::int64_t length = in.U32();
    const ByteView text = BlockAt(in, in.U32(), isWide ? 2 * length : length);
    run.Text = isWide ? FromUtf16(text) : font.Decode(text);
    run.Options = in.U32();
    if (run.Options & kGlyphIndexes) run.Text = FromGlyphs(run.Text);
    if (!(run.Options & kNoBox)) run.Box = ReadRect(in);

    const int entrySize = run.Options & kAdvancePairs ? 8 : 4;
    const std::int64_t offset = in.AtEnd() ? 0 : in.U32();
    if (offset == 0 || offset + entrySize * length > in.Size() + kRecordHeadSize) return run;
    for (ByteReader advances(BlockAt(in, offset, entrySize * length)); !advances.AtEnd();
         advances.Skip(entrySize - 4)) {
        run.Advances.push_back(advances.I32());
    }
    return run;
}

// Bounds, graphics mode and the two scales, which only a printer minds, come before the text.
std::vector<TextRun> ReadTexts(std::uint32_t type, ByteReader& in, const Font& font) {
    const bool isWide = type == kExtTextOutW || type == kPolyTextOutW;
    in.Skip(kRectSize + kTextScalesSize);
    if (type == kExtTextOutA || type == kExtTextOutW) return {ReadText(isWide, in, font)};
    // The count comes from the file: runs are read one by one, so a count the record cannot hold ends with the record.
    const std::uint32_t count = in.U32();
    std::vector<TextRun> runs;
    for (std::uint32_t index = 0; index < count; ++index) runs.push_back(ReadText(isWide, in, font));
    return runs;
}

TextRun ReadSmallText(ByteReader& in) {
    TextRun run{ReadPoint(in)};
    const std::int64_t length = in.U32();
    run.Options = in.U32();
    in.Skip(kTextScalesSize);
    if (!(run.Options & kNoBox)) run.Box = ReadRect(in);
    const bool isSmall = run.Options & kSmallCharacters;
    run.Text = isSmall ? QString::fromLatin1(ToByteArray(in.View(length))) : FromUtf16(in.View(2 * length));
    if (run.Options & kGlyphIndexes) run.Text = FromGlyphs(run.Text);
    return run;
}

class EmfDecoder {
public:
    EmfDecoder(Player& player, QSizeF pixelsPerMeter)
        : player_(player), state_(player.State), pixelsPerMeter_(pixelsPerMeter) {}

    void Play(std::uint32_t type, ByteReader& in);

private:
    void ModifyWorldTransform(ByteReader& in);
    void SetMiterLimit(std::uint32_t word);
    void SelectClipRegion(ByteReader& in);
    void FillRegion(std::uint32_t type, ByteReader& in);
    void DrawArc(ArcShape shape, ByteReader& in);
    void DrawAngleArc(ByteReader& in);
    void PolyDraw(std::uint32_t type, ByteReader& in);
    void GradientFill(ByteReader& in);

    Player& player_;
    DeviceState& state_;
    QSizeF pixelsPerMeter_;
};

void EmfDecoder::Play(std::uint32_t type, ByteReader& in) {
    switch (type) {
        case kSaveDC: return player_.Save();
        case kRestoreDC: return player_.Restore(in.I32());
        case kSetBkMode: state_.Background = in.Get<BackgroundMode>(); return;
        case kSetRop2: state_.MixMode = in.U32(); return;
        case kSetPolyFillMode: state_.Fill = in.Get<FillMode>(); return;
        case kSetArcDirection: state_.Arcs = in.Get<ArcDirection>(); return;
        case kSetTextAlign: state_.TextAlign = in.U32(); return;
        case kSetBkColor: state_.BackgroundColor = in.U32(); return;
        case kSetTextColor: state_.TextColor = in.U32(); return;
        case kSetMiterLimit: return SetMiterLimit(in.U32());

        case kSetMapMode: return state_.Map.SetMode(in.Get<MapMode>(), pixelsPerMeter_);
        case kSetWindowOrg: state_.Map.WindowOrigin = ReadPoint(in); return;
        case kSetViewportOrg: state_.Map.ViewportOrigin = ReadPoint(in); return;
        case kSetWindowExt: return state_.Map.SetWindowExtent(ReadPoint(in));
        case kSetViewportExt: return state_.Map.SetViewportExtent(ReadPoint(in));
        case kScaleWindowExt: return state_.Map.ScaleWindowExtent(ReadFactors(in));
        case kScaleViewportExt: return state_.Map.ScaleViewportExtent(ReadFactors(in));
        case kSetWorldTransform: state_.Map.World = ReadTransform(in); return;
        case kModifyWorldTransform: return ModifyWorldTransform(in);

        case kCreatePen:
        case kExtCreatePen:
        case kCreateBrushIndirect:
        case kCreateMonoBrush:
        case kCreateDibPatternBrush:
        case kExtCreateFontIndirect:
        case kCreatePalette: {
            const std::uint32_t index = in.U32();
            return player_.Define(index, ReadObject(type, in));
        }
        case kSelectObject:
        case kSelectPalette: return player_.Select(player_.Find(in.U32()));
        case kDeleteObject: player_.Delete(in.U32()); return;

        case kIntersectClipRect: return player_.ClipTo({ReadRect(in)}, RegionMode::And);
        case kExcludeClipRect: return player_.ClipTo({ReadRect(in)}, RegionMode::Difference);
        case kOffsetClipRgn: return player_.OffsetClip(ReadPoint(in));
        case kSetMetaRgn: return player_.LimitClip();
        case kSelectClipPath: return player_.ClipToPath(in.Get<RegionMode>());
        case kExtSelectClipRgn: return SelectClipRegion(in);

        case kBeginPath: return player_.BeginPath();
        case kEndPath: return player_.EndPath();
        case kAbortPath: return player_.AbortPath();
        case kCloseFigure: return player_.CloseFigure();
        case kFillPath:
        case kStrokePath:
        case kStrokeAndFillPath: return player_.DrawPath(type != kStrokePath, type != kFillPath);

        case kMoveTo: return player_.MoveTo(ReadPoint(in));
        case kLineTo: return player_.LineTo(ReadPoint(in));
        case kPolygon:
        case kPolygon16: return player_.DrawPoly(PolyShape::Polygon, {ReadFigure(type, in)});
        case kPolyline:
        case kPolyline16: return player_.DrawPoly(PolyShape::Polyline, {ReadFigure(type, in)});
        case kPolyBezier:
        case kPolyBezier16: return player_.DrawPoly(PolyShape::Bezier, {ReadFigure(type, in)});
        case kPolylineTo:
        case kPolylineTo16: return player_.DrawPoly(PolyShape::PolylineTo, {ReadFigure(type, in)});
        case kPolyBezierTo:
        case kPolyBezierTo16: return player_.DrawPoly(PolyShape::BezierTo, {ReadFigure(type, in)});
        case kPolyPolygon:
        case kPolyPolygon16: return player_.DrawPoly(PolyShape::Polygon, ReadFigures(type, in));
        case kPolyPolyline:
        case kPolyPolyline16: return player_.DrawPoly(PolyShape::Polyline, ReadFigures(type, in));
        case kPolyDraw:
        case kPolyDraw16: return PolyDraw(type, in);
        case kRectangle: return player_.DrawRectangle(ReadRect(in));
        case kEllipse: return player_.DrawEllipse(ReadRect(in));
        case kArc: return DrawArc(ArcShape::Arc, in);
        case kArcTo: return DrawArc(ArcShape::ArcTo, in);
        case kChord: return DrawArc(ArcShape::Chord, in);
        case kPie: return DrawArc(ArcShape::Pie, in);
        case kAngleArc: return DrawAngleArc(in);
        case kFillRgn:
        case kPaintRgn: return FillRegion(type, in);
        case kGradientFill: return GradientFill(in);
        case kRoundRect: {
            const QRectF box = ReadRect(in);
            return player_.DrawRectangle(box, ReadPoint(in));
        }
        case kSetPixel: {
            const QPointF point = ReadPoint(in);
            return player_.SetPixel(point, in.U32());
        }

        case kExtTextOutA:
        case kExtTextOutW:
        case kPolyTextOutA:
        case kPolyTextOutW: {
            for (const TextRun& run : ReadTexts(type, in, state_.CurrentFont)) player_.DrawText(run);
            return;
        }
        case kSmallTextOut: return player_.DrawText(ReadSmallText(in));

        case kBitBlt:
        case kStretchBlt:
        case kAlphaBlend:
        case kTransparentBlt: return player_.DrawBlit(ReadBitmapBlit(type, in));
        case kStretchDiBits:
        case kSetDiBitsToDevice: return player_.DrawBlit(ReadDibBlit(type, in));

        // What docs/video-and-metafiles.md lists as passed over. It ends as a number of no record does, but is named.
        // NOLINTNEXTLINE(bugprone-branch-clone)
        case kExtFloodFill:
        case kFrameRgn:
        case kInvertRgn:
        case kMaskBlt:
        case kPlgBlt:
        case kWidenPath:
        case kFlattenPath:
        case kGlsRecord:
        case kGlsBoundedRecord:
        case kPixelFormat:
        case kDrawEscape:
        case kExtEscape:
        case kNamedEscape:
        case kSetBrushOrg:
        case kSetStretchBltMode:
        case kSetColorAdjustment:
        case kSetTextJustification:
        case kSetLayout:
        case kSetPaletteEntries:
        case kResizePalette:
        case kRealizePalette:
        case kSetIcmMode:
        case kCreateColorSpace:
        case kCreateColorSpaceW:
        case kSetColorSpace:
        case kDeleteColorSpace:
        case kColorCorrectPalette:
        case kColorMatchToTargetW:
        case kSetIcmProfileA:
        case kSetIcmProfileW:
        case kSetMapperFlags:
        case kForceUfiMapping:
        case kSetLinkedUfis: return;
        default: return;  // no record of the format
    }
}

void EmfDecoder::ModifyWorldTransform(ByteReader& in) {
    enum Mode : std::uint32_t { kIdentity = 1, kBefore, kAfter, kReplace };
    const QTransform change = ReadTransform(in);
    QTransform& world = state_.Map.World;
    switch (in.U32()) {
        case kIdentity: world = {}; break;
        case kBefore: world = change * world; break;
        case kAfter: world = world * change; break;
        case kReplace: world = change; break;
    }
}

// Some writers store an integer, and others a float.
void EmfDecoder::SetMiterLimit(std::uint32_t word) {
    constexpr std::uint32_t kLargest = 1000;
    const double limit = word <= kLargest ? word : std::bit_cast<float>(word);
    if (limit >= 1 && limit <= kLargest) state_.MiterLimit = limit;
}

void EmfDecoder::SelectClipRegion(ByteReader& in) {
    const bool hasRegion = in.U32() != 0;
    const auto mode = in.Get<RegionMode>();
    if (hasRegion) return player_.ClipToDeviceRegion(ReadRegion(in), mode);
    if (mode == RegionMode::Copy) player_.ResetClip();
}

void EmfDecoder::FillRegion(std::uint32_t type, ByteReader& in) {
    in.Skip(kRectSize + 4);
    const DrawingObject brush = type == kFillRgn ? player_.Find(in.U32()) : state_.CurrentBrush;
    player_.FillRegion(ReadRegion(in), brush);
}

void EmfDecoder::DrawArc(ArcShape shape, ByteReader& in) {
    const QRectF box = ReadRect(in);
    const QPointF start = ReadPoint(in);
    player_.DrawArc(shape, box, start, ReadPoint(in));
}

void EmfDecoder::DrawAngleArc(ByteReader& in) {
    const QPointF center = ReadPoint(in);
    const double radius = in.U32();
    const double start = in.F32();
    const double sweep = std::clamp(in.F32(), -360.0F, 360.0F);
    if (!std::isfinite(start + sweep)) return;
    const QPointF corner(radius, radius);
    player_.ArcTo({center - corner, center + corner}, std::fmod(start, 360), sweep);
}

void EmfDecoder::PolyDraw(std::uint32_t type, ByteReader& in) {
    enum Command : std::uint8_t { kClose = 1, kLine = 2, kBezier = 4, kMove = 6 };
    const QPolygonF points = ReadFigure(type, in);
    const ByteView commands = in.View(points.size());
    QPointF figureStart = state_.Position;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const int command = commands[i] & ~kClose;
        if (command == kMove) {
            figureStart = points[i];
            player_.MoveTo(figureStart);
        } else if (command == kBezier && i + 2 < points.size()) {
            player_.DrawPoly(PolyShape::BezierTo, {points.mid(i, 3)});
            i += 2;
        } else {
            player_.LineTo(points[i]);
        }
        if (!(commands[i] & kClose)) continue;
        player_.LineTo(figureStart);
        player_.CloseFigure();
    }
}

void EmfDecoder::GradientFill(ByteReader& in) {
    enum Mode : std::uint32_t { kAcross, kDown, kTriangles };
    in.Skip(kRectSize);
    const auto [vertexCount, shapeCount, mode] = std::array{in.U32(), in.U32(), in.U32()};
    std::vector<ColoredPoint> vertices;
    while (vertices.size() < vertexCount) {
        const QPointF position = ReadPoint(in);
        const std::array channels{in.U16(), in.U16(), in.U16(), in.U16()};
        vertices.push_back({position, qRgb(channels[0] >> 8, channels[1] >> 8, channels[2] >> 8)});
    }
    const auto nextVertex = [&] {
        const std::uint32_t index = in.U32();
        if (index >= vertices.size()) throw CorruptInput("A gradient names a vertex it lacks");
        return vertices[index];
    };
    for (std::uint32_t shape = 0; shape < shapeCount; ++shape) {
        const ColoredPoint first = nextVertex();
        const ColoredPoint last = nextVertex();
        if (mode == kTriangles) {
            player_.DrawShadedTriangle({first, last, nextVertex()});
            continue;
        }
        const QRectF box(first.Position, last.Position);
        player_.DrawShadedTriangle({first, last, {box.topRight(), mode == kAcross ? last.Color : first.Color}});
        player_.DrawShadedTriangle({first, last, {box.bottomLeft(), mode == kAcross ? first.Color : last.Color}});
    }
}

void ReadHeader(ByteReader& in, Contents& contents) {
    in.Skip(kRectSize);
    const QRectF frame = ReadRect(in);
    if (!in.Accept(" EMF")) throw CorruptInput("Metafile is not valid");
    in.Skip(28);  // version, counts and description
    const QSizeF pixels = ReadSize(in);
    const QSizeF meters = ReadSize(in) / 1000;
    const auto density = [](double dots, double length) {
        return dots > 0 && length > 0 ? dots / length : kPixelsPerInch * kFrameUnitsPerMeter / kFrameUnitsPerInch;
    };
    contents.PixelsPerMeter = {density(pixels.width(), meters.width()), density(pixels.height(), meters.height())};
    const QSizeF scale = contents.PixelsPerMeter / kFrameUnitsPerMeter;
    contents.Frame = QTransform::fromScale(scale.width(), scale.height()).mapRect(frame);
    const auto toPixels = [](double length) {
        return MulDiv(Trunc(std::abs(length)), kPixelsPerInch, kFrameUnitsPerInch);
    };
    contents.Size = {toPixels(frame.width()), toPixels(frame.height())};
}

Record ReadRecord(ByteReader& in) {
    const std::uint32_t type = in.U32();
    const std::int64_t size = in.U32();
    if (size < kRecordHeadSize) throw CorruptInput(kMalformedRecord);
    return {type, in.ReadBytes(size - kRecordHeadSize)};
}

}  // namespace

Contents ReadEmf(ByteReader& in) {
    Contents contents{.Enhanced = true};
    const Record header = ReadRecord(in);
    ByteReader headerFields(header.Parameters);
    ReadHeader(headerFields, contents);
    for (Record record = ReadRecord(in); record.Type != kEof; record = ReadRecord(in)) {
        if (record.Type != kComment) contents.Records.push_back(std::move(record));
    }
    return contents;
}

void PlayEmf(const Contents& contents, Player& player) {
    player.ShowDeviceArea(contents.Frame);
    EmfDecoder decoder(player, contents.PixelsPerMeter);
    ForEachRecord(contents, player, [&](std::uint32_t type, ByteReader& in) { decoder.Play(type, in); });
}

}  // namespace qm::metafile
