#include "formats/gif/gif_blocks.h"

#include <algorithm>
#include <utility>

#include "imagecore/bitmap/color_words.h"
#include "platform/text_encoding.h"

namespace qm::gif {
namespace {

int ColorCountOf(std::uint8_t flags) {
    return 2 << (flags & 7);
}

std::vector<TRGB> ReadColorTable(ByteReader& in, std::uint8_t flags) {
    std::vector<TRGB> colors(ColorCountOf(flags));
    for (TRGB& color : colors) {
        const ByteView entry = in.View(3);
        color = IEMakeRGB(entry[0], entry[1], entry[2]);
    }
    return colors;
}

std::vector<TRGB> GrayRamp(int count) {
    std::vector<TRGB> colors(count);
    for (int i = 0; i < count; ++i) colors[i] = GrayRGB(i * 255 / (count - 1));
    return colors;
}

QSize ReadSize(ByteReader& in) {
    const int width = in.U16();
    return {width, in.U16()};
}

bool SkipSubBlocks(ByteReader& in) {
    return ReadSubBlocks(in, [](ByteView) {});
}

void ReadScreen(ByteReader& in, Layout& layout) {
    if (!StartsWith(in.Peek(kVersionLength), "GIF")) throw ForeignInput("Not a GIF file");
    layout.Version = DecodeText(in.View(kVersionLength));
    layout.ScreenSize = ReadSize(in);
    const std::uint8_t flags = in.U8();
    layout.BackgroundIndex = in.U8();
    layout.AspectRatio = in.U8();
    layout.HasGlobalColors = flags & kHasColorTable;
    layout.GlobalColors = layout.HasGlobalColors ? ReadColorTable(in, flags) : GrayRamp(ColorCountOf(flags));
}

void ReadGraphicControl(ByteReader& in, GraphicControl& control) {
    constexpr std::size_t kSize = 4;
    ReadSubBlocks(in, [&](ByteView block) {
        if (block.size() < kSize) return;
        control = {.IsTransparent = (block[0] & 1) != 0,
                   .Disposal = static_cast<TIEGifDisposal>(block[0] >> 2 & 7),
                   .DelayTime = Load<std::uint16_t>(&block[1]),
                   .TransparentIndex = block[3]};
    });
}

void ReadExtension(ByteReader& in, std::int64_t begin, Layout& layout, Frame& next) {
    const std::uint8_t label = in.U8();
    if (label == kControlLabel) {
        ReadGraphicControl(in, next.Control);
        next.Blocks.push_back({begin, in.Position()});
    } else if (label == kCommentLabel) {
        ReadSubBlocks(in, [&](ByteView text) { layout.Comments.append(DecodeText(UpToZero(text))); });
    } else {
        SkipSubBlocks(in);
    }
}

void ReadImage(ByteReader& in, std::int64_t begin, Frame& frame) {
    const QSize offset = ReadSize(in);
    frame.Area = QRect(QPoint(offset.width(), offset.height()), ReadSize(in));
    const std::uint8_t flags = in.U8();
    frame.IsInterlaced = flags & kInterlaced;
    if (flags & kHasColorTable) frame.LocalColors = ReadColorTable(in, flags);
    frame.Data.Begin = in.Position();
    in.Skip(1);  // the code size
    frame.IsCut = !SkipSubBlocks(in);
    frame.Data.End = in.Position();
    frame.Blocks.push_back({begin, in.Position()});
}

void ReadBlocks(ByteReader& in, Layout& layout) {
    Frame next;
    while (true) {
        const std::int64_t begin = layout.TrailerPosition = in.Position();
        if (in.AtEnd()) return;  // which counts as the trailer
        const std::uint8_t introducer = in.U8();
        if (introducer == kTrailer) return;
        if (introducer == kExtension) ReadExtension(in, begin, layout, next);
        if (introducer == kImage) {
            ReadImage(in, begin, next);
            layout.Frames.push_back(std::exchange(next, {}));
        }
    }
}

}  // namespace

Layout ReadLayout(ByteReader& in) {
    Layout layout;
    ReadScreen(in, layout);
    in.Require(1);
    try {
        ReadBlocks(in, layout);
    } catch (const TruncatedInput&) {
        layout.EndsInsideABlock = true;
    }
    return layout;
}

bool ReadSubBlocks(ByteReader& in, const std::function<void(ByteView)>& take) {
    while (!in.AtEnd()) {
        const std::int64_t length = in.U8();
        if (length == 0) return true;
        take(in.View(std::min(length, in.Remaining())));
    }
    return false;
}

void WriteSubBlocks(ByteWriter& out, ByteView data, std::size_t blockSize) {
    while (!data.empty()) {
        const std::size_t length = std::min(data.size(), blockSize);
        out.U8(length);
        out.Write(data.first(length));
        data = data.subspan(length);
    }
}

}  // namespace qm::gif
