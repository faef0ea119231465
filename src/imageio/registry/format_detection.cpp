#include "imageio/registry/format_detection.h"

#include <algorithm>

#include "formats/common/reading.h"
#include "imagecore/streams/file_names.h"
#include "imageio/registry/built_in_formats.h"
#include "platform/io/file_stream.h"

namespace qm {
namespace {

// The rows' signatures, then their content tests and those of the formats that callers registered, in the order of
// their turns: built_in_formats.cpp has the reasons. A registered format's test answers only yes or no, which counts as
// weak. Fills `candidates` as it goes, so that they hold what was found when a test throws.
void DetectContent(TStream& stream, std::int64_t start, std::vector<TIEFileFormatId>& candidates) {
    // True when the test decides alone.
    const auto weigh = [&](TIEFileFormatId id, Evidence evidence) {
        if (evidence == Evidence::Strong) candidates = {id};
        if (evidence == Evidence::Weak) candidates.push_back(id);
        return evidence == Evidence::Strong;
    };
    for (const BuiltInFormat& format : BuiltInFormats()) {
        if (format.Signature && weigh(format.Id, format.Signature(stream))) return;
    }
    const auto decides = [&](auto steps) {
        return std::ranges::any_of(
            steps, [&](const ContentTestStep& step) { return weigh(step.Id, step.Test.Weighs(stream)); });
    };
    const std::span<const ContentTestStep> steps = ContentTestOrder();
    const auto late = std::ranges::find_if(
        steps, [](const ContentTestStep& step) { return step.Test.Turn >= kTurnAfterRegisteredFormats; });
    if (decides(std::ranges::subrange(steps.begin(), late))) return;
    for (const TIEFileFormatInfo* info : RegisteredFormats()) {
        if (!info->TryFunction) continue;
        if (info->TryFunction(stream, info->FileType)) weigh(info->FileType, Evidence::Weak);
        stream.SetPosition(start);
    }
    decides(std::ranges::subrange(late, steps.end()));
}

// The candidates of a file's content, as the extension of its name weighs them.
struct NamedContent {
    std::vector<TIEFileFormatId> Candidates;
    const TIEFileFormatInfo* Named = nullptr;  // the format of the extension
};

NamedContent DetectNamedContent(const QString& fileName) {
    if (!IEFileExists(fileName)) return {};
    std::vector<TIEFileFormatId> content;
    try {
        TFileStream file(fileName);
        content = DetectStreamCandidates(file);
    } catch (const std::exception&) {
        // A file that cannot be opened has no content to speak of.
    }
    const TIEFileFormatInfo* named = FindFormatByExtension(IEExtractFileExt(fileName));
    if (named && !named->InternalFormat) return {{named->FileType}, named};
    // A camera's file is TIFF inside.
    if (named && named->FileType == kFormatCameraRaw) std::ranges::replace(content, kFormatTiff, kFormatCameraRaw);
    return {content, named};
}

}  // namespace

std::vector<TIEFileFormatId> DetectStreamCandidates(TStream& stream) {
    std::vector<TIEFileFormatId> candidates;
    try {
        const std::int64_t start = stream.GetPosition();
        try {
            DetectContent(stream, start, candidates);
        } catch (const std::exception&) {
            // What was found so far stands.
        }
        stream.SetPosition(start);
    } catch (const std::exception&) {
        candidates.clear();
    }
    return candidates;
}

TIEFileFormatId DetectStreamFormat(TStream& stream) {
    const std::vector<TIEFileFormatId> candidates = DetectStreamCandidates(stream);
    return candidates.empty() ? kFormatUnknown : candidates.front();
}

TIEFileFormatId DetectFileFormat(const QString& fileName, bool checkExtension) {
    const auto [candidates, named] = DetectNamedContent(fileName);
    const TIEFileFormatId content = candidates.empty() ? kFormatUnknown : candidates.front();
    if (!checkExtension || content == kFormatUnknown) return content;
    if (!named) return kFormatUnknown;
    if (content == kFormatIco || content == kFormatCur) return named->FileType;
    // Where weaker tests took the file as well, the extension's format may be among them: its reader takes the file
    // when the first refuses it as none of its own, as the load does.
    return std::ranges::find(candidates, named->FileType) != candidates.end() ? named->FileType : kFormatUnknown;
}

std::vector<TIEFileFormatId> DetectFileCandidates(const QString& fileName) {
    auto [candidates, named] = DetectNamedContent(fileName);
    if (named && std::ranges::find(candidates, named->FileType) == candidates.end()) {
        candidates.push_back(named->FileType);
    }
    return candidates;
}

bool IsAviStream(TStream& stream) {
    const Bytes head = PeekBytes(stream, 12);
    return head.size() == 12 && StartsWith(head, "RIFF") && AsChars(head).ends_with("AVI ");
}

}  // namespace qm
