// Copying pixels and alpha through a mask.
#include <algorithm>

#include "imagecore/bitmap/bitmap.h"
#include "imagecore/bitmap/bitmap_rows.h"
#include "imagecore/bitmap/pixel_traits.h"
#include "imagecore/mask/mask.h"

namespace qm {
namespace {

// The part of the mask's box that both bitmaps cover, and where their origins lie in the mask.
struct MaskedArea {
    TRect rect;
    QPoint destOrigin;
    QPoint sourceOrigin;
};

MaskedArea AreaOf(const TIEMask& mask, const TIEBitmap& dest, const TIEBitmap& source, bool destAtBox,
                  bool sourceAtBox) {
    const TRect box{std::max(mask.BoxX1, 0), std::max(mask.BoxY1, 0), std::min(mask.BoxX2, mask.GetWidth() - 1) + 1,
                    std::min(mask.BoxY2, mask.GetHeight() - 1) + 1};
    if (box.IsEmpty() || dest.IsEmpty() || source.IsEmpty()) return {};
    const auto extent = [&](const TIEBitmap& bitmap, bool atBox) {
        return TRect::Sized(atBox ? box.Left : 0, atBox ? box.Top : 0, bitmap.GetWidth(), bitmap.GetHeight());
    };
    const TRect destRect = extent(dest, destAtBox);
    const TRect sourceRect = extent(source, sourceAtBox);
    return {box.Intersected(destRect).Intersected(sourceRect), destRect.TopLeft(), sourceRect.TopLeft()};
}

// How far a pixel is selected, 0..255, in a mask of either depth.
int WeightAt(const TIEMask& mask, const std::uint8_t* row, int x) {
    return mask.GetBitsPerPixel() == 8 ? row[x] : IETestRowBit(row, x) * 255;
}

template <class Format>
void CopyPixels(const TIEMask& mask, TIEBitmap& dest, const TIEBitmap& source, const MaskedArea& area) {
    constexpr bool kBlends = Format::kFormat == ie24RGB || Format::kFormat == ie8g || Format::kFormat == ie8p;
    for (int y = area.rect.Top; y < area.rect.Bottom; ++y) {
        const std::uint8_t* weights = mask.ScanLine(y);
        const LockedRow from(source, y - area.sourceOrigin.y());
        std::uint8_t* to = dest.GetScanLine(y - area.destOrigin.y());
        for (int x = area.rect.Left; x < area.rect.Right; ++x) {
            const int weight = WeightAt(mask, weights, x);
            if (weight == 0) continue;
            const int destX = x - area.destOrigin.x();
            auto pixel = Format::Load(from.Data(), x - area.sourceOrigin.x());
            if constexpr (kBlends) pixel = AlphaBlend(pixel, Format::Load(to, destX), weight);
            Format::Store(to, destX, pixel);
        }
    }
}

}  // namespace

void TIEMask::CopySelectedPixels(TIEBitmap& dest, const TIEBitmap& source, bool destAtBox, bool sourceAtBox,
                                 bool copyAlpha) const {
    const MaskedArea area = AreaOf(*this, dest, source, destAtBox, sourceAtBox);
    if (!area.rect.IsEmpty() && dest.GetPixelFormat() == source.GetPixelFormat()) {
        WithPixelFormat(dest.GetPixelFormat(),
                        [&]<class Format>(Format) { CopyPixels<Format>(*this, dest, source, area); });
        dest.Full = false;
    }
    if (copyAlpha) CopySelectedAlpha(dest, source, destAtBox, sourceAtBox);
}

void TIEMask::CopySelectedAlpha(TIEBitmap& dest, const TIEBitmap& source, bool destAtBox, bool sourceAtBox) const {
    const TIEBitmap* sourceAlpha = source.GetMatchingAlphaChannel();
    TIEBitmap* destAlpha = dest.GetAlphaChannel();
    if (!destAlpha) return;
    destAlpha->Full = false;
    const MaskedArea area = AreaOf(*this, *destAlpha, source, destAtBox, sourceAtBox);
    if (area.rect.IsEmpty()) return;

    Bytes levels(area.rect.Width(), 255);
    for (int y = area.rect.Top; y < area.rect.Bottom; ++y) {
        if (sourceAlpha) {
            const std::uint8_t* from = sourceAlpha->GetScanLine(y - area.sourceOrigin.y());
            std::copy_n(from + (area.rect.Left - area.sourceOrigin.x()), levels.size(), levels.begin());
        }
        const std::uint8_t* weights = ScanLine(y);
        std::uint8_t* to = destAlpha->GetScanLine(y - area.destOrigin.y());
        for (int x = area.rect.Left; x < area.rect.Right; ++x) {
            to[x - area.destOrigin.x()] = std::min<int>(levels[x - area.rect.Left], WeightAt(*this, weights, x));
        }
    }
}

}  // namespace qm
