// Drawing a bitmap of any format into a 24-bit one: scaled, clipped, adjusted, blended and weighted by alpha.
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "imagecore/bitmap/bitmap.h"
#include "imagecore/bitmap/bitmap_rows.h"
#include "imagecore/bitmap/display_range.h"
#include "imagecore/bitmap/filtered_area.h"
#include "imagecore/bitmap/row_sampler.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

// Where a drawing lies along one axis of the destination and of the source.
struct Axis {
    int to;
    int toSize;
    int from;
    int fromSize;
    double ratio;  // source pixels per destination pixel, as asked for before any clipping
    // As asked for: destination pixel `to` + i shows source pixel wholeFrom + (skipped + i) * wholeFromSize /
    // wholeToSize, rounded down, wherever the destination cuts the drawing.
    std::int64_t skipped;
    std::int64_t wholeFrom;
    std::int64_t wholeFromSize;
    std::int64_t wholeToSize;

    bool IsScaled() const { return toSize != fromSize; }
    int SourceOf(int offset) const { return ClampInt(wholeFrom + (skipped + offset) * wholeFromSize / wholeToSize); }
};

// Cuts off what lies outside the destination, and as much of the source as that would have shown.
std::optional<Axis> ClipAxis(std::int64_t to, std::int64_t toSize, int destSize, std::int64_t from,
                             std::int64_t fromSize, int sourceSize) {
    if (toSize < 1 || fromSize < 1 || to >= destSize) return {};
    const double ratio = static_cast<double>(fromSize) / static_cast<double>(toSize);
    const std::int64_t skipped = std::max<std::int64_t>(-to, 0);
    const std::int64_t wholeFrom = from;
    const std::int64_t wholeFromSize = fromSize;
    const std::int64_t wholeToSize = toSize;
    if (to < 0) {
        const int cut = Round(static_cast<double>(-to) * ratio);
        toSize += to;
        fromSize -= cut;
        from += cut;
        to = 0;
    }
    if (const std::int64_t excess = to + toSize - destSize; excess > 0) {
        fromSize -= Trunc(static_cast<double>(excess) * ratio);
        toSize -= excess;
    }
    if (toSize < 1 || fromSize < 1) return {};
    return Axis{ClampInt(to),
                ClampInt(toSize),
                std::clamp(ClampInt(from), 0, sourceSize - 1),
                std::min(ClampInt(fromSize), sourceSize),
                ratio,
                skipped,
                wholeFrom,
                wholeFromSize,
                wholeToSize};
}

// The destination pixels that are drawn along one axis, and the source pixel of each.
struct AxisMap {
    int first = 0;
    std::vector<int> sources;
};

AxisMap MapAxis(const Axis& axis, int clipFirst, int clipLast, std::span<const int> supplied, int sourceSize) {
    const int first = std::max(axis.to, clipFirst);
    int last = std::min(axis.to + axis.toSize - 1, clipLast);
    if (!supplied.empty()) {
        last = std::min<std::int64_t>(last, axis.to + std::ssize(supplied) - 1);
        while (last >= first && supplied[last - axis.to] >= sourceSize) --last;
    }
    AxisMap map{.first = first, .sources = {}};
    for (int i = first; i <= last; ++i) {
        const int offset = i - axis.to;
        const int source = supplied.empty() ? axis.SourceOf(offset) : supplied[offset];
        map.sources.push_back(std::clamp(source, 0, sourceSize - 1));
    }
    return map;
}

// The rows of one drawing, once its geometry is settled.
class RowRenderer {
public:
    RowRenderer(const TIEBitmap& source, const RenderOptions& options, bool unscaled)
        : source_(source), format_(source.GetPixelFormat()), transparency_(ClampByte(options.Transparency)) {
        const TIEBitmap* alpha = options.EnableAlpha ? source.GetMatchingAlphaChannel() : nullptr;
        if (alpha && !alpha->Full) alpha_ = alpha;
        const bool plain = !alpha_ && transparency_ == 255;

        if (format_ == ie24RGB || format_ == ie32RGB || format_ == ieRGB48) {
            operation_ = options.Operation;
            adjustments_.Range = format_ == ie24RGB && plain && HasDisplayRange(source);
            adjustments_.Levels = source.EnableChannelOffset || source.Contrast != 0 || operation_ != ieboCopy ||
                                  adjustments_.Range || (format_ == ie32RGB && plain && unscaled);
        } else {
            adjustments_.Range = HasDisplayRange(source);
        }
        repeatsRows_ = options.SolidBackground && !adjustments_.Range &&
                       (format_ == ie1g || format_ == ie24RGB || format_ == ie32RGB);
        isPlainCopy_ = format_ == ie24RGB && unscaled && plain && !adjustments_.Levels;
    }

    bool IsPlainCopy() const { return isPlainCopy_; }

    void Render(TIEBitmap& dest, const AxisMap& columns, const AxisMap& rows) const {
        if (columns.sources.empty() || (format_ == ie8p && source_.GetPalette().empty())) return;
        RowSampler colors(source_, columns.sources, adjustments_);
        std::optional<RowSampler> weights;
        if (alpha_) weights.emplace(*alpha_, columns.sources);
        const std::size_t width = columns.sources.size();
        const Bytes opaque(alpha_ ? 0 : width, 255);

        for (int i = 0; i < std::ssize(rows.sources); ++i) {
            const int y = rows.first + i;
            const int row = rows.sources[i];
            if (repeatsRows_ && i > 0 && row == rows.sources[i - 1]) {
                const LockedRow above(std::as_const(dest), y - 1);
                std::copy_n(reinterpret_cast<const TRGB*>(above.Data()) + columns.first, width,
                            dest.Row<TRGB>(y) + columns.first);
            } else {
                Compose({dest.Row<TRGB>(y) + columns.first, width}, colors.Colors(row),
                        weights ? weights->Samples(row) : opaque.data(), y);
            }
        }
    }

private:
    void Compose(std::span<TRGB> dest, const TRGB* colors, const std::uint8_t* weights, int y) const {
        const std::uint8_t limit = transparency_;
        if (operation_ != ieboCopy) {
            for (std::size_t x = 0; x < dest.size(); ++x) {
                TRGB blended = dest[x];
                IEBlendPixel(colors[x], blended, operation_, y);
                dest[x] = AlphaBlend(blended, dest[x], std::min(weights[x], limit));
            }
        } else if (!alpha_ && limit == 255) {
            std::copy_n(colors, dest.size(), dest.data());
        } else {
            for (std::size_t x = 0; x < dest.size(); ++x) {
                // Most pixels of a real layer are either opaque or clear.
                const int weight = std::min(weights[x], limit);
                if (weight != 0) dest[x] = weight == 255 ? colors[x] : AlphaBlend(colors[x], dest[x], weight);
            }
        }
    }

    const TIEBitmap& source_;
    TIEPixelFormat format_;
    std::uint8_t transparency_;
    const TIEBitmap* alpha_ = nullptr;
    TIEBlendOperation operation_ = ieboCopy;  // only the RGB formats have others
    SampleAdjustments adjustments_;
    bool repeatsRows_ = false;
    bool isPlainCopy_ = false;
};

void RenderFiltered(const TIEBitmap& source, TIEBitmap& dest, const Axis& x, const Axis& y, RenderOptions options) {
    const PixelArea from{x.from, y.from, x.fromSize, y.fromSize};
    const QSize size(x.toSize, y.toSize);
    const bool averages = source.GetPixelFormat() == ie1g && x.fromSize >= x.toSize && !IsProjection(options.Filter) &&
                          !(options.EnableAlpha && source.HasAlphaChannel());
    TIEBitmap scaled = averages ? AverageArea(source, from, size)
                                : ResampleArea(source, from, size, options.Filter, options.EnableAlpha);
    if (!averages) {
        scaled.ChannelOffset = source.ChannelOffset;
        scaled.EnableChannelOffset = source.EnableChannelOffset;
        scaled.Contrast = source.Contrast;
    }
    options.Filter = rfNone;
    options.XMap = options.YMap = {};
    scaled.RenderToTIEBitmapEx(dest, {x.to, y.to, x.toSize, y.toSize}, {0, 0, x.toSize, y.toSize}, options);
}

}  // namespace

void TIEBitmap::RenderToTIEBitmapEx(TIEBitmap& dest, PixelArea to, PixelArea from, const RenderOptions& options) const {
    if (IsEmpty() || dest.IsEmpty()) return;
    if (&dest == this) return TIEBitmap(*this).RenderToTIEBitmapEx(dest, to, from, options);
    const auto x = ClipAxis(to.X, to.Width, dest.GetWidth(), from.X, from.Width, GetWidth());
    const auto y = ClipAxis(to.Y, to.Height, dest.GetHeight(), from.Y, from.Height, GetHeight());
    if (!x || !y) return;

    const bool canFilter = GetPixelFormat() == ie1g || GetPixelFormat() == ie24RGB;
    if (options.Filter != rfNone && canFilter && (x->IsScaled() || y->IsScaled())) {
        return RenderFiltered(*this, dest, *x, *y, options);
    }

    dest.SetPixelFormat(ie24RGB);
    const RowRenderer renderer(*this, options, x->ratio == 1 && y->ratio == 1);
    const auto usable = [&](std::span<const int> map) { return renderer.IsPlainCopy() ? std::span<const int>() : map; };
    const TRect clip = options.ClipRect.value_or(TRect{0, 0, dest.GetWidth(), dest.GetHeight()});
    try {
        renderer.Render(dest, MapAxis(*x, clip.Left, clip.Right, usable(options.XMap), GetWidth()),
                        MapAxis(*y, clip.Top, clip.Bottom, usable(options.YMap), GetHeight()));
    } catch (const EStreamError&) {
        // A row of a temporary file could not be read; what was drawn stays.
    }
}

void TIEBitmap::RenderToTIEBitmap(TIEBitmap& dest, PixelArea to, PixelArea from, int transparency,
                                  TResampleFilter filter, TIEBlendOperation operation) const {
    RenderToTIEBitmapEx(dest, to, from, {.Transparency = transparency, .Filter = filter, .Operation = operation});
}

void TIEBitmap::RenderToTBitmapEx(TBitmap& dest, PixelArea to, PixelArea from, const RenderOptions& options) const {
    TIEBitmap wrapper;
    wrapper.EncapsulateTBitmap(&dest, false);
    RenderToTIEBitmapEx(wrapper, to, from, options);
}

void TIEBitmap::RenderToTBitmap(TBitmap& dest, PixelArea to, PixelArea from, int transparency, TResampleFilter filter,
                                TIEBlendOperation operation) const {
    RenderToTBitmapEx(dest, to, from, {.Transparency = transparency, .Filter = filter, .Operation = operation});
}

}  // namespace qm
