#include "imagecore/region/cropping.h"

#include <algorithm>
#include <span>

#include "imagecore/bitmap/bitmap_bounds.h"
#include "imagecore/bitmap/staging.h"

namespace qm {

TRect IEOpaqueBoundingBox(const TIEBitmap& bitmap) {
    const int width = bitmap.GetWidth();
    const int height = bitmap.GetHeight();
    const TIEBitmap* alpha = bitmap.GetAlphaChannel();
    if (!alpha) return {0, 0, width - 1, height - 1};

    const auto isVisible = [](std::uint8_t value) { return value != 0; };
    TRect box{width, height, -1, -1};
    for (int y = 0; y < height; ++y) {
        const std::span row(alpha->GetScanLine(y), width);
        const auto left = static_cast<int>(std::ranges::find_if(row, isVisible) - row.begin());
        if (left == width) continue;
        const auto right = static_cast<int>(row.rend() - std::find_if(row.rbegin(), row.rend(), isVisible)) - 1;
        box = box.United({left, y, right, y});
    }
    return box;
}

void CropBitmap(TIEBitmap& bitmap, const TRect& box) {
    const TRect area = FromInclusive(box);
    if (area.IsEmpty() || bitmap.IsEmpty()) return;
    ReplacePicture(bitmap, TransformedWithAlpha(bitmap, [&](auto& plane) { return CopyOfArea(plane, area); }));
}

}  // namespace qm
