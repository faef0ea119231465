// Units of length, and what lines and selections measure in them.
#pragma once

#include <QPoint>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace qm {

class TIEMask;

enum TIEUnits : std::uint8_t {
    ieuPIXELS,
    ieuINCHES,
    ieuKM,
    ieuMETERS,
    ieuCENTIMETERS,
    ieuMILLIMETERS,
    ieuMICRONS,
    ieuNANOMETERS,
    ieuFEET,
    ieuYARDS,
    ieuMILES,
};

enum TIEVValType : std::uint8_t { ievtArea, ievtLength };

using TIEOnPresentMeasure = std::function<void(QString& text, double value, TIEVValType type)>;

// The size of one pixel in some unit.
struct MeasureFactors {
    double X = 1.0;
    double Y = 1.0;

    double Length(QPoint offset) const;
};

// How pixels turn into measures and measures into text.
struct MeasureScale {
    int DpiX = 96;
    int DpiY = 96;
    double UnitScale = 1.0;
    int FloatPrecision = 15;
    int FloatDigits = 2;

    bool operator==(const MeasureScale&) const = default;

    MeasureFactors Factors(TIEUnits unit) const;
    QString Format(double value) const;
    // "12.50 cm"
    QString Format(double value, TIEUnits unit) const;
};

QString UnitName(TIEUnits unit);

// The outline of a selection's polygons. While the last one is still being drawn it stays open, and `rubberPoint`, when
// given, extends it.
double PolygonsPerimeter(std::span<const QPoint> points, MeasureFactors factors, bool lastIsOpen,
                         std::optional<QPoint> rubberPoint = {});
double PolygonsArea(std::span<const QPoint> points, MeasureFactors factors);
// 0 unless the mask has one bit per pixel.
double MaskArea(const TIEMask& mask, MeasureFactors factors);

}  // namespace qm
