// What the thumbnail view keeps for each of its images.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "imagecore/bitmap/virtual_image_list.h"
#include "imageio/thumbnails/load_starter.h"
#include "platform/graphics/font.h"
#include "platform/graphics/pen_and_brush.h"
#include "platform/rect.h"

namespace qm {

enum TIEMTextPos : std::uint8_t { iemtpTop, iemtpInfo, iemtpBottom };

// The side at which a caption that is too wide gives way to "...".
enum TIEMTruncSide : std::uint8_t { iemtsRight, iemtsLeft };

struct TIEMText {
    QString Caption;
    TFont Font;
    TColor Background = clBtnFace;
    TBrushStyle BackgroundStyle = bsSolid;  // or bsClear
    TIEMTruncSide TruncSide = iemtsLeft;
};

struct ThumbnailRecord {
    LoadKey Key{};
    PictureSource Source;
    int Id = -1;    // from 0 on, the application is asked for the picture
    int Delay = 0;  // in milliseconds, while the images are played
    TColor Background = clBtnFace;
    std::array<TIEMText, 3> Texts;  // by TIEMTextPos

    TIEVirtualImageList::Image* Stored = nullptr;
    TIEVirtualImageList::Image* Display = nullptr;  // the stored picture as it was last drawn
    TRect ImageRect;                                // the part of Display that is not shadow
    bool IsCorrupt = false;                         // Stored stands in for a file that could not be read

    bool HasPicture() const { return Stored || Display; }
};

}  // namespace qm
