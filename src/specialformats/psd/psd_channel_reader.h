// Reads the channels of a PSD layer, mask or merged picture into a bitmap.
#pragma once

#include <QSize>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "specialformats/psd/psd_resources.h"

namespace qm::psd {

// A compression, or a colour mode and depth, that we do not know.
struct UnsupportedPixels : CorruptInput {
    UnsupportedPixels() : CorruptInput("Unsupported PSD pixels") {}
};

struct PixelCoding {
    TIEPixelFormat Format = ieNone;
    int Depth = 8;
    Palette Colors{};
    std::optional<int> TransparentIndex;
};

// What a bitmap of channels is to the load: its picture, held in its budget, or a layer or mask, whose share the layer
// reader takes for the whole stack.
enum class ChannelTarget : std::uint8_t { Picture, Layer };

// Rows of equal size, channel after channel, behind their compression and their table of lengths.
class ChannelReader {
public:
    // Throws unless the input is long enough for that many channels.
    ChannelReader(ByteReader& in, const PixelCoding& coding, QSize size, int channelCount,
                  ChannelTarget target = ChannelTarget::Picture);

    // Reads the next channel into its place in the bitmap, which is allocated by the first one. The first channel
    // behind the colours is the alpha channel.
    void PsdReadImageData(int channel, TIEBitmap& bitmap);

private:
    ByteView PsdReadChannel();

    ByteReader& in_;
    const PixelCoding& coding_;
    QSize size_;
    ChannelTarget target_;
    bool isPacked_ = false;
    std::vector<std::uint16_t> packedLengths_;
    std::size_t nextRow_ = 0;
    Bytes row_;
};

// Whether a bitmap of that format has a place for the channel.
bool HasPlace(TIEPixelFormat format, int channel);

}  // namespace qm::psd
