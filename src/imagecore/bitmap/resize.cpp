// Changing the size of a bitmap without scaling its picture.
#include <memory>
#include <utility>

#include "imagecore/bitmap/bitmap.h"
#include "platform/graphics/platform_bitmap.h"

namespace qm {
namespace {

// Where the new extent starts, counted in the old one; `align` is 0 at the start, 1 centred and 2 at the end.
int AlignedStart(int oldSize, int newSize, int align) {
    const int surplus = oldSize - std::max(newSize, 0);
    return align == 1 ? surplus / 2 : align == 2 ? surplus : 0;
}

}  // namespace

// The part `frame` of this picture; where that reaches outside, the fill value or else zero.
TIEBitmap TIEBitmap::Reframed(PixelArea frame, std::optional<double> fillValue) const {
    TIEBitmap framed = Sibling();
    framed.AllocateOrThrow(frame.Width, frame.Height, GetPixelFormat());
    if (!IsEmpty()) CopyPaletteTo(framed);
    if (fillValue) framed.FillRect(0, 0, frame.Width - 1, frame.Height - 1, *fillValue);
    CopyRectTo(framed, frame.X, frame.Y, 0, 0, frame.Width, frame.Height);
    return framed;
}

void TIEBitmap::Resize(int width, int height) {
    const PixelArea frame{0, 0, width, height};
    std::optional<TIEBitmap> alpha;
    if (alpha_) alpha = alpha_->Reframed(frame, 255);

    if (location_ == ieTBitmap && !isAlpha_) {
        PlatformBitmap().SetSize(std::max(width, 0), std::max(height, 0));
    } else if (shape_.format != ieNone && (width == shape_.width ? width : height) > 0) {
        TakeImage(Reframed(frame, isAlpha_ ? std::optional(255.0) : std::nullopt));
        if (IsEmpty()) return alpha_.reset();
    } else {
        // There is no storage until both extents and the format are known.
        shape_.width = std::max(width, 0);
        shape_.height = std::max(height, 0);
    }
    if (alpha) alpha_->TakeImage(std::move(*alpha));
}

void TIEBitmap::SetWidth(int width) {
    if (width != GetWidth()) Resize(width, GetHeight());
}

void TIEBitmap::SetHeight(int height) {
    if (height != GetHeight()) Resize(GetWidth(), height);
}

void TIEBitmap::ResizeCanvas(int width, int height, double fillValue, int alphaFill, TIEHAlign horizAlign,
                             TIEVAlign vertAlign) {
    if (width == GetWidth() && height == GetHeight()) return;
    if (GetPixelFormat() == ieNone) return Resize(width, height);

    const PixelArea frame{AlignedStart(GetWidth(), width, horizAlign), AlignedStart(GetHeight(), height, vertAlign),
                          width, height};
    TIEBitmap picture = Reframed(frame, fillValue);
    if (alpha_) alpha_->TakeImage(alpha_->Reframed(frame, alphaFill));
    TakeImage(std::move(picture));
    if (IsEmpty()) alpha_.reset();
}

void TIEBitmap::MoveRect(int x1, int y1, int x2, int y2, int dstX, int dstY, double fillValue, bool doFill) {
    const TRect rect{std::max(x1, 0), std::max(y1, 0), std::min(x2, GetWidth() - 1) + 1,
                     std::min(y2, GetHeight() - 1) + 1};
    if (IsEmpty() || rect.IsEmpty()) return;
    const TIEBitmap moved = Reframed(PixelArea::Of(rect), std::nullopt);
    if (doFill) FillRect(x1, y1, x2, y2, fillValue);
    moved.CopyRectTo(*this, 0, 0, dstX + (rect.Left - x1), dstY + (rect.Top - y1), rect.Width(), rect.Height());
}

}  // namespace qm
