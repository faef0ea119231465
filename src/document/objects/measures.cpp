#include "document/objects/measures.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "imagecore/encoding/text_conversions.h"
#include "imagecore/mask/mask.h"

namespace qm {
namespace {

struct Unit {
    const char* Name;
    double PerInch;
};

constexpr std::array<Unit, ieuMILES + 1> kUnits{{
    {"pixels", 1},
    {"inches", 1},
    {"km", 2.54 / 100'000},
    {"mt", 2.54 / 100},
    {"cm", 2.54},
    {"mm", 2.54 * 10},
    {"microns", 2.54 * 10'000},
    {"nanometers", 2.54 * 10'000'000},
    {"feet", 1.0 / 12},
    {"yards", 1.0 / 36},
    {"miles", 1.0 / 63'360},
}};

// A byte from a stream that names no unit measures in inches.
const Unit& Lookup(TIEUnits unit) {
    const std::size_t index = unit & 0x7F;
    return index < kUnits.size() ? kUnits[index] : kUnits[ieuINCHES];
}

// Calls visit(polygon, isLast) for each run of points between the separators.
void ForEachPolygon(std::span<const QPoint> points, auto visit) {
    while (!points.empty()) {
        const std::size_t count = std::ranges::find(points, kPolygonBreak, &QPoint::x) - points.begin();
        if (count > 0) visit(points.first(count), count == points.size());
        points = points.subspan(std::min(count + 1, points.size()));
    }
}

}  // namespace

double MeasureFactors::Length(QPoint offset) const {
    return std::hypot(offset.x() * X, offset.y() * Y);
}

MeasureFactors MeasureScale::Factors(TIEUnits unit) const {
    if (unit == ieuPIXELS) return {UnitScale, UnitScale};
    const double perInch = Lookup(unit).PerInch;
    return {perInch / DpiX * UnitScale, perInch / DpiY * UnitScale};
}

QString MeasureScale::Format(double value) const {
    return IEFloatToStrF(value, ffFixed, FloatPrecision, FloatDigits);
}

QString MeasureScale::Format(double value, TIEUnits unit) const {
    return Format(value) + u' ' + UnitName(unit);
}

QString UnitName(TIEUnits unit) {
    return Lookup(unit).Name;
}

double PolygonsPerimeter(std::span<const QPoint> points, MeasureFactors factors, bool lastIsOpen,
                         std::optional<QPoint> rubberPoint) {
    double perimeter = 0;
    ForEachPolygon(points, [&](std::span<const QPoint> polygon, bool isLast) {
        for (std::size_t i = 1; i < polygon.size(); ++i) perimeter += factors.Length(polygon[i] - polygon[i - 1]);
        if (!isLast || (!lastIsOpen && points.size() > 2))
            perimeter += factors.Length(polygon.back() - polygon.front());
        if (isLast && lastIsOpen && rubberPoint) perimeter += factors.Length(*rubberPoint - polygon.back());
    });
    return perimeter;
}

double PolygonsArea(std::span<const QPoint> points, MeasureFactors factors) {
    double area = 0;
    ForEachPolygon(points, [&](std::span<const QPoint> polygon, bool) {
        double twiceSigned = 0;
        QPointF previous = polygon.back();
        for (const QPointF point : polygon) {
            twiceSigned += previous.x() * point.y() - point.x() * previous.y();
            previous = point;
        }
        area += std::abs(twiceSigned / 2);
    });
    return area * factors.X * factors.Y;
}

double MaskArea(const TIEMask& mask, MeasureFactors factors) {
    if (mask.IsEmpty() || mask.GetBitsPerPixel() != 1) return 0;
    double pixels = 0;
    for (int y = mask.BoxY1; y <= mask.BoxY2; ++y) {
        for (int x = mask.BoxX1; x <= mask.BoxX2; ++x) pixels += mask.IsPointInside(x, y);
    }
    return pixels * factors.X * factors.Y;
}

}  // namespace qm
