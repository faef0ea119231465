#include "imageio/registry/format_detection.h"

#include <string_view>

#include "formats/common/reading.h"
#include "imagecore/streams/file_names.h"
#include "imageio/registry/built_in_formats.h"
#include "platform/io/file_stream.h"

namespace qm {
namespace {

using namespace std::string_view_literals;

// The order settles what passes several tests: HD Photo is a TIFF container, and the JPEG test accepts whatever has a
// start of image near its beginning. Camera RAW, the vaguest, comes even after the formats that callers registered.
constexpr TIEFileFormatId kContentTestOrder[] = {
    kFormatHdPhoto, kFormatTiff,    kFormatPng,    kFormatDicom,   kFormatIco,  kFormatCur, kFormatTga,
    kFormatPxm,     kFormatJp2,     kFormatJ2k,    kFormatAvi,     kFormatDcx,  kFormatWmf, kFormatEmf,
    kFormatPsd,     kFormatObjects, kFormatLayers, kFormatProject, kFormatJpeg,
};

TIEFileFormatId DetectSignature(TStream& stream) {
    const std::int64_t size = stream.GetSize();
    const Bytes head = PeekBytes(stream, 5);
    if (size > 12 && StartsWith(head, "JFIF\0"sv)) return kFormatJpeg;
    if (size > 13 && StartsWith(head, "GIF")) return kFormatGif;
    if (size > 12 && StartsWith(head, "PCX2\0"sv)) return kFormatPcx;
    if (size > 4 && StartsWith(head, "PCX\0"sv)) return kFormatPcx;
    if (size > 14 && StartsWith(head, "BM")) return kFormatBmp;
    if (size > 128 && head.size() >= 2 && head[0] == 10 && head[1] <= 5) return kFormatPcx;  // maker and version
    if (size > 12 && StartsWith(head, "TIFF\0"sv)) return kFormatTiff;
    return kFormatUnknown;
}

bool PassesContentTest(TIEFileFormatId id, TStream& stream) {
    if (id == kFormatAvi) return IsAviStream(stream);
    if (id == kFormatPng && stream.GetSize() <= 8) return false;
    RecogniseRoutine* recognise = FindBuiltInFormat(id)->Recognise;
    return recognise && recognise(stream);
}

TIEFileFormatId DetectContent(TStream& stream, std::int64_t start) {
    if (const TIEFileFormatId id = DetectSignature(stream)) return id;
    for (const TIEFileFormatId id : kContentTestOrder) {
        if (PassesContentTest(id, stream)) return id;
    }
    for (const TIEFileFormatInfo* info : RegisteredFormats()) {
        if (!info->TryFunction) continue;
        if (info->TryFunction(stream, info->FileType)) return info->FileType;
        stream.SetPosition(start);
    }
    return PassesContentTest(kFormatCameraRaw, stream) ? kFormatCameraRaw : kFormatUnknown;
}

TIEFileFormatId UnknownOnFailure(const std::function<TIEFileFormatId()>& detect) {
    try {
        return detect();
    } catch (const std::exception&) {
        return kFormatUnknown;
    }
}

}  // namespace

TIEFileFormatId DetectStreamFormat(TStream& stream) {
    return UnknownOnFailure([&] {
        const std::int64_t start = stream.GetPosition();
        const TIEFileFormatId id = UnknownOnFailure([&] { return DetectContent(stream, start); });
        stream.SetPosition(start);
        return id;
    });
}

TIEFileFormatId DetectFileFormat(const QString& fileName, bool checkExtension) {
    if (!IEFileExists(fileName)) return kFormatUnknown;
    const TIEFileFormatId content = UnknownOnFailure([&] {
        TFileStream file(fileName);
        return DetectStreamFormat(file);
    });

    const TIEFileFormatInfo* named = FindFormatByExtension(IEExtractFileExt(fileName));
    if (named && named->FileType == kFormatCameraRaw && content == kFormatTiff) return kFormatCameraRaw;
    if (named && !named->InternalFormat) return named->FileType;
    if (!checkExtension || content == kFormatUnknown) return content;
    if (!named) return kFormatUnknown;
    if (content == kFormatIco || content == kFormatCur) return named->FileType;
    return named->FileType == content ? content : kFormatUnknown;
}

bool IsAviStream(TStream& stream) {
    const Bytes head = PeekBytes(stream, 12);
    return head.size() == 12 && StartsWith(head, "RIFF") && AsChars(head).ends_with("AVI ");
}

}  // namespace qm
