#include "dialogs/thumbnails/cell_painter.h"

#include "imagecore/bitmap/staging.h"
#include "imagecore/canvas/antialiased_canvas.h"
#include "imagecore/canvas/frames.h"
#include "imagecore/filter/soft_shadow.h"
#include "imagecore/geometry/rectangles.h"
#include "imagecore/resample/resample.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

constexpr QSize kSelectionCorner{4, 4};

TIEBitmap Resampled(const TIEBitmap& source, QSize size, TResampleFilter filter) {
    TIEBitmap result = NewBitmapLike(source, size);
    ResampleBitmap(source, result, filter);
    return result;
}

// The picture shrinks to make room for its shadow.
DisplayPicture WithShadow(TIEBitmap picture, const TIEVSoftShadow& shadow) {
    const QSize size = picture.GetSize();
    picture.SetPixelFormat(ie24RGB);
    IEApplySoftShadow(picture, {shadow.Radius, {shadow.OffsetX, shadow.OffsetY}, shadow.ShadowColor, shadow.Intensity},
                      true);

    const double scaleX = static_cast<double>(size.width()) / picture.GetWidth();
    const double scaleY = static_cast<double>(size.height()) / picture.GetHeight();
    const int marginX = (picture.GetWidth() - size.width()) / 2;
    const int marginY = (picture.GetHeight() - size.height()) / 2;
    return {Resampled(picture, size, rfTriangle),
            {Trunc(marginX * scaleX), Trunc(marginY * scaleY), Trunc((size.width() + marginX) * scaleX) + 1,
             Trunc((size.height() + marginY) * scaleY) + 1}};
}

TRect Inclusive(const TRect& rect) {
    return {rect.Left, rect.Top, rect.Right - 1, rect.Bottom - 1};
}

}  // namespace

DisplayPicture MakeDisplayPicture(const TIEBitmap& picture, QSize box, const TIEVSoftShadow& shadow) {
    const QSize size = IEFitSize(picture.GetSize(), box);
    // Picking single pixels of a shrinking black-and-white picture would lose its thin strokes.
    const bool shrinks = size.width() < picture.GetWidth() || size.height() < picture.GetHeight();
    TIEBitmap scaled = Resampled(picture, size, picture.GetPixelFormat() == ie1g && shrinks ? rfFastLinear : rfNone);
    if (shadow.Enabled) return WithShadow(std::move(scaled), shadow);
    return {std::move(scaled), {0, 0, size.width(), size.height()}};
}

QString FitCaption(const TCanvas& canvas, const TIEMText& text, int width) {
    QString fitted = text.Caption;
    if (fitted.size() < 2) return fitted;
    for (qsizetype kept = fitted.size() - 1; kept >= 0 && canvas.TextWidth(fitted) > width; --kept) {
        fitted = text.TruncSide == iemtsLeft ? "..." + text.Caption.right(kept) : text.Caption.left(kept) + "...";
    }
    return fitted;
}

CellPainter::CellPainter(TBitmap& dest, const ThumbnailLook& look, const Cell& cell, const ThumbnailRecord& record)
    : dest_(dest),
      canvas_(dest),
      look_(look),
      cell_(cell),
      texts_(record.Texts),
      ground_(look.DrawImageBackground ? record.Background : look.ThumbnailsBackground) {
    if (IsHighlighted()) ground_ = clHighlight;
    if (const TIEMText& bottom = texts_[iemtpBottom]; !bottom.Caption.isEmpty()) {
        canvas_.Font = bottom.Font;
        bottomTextHeight_ = canvas_.TextHeight(bottom.Caption);
    }
}

void CellPainter::PaintGround(BackgroundLook pattern) {
    if (!cell_.Filled) return;
    pattern.Style = look_.ThumbnailsBackgroundStyle;
    pattern.WallPaper = {};
    IEDrawBackground(canvas_, pattern, ground_, cell_.Rect);
}

QSize CellPainter::PictureBox() const {
    return cell_.Rect.Size() - QSize(0, cell_.UpperGap + cell_.BottomGap + bottomTextHeight_);
}

void CellPainter::PaintPicture(const TIEBitmap& picture, const TRect& imageRect) {
    const TRect& cell = cell_.Rect;
    const auto [width, height] = std::pair(picture.GetWidth(), picture.GetHeight());
    const int left = cell.Left + (cell.Width() - width) / 2;
    const int top = cell.Top + cell_.UpperGap + (PictureBox().height() - height) / 2;
    picture_ = TRect::Sized(left, top, width, height);
    picture.RenderToTBitmapEx(dest_, {left, top, width, height}, {0, 0, width, height},
                              {.EnableAlpha = look_.EnableAlphaChannel});

    if (look_.ThumbnailsInternalBorder) Outline(imageRect.Translated(left, top), look_.ThumbnailsInternalBorderColor);
    if (!cell_.Filled) return;
    canvas_.Brush = {ground_, bsSolid};
    canvas_.FillRegion(QRegion(cell.ToQRect()) - picture_.ToQRect());
}

void CellPainter::PaintTexts() {
    for (const TIEMTextPos position : {iemtpTop, iemtpBottom, iemtpInfo}) {
        if (!texts_[position].Caption.isEmpty()) PaintText(position);
    }
}

void CellPainter::PaintText(TIEMTextPos position) {
    const TIEMText& text = texts_[position];
    const TRect& cell = cell_.Rect;
    canvas_.Font = text.Font;
    if (IsHighlighted()) canvas_.Font.Color = clHighlightText;
    canvas_.Brush = {IsHighlighted() ? clHighlight : text.Background, text.BackgroundStyle};

    const QString caption = FitCaption(canvas_, text, cell.Width());
    const QSize extent = canvas_.TextExtent(caption);
    TRect strip = TRect::Sized(cell.Left, cell.Top, cell.Width(), extent.height());
    if (position == iemtpBottom) {
        strip = strip.Translated(0, cell.Height() - cell_.BottomGap - extent.height());
    } else if (position == iemtpInfo) {
        strip = {cell.Left, cell.Bottom - extent.height() - 1, cell.Right, cell.Bottom};
        infoStripHeight_ = extent.height() + 3;
    }
    if (text.BackgroundStyle == bsSolid && (look_.Style == iemsFlat || position == iemtpInfo)) canvas_.FillRect(strip);
    // The info strip keeps a pixel free on either side, so its text is centred in the rest.
    const int spare = cell.Width() - extent.width() - (position == iemtpInfo ? 2 : 0);
    canvas_.TextOut(cell.Left + spare / 2 + (position == iemtpInfo ? 1 : 0), strip.Top, caption);
}

void CellPainter::PaintFrames() {
    if (look_.Style != iemsACD) return;
    const TRect cell = Inclusive(cell_.Rect);
    if (!picture_.IsEmpty()) IEDraw3DFrame(canvas_, Inclusive(picture_), clGray, clWhite);
    if (cell_.UpperGap + cell_.BottomGap > 0 || bottomTextHeight_ > 0) {
        IEDraw3DFrame(canvas_, {cell.Left, cell.Top, cell.Right, cell.Bottom - infoStripHeight_}, clWhite, clBlack);
    }
    if (infoStripHeight_ > 0) {
        const int top = cell_.Rect.Bottom - infoStripHeight_ + 2;
        IEDraw3DFrame(canvas_, {cell.Left, top, cell.Right, cell.Bottom}, clGray, clWhite);
    }
}

void CellPainter::PaintBorder() {
    for (int ring = 1; ring <= look_.ThumbnailsBorderWidth; ++ring) {
        Outline(cell_.Rect.Inflated(ring, ring), look_.ThumbnailsBorderColor);
    }
}

void CellPainter::PaintSelectionMark(bool focused) {
    if (!cell_.Selected || IsHighlighted()) return;
    const int width = focused ? look_.SelectionWidth : 1;
    TIECanvas smooth(canvas_);
    smooth.Pen.SetWidth(static_cast<float>(width));
    smooth.Pen.SetColor(look_.SelectionColor);
    smooth.Brush.SetStyle(bsClear);
    smooth.RoundRect(Inclusive(cell_.Rect.Inflated(width / 2, width / 2)), kSelectionCorner);
}

void CellPainter::Outline(const TRect& rect, TColor color) {
    canvas_.Brush = {color, bsSolid};
    canvas_.FrameRect(rect);
}

}  // namespace qm
