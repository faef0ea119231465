// 3 x 3 convolution of grey bitmaps, and the list of named filters.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace qm {

class TIEBitmap;

struct TIEFilter3x3 {
    std::array<int, 9> Values{};  // row by row from the top left
    int Divisor = 0;              // 0 means 1
};

inline constexpr TIEFilter3x3 kBlurFilter3x3{{1, 1, 1, 1, 1, 1, 1, 1, 1}, 9};

// The filters on offer and their names, in the same order.
const std::vector<TIEFilter3x3>& IEFilters3x3();
const QStringList& IEFilterNames3x3();

// Returns the new filter's index.
int IERegisterFilter3x3(const TIEFilter3x3& filter, const QString& name);
void IEFreeFilters3x3();

// The processing steps of the library's start-up and shut-down: they fill and empty the list of filters.
void IEProcInit();
void IEProcDone();

// `ie8g` only; `x2` and `y2` are exclusive. A negative sum counts by its magnitude.
void IEConvolve3x3Gray(TIEBitmap& bitmap, const TIEFilter3x3& filter, int x1, int y1, int x2, int y2);

}  // namespace qm
