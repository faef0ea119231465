// Access to the frames of one GIF file, whose blocks are walked only once.
#pragma once

#include "formats/common/format_routines.h"
#include "formats/gif/gif_blocks.h"

namespace qm::gif {

class FrameReader {
public:
    // Describes the file as a whole in `params`.
    FrameReader(TStream& stream, TIOParamsVals& params);

    const Layout& GetLayout() const { return layout_; }
    int FrameCount() const { return static_cast<int>(layout_.Frames.size()); }
    bool IsBlackAndWhite(const Frame& frame) const;

    void Describe(const Frame& frame);
    // One index per pixel. Like the constructor, it leaves the stream behind the file.
    Bytes ReadIndexes(const Frame& frame);
    void ReadBitmap(const Frame& frame, TIEBitmap& bitmap, TIEProgressState& progress);

private:
    TStream& stream_;
    TIOParamsVals& params_;
    std::int64_t origin_;
    std::int64_t end_ = 0;
    Layout layout_;
};

// 12 bits can stand for 4096 pixels.
inline constexpr double kMaxPixelsPerByte = 4096 / 1.5;

}  // namespace qm::gif
