// The loop of every geometric operation that moves pixels without mixing them.
#pragma once

#include <QPoint>

#include "imagecore/bitmap/bitmap.h"
#include "imagecore/bitmap/bitmap_bounds.h"
#include "imagecore/bitmap/pinned_rows.h"
#include "imagecore/bitmap/pixel_traits.h"
#include "imagecore/threads/row_pass.h"
#include "platform/rect.h"

namespace qm {

// Each pixel (x, y) of `dest` takes the source pixel at `sourceOf(x, y)`, and stays as it is where that lies outside.
// The two bitmaps have the same pixel format.
template <class Mapping>
void GatherPixels(const TIEBitmap& source, TIEBitmap& dest, Mapping sourceOf, const TIEProgressEvent& progress = {}) {
    const PinnedRows rows(source);
    const TRect bounds = BoundsOf(source);
    const int width = dest.GetWidth();
    const int height = dest.GetHeight();
    WithPixelFormat(source.GetPixelFormat(), [&]<class Format>(Format) {
        const auto gatherRow = [=, &rows, &dest](int y) {
            std::uint8_t* to = dest.GetScanLine(y);
            for (int x = 0; x < width; ++x) {
                const QPoint from = sourceOf(x, y);
                if (bounds.Contains(from)) Format::Store(to, x, Format::Load(rows[from.y()], from.x()));
            }
        };
        RunRowPass(height, WorkersFor(dest), gatherRow, progress, [=](int y) { return y * 100.0 / height; });
    });
    dest.Full = false;
}

}  // namespace qm
