// The block structure of a GIF file (GIF89a, sections 15 to 27), without its pixels.
#pragma once

#include <QRect>
#include <QStringList>
#include <functional>
#include <vector>

#include "metadata/params/gif_params.h"
#include "platform/io/byte_reader.h"
#include "platform/io/byte_writer.h"

namespace qm::gif {

inline constexpr std::uint8_t kExtension = '!';
inline constexpr std::uint8_t kImage = ',';
inline constexpr std::uint8_t kTrailer = ';';
inline constexpr std::uint8_t kControlLabel = 0xF9;
inline constexpr std::uint8_t kCommentLabel = 0xFE;
inline constexpr std::uint8_t kHasColorTable = 0x80;
inline constexpr std::uint8_t kInterlaced = 0x40;
inline constexpr int kVersionLength = 6;

// Positions count from the first byte of the file.
struct Extent {
    std::int64_t Begin = 0;
    std::int64_t End = 0;
};

struct GraphicControl {
    bool IsTransparent = false;
    TIEGifDisposal Disposal = TIEGifDisposal::Unspecified;
    int DelayTime = 0;
    std::uint8_t TransparentIndex = 0;
};

struct Frame {
    GraphicControl Control;
    QRect Area;  // on the logical screen
    bool IsInterlaced = false;
    std::vector<TRGB> LocalColors;
    Extent Data;                 // from the code size byte on
    bool IsCut = false;          // the file ends inside the image data
    std::vector<Extent> Blocks;  // the control extensions and the image
};

struct Layout {
    QString Version;
    QSize ScreenSize;
    int AspectRatio = 0;
    int BackgroundIndex = 0;
    bool HasGlobalColors = false;
    std::vector<TRGB> GlobalColors;  // a grey ramp when the file has none
    QStringList Comments;
    std::vector<Frame> Frames;
    std::int64_t TrailerPosition = 0;  // or that of the end, in a file that is cut short
    bool EndsInsideABlock = false;     // the file is cut inside a block, whose frame, if it was one, is not listed

    const std::vector<TRGB>& ColorsOf(const Frame& frame) const {
        return frame.LocalColors.empty() ? GlobalColors : frame.LocalColors;
    }
};

// Throws for a wrong signature and for a file that ends with its header; beyond that it takes what there is.
Layout ReadLayout(ByteReader& in);

// Reads up to and including the terminator, or as far as the input goes. False when there was no terminator.
bool ReadSubBlocks(ByteReader& in, const std::function<void(ByteView)>& take);

// Without the terminator.
void WriteSubBlocks(ByteWriter& out, ByteView data, std::size_t blockSize);

}  // namespace qm::gif
