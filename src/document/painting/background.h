// What lies behind and around a picture in a view: colours, patterns, frames, shadows and wallpaper.
#pragma once

#include <QImage>

#include "platform/graphics/canvas.h"

namespace qm {

enum TIEBackgroundStyle : std::uint8_t {
    iebsSolid,
    iebsHorizontal,
    iebsVertical,
    iebsFDiagonal,
    iebsBDiagonal,
    iebsCross,
    iebsDiagCross,
    iebsChessboard,
    iebsDiagonals,
    iebsCropped,
    iebsCropShadow,
    iebsGradient,
    iebsSoftShadow,
    iebsPhotoLike,
};

enum TIEWallPaperStyle : std::uint8_t { iewoNormal, iewoStretch, iewoTile };

// The thickness of a sunken edge and of a plain border.
inline constexpr QSize kEdgeSize{2, 2};
inline constexpr QSize kBorderSize{1, 1};

struct BackgroundLook {
    TIEBackgroundStyle Style = iebsSolid;
    TColor GradientEndColor = clBlue;
    int ChessboardSize = 16;
    TBrushStyle ChessboardBrushStyle = bsSolid;
    QImage WallPaper;
    TIEWallPaperStyle WallPaperStyle = iewoNormal;
};

// Paints `area`; frames and shadows go around `imageRect`. The soft shadow needs the canvas of a bitmap.
void IEDrawBackground(TCanvas& canvas, const BackgroundLook& look, TColor color, const TRect& area,
                      const TRect& imageRect = {});

// The room that a style's frame or shadow needs on each side of the picture; empty for the styles without one.
QSize BackgroundMargin(TIEBackgroundStyle style);

}  // namespace qm
