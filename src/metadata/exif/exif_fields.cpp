#include "metadata/exif/exif_fields.h"

#include <QStringList>
#include <algorithm>
#include <variant>

#include "imagecore/encoding/text_conversions.h"
#include "platform/io/byte_writer.h"
#include "platform/text_encoding.h"

namespace qm {
namespace {

using namespace std::string_view_literals;
using namespace tiff;
using enum TiffType;

const ParamValues& AbsentValues() {
    static const ParamValues values;
    return values;
}

// When a number is written.
enum class When : std::uint8_t { Present, Listed, Positive, Always };

template <typename T>
struct Number {
    int Tag;
    T ParamValues::*Field;
    When Written = When::Present;
    TiffType Type = std::is_same_v<T, int> ? Short : Rational;

    bool IsPresent(const ParamValues& values) const { return values.*Field != AbsentValues().*Field; }

    void UpdateList(ParamValues& values) const {
        if (Written == When::Listed) IsPresent(values) ? values.AddExifTag(Tag) : values.RemoveExifTag(Tag);
    }

    void Read(const TTiffDirectory& directory, ParamValues& values) const {
        if constexpr (std::is_same_v<T, int>) {
            values.*Field = TiffGetTagInteger(directory, Tag, AbsentValues().*Field);
        } else {
            values.*Field = TiffGetTagRational(directory, Tag, AbsentValues().*Field);
        }
        UpdateList(values);
    }

    bool IsWritten(const ParamValues& values) const {
        switch (Written) {
            case When::Present: return IsPresent(values);
            case When::Listed: return std::ranges::count(values.ExifTags, Tag) > 0;
            case When::Positive: return values.*Field > 0;
            case When::Always: break;
        }
        return true;
    }

    void Write(TTiffDirectory& directory, const ParamValues& values) const {
        if (!IsWritten(values)) return;
        if constexpr (std::is_same_v<T, int>) {
            TiffAddIntegerTag(directory, Tag, values.*Field > 0xFFFF ? Long : Type, values.*Field);
        } else {
            TiffAddRationalTag(directory, Tag, values.*Field, Type);
        }
    }
};

using Integer = Number<int>;
using Real = Number<double>;

template <std::size_t N>
struct Reals {
    int Tag;
    std::array<double, N> ParamValues::*Field;

    void Read(const TTiffDirectory& directory, ParamValues& values) const {
        for (std::size_t i = 0; i < N; ++i) {
            (values.*Field)[i] = TiffGetTagRationalAt(directory, Tag, i, (AbsentValues().*Field)[i]);
        }
    }

    void Write(TTiffDirectory& directory, const ParamValues& values) const {
        if (values.*Field != AbsentValues().*Field) TiffAddRationalArrayTag(directory, Tag, values.*Field);
    }
};

// Degrees or hours, minutes and seconds.
struct Sexagesimal {
    int Tag;
    double ParamValues::*Fields[3];

    void Read(const TTiffDirectory& directory, ParamValues& values) const {
        for (std::size_t i = 0; i < std::size(Fields); ++i) values.*Fields[i] = TiffGetTagRationalAt(directory, Tag, i);
    }

    bool IsPresent(const ParamValues& values) const {
        return std::ranges::any_of(Fields, [&](auto field) { return values.*field != AbsentValues().*field; });
    }

    void Write(TTiffDirectory& directory, const ParamValues& values) const {
        TiffAddRationalArrayTag(directory, Tag, std::array{values.*Fields[0], values.*Fields[1], values.*Fields[2]});
    }
};

struct TextCoding {
    QString (*Get)(const TTiffDirectory&, int tag);
    void (*Add)(TTiffDirectory&, int tag, const QString&);
    bool CarriesBytes = false;  // of a legacy code page or UTF-8, which the file chose
};

constexpr TextCoding kAscii{
    TiffGetTagString,
    [](TTiffDirectory& directory, int tag, const QString& text) { TiffAddAsciiTag(directory, tag, text); }, true};
constexpr TextCoding kWide{TiffGetTagWideString, TiffAddUnicodeTag};
constexpr TextCoding kInline{TiffGetInlineString, TiffAddAsciiInlineTag};
// Four digits, which strict readers accept only as UNDEFINED.
constexpr TextCoding kVersionDigits{
    TiffGetInlineString,
    [](TTiffDirectory& directory, int tag, const QString& text) {
        TiffAddBlockTag(directory, tag, Undefined, ToBytes(AsBytes(text.left(4).toLatin1())));
    },
};
constexpr TextCoding kDottedBytes{
    [](const TTiffDirectory& directory, int tag) {
        return TiffBytesToDecimalText(AsBytes(TiffGetInlineString(directory, tag).toLatin1()));
    },
    [](TTiffDirectory& directory, int tag, const QString& text) {
        TiffAddBlockTag(directory, tag, Byte, TiffDecimalTextToBytes(text));
    },
};
constexpr TextCoding kDecimalByte{
    [](const TTiffDirectory& directory, int tag) {
        return directory.Find(tag) ? QString::number(TiffGetTagInteger(directory, tag)) : QString();
    },
    [](TTiffDirectory& directory, int tag, const QString& text) {
        TiffAddIntegerTag(directory, tag, Byte, IEStrToIntDef(text, 0));
    },
};

struct Text {
    int Tag;
    QString ParamValues::*Field;
    TextCoding Coding = kAscii;

    void Read(const TTiffDirectory& directory, ParamValues& values) const {
        values.*Field = Coding.Get(directory, Tag);
        if (Coding.CarriesBytes) TiffKeepTextBytes(directory, Tag, values);
    }
    void Write(TTiffDirectory& directory, const ParamValues& values) const {
        if ((values.*Field).isEmpty()) return;
        Coding.CarriesBytes ? TiffAddAsciiTag(directory, Tag, values.*Field, TiffHeldTextBytes(values, Tag))
                            : Coding.Add(directory, Tag, values.*Field);
    }
};

// A GPS measure goes with the text that says from where it is taken (north or south, above or below the sea, in which
// unit): with that text, or without it when it holds a value, but not as a zero that nothing asked for.
template <typename Measure>
struct Referenced {
    Measure Value;
    QString ParamValues::*Reference;

    void Read(const TTiffDirectory& directory, ParamValues& values) const { Value.Read(directory, values); }
    void Write(TTiffDirectory& directory, const ParamValues& values) const {
        if (!(values.*Reference).isEmpty() || Value.IsPresent(values)) Value.Write(directory, values);
    }
};

using Field = std::variant<Integer, Real, Reals<2>, Reals<3>, Reals<6>, Sexagesimal, Text, Referenced<Real>,
                           Referenced<Sexagesimal>>;
using P = ParamValues;
using enum When;

constexpr Field kPrimaryFields[] = {
    Text{270, &P::ExifImageDescription},
    Text{271, &P::ExifMake},
    Text{272, &P::ExifModel},
    Text{305, &P::ExifSoftware},
    Text{306, &P::ExifDateTime},
    Text{315, &P::ExifArtist},
    Reals<2>{318, &P::ExifWhitePoint},
    Reals<6>{319, &P::ExifPrimaryChromaticities},
    Reals<3>{529, &P::ExifYCbCrCoefficients},
    Integer{531, &P::ExifYCbCrPositioning, Positive},
    Reals<6>{532, &P::ExifReferenceBlackWhite},
    Integer{18246, &P::ExifXPRating},
    Text{33432, &P::ExifCopyright},
    Text{40091, &P::ExifXPTitle, kWide},
    Text{40092, &P::ExifXPComment, kWide},
    Text{40093, &P::ExifXPAuthor, kWide},
    Text{40094, &P::ExifXPKeywords, kWide},
    Text{40095, &P::ExifXPSubject, kWide},
};

// A page without EXIF data keeps these too, beside the description of its own TIFF field.
constexpr auto kPrimaryFieldsButDescription = std::span(kPrimaryFields).subspan(1);
static_assert(std::get<Text>(kPrimaryFields[0]).Tag == 270);

constexpr int kExifVersion = 36864;
constexpr auto kExifVersionOfFields = "0220";

constexpr Field kExifFields[] = {
    Real{33434, &P::ExifExposureTime, Listed},
    Real{33437, &P::ExifFNumber, Listed},
    Integer{34850, &P::ExifExposureProgram, Listed},
    Text{kExifVersion, &P::ExifVersion, kVersionDigits},
    Text{36867, &P::ExifDateTimeOriginal},
    Text{36868, &P::ExifDateTimeDigitized},
    Real{37122, &P::ExifCompressedBitsPerPixel, Listed},
    Real{37377, &P::ExifShutterSpeedValue, Listed, SRational},
    Real{37378, &P::ExifApertureValue, Listed},
    Real{37379, &P::ExifBrightnessValue, Listed, SRational},
    Real{37380, &P::ExifExposureBiasValue, Listed, SRational},
    Real{37381, &P::ExifMaxApertureValue, Listed},
    Real{37382, &P::ExifSubjectDistance, Listed},
    Integer{37383, &P::ExifMeteringMode, Listed},
    Integer{37384, &P::ExifLightSource, Listed},
    Integer{37385, &P::ExifFlash, Listed},
    Real{37386, &P::ExifFocalLength, Listed},
    Text{37520, &P::ExifSubsecTime},
    Text{37521, &P::ExifSubsecTimeOriginal},
    Text{37522, &P::ExifSubsecTimeDigitized},
    Text{40960, &P::ExifFlashPixVersion, kVersionDigits},
    Integer{40961, &P::ExifColorSpace, Listed},
    Integer{40962, &P::ExifPixelXDimension, Listed},
    Integer{40963, &P::ExifPixelYDimension, Listed},
    Text{40964, &P::ExifRelatedSoundFile},
    Real{41486, &P::ExifFocalPlaneXResolution, Listed},
    Real{41487, &P::ExifFocalPlaneYResolution, Listed},
    Integer{41488, &P::ExifFocalPlaneResolutionUnit, Listed},
    Real{41493, &P::ExifExposureIndex, Listed},
    Integer{41495, &P::ExifSensingMethod, Listed},
    Integer{41728, &P::ExifFileSource, Listed, Undefined},
    Integer{41729, &P::ExifSceneType, Listed, Undefined},
    Integer{41986, &P::ExifExposureMode},
    Integer{41987, &P::ExifWhiteBalance},
    Real{41988, &P::ExifDigitalZoomRatio},
    Integer{41989, &P::ExifFocalLengthIn35mmFilm},
    Integer{41990, &P::ExifSceneCaptureType},
    Integer{41991, &P::ExifGainControl},
    Integer{41992, &P::ExifContrast},
    Integer{41993, &P::ExifSaturation},
    Integer{41994, &P::ExifSharpness},
    Integer{41996, &P::ExifSubjectDistanceRange},
    Text{42016, &P::ExifImageUniqueID},
};

constexpr Field kGpsFields[] = {
    Text{0, &P::GPSVersionID, kDottedBytes},
    Text{1, &P::GPSLatitudeRef, kInline},
    Referenced<Sexagesimal>{{2, {&P::GPSLatitudeDegrees, &P::GPSLatitudeMinutes, &P::GPSLatitudeSeconds}},
                            &P::GPSLatitudeRef},
    Text{3, &P::GPSLongitudeRef, kInline},
    Referenced<Sexagesimal>{{4, {&P::GPSLongitudeDegrees, &P::GPSLongitudeMinutes, &P::GPSLongitudeSeconds}},
                            &P::GPSLongitudeRef},
    Text{5, &P::GPSAltitudeRef, kDecimalByte},
    Referenced<Real>{{6, &P::GPSAltitude, Always}, &P::GPSAltitudeRef},
    Referenced<Sexagesimal>{{7, {&P::GPSTimeStampHour, &P::GPSTimeStampMinute, &P::GPSTimeStampSecond}},
                            &P::GPSDateStamp},
    Text{8, &P::GPSSatellites},
    Text{9, &P::GPSStatus, kInline},
    Text{10, &P::GPSMeasureMode, kInline},
    Referenced<Real>{{11, &P::GPSDOP, Always}, &P::GPSMeasureMode},
    Text{12, &P::GPSSpeedRef, kInline},
    Referenced<Real>{{13, &P::GPSSpeed, Always}, &P::GPSSpeedRef},
    Text{14, &P::GPSTrackRef, kInline},
    Referenced<Real>{{15, &P::GPSTrack, Always}, &P::GPSTrackRef},
    Text{16, &P::GPSImgDirectionRef, kInline},
    Referenced<Real>{{17, &P::GPSImgDirection, Always}, &P::GPSImgDirectionRef},
    Text{18, &P::GPSMapDatum},
    Text{19, &P::GPSDestLatitudeRef, kInline},
    Referenced<Sexagesimal>{{20, {&P::GPSDestLatitudeDegrees, &P::GPSDestLatitudeMinutes, &P::GPSDestLatitudeSeconds}},
                            &P::GPSDestLatitudeRef},
    Text{21, &P::GPSDestLongitudeRef, kInline},
    Referenced<Sexagesimal>{
        {22, {&P::GPSDestLongitudeDegrees, &P::GPSDestLongitudeMinutes, &P::GPSDestLongitudeSeconds}},
        &P::GPSDestLongitudeRef},
    Text{23, &P::GPSDestBearingRef, kInline},
    Referenced<Real>{{24, &P::GPSDestBearing, Always}, &P::GPSDestBearingRef},
    Text{25, &P::GPSDestDistanceRef, kInline},
    Referenced<Real>{{26, &P::GPSDestDistance, Always}, &P::GPSDestDistanceRef},
    Text{29, &P::GPSDateStamp},
};

void ReadFields(std::span<const Field> fields, const TTiffDirectory& directory, ParamValues& values) {
    for (const Field& field : fields) std::visit([&](const auto& f) { f.Read(directory, values); }, field);
}

void WriteFields(std::span<const Field> fields, TTiffDirectory& directory, const ParamValues& values) {
    for (const Field& field : fields) std::visit([&](const auto& f) { f.Write(directory, values); }, field);
}

void UpdateExifTags(ParamValues& values) {
    for (const Field& field : kExifFields) {
        if (const auto* integer = std::get_if<Integer>(&field)) integer->UpdateList(values);
        if (const auto* real = std::get_if<Real>(&field)) real->UpdateList(values);
    }
}

// A user comment begins with eight bytes that name its character set.
constexpr std::string_view kUnicodeCode = "UNICODE\0"sv;

void TiffReadUserComment(const TTiffDirectory& directory, ParamValues& values) {
    Bytes data = TiffReadTagData(directory, kUserComment);
    if (data.size() <= kUnicodeCode.size()) data = ToBytes(AsBytes(kUnicodeCode));
    const ByteView text = ByteView(data).subspan(kUnicodeCode.size());
    values.ExifUserCommentCode = QString::fromLatin1(AsChars(data).data(), kUnicodeCode.size());
    values.ExifUserComment = StartsWith(data, kUnicodeCode) ? DecodeUtf16(text) : DecodeText(UpToZero(text));
}

void TiffAddUserCommentTag(TTiffDirectory& directory, const QString& code, const QString& text) {
    ByteWriter data;
    data.Write(code.isEmpty() ? AsBytes(kUnicodeCode) : AsBytes(code.toLatin1()));
    if (text.isEmpty() || data.Size() != kUnicodeCode.size()) return;
    if (StartsWith(data.Data(), kUnicodeCode)) {
        data.Write(EncodeUtf16(text));
    } else {
        data.Write(EncodeText(text));
        data.U8(0);
    }
    TiffAddBlockTag(directory, kUserComment, Undefined, data.Take());
}

void TiffReadMakerNote(const TTiffDirectory& directory, TIETagsHandler& note) {
    note.Clear();
    if (const TiffEntry* entry = directory.Find(kMakerNote)) {
        note.ReadBlock(TiffReadTagData(directory, kMakerNote), entry->Offset, directory.Order);
    }
}

void TiffAddMakerNoteTag(TTiffDirectory& directory, const TIETagsHandler& note) {
    if (note.IsEmpty() || note.BuildBlock(0, ByteOrder::Little).empty()) return;
    directory.Set({.Tag = kMakerNote, .ValueAt = std::bind_front(&TIETagsHandler::BuildBlock, note)});
}

void AddIsoSpeedRatings(TTiffDirectory& directory, std::array<int, 2> ratings) {
    std::vector<std::uint32_t> values(ratings.begin(), ratings.end());
    while (!values.empty() && values.back() == 0) values.pop_back();
    if (!values.empty()) TiffAddShortArrayTag(directory, kIsoSpeedRatings, values);
}

void TiffWriteGpsIfd(TTiffDirectory& main, const ParamValues& values) {
    TTiffDirectory gps;
    WriteFields(kGpsFields, gps, values);
    TiffAddDirectoryTag(main, kGpsIfd, std::move(gps));
}

void TiffWriteExifIfd(TTiffDirectory& main, const ParamValues& values) {
    WriteFields(kPrimaryFields, main, values);
    if (values.ExifXResolution != 0) TiffAddRationalTag(main, kXResolution, values.ExifXResolution);
    if (values.ExifYResolution != 0) TiffAddRationalTag(main, kYResolution, values.ExifYResolution);
    TiffAddShortTag(main, kOrientation, values.TIFFOrientation);

    TTiffDirectory exif;
    WriteFields(kExifFields, exif, values);
    // The one tag that every EXIF directory must hold; a block without it claims the version of our fields.
    if (!exif.Find(kExifVersion)) kVersionDigits.Add(exif, kExifVersion, kExifVersionOfFields);
    AddIsoSpeedRatings(exif, values.ExifISOSpeedRatings);
    TiffAddUserCommentTag(exif, values.ExifUserCommentCode, values.ExifUserComment);
    TiffAddMakerNoteTag(exif, values.ExifMakerNote);
    TiffAddDirectoryTag(main, kExifIfd, std::move(exif));

    if (!values.GPSVersionID.isEmpty()) TiffWriteGpsIfd(main, values);
}

}  // namespace

void ReadPrimaryExifFields(const TTiffDirectory& directory, ParamValues& values) {
    ReadFields(kPrimaryFields, directory, values);
    values.ExifResolutionUnit = TiffGetTagInteger(directory, kResolutionUnit, kUnitInch);
}

void ReadExifDirectory(const TTiffDirectory& directory, ParamValues& values) {
    ReadFields(kExifFields, directory, values);
    for (const int i : {0, 1}) values.ExifISOSpeedRatings[i] = TiffGetTagIntegerAt(directory, kIsoSpeedRatings, i);
    TiffReadUserComment(directory, values);
    TiffReadMakerNote(directory, values.ExifMakerNote);
}

void ReadGpsDirectory(const TTiffDirectory& directory, ParamValues& values) {
    ReadFields(kGpsFields, directory, values);
}

void TiffAddPrimaryTags(TTiffDirectory& main, const TIOParamsVals& params) {
    TiffAddShortTag(main, kResolutionUnit, kUnitInch);
    if (params.ExifPresent) return TiffWriteExifIfd(main, params);
    TiffAddAsciiTag(main, kImageDescription, params.TIFFImageDescription, TiffHeldTextBytes(params, kImageDescription));
    WriteFields(kPrimaryFieldsButDescription, main, params);
    // A page that was not turned at its load asks its readers to turn it.
    if (params.TIFFOrientation > 1) TiffAddShortTag(main, kOrientation, params.TIFFOrientation);
    TiffAddRationalTag(main, kXResolution, params.GetDpiX());
    TiffAddRationalTag(main, kYResolution, params.GetDpiY());
}

void IECopyExifFields(const TIOParamsVals& source, TIOParamsVals& target) {
    if (source.ExifXResolution > 0) target.SetDpiXFloat(source.ExifXResolution);
    if (source.ExifYResolution > 0) target.SetDpiYFloat(source.ExifYResolution);

    ExifParams fields = source;
    fields.ExifPresent = target.ExifPresent;
    fields.ExifThumbnailTurned = target.ExifThumbnailTurned;
    fields.ExifXResolution = target.ExifXResolution;
    fields.ExifYResolution = target.ExifYResolution;
    fields.ExifImageDescription = source.TIFFImageDescription;
    static_cast<ExifParams&>(target) = std::move(fields);
    static_cast<GpsParams&>(target) = source;
    target.SetExifOrientation(source.ExifOrientation);
    UpdateExifTags(target);
}

void TiffKeepTextBytes(const TTiffDirectory& directory, int tag, ParamValues& values) {
    // Only a text that is read, so not one too long for that.
    if (!TiffGetTagString(directory, tag).isEmpty()) {
        values.ExifTextBytes[tag] = ToBytes(UpToZero(TiffReadTagData(directory, tag)));
    }
}

ByteView TiffHeldTextBytes(const ParamValues& values, int tag) {
    const auto held = values.ExifTextBytes.find(tag);
    return held == values.ExifTextBytes.end() ? ByteView() : ByteView(held->second);
}

QString TiffBytesToDecimalText(ByteView bytes) {
    QStringList numbers;
    for (const std::uint8_t byte : bytes) numbers.append(QString::number(byte));
    return numbers.join('.');
}

Bytes TiffDecimalTextToBytes(const QString& text) {
    Bytes bytes;
    for (const QString& number : text.split('.')) bytes.push_back(IEStrToIntDef(number, 0));
    return bytes;
}

}  // namespace qm
