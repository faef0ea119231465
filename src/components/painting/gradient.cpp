#include "components/painting/gradient.h"

#include <algorithm>
#include <cstdint>

namespace qm {
namespace {

constexpr int kDiagonalSteps = 1024;

constexpr std::uint32_t PackColorBytes(int first, int second, int third, int fourth) {
    return static_cast<std::uint32_t>(first | second << 8 | third << 16) | static_cast<std::uint32_t>(fourth) << 24;
}

class Gradient {
public:
    Gradient(QSize size, TGradientStyle style, QRgb start, QRgb end)
        : size_(size), style_(style), start_(start), end_(end) {}

    QRgb At(int x, int y) const {
        if (style_ == gsHorizontal) return Mix(x, size_.width());
        if (style_ == gsVertical) return Mix(y, size_.height());
        const int column = style_ == gsDiagonalRightLeft ? size_.width() - 1 - x : x;
        const double way = static_cast<double>(y) / size_.height() + static_cast<double>(column) / size_.width();
        return Mix(static_cast<int>(way * (kDiagonalSteps / 2.0)), kDiagonalSteps);
    }

private:
    QRgb Mix(int step, int steps) const {
        const auto mix = [&](int (*channel)(QRgb)) {
            return channel(start_) + step * (channel(end_) - channel(start_)) / steps;
        };
        return PackColorBytes(mix(qBlue), mix(qGreen), mix(qRed), 255);
    }

    QSize size_;
    TGradientStyle style_;
    QRgb start_;
    QRgb end_;
};

}  // namespace

void PaintGradientRect(QImage& bitmap, const QRect& rect, TGradientStyle style, TColor startColor, TColor endColor) {
    if (bitmap.depth() != 32) bitmap.convertTo(QImage::Format_RGB32);
    if (rect.isEmpty()) return;
    const Gradient gradient(rect.size(), style, ToQColor(startColor).rgb(), ToQColor(endColor).rgb());
    const QRect area = rect & bitmap.rect();
    const auto rowAt = [&](int y) { return reinterpret_cast<QRgb*>(bitmap.scanLine(y)) + area.x(); };
    for (int y = area.top(); y <= area.bottom(); ++y) {
        QRgb* row = rowAt(y);
        if (style == gsHorizontal && y > area.top()) {
            std::copy_n(rowAt(area.top()), area.width(), row);
            continue;
        }
        for (int x = 0; x < area.width(); ++x) row[x] = gradient.At(area.x() + x - rect.x(), y - rect.y());
    }
}

void PaintGradientRect(QPainter& canvas, const QRect& rect, TGradientStyle style, TColor startColor, TColor endColor) {
    if (rect.isEmpty()) return;
    QImage bitmap(rect.size(), QImage::Format_RGB32);
    PaintGradientRect(bitmap, bitmap.rect(), style, startColor, endColor);
    canvas.drawImage(rect, bitmap);
}

}  // namespace qm
