#include "imageio/registry/format_detection.h"

#include <algorithm>

#include "formats/common/reading.h"
#include "imagecore/streams/file_names.h"
#include "imageio/registry/built_in_formats.h"
#include "platform/io/file_stream.h"

namespace qm {
namespace {

// The rows' signatures, then their content tests and those of the formats that callers registered, in the order of
// their turns: built_in_formats.cpp has the reasons.
TIEFileFormatId DetectContent(TStream& stream, std::int64_t start) {
    for (const BuiltInFormat& format : BuiltInFormats()) {
        if (format.Signature && format.Signature(stream)) return format.Id;
    }
    const auto firstPassed = [&](auto steps) {
        const auto step =
            std::ranges::find_if(steps, [&](const ContentTestStep& step) { return step.Test.Passes(stream); });
        return step == steps.end() ? kFormatUnknown : step->Id;
    };
    const std::span<const ContentTestStep> steps = ContentTestOrder();
    const auto late = std::ranges::find_if(
        steps, [](const ContentTestStep& step) { return step.Test.Turn >= kTurnAfterRegisteredFormats; });
    if (const TIEFileFormatId id = firstPassed(std::ranges::subrange(steps.begin(), late))) return id;
    for (const TIEFileFormatInfo* info : RegisteredFormats()) {
        if (!info->TryFunction) continue;
        if (info->TryFunction(stream, info->FileType)) return info->FileType;
        stream.SetPosition(start);
    }
    return firstPassed(std::ranges::subrange(late, steps.end()));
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
