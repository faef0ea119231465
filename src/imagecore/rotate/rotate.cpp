#include "imagecore/rotate/rotate.h"

#include <cmath>

#include "imagecore/bitmap/staging.h"
#include "imagecore/rotate/flip.h"
#include "imagecore/rotate/turn.h"

namespace qm {
namespace {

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

}  // namespace qm
