// Showing a mask in a view. The work is done in the view's pixels, so its cost does not grow with the picture.
#include <QImage>
#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "imagecore/bitmap/color_words.h"
#include "imagecore/bitmap/pixel_runs.h"
#include "imagecore/encoding/bits.h"
#include "imagecore/mask/mask.h"
#include "platform/arithmetic.h"
#include "platform/graphics/canvas.h"

namespace qm {
namespace {

// One axis of the stretch from the mask to the view. Unless told otherwise, view pixel i shows mask pixel
// from + i * fromSize / toSize, rounded down: the rounding of a picture's own stretch.
class ScaledAxis {
public:
    ScaledAxis(int from, int fromSize, int toSize, int maskSize, const std::function<int(int)>& shown)
        : from_(from), fromSize_(fromSize), toSize_(toSize), maskSize_(maskSize), shown_(shown) {}

    // The mask pixel that view pixel i shows, or -1 for none. Beyond the area it is the one that would continue
    // it, so that where the area cuts through the selection there is no outline, and where the mask ends there is.
    int SourceOf(std::int64_t i) const {
        std::int64_t source = from_ + fromSize_ + (i - toSize_);
        if (i < 0) source = from_ + i;
        if (i >= 0 && i < toSize_) source = Shown(static_cast<int>(i));
        return source >= 0 && source < maskSize_ ? static_cast<int>(source) : -1;
    }

    // The first view pixel of the area that shows `source` or one after it; the size of the area when none does.
    int FirstShowing(std::int64_t source) const {
        int low = 0;
        int high = toSize_;
        while (low < high) {
            const int middle = low + (high - low) / 2;
            if (Shown(middle) >= source) {
                high = middle;
            } else {
                low = middle + 1;
            }
        }
        return low;
    }

private:
    std::int64_t Shown(int i) const { return shown_ ? shown_(i) : from_ + i * fromSize_ / toSize_; }

    std::int64_t from_;
    std::int64_t fromSize_;
    int toSize_;
    int maskSize_;
    const std::function<int(int)>& shown_;
};

// The mask as the view sees it, by nearest-neighbour sampling.
class ScaledMask {
public:
    ScaledMask(const TIEMask& mask, PixelArea to, PixelArea from, const MaskSampling& sampling)
        : X(from.X, from.Width, to.Width, mask.GetWidth(), sampling.Columns),
          Y(from.Y, from.Height, to.Height, mask.GetHeight(), sampling.Rows),
          mask_(mask) {}

    const ScaledAxis X;
    const ScaledAxis Y;

    // The view pixels that show the selection's box, which may be none.
    TRect Box() const {
        return {X.FirstShowing(mask_.BoxX1), Y.FirstShowing(mask_.BoxY1), X.FirstShowing(mask_.BoxX2 + 1),
                Y.FirstShowing(mask_.BoxY2 + 1)};
    }

    // The mask column of each view column from `first` to `last`, looked up once for all rows.
    std::vector<int> Columns(int first, int last) const {
        std::vector<int> columns;
        for (std::int64_t j = first; j <= last; ++j) columns.push_back(X.SourceOf(j));
        return columns;
    }

    // Fills `selected` with 0 or 1 for the view pixels of row `i` whose mask columns are `columns`.
    void SampleRow(std::int64_t i, std::span<const int> columns, ByteSpan selected) const {
        const int y = Y.SourceOf(i);
        if (y < 0) {
            std::ranges::fill(selected, 0);
            return;
        }
        const std::uint8_t* row = mask_.ScanLine(y);
        const bool oneBit = mask_.GetBitsPerPixel() == 1;
        for (std::size_t k = 0; k < columns.size(); ++k) {
            const int x = columns[k];
            selected[k] = x >= 0 && (oneBit ? IETestRowBit(row, x) : row[x] != 0);
        }
    }

private:
    const TIEMask& mask_;
};

bool HasSomethingToShow(const TIEMask& mask, PixelArea to, PixelArea from) {
    return !mask.IsEmpty() && !mask.GetBits().empty() && to.Width > 0 && to.Height > 0 && from.Width > 0 &&
           from.Height > 0;
}

// The outline's pixels inside `range`, in the scaled mask's coordinates: the selected ones with an unselected one
// among their eight neighbours.
std::vector<QPoint> TraceOutline(const ScaledMask& scaled, const TRect& range) {
    // Three rows, each with one more column on either side.
    const std::vector<int> columns = scaled.Columns(range.Left - 1, range.Right);
    const Bytes blank(columns.size());
    std::array<Bytes, 3> rows{blank, blank, blank};
    const auto sample = [&](int i, Bytes& row) { scaled.SampleRow(i, columns, row); };
    sample(range.Top - 1, rows[1]);
    sample(range.Top, rows[2]);

    std::vector<QPoint> outline;
    for (int i = range.Top; i < range.Bottom; ++i) {
        std::rotate(rows.begin(), rows.begin() + 1, rows.end());
        sample(i + 1, rows[2]);
        for (int j = range.Left; j < range.Right; ++j) {
            const int at = j - range.Left + 1;
            const auto hasGap = [at](const Bytes& row) { return (row[at - 1] & row[at] & row[at + 1]) == 0; };
            if (rows[1][at] != 0 && std::ranges::any_of(rows, hasGap)) outline.emplace_back(j, i);
        }
    }
    return outline;
}

class Tint {
public:
    Tint(TRGB color, int intensity) {
        const double weight = ClampByte(intensity) / 255.0;
        for (int level = 0; level < 256; ++level) {
            const auto mix = [&](int channel) { return Trunc(weight * channel + (1 - weight) * level); };
            levels_[level] = IEMakeRGB(mix(color.R), mix(color.G), mix(color.B));
        }
    }

    TRGB operator()(TRGB pixel) const { return IEMakeRGB(levels_[pixel.R].R, levels_[pixel.G].G, levels_[pixel.B].B); }

private:
    std::array<TRGB, 256> levels_;
};

}  // namespace

void TIEMask::DrawOnCanvas(TCanvas& canvas, PixelArea to, PixelArea from) const {
    if (bitsPerPixel_ != 1 || !HasSomethingToShow(*this, to, from)) return;
    QImage image(from.Width, from.Height, QImage::Format_Mono);
    if (image.isNull()) return;
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    image.fill(0);
    const TRect part = from.Rect().Intersected({0, 0, width_, height_});
    for (int y = part.Top; y < part.Bottom; ++y) {
        IECopyBitsBlock(image.scanLine(y - from.Y), ScanLine(y), part.Left - from.X, part.Left, part.Width());
    }
    canvas.Blit(to.Rect(), image, {0, 0, from.Width, from.Height}, pmXor);
}

void TIEMask::DrawOutline(TCanvas& canvas, PixelArea to, PixelArea from, int phase, TColor colorA, TColor colorB,
                          TRect* outRect, const MaskSampling& sampling) const {
    if (!HasSomethingToShow(*this, to, from)) return;
    const ScaledMask scaled(*this, to, from, sampling);
    const TRect box = scaled.Box();
    if (outRect) {
        const auto lastOf = [](int end, int size) { return std::min(end + 1, size - 1); };
        *outRect = TRect{box.Left + 1, box.Top + 1, lastOf(box.Right, to.Width) - 1, lastOf(box.Bottom, to.Height) - 1}
                       .Translated(to.X, to.Y);
    }

    const TRect range = box.Intersected(canvas.GetClipRect().Translated(-to.X, -to.Y));
    if (range.IsEmpty()) return;
    const std::vector<QPoint> outline = TraceOutline(scaled, range);
    const QColor a = ToQColor(colorA);
    const QColor b = ToQColor(colorB);
    canvas.Paint(range.Translated(to.X, to.Y), [&](QPainter& painter) {
        for (const QPoint point : outline) {
            const int x = to.X + point.x();
            const int y = to.Y + point.y();
            painter.fillRect(x, y, 1, 1, ((x + y + (phase & 7)) & 7) < 4 ? b : a);
        }
    });
}

void TIEMask::DrawOnBitmap(TBitmap& bitmap, PixelArea to, PixelArea from, int intensity, TColor color,
                           const MaskSampling& sampling) const {
    if (bitmap.GetPixelFormat() != pf24bit || !HasSomethingToShow(*this, to, from)) return;
    const ScaledMask scaled(*this, to, from, sampling);
    const TRect range = TRect{0, 0, to.Width, to.Height}.Intersected(
        {-to.X, -to.Y, bitmap.GetWidth() - to.X, bitmap.GetHeight() - to.Y});
    if (range.IsEmpty()) return;

    constexpr TRGB kCheckerGray = GrayRGB(97);
    const Tint tint(IEColorToRGB(color), intensity);
    const std::vector<int> columns = scaled.Columns(range.Left, range.Right - 1);
    Bytes selected(range.Width());
    for (int i = range.Top; i < range.Bottom; ++i) {
        scaled.SampleRow(i, columns, selected);
        TRGB* pixels = reinterpret_cast<TRGB*>(bitmap.GetScanLine(to.Y + i)) + to.X;
        for (int j = range.Left; j < range.Right; ++j) {
            if (selected[j - range.Left] != 0) continue;
            if (intensity != -1) {
                pixels[j] = tint(pixels[j]);
            } else if (i % 2 == j % 2) {
                pixels[j] = kCheckerGray;
            }
        }
    }
}

}  // namespace qm
