#include "document/painting/background.h"

#include <QLinearGradient>
#include <array>
#include <cmath>

#include "imagecore/bitmap/bitmap.h"
#include "imagecore/canvas/frames.h"
#include "imagecore/filter/blur.h"
#include "platform/arithmetic.h"
#include "platform/scoped.h"

namespace qm {
namespace {

constexpr TColor kPhotoSurround = 0xB0B0B0;
constexpr int kShadowStrips = 6;
constexpr int kSoftShadowReach = 5;

TColor Complement(TColor color) {
    return ~ColorToRGB(color) & 0xFFFFFF;
}

void Fill(TCanvas& canvas, const TRect& area, TColor color, TBrushStyle style = bsSolid) {
    canvas.Brush = {color, style};
    canvas.FillRect(area);
}

// Null unless the canvas is that of a 24-bit bitmap, whose rows can be written directly.
TBitmap* TrueColorBitmapOf(const TCanvas& canvas) {
    TBitmap* bitmap = canvas.GetBitmap();
    return bitmap && bitmap->GetPixelFormat() == pf24bit ? bitmap : nullptr;
}

void Darken(TCanvas& canvas, int x, int y, double factor) {
    const auto darkened = [factor](TRGB color) {
        const auto scale = [factor](std::uint8_t channel) { return ClampByte(Trunc(channel * factor)); };
        return TRGB{scale(color.B), scale(color.G), scale(color.R)};
    };
    if (TBitmap* bitmap = TrueColorBitmapOf(canvas)) {
        TRGB& pixel = reinterpret_cast<TRGB*>(bitmap->GetScanLine(y))[x];
        pixel = darkened(pixel);
    } else {
        canvas.SetPixel(x, y, ToColor(darkened(ToRGB(canvas.GetPixel(x, y)))));
    }
}

// `factorAt` is asked for every pixel of `rect` that the canvas can reach.
void DarkenRect(TCanvas& canvas, const TRect& rect, auto factorAt) {
    const TRect reached = rect.Intersected(canvas.GetClipRect());
    for (int y = reached.Top; y < reached.Bottom; ++y) {
        for (int x = reached.Left; x < reached.Right; ++x) Darken(canvas, x, y, factorAt(x, y));
    }
}

void DrawShadowStrips(TCanvas& canvas, const TRect& image) {
    for (int k = 0; k < kShadowStrips; ++k) {
        const double distance = (kShadowStrips - k) / 2.0;
        const auto factor = [value = std::exp(-0.1 - distance * distance / 6.0)](int, int) { return value; };
        const int x = image.Right + k;
        const int y = image.Bottom + k;
        DarkenRect(canvas, {x, image.Top + kShadowStrips, x + 1, y + 1}, factor);
        DarkenRect(canvas, {image.Left + kShadowStrips, y, x, y + 1}, factor);
    }
}

// The blurred shadow is the same all along an edge, so that of a small picture is stretched in its middle.
class SoftShadow {
public:
    explicit SoftShadow(QSize image)
        : image_(image),
          model_(image.boundedTo({kModelSize, kModelSize})),
          plane_(model_.width() + 2 * kSoftShadowReach + 1, model_.height() + 2 * kSoftShadowReach + 1, ie8g) {
        plane_.Fill(0);
        plane_.FillRect(kSoftShadowReach, kSoftShadowReach, model_.width() + 7, model_.height() + 7, 255);
        IEBlurGrayRect(plane_, 0, 0, plane_.GetWidth() - 1, plane_.GetHeight() - 1, 2.5);
    }

    // Counted from the picture's corner.
    double LightAt(int x, int y) const {
        return 1.0 - plane_.GetBytePixel(InPlane(x, image_.width(), model_.width()),
                                         InPlane(y, image_.height(), model_.height())) /
                         255.0;
    }

private:
    static constexpr int kModelSize = 64;

    static int InPlane(int position, int size, int modelSize) {
        const int middle = modelSize / 2;
        return kSoftShadowReach + (position <= middle ? position : std::max(position - size + modelSize, middle));
    }

    QSize image_;
    QSize model_;
    TIEBitmap plane_;
};

void DrawSoftShadow(TCanvas& canvas, const TRect& image) {
    const SoftShadow shadow(image.Size());
    const TRect outer{image.Left - kSoftShadowReach, image.Top - kSoftShadowReach, image.Right + kSoftShadowReach + 1,
                      image.Bottom + kSoftShadowReach + 1};
    for (const QRect& band : QRegion(outer.ToQRect()).subtracted(image.ToQRect())) {
        DarkenRect(canvas, TRect::From(band),
                   [&](int x, int y) { return shadow.LightAt(x - image.Left, y - image.Top); });
    }
}

void DrawSunkenEdge(TCanvas& canvas, const TRect& image) {
    const TRect inner{image.Left - 1, image.Top - 1, image.Right, image.Bottom};
    IEDraw3DFrame(canvas, inner.Inflated(1, 1), clBtnShadow, clBtnHighlight);
    IEDraw3DFrame(canvas, inner, cl3DDkShadow, cl3DLight);
}

void DrawDiagonals(TCanvas& canvas, const TRect& area, TColor color) {
    canvas.Pen = {.Color = color};
    canvas.Polyline(std::array{area.TopLeft(), QPoint(area.Right, area.Bottom)});
    canvas.Polyline(std::array{QPoint(area.Right, area.Top), QPoint(area.Left, area.Bottom)});
}

void DrawGradient(TCanvas& canvas, const TRect& area, TColor top, TColor bottom) {
    QLinearGradient gradient(0, area.Top, 0, area.Bottom);
    gradient.setStops({{0.0, ToQColor(top)}, {1.0, ToQColor(bottom)}});
    canvas.Paint([&](QPainter& painter) { painter.fillRect(area.ToQRect(), gradient); });
}

void WriteChessboard(TBitmap& bitmap, const TRect& reached, QPoint corner, int size, std::array<TRGB, 2> colors) {
    std::vector<TRGB> pattern(reached.Width() + size);
    for (int x = 0; x < std::ssize(pattern); ++x) pattern[x] = colors[(reached.Left - corner.x() + x) / size % 2];
    for (int y = reached.Top; y < reached.Bottom; ++y) {
        const int shift = (y - corner.y()) / size % 2 * size;
        std::copy_n(&pattern[shift], reached.Width(), reinterpret_cast<TRGB*>(bitmap.GetScanLine(y)) + reached.Left);
    }
}

void DrawChessboard(TCanvas& canvas, const BackgroundLook& look, const TRect& area, TColor color) {
    const TRect reached = area.Intersected(canvas.GetClipRect());
    if (reached.IsEmpty()) return;
    const int size = std::clamp(look.ChessboardSize, 1, std::max(area.Width(), area.Height()));
    const TColor other = Complement(color);
    if (TBitmap* bitmap = TrueColorBitmapOf(canvas); bitmap && look.ChessboardBrushStyle == bsSolid) {
        return WriteChessboard(*bitmap, reached, area.TopLeft(), size, {ToRGB(color), ToRGB(other)});
    }
    for (int row = 0; area.Top + row * size < reached.Bottom; ++row) {
        for (int column = 0; area.Left + column * size < reached.Right; ++column) {
            const TRect square = TRect::Sized(area.Left + column * size, area.Top + row * size, size, size);
            Fill(canvas, square.Intersected(area), (row + column) % 2 ? color : other, look.ChessboardBrushStyle);
        }
    }
}

void DrawWallPaper(TCanvas& canvas, const BackgroundLook& look, QSize extent) {
    if (look.WallPaper.isNull()) return;
    canvas.Paint([&](QPainter& painter) {
        switch (look.WallPaperStyle) {
            case iewoNormal: painter.drawImage(0, 0, look.WallPaper); break;
            case iewoStretch: painter.drawImage(QRect({}, extent), look.WallPaper); break;
            case iewoTile: painter.fillRect(QRect({}, extent), QBrush(look.WallPaper)); break;
        }
    });
}

void DrawPhotoFrame(TCanvas& canvas, const BackgroundLook& look, const TRect& area, const TRect& image) {
    Fill(canvas, area, kPhotoSurround);
    DrawWallPaper(canvas, look, area.Size());
    canvas.Pen = {};
    canvas.Brush.Style = bsClear;
    canvas.Rectangle(image.Inflated(1, 1));
}

TBrushStyle HatchOf(TIEBackgroundStyle style) {
    return static_cast<TBrushStyle>(bsHorizontal + (style - iebsHorizontal));
}

}  // namespace

void IEDrawBackground(TCanvas& canvas, const BackgroundLook& look, TColor color, const TRect& area,
                      const TRect& imageRect) {
    const ScopedValue pen(canvas.Pen);
    const ScopedValue brush(canvas.Brush);
    const bool hasImage = imageRect.Width() > 1 && imageRect.Height() > 1;
    switch (look.Style) {
        case iebsSolid: Fill(canvas, area, color); break;
        case iebsHorizontal:
        case iebsVertical:
        case iebsFDiagonal:
        case iebsBDiagonal:
        case iebsCross:
        case iebsDiagCross:
            Fill(canvas, area, Complement(color));  // the gaps of the hatch
            Fill(canvas, area, color, HatchOf(look.Style));
            break;
        case iebsChessboard: DrawChessboard(canvas, look, area, color); break;
        case iebsDiagonals:
            Fill(canvas, area, color);
            DrawDiagonals(canvas, area, Complement(color));
            break;
        case iebsCropped:
            Fill(canvas, area, clBtnFace);
            if (hasImage) DrawSunkenEdge(canvas, imageRect);
            break;
        case iebsCropShadow:
            Fill(canvas, area, color);
            if (hasImage) DrawShadowStrips(canvas, imageRect);
            break;
        case iebsGradient: DrawGradient(canvas, area, color, look.GradientEndColor); break;
        case iebsSoftShadow:
            if (!canvas.GetBitmap()) break;
            Fill(canvas, area, color);
            if (hasImage) DrawSoftShadow(canvas, imageRect);
            break;
        case iebsPhotoLike:
            DrawPhotoFrame(canvas, look, area, imageRect);
            DrawChessboard(canvas, look, imageRect, color);
            break;
    }
    DrawWallPaper(canvas, look, look.Style == iebsPhotoLike ? imageRect.Size() : area.Size());
}

QSize BackgroundMargin(TIEBackgroundStyle style) {
    switch (style) {
        case iebsCropped: return kEdgeSize;
        case iebsCropShadow: return {5, 5};
        case iebsSoftShadow: return {9, 9};
        default: return {0, 0};
    }
}

}  // namespace qm
