// What the rotation engines share: the geometry of a turn, and the frame in which each of them runs.
#pragma once

#include <QPointF>
#include <QSize>
#include <cmath>
#include <functional>
#include <numbers>

#include "platform/arithmetic.h"

namespace qm {

class TIEBitmap;

struct Turn {
    explicit Turn(double degrees)
        : Radians(degrees * std::numbers::pi / 180), Cos(std::cos(Radians)), Sin(std::sin(Radians)) {}

    // The box around a turned rectangle.
    QSize Bounds(QSize size) const {
        return {Round(std::abs(Sin * size.height()) + std::abs(Cos * size.width())),
                Round(std::abs(Cos * size.height()) + std::abs(Sin * size.width()))};
    }

    // The smallest box that holds the whole turned rectangle. A box that the arithmetic of sine and cosine puts a
    // hair above a whole number is that number.
    QSize Covering(QSize size) const {
        constexpr double kHair = 1e-9;
        return {Ceil(std::abs(Sin * size.height()) + std::abs(Cos * size.width()) - kHair),
                Ceil(std::abs(Cos * size.height()) + std::abs(Sin * size.width()) - kHair)};
    }

    double Radians;
    double Cos;
    double Sin;
};

// Finds where a pixel of the turned picture lies in the source, when the one's centre lies on the other's.
class InverseMapping {
public:
    InverseMapping(Turn turn, QSize source, QSize dest) : turn_(turn), source_(Center(source)), dest_(Center(dest)) {}

    QPointF operator()(int x, int y) const { return Combined(Across(x), Down(y)); }

    // The mapping in two halves, so that a row can work out those of its columns once: the terms of column x, those
    // of row y, and the position that they make together, to the last bit as above.
    struct Terms {
        double TimesCos;
        double TimesSin;
    };
    Terms Across(int x) const {
        const double dx = x - dest_.x();
        return {dx * turn_.Cos, dx * turn_.Sin};
    }
    Terms Down(int y) const {
        const double dy = y - dest_.y();
        return {dy * turn_.Cos, dy * turn_.Sin};
    }
    QPointF Combined(Terms across, Terms down) const {
        return {across.TimesCos - down.TimesSin + source_.x(), across.TimesSin + down.TimesCos + source_.y()};
    }
    QPointF SourceCenter() const { return source_; }

private:
    static QPointF Center(QSize size) { return {(size.width() - 1) / 2.0, (size.height() - 1) / 2.0}; }

    Turn turn_;
    QPointF source_;
    QPointF dest_;
};

// The quarter turns in a right angle, counter-clockwise.
inline int QuartersIn(double rightAngle) {
    return Trunc(std::fmod(rightAngle, 360)) / 90;
}

// Turns `bitmap` exactly if `angle` is a right angle; otherwise it becomes what `engine` returns.
void TurnInPlace(TIEBitmap& bitmap, double angle, const std::function<TIEBitmap()>& engine);

}  // namespace qm
