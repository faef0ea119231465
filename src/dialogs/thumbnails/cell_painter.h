// Draws one cell of the thumbnail view: its ground, its picture, its texts and its frames.
#pragma once

#include <cstdint>
#include <optional>

#include "dialogs/thumbnails/thumbnail_record.h"
#include "document/objects/object_record.h"
#include "document/painting/background.h"

namespace qm {

// iessAround frames a selected cell; iessACD paints it in the system's highlight colours.
enum TIESStyle : std::uint8_t { iessAround, iessACD };
// iemsACD draws 3D frames; iemsFlat fills the strips of the texts instead.
enum TIEMStyle : std::uint8_t { iemsFlat, iemsACD };

// The view's settings that concern nothing but the look of a cell. They show after the next Update.
struct ThumbnailLook {
    TIEMStyle Style = iemsACD;
    TColor ThumbnailsBackground = clBtnFace;
    TIEBackgroundStyle ThumbnailsBackgroundStyle = iebsSolid;
    bool DrawImageBackground = false;  // a cell has its image's own background colour
    int ThumbnailsBorderWidth = 0;
    TColor ThumbnailsBorderColor = clBtnFace;
    bool ThumbnailsInternalBorder = false;  // a line around the picture
    TColor ThumbnailsInternalBorderColor = clBlack;
    bool EnableAlphaChannel = true;
    TIEVSoftShadow SoftShadow{.OffsetX = 3, .OffsetY = 3};

    bool VisibleSelection = true;
    TIESStyle SelectionStyle = iessAround;
    int SelectionWidth = 2;  // while the view has the focus
    TColor SelectionColor = MakeColor(160, 160, 255);
};

struct Cell {
    TRect Rect;
    int UpperGap = 0;
    int BottomGap = 0;
    bool Filled = true;
    bool Selected = false;
};

struct DisplayPicture {
    TIEBitmap Bitmap;
    TRect ImageRect;
};

// The picture fitted into `box`, with its shadow if that is enabled.
DisplayPicture MakeDisplayPicture(const TIEBitmap& picture, QSize box, const TIEVSoftShadow& shadow);

// The caption, or as much of it as fits into `width` in the canvas's font.
QString FitCaption(const TCanvas& canvas, const TIEMText& text, int width);

// Made for one cell, and called in the order of the declarations.
class CellPainter {
public:
    CellPainter(TBitmap& dest, const ThumbnailLook& look, const Cell& cell, const ThumbnailRecord& record);

    // `pattern` gives the squares and the gradient of the cell's background style.
    void PaintGround(BackgroundLook pattern);
    // The room that the gaps and the bottom text leave.
    QSize PictureBox() const;
    // `imageRect` is the part of the picture that is not shadow.
    void PaintPicture(const TIEBitmap& picture, const TRect& imageRect);
    void PaintTexts();
    void PaintFrames();
    // Empty without a picture.
    const TRect& PictureRect() const { return picture_; }
    void PaintBorder();
    void PaintSelectionMark(bool focused);

private:
    bool IsHighlighted() const { return cell_.Selected && look_.SelectionStyle == iessACD; }
    void PaintText(TIEMTextPos position);
    void Outline(const TRect& rect, TColor color);

    TBitmap& dest_;
    TCanvas canvas_;
    const ThumbnailLook& look_;
    Cell cell_;
    std::array<TIEMText, 3> texts_;
    TColor ground_;
    TRect picture_;
    int bottomTextHeight_ = 0;
    int infoStripHeight_ = 0;
};

}  // namespace qm
