#include "imagecore/filter/convolve3x3.h"

#include <algorithm>
#include <cstdlib>

#include "imagecore/bitmap/bitmap_bounds.h"
#include "imagecore/bitmap/pinned_rows.h"
#include "imagecore/bitmap/staging.h"

namespace qm {
namespace {

struct NamedFilter {
    const char* Name;
    TIEFilter3x3 Filter;
};

constexpr NamedFilter kPredefinedFilters[] = {
    {"None", {{0, 0, 0, 0, 1, 0, 0, 0, 0}, 0}},
    {"Blur", kBlurFilter3x3},
    {"Edges", {{1, 1, 1, 1, -8, 1, 1, 1, 1}, 1}},
    {"Emboss", {{-1, 0, 1, -1, 1, 1, -1, 0, 1}, 1}},
    {"High Pass 1", {{0, -1, 0, -1, 5, -1, 0, -1, 0}, 1}},
    {"High Pass 2", {{-1, -1, -1, -1, 9, -1, -1, -1, -1}, 1}},
    {"High Pass 3", {{1, -2, 1, -2, 5, -2, 1, -2, 1}, 1}},
    {"Low Pass 1", {{1, 1, 1, 1, 1, 1, 1, 1, 1}, 10}},
    {"Low Pass 2", {{1, 2, 1, 2, 4, 2, 1, 2, 1}, 16}},
};

struct FilterList {
    std::vector<TIEFilter3x3> Filters;
    QStringList Names;
};

FilterList& Registered() {
    static FilterList list;
    return list;
}

}  // namespace

const std::vector<TIEFilter3x3>& IEFilters3x3() {
    return Registered().Filters;
}

const QStringList& IEFilterNames3x3() {
    return Registered().Names;
}

int IERegisterFilter3x3(const TIEFilter3x3& filter, const QString& name) {
    Registered().Filters.push_back(filter);
    Registered().Names.push_back(name);
    return static_cast<int>(Registered().Filters.size()) - 1;
}

void IEFreeFilters3x3() {
    Registered() = {};
}

void IEProcInit() {
    IEFreeFilters3x3();
    for (const auto& [name, filter] : kPredefinedFilters) IERegisterFilter3x3(filter, name);
}

void IEProcDone() {
    IEFreeFilters3x3();
}

void IEConvolve3x3Gray(TIEBitmap& bitmap, const TIEFilter3x3& filter, int x1, int y1, int x2, int y2) {
    const TRect area = TRect{x1, y1, x2, y2}.Intersected(BoundsOf(bitmap));
    if (bitmap.GetPixelFormat() != ie8g || area.IsEmpty()) return;
    const int divisor = filter.Divisor != 0 ? filter.Divisor : 1;

    // The area and its neighbours, as they were.
    const TRect reach = area.Inflated(1, 1).Intersected(BoundsOf(bitmap));
    const TIEBitmap original = CopyOfArea(bitmap, reach);
    const PinnedRows rows(original);
    const auto row = [&](int y) { return rows[std::clamp(y, reach.Top, reach.Bottom - 1) - reach.Top]; };
    const auto column = [&](int x) { return std::clamp(x, reach.Left, reach.Right - 1) - reach.Left; };

    for (int y = area.Top; y < area.Bottom; ++y) {
        const std::array lines{row(y - 1), row(y), row(y + 1)};
        std::uint8_t* to = bitmap.GetScanLine(y);
        for (int x = area.Left; x < area.Right; ++x) {
            const std::array columns{column(x - 1), column(x), column(x + 1)};
            int sum = 0;
            for (int k = 0; k < 9; ++k) sum += filter.Values[k] * lines[k / 3][columns[k % 3]];
            to[x] = ClampByte(std::abs(sum) / divisor);
        }
    }
    bitmap.Full = false;
}

}  // namespace qm
