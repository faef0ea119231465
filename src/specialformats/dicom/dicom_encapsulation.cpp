#include "specialformats/dicom/dicom_encapsulation.h"

#include <vector>

#include "formats/common/reading.h"
#include "platform/arithmetic.h"

namespace qm::dicom {
namespace {

using namespace std::string_view_literals;

// Leaves the reader at the item's value.
std::uint32_t ReadItemLength(ByteReader& in) {
    if (ReadTag(in) != kItemTag) throw CorruptInput("An item of the pixel data is missing");
    return in.U32();
}

bool ItemFollows(ByteReader& in) {
    return StartsWith(in.Peek(4), "\xFE\xFF\x00\xE0"sv);
}

// At least one item, and those that follow it in front of `end`.
Bytes JoinItems(ByteReader& in, std::int64_t end) {
    Bytes joined;
    do {
        const ByteView fragment = in.View(ReadItemLength(in));
        joined.insert(joined.end(), fragment.begin(), fragment.end());
    } while (in.Position() < end && ItemFollows(in));
    return joined;
}

std::vector<Bytes> ReadFragments(ByteReader& in) {
    std::vector<Bytes> fragments;
    while (ItemFollows(in)) fragments.push_back(in.ReadBytes(ReadItemLength(in)));
    return fragments;
}

// How the coded stream of a frame begins: the start of image (T.81 B.2.1), or the start of a codestream followed by
// its size (T.800 A.2). Run-length data has no such mark.
std::optional<std::string_view> FrameStart(TransferSyntax syntax) {
    switch (syntax) {
        case TransferSyntax::BaselineJpeg:
        case TransferSyntax::LosslessJpeg: return "\xFF\xD8"sv;
        case TransferSyntax::Jpeg2000: return "\xFF\x4F\xFF\x51"sv;
        default: return std::nullopt;
    }
}

// Without a table of offsets, a frame of several fragments is told by the mark that its stream begins with.
Bytes FindFrame(std::vector<Bytes> fragments, const TDICOMContext& context, int frame) {
    const auto frameCount = static_cast<std::size_t>(context.FrameCount);
    const bool isOnePerFrame = fragments.size() == frameCount;
    const std::optional<std::string_view> start = FrameStart(context.Syntax);
    const auto isMarked = [&](const Bytes& fragment) { return start && StartsWith(fragment, *start); };
    if (!isOnePerFrame && frameCount > 1 && (fragments.empty() || !isMarked(fragments.front()))) {
        throw CorruptInput("The frames of the pixel data cannot be told apart");
    }

    std::vector<Bytes> frames;
    for (Bytes& fragment : fragments) {
        if (frames.empty() || isOnePerFrame || (frameCount > 1 && isMarked(fragment))) {
            frames.push_back(std::move(fragment));
        } else {
            frames.back().insert(frames.back().end(), fragment.begin(), fragment.end());
        }
    }
    if (frames.size() != frameCount) throw CorruptInput("The frames of the pixel data cannot be told apart");
    return std::move(frames[frame]);
}

}  // namespace

std::optional<Bytes> ReadEncapsulatedFrame(ByteReader& in, const TDICOMContext& context, int frame) {
    if (!ItemFollows(in)) return std::nullopt;
    in.Order = ByteOrder::Little;
    const Bytes table = in.ReadBytes(ReadItemLength(in));
    if (table.empty()) return FindFrame(ReadFragments(in), context, frame);

    const std::int64_t firstItem = in.Position();
    ByteReader offsets(table);
    offsets.Skip(CheckedSize(frame, 4));
    in.Seek(firstItem + offsets.U32());
    const bool isLast = frame == context.FrameCount - 1 || offsets.AtEnd();
    return JoinItems(in, isLast ? in.Size() : firstItem + offsets.U32());
}

}  // namespace qm::dicom
