#include "document/objects/record_stream.h"

#include <algorithm>
#include <cmath>

#include "document/objects/object_geometry.h"
#include "document/record_fields.h"
#include "document/text/stored_text.h"
#include "imagecore/library/load_budget.h"
#include "platform/errors.h"
#include "platform/io/stream.h"

namespace qm {
namespace {

// Moves fields to or from a stream, so that one description of the layout serves both directions.
class Fields {
public:
    static Fields Reading(TStream& stream, char version) { return {stream, version, true}; }
    static Fields Writing(TStream& stream) { return {stream, kObjectVersion, false}; }

    bool IsReading() const { return reading_; }
    bool Since(char version) const { return version_ >= version; }
    TStream& Stream() { return stream_; }

    void operator()(auto&... values) { (Move(values), ...); }

    // The next list or block that is read is counted in the load's budget before its memory is taken: `bytesEach`
    // for each of its elements, for `part`, under the name `what` with %1 for the count. Otherwise a block counts as
    // its bytes among the objects.
    Fields& Counted(LoadPart part, const char* what, double bytesEach) {
        charge_ = {part, what, bytesEach};
        return *this;
    }

    // Elements whose count is known. A list that is read grows only with what really arrives.
    template <typename T>
    void Elements(std::vector<T>& list, std::size_t count) {
        if (reading_) Charge(count, sizeof(T));
        if constexpr (std::same_as<T, QPoint>) {
            if (reading_) return ReadPoints(list, count);
        }
        for (std::size_t i = 0; i < count; ++i) Move(reading_ ? list.emplace_back() : list[i]);
    }

private:
    Fields(TStream& stream, char version, bool reading) : stream_(stream), version_(version), reading_(reading) {}

    void Move(auto& value) { reading_ ? FieldReader{stream_}(value) : FieldWriter{stream_}(value); }

    // Texts are held decoded as well, in two bytes a character.
    void Move(Bytes& block) { reading_ ? (void)(block = ReadBlock(1)) : FieldWriter{stream_}(block); }
    void Move(QString& text) { reading_ ? (void)(text = DecodeText(ReadBlock(3))) : FieldWriter{stream_}(text); }

    Bytes ReadBlock(double bytesEach) {
        const auto length = static_cast<std::size_t>(std::max(stream_.ReadValue<std::int32_t>(), 0));
        Charge(length, bytesEach);
        return stream_.ReadBytes(length);
    }

    // A block at a time, since a polyline may have millions.
    void ReadPoints(std::vector<QPoint>& list, std::size_t count) {
        constexpr std::size_t kPointsOfABlock = 65536;
        constexpr std::size_t kStoredPoint = 2 * sizeof(std::int32_t);
        while (list.size() < count) {
            const Bytes block = stream_.ReadBytes(std::min(kPointsOfABlock, count - list.size()) * kStoredPoint);
            for (std::size_t at = 0; at < block.size(); at += kStoredPoint) {
                list.emplace_back(Load<std::int32_t>(&block[at]),
                                  Load<std::int32_t>(&block[at + sizeof(std::int32_t)]));
            }
        }
    }

    void Charge(std::size_t count, double bytesEach) {
        const Charging charge = std::exchange(charge_, {});
        const double each = charge.What ? charge.BytesEach : bytesEach;
        LoadBudget::Current().Keep(charge.Part, static_cast<double>(count) * each,
                                   QString(charge.What ? charge.What : "A block of %1 bytes of an object").arg(count));
    }
    void Move(QPointF& point) { (*this)(point.rx(), point.ry()); }
    void Move(TRGB& color) { (*this)(color.B, color.G, color.R); }

    void Move(TIEVObjFlags& flags) {
        auto bits = static_cast<std::uint8_t>(flags.Bits());
        Move(bits);
        flags = TIEVObjFlags::FromBits(bits);
    }

    // A negative count stands for none. A block of bytes has the same form, and is moved at once.
    template <typename T>
    void Move(std::vector<T>& list) requires(!std::same_as<T, std::uint8_t>) {
        auto count = static_cast<std::int32_t>(list.size());
        Move(count);
        Elements(list, std::max(count, 0));
    }

    void Move(std::optional<TLogFont>& font) {
        bool present = font.has_value();
        Move(present);
        if (!present) return;
        if (reading_) {
            font = TLogFont::Unpack(stream_.ReadBytes(TLogFont::kStoredSize));
        } else {
            stream_.WriteBuffer(font->Pack());
        }
    }

    void Move(TIEVCharFormat& format) {
        if (reading_) {
            format = UnpackCharFormat(stream_.ReadBytes(kCharFormatSize));
        } else {
            stream_.WriteBuffer(PackCharFormat(format));
        }
    }

    struct Charging {
        LoadPart Part = LoadPart::Objects;
        const char* What = nullptr;
        double BytesEach = 1;
    };

    TStream& stream_;
    char version_;
    bool reading_;
    Charging charge_;
};

// Its stored byte and its UTF-16 unit, which it is decoded to.
constexpr double kBytesOfACharacter = 3;

// The text is apart from the record since its encoding depends on the font, which is stored after it.
struct Layout {
    Fields& fields;
    TIEVObjRecord& object;
    StoredText& text;
    int handle = 0;
    int nestedCount = 0;

    void Record() {
        Common();
        if (object.Kind == iokNone) fields(nestedCount);
        if (object.Kind == iokLineLabel) Label();
        if (object.Kind == iokLine || object.Kind == iokLineLabel) {
            fields(object.BeginShape, object.EndShape, object.ShapeWidth, object.ShapeHeight);
        }
        if (object.Kind == iokArc) fields(object.ArcStartAngle, object.ArcEndAngle);
        if (object.Kind == iokBitmap) Picture();
        if (object.Kind == iokBitmap && fields.Since('F')) {
            fields.Counted(LoadPart::Text, "The caption of a picture of %1 characters", 1)(text.Text);
        }
        if (object.HasSingleLineText()) SingleLineText();
        if (object.Kind == iokMemo) Memo();
        if (fields.Since('J')) fields(object.TextEditable);
        if (object.Kind == iokRuler) Ruler();
        if (object.Kind == iokPolyline) Polyline();
        if (object.Kind == iokAngle) Angle();
    }

    void Common() {
        TIEVSoftShadow& shadow = object.SoftShadow;
        if (fields.Since('<')) fields(handle);
        fields(object.x1, object.y1, object.x2, object.y2, object.Kind);
        if (fields.Since('M')) fields(object.AspectRatio);
        if (fields.Since('=')) {
            fields(shadow.Enabled, shadow.Radius, shadow.OffsetX, shadow.OffsetY);
        } else {
            shadow = {.OffsetX = 2, .OffsetY = 2};
        }
        if (fields.Since('O')) fields(shadow.Intensity, shadow.ShadowColor);
        fields(object.Name, object.ReservedWord, object.PenColor, object.PenStyle, object.PenWidth);
        fields(object.BrushColor, object.BrushStyle, object.ObjFlags);
        if (fields.Since('=')) fields(object.Transparency);
        if (fields.Since('@')) fields(object.BoxHighlight);
        if (fields.Since('Q')) fields(object.TextQuality);
        if (fields.Since('I')) fields(object.UserData);
    }

    void Label() {
        fields(object.LabelBrushColor, object.LabelBrushStyle, object.LabelPosition);
        if (fields.Since('P')) fields(object.LabelBorder);
    }

    void Picture() {
        fields(object.BitmapIdx);
        if (fields.Since('B')) fields(object.BitmapBorder);
    }

    void SingleLineText() {
        if (fields.Since('4')) fields(object.TextAlign);
        if (fields.Since('9')) fields(object.TextAutoSize);
        fields.Counted(LoadPart::Text, "A text of %1 characters", kBytesOfACharacter)(text.Text);
        fields(object.LogFont);
        if (fields.Since('?'))
            fields.Counted(LoadPart::Objects, "A text path of %1 points", sizeof(QPointF))(object.TextPath);
        if (!object.TextPath.empty()) fields(object.TextPathAngle);
    }

    void Memo() {
        fields.Counted(LoadPart::Text, "A memo of %1 characters", kBytesOfACharacter)(text.Text);
        fields(object.LogFont);
        bool hasCharFormats = fields.IsReading() || !text.CharFormats.empty();
        if (fields.Since('C')) fields(hasCharFormats);
        if (hasCharFormats) {
            fields.Counted(LoadPart::Text, "The formats of a memo of %1 characters", sizeof(int))
                .Elements(text.CharFormats, text.Text.size());
        }
        fields.Counted(LoadPart::Text, "A memo of %1 formats", sizeof(TIEVCharFormat))(text.Formats);
        fields(object.MemoFixedFormat, object.TextAutoSize, object.MemoLineSpacing);
        fields(object.MemoBorderColor, object.MemoBorderStyle, object.TextAlign, object.MemoFixedLineHeight);
        if (fields.Since('I')) fields(object.MemoHasBitmap);
        if (object.MemoHasBitmap) Picture();
        if (fields.Since('H')) {
            fields(object.MemoMarginLeft, object.MemoMarginTop, object.MemoMarginRight, object.MemoMarginBottom);
        }
        if (fields.Since('L')) fields(object.MemoTextBrushStyle);
    }

    void Ruler() {
        if (fields.Since('5')) fields(object.RulerUnit, object.RulerStyle);
        if (fields.Since('A')) fields(object.LogFont);
    }

    void Polyline() {
        if (fields.Since('8')) {
            fields.Counted(LoadPart::Objects, "A polyline of %1 points", sizeof(QPoint))(object.PolyPoints);
            fields(object.PolyBaseRect);
        }
        if (fields.Since(';')) fields(object.PolyClosed);
    }

    void Angle() {
        if (fields.Since(':')) fields(object.AnglePoints[0], object.AnglePoints[1], object.AnglePoints[2]);
        if (fields.Since('K')) fields(object.LogFont);
    }
};

CodePage CodePageOf(const TIEVObjRecord& object) {
    return object.LogFont && object.UsesFont() ? CodePageOfCharset(object.LogFont->lfCharSet) : CodePage::Western;
}

void WriteExtension(Fields& fields, const TIEVExtensionObject* extension) {
    bool present = extension != nullptr;
    fields(present);
    if (!present) return;
    QString className = IEVectExtensionClassName(*extension);
    // Nothing could read the stream past data whose class it cannot name.
    if (className.isEmpty()) throw EWriteError("The class of an extension object is not registered");
    fields(className);
    extension->SaveToStream(fields.Stream());
}

std::unique_ptr<TIEVExtensionObject> ReadExtension(Fields& fields, ObjectProperties* owner) {
    bool present = false;
    fields(present);
    if (!present) return nullptr;
    QString className;
    fields(className);
    auto extension = IEVectCreateExtensionObject(className);
    if (!extension) throw CorruptInput(QString("Unknown extension object \"%1\"").arg(className));
    extension->Owner = owner;
    extension->Initialize();
    extension->LoadFromStream(fields.Stream());
    return extension;
}

// Drawing and hit tests cost time and memory by these numbers, so those that no real object has are cut down.
void LimitToDrawable(TIEVObjRecord& object) {
    constexpr int kLargestPen = 4096;
    constexpr double kLargestShadow = 1000;
    TIEVSoftShadow& shadow = object.SoftShadow;
    TRect& base = object.PolyBaseRect;
    for (int* value : {&object.x1, &object.y1, &object.x2, &object.y2, &base.Left, &base.Top, &base.Right, &base.Bottom,
                       &object.ShapeWidth, &object.ShapeHeight, &shadow.OffsetX, &shadow.OffsetY}) {
        *value = LimitCoordinate(*value);
    }
    for (const auto points : {std::span<QPoint>(object.PolyPoints), std::span<QPoint>(object.AnglePoints)}) {
        for (QPoint& point : points) point = LimitCoordinates(point);
    }
    object.PenWidth = std::clamp(object.PenWidth, -kLargestPen, kLargestPen);
    shadow.Radius = std::isnan(shadow.Radius) ? 0 : std::clamp(shadow.Radius, 0.0, kLargestShadow);
}

}  // namespace

void WriteObjectRecord(TStream& stream, const TIEVObjRecord& object, int hobj) {
    TIEVObjRecord copy = object;
    copy.UserData.resize(std::max(copy.UserDataLen, 0));
    auto text = StoredText::From(object.Text, CodePageOf(object));
    auto fields = Fields::Writing(stream);
    Layout{fields, copy, text, hobj}.Record();
    if (object.Kind == iokExtension) WriteExtension(fields, object.Extension.get());
}

StoredObject ReadObjectRecord(TStream& stream, char version, ObjectProperties* owner) {
    TIEVObjRecord object;
    StoredText text;
    auto fields = Fields::Reading(stream, version);
    Layout layout{fields, object, text};
    layout.Record();
    if (object.Kind == iokExtension && fields.Since('N')) object.Extension = ReadExtension(fields, owner);
    object.Text = text.Decode(CodePageOf(object));
    object.UserDataLen = static_cast<int>(object.UserData.size());
    LimitToDrawable(object);
    return {std::move(object), std::max(layout.nestedCount, 0)};
}

}  // namespace qm
