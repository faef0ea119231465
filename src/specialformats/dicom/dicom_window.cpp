#include "specialformats/dicom/dicom_window.h"

#include <limits>

#include "imagecore/bitmap/bitmap_rows.h"
#include "platform/arithmetic.h"
#include "specialformats/dicom/dicom_samples.h"

namespace qm::dicom {
namespace {

bool HasWindow(const TDICOMContext& context) {
    return context.WindowCenter != TDICOMContext::kNotSet && context.WindowWidth != TDICOMContext::kNotSet;
}

// PS3.3 C.11.1.1.2: a slope of 0 would map every sample to one value, so such a rescale is no rescale.
double Rescaled(int value, const TDICOMContext& context) {
    return context.Slope == 0 ? value : value * context.Slope + context.Intercept;
}

// PS3.3 C.11.2.1.2
double Windowed(double value, const TDICOMContext& context, double white) {
    if (!HasWindow(context)) return value;
    const double middle = context.WindowCenter - 0.5;
    const double span = context.WindowWidth - 1;
    // The lower bound is exact: cut toward 0, a bound below 0 would take in the centre of a window 1 wide, and a
    // rescaled value just above a bound would fall below black.
    if (value <= middle - span / 2) return 0;
    if (span == 0 || value >= std::trunc(middle + span / 2)) return white;
    return ((value - middle) / span + 0.5) * white;
}

template <typename Sample>
void ForEachSample(TIEBitmap& bitmap, auto visit) {
    const int count = bitmap.GetWidth() * bitmap.GetChannelCount();
    for (int y = 0; y < bitmap.GetHeight(); ++y) std::ranges::for_each(std::span(bitmap.Row<Sample>(y), count), visit);
}

template <typename Sample>
void ApplyWindow(TIEBitmap& bitmap, const TDICOMContext& context) {
    constexpr int kBits = std::numeric_limits<Sample>::digits;
    constexpr int kWhite = std::numeric_limits<Sample>::max();
    std::vector<double> values(kWhite + 1);
    for (int sample = 0; sample <= kWhite; ++sample) {
        values[sample] = Windowed(Rescaled(StoredValue(sample, kBits, context), context), context, kWhite);
    }

    double lowest = std::numeric_limits<double>::infinity();
    double highest = -lowest;
    ForEachSample<Sample>(bitmap, [&](Sample sample) {
        lowest = std::min(lowest, values[sample]);
        highest = std::max(highest, values[sample]);
    });

    // A flat picture has no range to stretch: it keeps the level that its window gives it, or without one is mid grey.
    std::vector<Sample> levels(values.size());
    std::ranges::transform(values, levels.begin(), [&](double value) {
        if (lowest == highest) return HasWindow(context) ? Trunc(value) : kWhite / 2 + 1;
        return value >= highest ? kWhite : Trunc((value - lowest) * kWhite / (highest - lowest));
    });
    ForEachSample<Sample>(bitmap, [&](Sample& sample) { sample = levels[sample]; });
}

}  // namespace

void DicomWindow(TIEBitmap& bitmap, const TDICOMContext& context) {
    if (bitmap.GetPixelFormat() == ie16g) return ApplyWindow<std::uint16_t>(bitmap, context);
    ApplyWindow<std::uint8_t>(bitmap, context);
}

void DicomInvertMonochrome(TIEBitmap& bitmap, const TDICOMContext& context) {
    if (context.Photometric == "MONOCHROME1") IEInvertBitmapRows(bitmap);
}

}  // namespace qm::dicom
