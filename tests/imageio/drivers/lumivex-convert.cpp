// Drives the I/O component for the tests:
//
//     lumivex-convert [--index N] [--format ID] [--set NAME=VALUE]... [--get NAME]... IN OUT
//     lumivex-convert --formats
//
// Loads IN by content, else by extension (or as format ID), and saves OUT by extension; an OUT of "-" only loads.
// Every --set is applied before the load and again before the save; every --get prints NAME=VALUE as the load left
// it. Numbers, switches and enumerations are decimal, colours RRGGBB, and the items of a list stand between commas.
// Exits 0, or 1 with one line on standard error, which says why when the component knows.
//
// --formats prints the registry's entries, one a line: the id, "r" where it reads and "w" where it writes, its
// extensions and its name, with a tab between them.
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>
#include <map>

#include "imagecore/library/settings.h"
#include "imageio/lumivex_io.h"
#include "imageio/registry/format_registry.h"

namespace qm {
namespace {

void Parse(const QString& text, QString& value) {
    value = text;
}

void Parse(const QString& text, QStringList& value) {
    value = text.split(',');
}

template <Scalar T>
void Parse(const QString& text, T& value) {
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    if (!isNumber) throw Exception("Not a number: " + text);
    value = static_cast<T>(static_cast<std::conditional_t<std::is_enum_v<T>, int, T>>(number));
}

void Parse(const QString& text, TRGB& value) {
    const uint rgb = text.toUInt(nullptr, 16);
    value = ToRGB(MakeColor(rgb >> 16, rgb >> 8, rgb));
}

void Parse(const QString& text, QSize& value) {
    value = {text.section('x', 0, 0).toInt(), text.section('x', 1).toInt()};
}

void Parse(const QString& text, QDateTime& value) {
    value = QDateTime::fromString(text, Qt::ISODate);
}

template <typename T, std::size_t N>
void Parse(const QString& text, std::array<T, N>& values) {
    const QStringList items = text.split(',');
    for (std::size_t i = 0; i < N; ++i) Parse(items.value(i, "0"), values[i]);
}

QString Show(const QString& value) {
    return value;
}

QString Show(const QStringList& value) {
    return value.join(',');
}

template <Scalar T>
QString Show(T value) {
    return QString::number(static_cast<double>(value), 'g', 12);
}

QString Show(TRGB value) {
    return QString::asprintf("%02X%02X%02X", value.R, value.G, value.B);
}

QString Show(QSize value) {
    return QString("%1x%2").arg(value.width()).arg(value.height());
}

QString Show(const QDateTime& value) {
    return value.toString(Qt::ISODate);
}

template <typename T, std::size_t N>
QString Show(const std::array<T, N>& values) {
    QStringList items;
    for (const T& value : values) items.append(Show(value));
    return items.join(',');
}

struct Property {
    std::function<QString()> Get;
    std::function<void(const QString&)> Set;  // empty: it can only be read
};

template <typename T>
Property Variable(T& variable) {
    return {[&] { return Show(variable); }, [&](const QString& text) { Parse(text, variable); }};
}

template <typename T>
Property WithSetter(TIOParamsVals& params, auto getter, void (TIOParamsVals::*setter)(T)) {
    return {[&params, getter] { return Show(std::invoke(getter, params)); },
            [&params, setter](const QString& text) {
                T value{};
                Parse(text, value);
                (params.*setter)(value);
            }};
}

// The name of a field of the parameter set, and the field.
#define FIELD(name) \
    { #name, Variable(params.name) }

std::map<QString, Property> PropertiesOf(TLumivexIO& io) {
    using P = TIOParamsVals;
    P& params = io.Params;
    // clang-format off
    return {
        {"PixelFormat", {[&] { return Show(io.GetIEBitmap()->GetPixelFormat()); }}},
        {"HasAlphaChannel", {[&] { return Show(io.GetIEBitmap()->HasAlphaChannel()); }}},
        {"Description", {[&] { return DescribeFormat(params); }}},
        {"ColorMapCount", {[&] { return Show(params.ColorMapCount()); }}},
        // As the editor leaves it when it hands the parameters of the picture to a save.
        {"IPTCChanged", Variable(params.IPTCInfo.Changed)},
        {"DpiX", WithSetter(params, &P::GetDpiX, &P::SetDpiX)},
        {"DpiY", WithSetter(params, &P::GetDpiY, &P::SetDpiY)},
        {"AutoRotate", WithSetter(params, &P::AutoRotate, &P::SetAutoRotate)},
        {"GetThumbnail", WithSetter(params, &P::GetThumbnail, &P::SetGetExifThumbnail)},
        {"AutoAdjustDPI", Variable(io.AutoAdjustDPI)},
        {"DownloadMaxSize", Variable(io.DownloadMaxSize)},
        {"DownloadDeadline", Variable(io.DownloadDeadline)},
        {"FilteredAdjustDPI", Variable(io.FilteredAdjustDPI)},
        {"IEColorManagement", Variable(IEColorManagement)},
        {"IECmykProfileConversion", Variable(IECmykProfileConversion)},
        {"IEMaxImagePixels", Variable(IEMaxImagePixels)},
        {"IEMaxLoadBytes", Variable(IEMaxLoadBytes)},
        {"IEFallbackToTempFile", Variable(IEFallbackToTempFile)},
        FIELD(FileType), FIELD(Width), FIELD(Height), FIELD(OriginalWidth), FIELD(OriginalHeight), FIELD(ImageCount),
        FIELD(BitsPerSample), FIELD(SamplesPerPixel), FIELD(NativePixelFormat), FIELD(IsResource), FIELD(XMPPacket),

        FIELD(PNGInterlaced), FIELD(PNGBackground), FIELD(PNGFilter), FIELD(PNGCompression), FIELD(PNGTextKeys),
        FIELD(PNGTextValues),

        FIELD(JPEGColorSpace), FIELD(JPEGQuality), FIELD(JPEGDCTMethod), FIELD(JPEGSubsampling), FIELD(JPEGSmooth),
        FIELD(JPEGOptimalHuffman), FIELD(JPEGProgressive), FIELD(JPEGScale), FIELD(JPEGScaleUsed),
        FIELD(JPEGWarningCount),

        FIELD(BMPVersion), FIELD(BMPCompression), FIELD(BMPAlphaChannel),

        FIELD(GIFVersion), FIELD(GIFXPos), FIELD(GIFYPos), FIELD(GIFDelayTime), FIELD(GIFTransparent),
        FIELD(GIFTranspColor), FIELD(GIFInterlaced), FIELD(GIFBackground), FIELD(GIFComments), FIELD(GIFDisposalMethod),

        {"TIFFOrientation", WithSetter(params, &P::TIFFOrientation, &P::SetTIFFOrientation)},
        FIELD(TIFFCompression), FIELD(TIFFPhotometric), FIELD(TIFFPlanarConfig), FIELD(TIFFSubIndex), FIELD(TIFFXPos),
        FIELD(TIFFYPos), FIELD(TIFFGetTile), FIELD(TIFFDocumentName), FIELD(TIFFImageDescription), FIELD(TIFFPageName),
        FIELD(TIFFPageNumber), FIELD(TIFFPageCount), FIELD(TIFFJPEGQuality), FIELD(TIFFJPEGColorSpace),
        FIELD(TIFFZIPCompression), FIELD(TIFFFillOrder), FIELD(TIFFLittleEndian),

        FIELD(ExifPresent), FIELD(ExifOrientation), FIELD(ExifMake), FIELD(ExifModel),

        FIELD(PCXVersion), FIELD(PCXCompression), FIELD(PXMComments), FIELD(HDPImageQuality), FIELD(HDPLossless),

        FIELD(ICOSizes), FIELD(ICOBitCounts), FIELD(ICOBackground), FIELD(CURXHotSpot), FIELD(CURYHotSpot),
        FIELD(CURBackground),

        FIELD(TGAXPos), FIELD(TGAYPos), FIELD(TGACompressed), FIELD(TGAImageID), FIELD(TGAAuthor), FIELD(TGADate),
        FIELD(TGAJobName), FIELD(TGABackground), FIELD(TGAAspectRatio), FIELD(TGAGamma), FIELD(TGAGrayLevel),

        FIELD(BMPRAWBGR), FIELD(BMPRAWPlanar), FIELD(BMPRAWRowAlign), FIELD(BMPRAWHeaderSize), FIELD(BMPRAWDataFormat),

        FIELD(PSPaperWidth), FIELD(PSPaperHeight), FIELD(PSCompression), FIELD(PSTitle), FIELD(PDFPaperWidth),
        FIELD(PDFPaperHeight), FIELD(PDFCompression), FIELD(PDFTitle), FIELD(PDFAuthor), FIELD(PDFSubject),
        FIELD(PDFKeywords), FIELD(PDFCreator), FIELD(PDFProducer),

        FIELD(J2KColorSpace), FIELD(J2KRate), FIELD(J2KProgression), FIELD(PSDLoadLayers),

        FIELD(RAWHalfSize), FIELD(RAWGamma), FIELD(RAWBright), FIELD(RAWRedMultiplier), FIELD(RAWBlueMultiplier),
        FIELD(RAWQuickInterpolate), FIELD(RAWUseAutoWB), FIELD(RAWUseCameraWB), FIELD(RAWFourColorRGB),
        FIELD(RAWCamera), FIELD(RAWGetExifThumbnail), FIELD(RAWAutoAdjustColors),
    };
    // clang-format on
}

// "Cannot load IN: The file is cut short", or only the first part when the component does not know why.
QString Refusal(const QString& failure, const TLumivexIO& io) {
    const QString reason = io.FailureReason().simplified();  // on the one line
    return reason.isEmpty() ? failure : failure + ": " + reason;
}

struct Command {
    int Index = 0;
    TIEFileFormatId Format = kFormatUnknown;
    QStringList Settings;
    QStringList Queries;
    QString Input;
    QString Output;
};

Command ParseCommandLine(QStringList arguments) {
    Command command;
    while (arguments.size() > 3) {
        const QString option = arguments.takeFirst();
        const QString value = arguments.takeFirst();
        if (option == "--index") {
            Parse(value, command.Index);
        } else if (option == "--format") {
            Parse(value, command.Format);
        } else if (option == "--set") {
            command.Settings.append(value);
        } else if (option == "--get") {
            command.Queries.append(value);
        } else {
            throw Exception("Unknown option " + option);
        }
    }
    if (arguments.size() != 2) {
        throw Exception(
            "Usage: lumivex-convert [--index N] [--format ID] [--set NAME=VALUE]... [--get NAME]... IN OUT");
    }
    command.Input = arguments[0];
    command.Output = arguments[1];
    return command;
}

void ListFormats() {
    TLumivexIO io;  // which installs the registry
    for (const TIEFileFormatInfo* info : RegisteredFormats()) {
        const QString access = QString(info->ReadFunction ? "r" : "") + (info->WriteFunction ? "w" : "");
        const QStringList fields{QString::number(info->FileType), access, info->Extensions, info->FullName};
        std::puts(qUtf8Printable(fields.join('\t')));
    }
}

void Convert(const Command& command) {
    TLumivexIO io;
    const std::map<QString, Property> properties = PropertiesOf(io);
    const auto find = [&](const QString& name) -> const Property& {
        if (!properties.contains(name)) throw Exception("Unknown name " + name);
        return properties.at(name);
    };
    const auto applySettings = [&] {
        for (const QString& setting : command.Settings) find(setting.section('=', 0, 0)).Set(setting.section('=', 1));
    };

    io.Params.SetImageIndex(command.Index);
    applySettings();
    if (command.Format == kFormatUnknown) {
        io.LoadFromFileDetect(command.Input);
    } else {
        io.LoadFromFileFormat(command.Input, command.Format);
    }
    if (io.Aborting) throw Exception(Refusal("Cannot load " + command.Input, io));
    for (const QString& name : command.Queries) std::puts(qUtf8Printable(name + '=' + find(name).Get()));

    if (command.Output == "-") return;
    applySettings();
    io.SaveToFile(command.Output);
    if (io.Aborting) throw Exception(Refusal("Cannot save " + command.Output, io));
}

}  // namespace
}  // namespace qm

int main(int argc, char** argv) {
    const QStringList arguments(argv + 1, argv + argc);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});  // standard error is ours
    int nameOnly = 1;
    const QGuiApplication application(nameOnly, argv);  // pictures with text in them need its fonts
    try {
        arguments == QStringList{"--formats"} ? qm::ListFormats() : qm::Convert(qm::ParseCommandLine(arguments));
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
