#include <optional>

#include "formats/gif/gif_blocks.h"
#include "formats/gif/gif_format.h"
#include "platform/io/atomic_file.h"

namespace qm {
namespace {

std::optional<gif::Layout> TryReadLayout(ByteView file) {
    try {
        ByteReader in(file);
        return gif::ReadLayout(in);
    } catch (const EReadError&) {
        return std::nullopt;
    }
}

Bytes CopyWithout(ByteView file, const gif::Layout& layout, std::span<const gif::Extent> omitted) {
    ByteWriter out;
    out.Text("GIF89a");
    std::int64_t position = gif::kVersionLength;
    for (const gif::Extent& block : omitted) {
        out.Write(file.subspan(position, block.Begin - position));
        position = block.End;
    }
    out.Write(file.subspan(position, layout.TrailerPosition - position));
    out.U8(gif::kTrailer);
    return out.Take();
}

}  // namespace

int GifDeleteFrame(const QString& fileName, int index, bool save) {
    const Bytes file = ReadFile(fileName);
    const std::optional<gif::Layout> layout = TryReadLayout(file);
    if (!layout) return 0;

    const int count = static_cast<int>(layout->Frames.size());
    const bool exists = index >= 0 && index < count;
    if (save)
        WriteFile(fileName,
                  CopyWithout(file, *layout, exists ? layout->Frames[index].Blocks : std::vector<gif::Extent>{}));
    return count - (exists ? 1 : 0);
}

int GifFrameCountOfFile(const QString& fileName) {
    try {
        return GifDeleteFrame(fileName, -1, false);
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace qm
