#include "imagecore/rotate/rotate.h"

#include <cmath>

#include "imagecore/rotate/flip.h"
#include "imagecore/rotate/gather_pixels.h"
#include "imagecore/rotate/turn.h"

namespace qm {
namespace {

int QuartersIn(double rightAngle) {
    return Trunc(std::fmod(rightAngle, 360)) / 90;
}

TIEBitmap RotatedNearest(const TIEBitmap& source, double angle, int background, const TIEProgressEvent& progress) {
    const Turn turn(angle);
    TIEBitmap result = NewBitmapLike(source, turn.Bounds(source.GetSize()));
    if (source.GetPixelFormat() != ie1g) result.Fill(background);
    const auto nearest = [mapping = InverseMapping(turn, source.GetSize(), result.GetSize())](int x, int y) {
        const QPointF position = mapping(x, y);
        return QPoint(Round(position.x()), Round(position.y()));
    };
    GatherPixels(source, result, nearest, progress);
    return result;
}

// The geometry of 1-bit pictures: sine and cosine have four decimals, and every term is truncated.
TIEBitmap RotatedCoarsely(const TIEBitmap& source, double angle, int background, const TIEProgressEvent& progress) {
    const Turn turn(-angle);
    const double cos = Trunc(turn.Cos * 10000) / 10000.0;
    const double sin = Trunc(turn.Sin * 10000) / 10000.0;
    const int width = source.GetWidth();
    const int height = source.GetHeight();
    const QSize size = QSize(Trunc(std::abs(width * cos) + std::abs(height * sin)),
                             Trunc(std::abs(width * sin) + std::abs(height * cos)))
                           .expandedTo({1, 1});
    TIEBitmap result = NewBitmapLike(source, size);
    result.Fill(background);
    const auto sourceOf = [=](int x, int y) {
        const double across = x - (size.width() / 2.0 - 0.5);
        const double down = y - (size.height() / 2.0 - 0.5);
        return QPoint(Trunc(width / 2.0 - 0.5 + sin * down) + Trunc(cos * across),
                      Trunc(height / 2.0 - 0.5 + cos * down) + Trunc(-sin * across));
    };
    GatherPixels(source, result, sourceOf, progress);
    return result;
}

enum class Engine { Nearest, Sampling, Shears, Bilevel };

Engine ChooseEngine(TIEPixelFormat format, bool antiAlias, TIEAntialiasMode mode) {
    if (antiAlias && format == ie1g) return Engine::Bilevel;
    if (antiAlias && format == ie24RGB) return mode == ierFast ? Engine::Shears : Engine::Sampling;
    return Engine::Nearest;
}

void RotateAlpha(TIEBitmap& alpha, double angle, Engine engine, TIEAntialiasMode mode) {
    switch (engine) {
        case Engine::Nearest: return IERotateGeneric(alpha, angle, 0);
        case Engine::Sampling: return IERotateAntialias8(alpha, angle, mode, 0);
        case Engine::Shears: return IERotateGrayPlane(alpha, angle, true, 0);
        case Engine::Bilevel: return IERotate1BitPlane(alpha, angle, 0);
    }
}

}  // namespace

void RotateWithAlpha(TIEBitmap& bitmap, double angle, bool antiAlias, TIEAntialiasMode mode, TColor background,
                     const TIEProgressEvent& progress) {
    if (IEIsRightAngle(angle)) {
        TurnByQuarters(bitmap, QuartersIn(angle));
        return;
    }
    const Engine engine = ChooseEngine(bitmap.GetPixelFormat(), antiAlias, mode);
    std::unique_ptr<TIEBitmap> alpha;
    if (bitmap.HasAlphaChannel()) {
        alpha = std::make_unique<TIEBitmap>(*bitmap.GetAlphaChannel());
        RotateAlpha(*alpha, angle, engine, mode);
    }
    if (engine == Engine::Nearest) {
        IERotateGeneric(bitmap, angle, background, progress);
    } else if (engine == Engine::Sampling) {
        IERotateAntialias24(bitmap, angle, mode, background, progress);
    } else {
        IERotateBitmap(bitmap, angle, true, ToRGB(background), progress);
    }
    bitmap.AttachAlphaChannel(std::move(alpha));
}

bool IEIsRightAngle(double angle) {
    return std::fmod(angle, 90) == 0;
}

void TurnInPlace(TIEBitmap& bitmap, double angle, const std::function<TIEBitmap()>& engine) {
    if (IEIsRightAngle(angle)) {
        TurnByQuarters(bitmap, QuartersIn(angle));
    } else if (!bitmap.IsEmpty() && std::isfinite(angle)) {
        ReplacePicture(bitmap, engine());
    }
}

void IERotateTo(const TIEBitmap& source, TIEBitmap& dest, double angle, int background,
                const TIEProgressEvent& progress) {
    if (source.IsEmpty() || !std::isfinite(angle) || std::fmod(angle, 360) == 0) {
        dest.Assign(source);
    } else if (IEIsRightAngle(angle)) {
        ReplacePicture(dest, TurnedPixels(source, QuartersIn(angle)));
    } else {
        ReplacePicture(dest, RotatedNearest(source, angle, background, progress));
    }
}

void IERotateGeneric(TIEBitmap& bitmap, double angle, int background, const TIEProgressEvent& progress) {
    TurnInPlace(bitmap, angle, [&] { return RotatedNearest(bitmap, angle, background, progress); });
}

void IERotate1Bit(TIEBitmap& bitmap, double angle, bool backgroundBit, const TIEProgressEvent& progress) {
    TurnInPlace(bitmap, angle, [&] { return RotatedCoarsely(bitmap, angle, backgroundBit, progress); });
}

void IERotate1BitPlane(TIEBitmap& plane, double angle, std::uint8_t background) {
    TurnInPlace(plane, angle, [&] { return RotatedCoarsely(plane, angle, background, {}); });
}

}  // namespace qm
