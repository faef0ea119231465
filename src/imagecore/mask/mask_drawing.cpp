// Showing a mask in a view. The work is done in the view's pixels, so its cost does not grow with the picture.
#include <QImage>
#include <algorithm>
#include <array>
#include <vector>

#include "imagecore/bitmap/color_words.h"
#include "imagecore/bitmap/pixel_runs.h"
#include "imagecore/encoding/bits.h"
#include "imagecore/mask/mask.h"
#include "platform/arithmetic.h"
#include "platform/graphics/canvas.h"

namespace qm {
namespace {

// One axis of the stretch from the mask to the view. View pixel i shows mask pixel from + i * fromSize / toSize,
// rounded down: the rounding of the picture's own stretch, so that the two never part by a pixel.
class ScaledAxis {
public:
    ScaledAxis(int from, int fromSize, int toSize, int maskSize, int boxFirst, int boxLast)
        : from_(from),
          fromSize_(fromSize),
          toSize_(toSize),
          maskSize_(maskSize),
          boxFirst_(boxFirst),
          boxLast_(boxLast) {}

    int SourceOf(int i) const { return Clamped(from_ + i * fromSize_ / toSize_); }

    // SourceOf(first), SourceOf(first + 1) and so on, by additions alone.
    class Walk {
    public:
        Walk(const ScaledAxis& axis, int first)
            : axis_(axis),
              whole_(axis.fromSize_ / axis.toSize_),
              part_(axis.fromSize_ % axis.toSize_),
              source_(axis.from_ + first * axis.fromSize_ / axis.toSize_),
              rest_(first * axis.fromSize_ % axis.toSize_) {}

        int operator*() const { return axis_.Clamped(source_); }
        void operator++() {
            source_ += whole_;
            rest_ += part_;
            if (rest_ >= axis_.toSize_) {
                rest_ -= axis_.toSize_;
                ++source_;
            }
        }

    private:
        const ScaledAxis& axis_;
        std::int64_t whole_;
        std::int64_t part_;
        std::int64_t source_;
        std::int64_t rest_;
    };

    // The view pixels that are sampled; the others count as unselected.
    int FirstSampled() const { return FirstAt(boxFirst_); }
    int LastSampled() const { return std::min(ClampInt(Stepped(boxLast_ + 1)), toSize_ - 1); }

    // The view pixels that may lie on the outline, and those that show the mask at all.
    int FirstOfBox() const { return FirstAt(boxFirst_); }
    int LastOfBox() const { return LastBefore(boxLast_ + 1); }
    int FirstOfMask() const { return FirstAt(0); }
    int LastOfMask() const { return LastBefore(maskSize_); }

    // Where the view cuts through the selection there is no outline.
    bool ShowsBoxStart() const { return from_ <= boxFirst_; }
    bool ShowsBoxEnd() const { return SourceOf(LastOfBox()) >= boxLast_ || fromSize_ == maskSize_; }

private:
    int Clamped(std::int64_t source) const { return ClampInt(std::min<std::int64_t>(source, maskSize_ - 1)); }
    std::int64_t Stepped(std::int64_t source) const { return (source - from_) * toSize_ / fromSize_; }
    int FirstAt(std::int64_t source) const { return std::max(ClampInt(Stepped(source)), 0); }
    int LastBefore(std::int64_t source) const { return std::min(ClampInt(Stepped(source) + 1), toSize_ - 1); }

    std::int64_t from_;
    std::int64_t fromSize_;
    int toSize_;
    int maskSize_;
    std::int64_t boxFirst_;
    std::int64_t boxLast_;
};

// The mask as the view sees it, by nearest-neighbour sampling.
class ScaledMask {
public:
    ScaledMask(const TIEMask& mask, PixelArea to, PixelArea from)
        : X(from.X, from.Width, to.Width, mask.GetWidth(), mask.BoxX1, mask.BoxX2),
          Y(from.Y, from.Height, to.Height, mask.GetHeight(), mask.BoxY1, mask.BoxY2),
          mask_(mask) {}

    const ScaledAxis X;
    const ScaledAxis Y;

    // Fills `selected` with 0 or 1 for the view pixels of row `i` from column `first` on.
    void SampleRow(int i, int first, ByteSpan selected) const {
        std::ranges::fill(selected, 0);
        if (i < Y.FirstSampled() || i > Y.LastSampled() || Y.SourceOf(i) < 0) return;
        const std::uint8_t* row = mask_.ScanLine(Y.SourceOf(i));
        const bool oneBit = mask_.GetBitsPerPixel() == 1;
        const int last = std::min<std::int64_t>(X.LastSampled(), first + std::ssize(selected) - 1);
        const int start = std::max(first, X.FirstSampled());
        ScaledAxis::Walk x(X, start);
        for (int j = start; j <= last; ++j, ++x) {
            selected[j - first] = *x >= 0 && (oneBit ? IETestRowBit(row, *x) : row[*x] != 0);
        }
    }

private:
    const TIEMask& mask_;
};

bool HasSomethingToShow(const TIEMask& mask, PixelArea to, PixelArea from) {
    return !mask.IsEmpty() && !mask.GetBits().empty() && to.Width > 0 && to.Height > 0 && from.Width > 0 &&
           from.Height > 0;
}

// The outline's pixels inside `range`, in the scaled mask's coordinates.
std::vector<QPoint> TraceOutline(const ScaledMask& scaled, const TRect& range, int height) {
    // Three rows, each with one more column on either side.
    const Bytes blank(range.Width() + 2);
    std::array<Bytes, 3> rows{blank, blank, blank};
    const auto sample = [&](int i, Bytes& row) { scaled.SampleRow(std::clamp(i, 0, height - 1), range.Left - 1, row); };
    sample(range.Top - 1, rows[1]);
    sample(range.Top, rows[2]);

    const int lastColumn = scaled.X.LastOfBox();
    const int lastRow = scaled.Y.LastOfBox();
    const auto isOutline = [&](int j, int i, int at) {
        if (j == 0) return scaled.X.ShowsBoxStart();
        if (j == lastColumn) return scaled.X.ShowsBoxEnd();
        if (i == 0) return scaled.Y.ShowsBoxStart();
        if (i == lastRow) return scaled.Y.ShowsBoxEnd();
        return std::ranges::any_of(rows, [at](const Bytes& row) { return (row[at - 1] & row[at] & row[at + 1]) == 0; });
    };

    std::vector<QPoint> outline;
    for (int i = range.Top; i < range.Bottom; ++i) {
        std::rotate(rows.begin(), rows.begin() + 1, rows.end());
        sample(i + 1, rows[2]);
        for (int j = range.Left; j < range.Right; ++j) {
            const int at = j - range.Left + 1;
            if (rows[1][at] != 0 && isOutline(j, i, at)) outline.emplace_back(j, i);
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
                          TRect* outRect) const {
    if (!HasSomethingToShow(*this, to, from)) return;
    const ScaledMask scaled(*this, to, from);
    const TRect box{scaled.X.FirstOfBox(), scaled.Y.FirstOfBox(), scaled.X.LastOfBox() + 1, scaled.Y.LastOfBox() + 1};
    if (outRect) *outRect = TRect{box.Left + 1, box.Top + 1, box.Right - 2, box.Bottom - 2}.Translated(to.X, to.Y);

    const TRect range = box.Intersected(canvas.GetClipRect().Translated(-to.X, -to.Y));
    if (range.IsEmpty()) return;
    const std::vector<QPoint> outline = TraceOutline(scaled, range, to.Height);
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

void TIEMask::DrawOnBitmap(TBitmap& bitmap, PixelArea to, PixelArea from, int intensity, TColor color) const {
    if (bitmap.GetPixelFormat() != pf24bit || !HasSomethingToShow(*this, to, from)) return;
    const ScaledMask scaled(*this, to, from);
    const TRect range =
        TRect{scaled.X.FirstOfMask(), scaled.Y.FirstOfMask(), scaled.X.LastOfMask() + 1, scaled.Y.LastOfMask() + 1}
            .Intersected({-to.X, -to.Y, bitmap.GetWidth() - to.X, bitmap.GetHeight() - to.Y});
    if (range.IsEmpty()) return;

    constexpr TRGB kCheckerGray = GrayRGB(97);
    const Tint tint(IEColorToRGB(color), intensity);
    Bytes selected(range.Width());
    for (int i = range.Top; i < range.Bottom; ++i) {
        scaled.SampleRow(i, range.Left, selected);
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
