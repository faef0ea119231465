#include "specialformats/dicom/dicom_data_set.h"

#include <string>

#include "imagecore/encoding/text_conversions.h"
#include "platform/text_encoding.h"

namespace qm::dicom {
namespace {

constexpr int kPreambleLength = 128;
constexpr int kShortestElement = 8;
constexpr std::uint16_t kFileMetaGroup = 2;  // always little-endian, with explicit VRs
constexpr std::string_view kJfifStart = "\xFF\xD8\xFF\xE0";

enum : Tag {
    kTransferSyntax = 0x0002'0010,
    kSamplesPerPixel = 0x0028'0002,
    kPhotometric = 0x0028'0004,
    kPlanarConfiguration = 0x0028'0006,
    kFrameCount = 0x0028'0008,
    kRows = 0x0028'0010,
    kColumns = 0x0028'0011,
    kBitsAllocated = 0x0028'0100,
    kBitsStored = 0x0028'0101,
    kHighBit = 0x0028'0102,
    kPixelRepresentation = 0x0028'0103,
    kWindowCenter = 0x0028'1050,
    kWindowWidth = 0x0028'1051,
    kIntercept = 0x0028'1052,
    kSlope = 0x0028'1053,
    kRedPaletteDescriptor = 0x0028'1101,
    kBluePaletteDescriptor = 0x0028'1103,
    kRedPalette = 0x0028'1201,
    kBluePalette = 0x0028'1203,
    kPixelData = 0x7FE0'0010,
};

struct KnownSyntax {
    const char* Uid;
    TransferSyntax Syntax;
    ByteOrder Order = ByteOrder::Little;
    bool HasExplicitVR = true;
};

// Every transfer syntax of the standard but the first has explicit VRs (PS3.5 10).
constexpr std::string_view kStandardSyntaxes = "1.2.840.10008.1.2.";
constexpr KnownSyntax kSyntaxes[] = {
    {"1.2.840.10008.1.2", TransferSyntax::Native, ByteOrder::Little, false},
    {"1.2.840.10008.1.2.1", TransferSyntax::Native},
    {"1.2.840.10008.1.2.1.99", TransferSyntax::Deflated},
    {"1.2.840.10008.1.2.2", TransferSyntax::Native, ByteOrder::Big},
    {"1.2.840.10008.1.2.4.50", TransferSyntax::BaselineJpeg},
    {"1.2.840.10008.1.2.4.57", TransferSyntax::LosslessJpeg},
    {"1.2.840.10008.1.2.4.70", TransferSyntax::LosslessJpeg},
    {"1.2.840.10008.1.2.4.91", TransferSyntax::Jpeg2000},
    {"1.2.840.10008.1.2.4.100", TransferSyntax::Mpeg2},
    {"1.2.840.10008.1.2.5", TransferSyntax::Rle},
};

struct Element {
    Tag Id = 0;
    std::string VR;
    std::int32_t Length = 0;  // negative: undefined
    ByteOrder Order = ByteOrder::Little;
    Bytes Value;

    int Number() const { return Value.size() == 2 ? Load<std::uint16_t>(Value.data(), Order) : 0; }
    QString Text() const { return QString::fromLatin1(ToByteArray(UpToZero(Value))).trimmed(); }
    std::vector<std::uint16_t> Words() const {
        std::vector<std::uint16_t> words(Value.size() / 2);
        for (std::size_t i = 0; i < words.size(); ++i) words[i] = Load<std::uint16_t>(&Value[2 * i], Order);
        return words;
    }
};

bool DicomIsUpperLetter(char character) {
    return character >= 'A' && character <= 'Z';
}

// The first of several values.
double DicomStrToFloat(const QString& text, double fallback) {
    return IEStrToFloatDef(text.section('\\', 0, 0).trimmed(), fallback);
}

// PS3.5 7.1.2
bool HasLongLength(std::string_view vr) {
    constexpr std::string_view kLong[] = {"OB", "OD", "OF", "OL", "OV", "OW", "SQ", "SV", "UC", "UN", "UR", "UT", "UV"};
    return std::ranges::count(kLong, vr) > 0;
}

// Where the transfer syntax does not say whether VRs are explicit, as in a bare data set, the bytes themselves tell.
Element ReadElementHeader(ByteReader& in, const TDICOMContext& context) {
    const bool isFileMeta = Load<std::uint16_t>(in.Peek(2).data()) == kFileMetaGroup;
    in.Order = isFileMeta ? ByteOrder::Little : context.Order;
    Element element{.Id = ReadTag(in), .Order = in.Order};
    element.VR = FindVR(element.Id);

    const std::string stated(AsChars(in.Peek(2)));
    const bool isExplicit =
        isFileMeta || context.HasExplicitVR.value_or(std::ranges::all_of(stated, DicomIsUpperLetter));
    if (element.VR == kItemVR || !isExplicit) {
        element.Length = in.I32();
        return element;
    }
    if (element.VR == kUnknownVR) element.VR = stated;
    const bool isLong = HasLongLength(stated);
    in.Skip(isLong ? 4 : 2);
    element.Length = isLong ? in.I32() : in.U16();
    return element;
}

void SetTransferSyntax(const QString& uid, TDICOMContext& context) {
    if (uid.startsWith(QLatin1StringView(kStandardSyntaxes))) context.HasExplicitVR = true;
    const auto known = std::ranges::find_if(kSyntaxes, [&](const KnownSyntax& syntax) { return uid == syntax.Uid; });
    if (known == std::end(kSyntaxes)) return;
    context.Syntax = known->Syntax;
    context.Order = known->Order;
    context.HasExplicitVR = known->HasExplicitVR;
}

// The tables are made when both parts are known, whatever their order.
struct PaletteParts {
    std::array<std::vector<std::uint16_t>, 3> Descriptors;
    std::array<std::vector<std::uint16_t>, 3> Data;
};

// These count at any depth: an enhanced multi-frame file has them only inside its functional groups.
void NoteValueMapping(const Element& element, TDICOMContext& context) {
    constexpr double kNotSet = TDICOMContext::kNotSet;
    switch (element.Id) {
        case kWindowCenter:
            context.WindowCenter = DicomStrToFloat(element.Text(), kNotSet);  // 0 is a common centre for CT
            break;
        case kWindowWidth: context.WindowWidth = DicomStrToFloat(element.Text(), kNotSet); break;
        case kIntercept: context.Intercept = DicomStrToFloat(element.Text(), 0); break;
        case kSlope: context.Slope = DicomStrToFloat(element.Text(), 1); break;
        default: break;
    }
}

// Inside a sequence these describe another picture, such as an icon.
void NotePixelLayout(const Element& element, TDICOMContext& context) {
    switch (element.Id) {
        case kTransferSyntax: SetTransferSyntax(element.Text(), context); break;
        case kSamplesPerPixel: context.SamplesPerPixel = element.Number(); break;
        case kPhotometric: context.Photometric = element.Text().toUpper(); break;
        case kPlanarConfiguration: context.PlanarConfiguration = element.Number(); break;
        case kFrameCount: context.FrameCount = std::max(element.Text().toInt(), 1); break;
        case kRows: context.Size.setHeight(element.Number()); break;
        case kColumns: context.Size.setWidth(element.Number()); break;
        case kBitsAllocated:
            context.BitsAllocated = element.Number();
            if (context.BitsStored == 0) context.BitsStored = context.BitsAllocated;
            break;
        case kBitsStored: context.BitsStored = element.Number(); break;
        case kHighBit: context.HighBit = element.Number(); break;
        case kPixelRepresentation: context.IsSigned = element.Number() == 1; break;
        default: break;
    }
}

void NotePalette(const Element& element, PaletteParts& parts) {
    if (element.Id >= kRedPaletteDescriptor && element.Id <= kBluePaletteDescriptor) {
        parts.Descriptors[element.Id - kRedPaletteDescriptor] = element.Words();
    } else if (element.Id >= kRedPalette && element.Id <= kBluePalette) {
        parts.Data[element.Id - kRedPalette] = element.Words();
    }
}

}  // namespace

bool SkipPreamble(ByteReader& in) {
    constexpr std::string_view kPrefix = "DICM";
    constexpr std::size_t kLength = kPreambleLength + kPrefix.size();
    const ByteView head = in.Peek(kLength);
    if (head.size() < kLength || !AsChars(head).ends_with(kPrefix)) return false;
    in.Skip(kLength);
    return true;
}

Tag ReadTag(ByteReader& in) {
    const Tag group = in.U16();
    return group << 16 | in.U16();
}

TDICOMContext ParseDataSet(ByteReader& in, TIEDICOMTags& tags) {
    SkipPreamble(in);
    in.Require(kShortestElement);
    TDICOMContext context;
    PaletteParts palette;
    int depth = 0;
    while (in.Remaining() >= kShortestElement) {
        // Behind the file meta group the whole data set is one deflated stream (PS3.5 A.5).
        const bool isFileMeta = Load<std::uint16_t>(in.Peek(2).data()) == kFileMetaGroup;
        if (context.Syntax == TransferSyntax::Deflated && !isFileMeta) {
            throw CorruptInput("Unsupported DICOM transfer syntax: a deflated data set");
        }
        Element element = ReadElementHeader(in, context);
        if (element.Id == kPixelData && depth == 0) {
            // A bare JFIF stream may be a mere preview, which counts only when no other pixel data follows.
            context.PixelDataPosition = in.Position();
            context.HasPixelWords = element.VR == "OW";
            if (!StartsWith(in.Peek(kJfifStart.size()), kJfifStart)) break;
        }
        if (element.Length > 0 && element.Length <= in.Remaining()) element.Value = in.ReadBytes(element.Length);
        if (element.Length < 0 && element.Id != kItemTag) ++depth;
        if (element.Id == kSequenceEndTag && depth > 0) --depth;

        NoteValueMapping(element, context);
        if (depth == 0) NotePixelLayout(element, context);
        if (depth == 0) NotePalette(element, palette);
        tags.AddTag(element.Id >> 16, element.Id & 0xFFFF, element.VR, std::move(element.Value));
    }
    for (std::size_t i = 0; i < context.Palettes.size(); ++i) {
        context.Palettes[i] = DicomPaletteTable(palette.Descriptors[i], palette.Data[i], context.IsSigned);
    }
    return context;
}

}  // namespace qm::dicom
