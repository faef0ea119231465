#include "components/picture/dib32.h"

#include <algorithm>
#include <utility>

#include "components/picture/alpha_rows.h"

namespace qm {

std::span<QRgb> TDIB32::Row(int y) {
    return {reinterpret_cast<QRgb*>(pixels_.scanLine(y)), static_cast<std::size_t>(GetWidth())};
}

std::span<const QRgb> TDIB32::Row(int y) const {
    return {reinterpret_cast<const QRgb*>(pixels_.constScanLine(y)), static_cast<std::size_t>(GetWidth())};
}

void TDIB32::SetSize(int width, int height, bool keep) {
    const QSize size(std::max(width, 0), std::max(height, 0));
    if (size == size_) return;
    const TDIB32 old = std::exchange(*this, {});
    if (!size.isEmpty()) {
        pixels_ = QImage(size, QImage::Format_ARGB32);
        if (pixels_.isNull()) throw EOutOfMemory();
        pixels_.fill(0);
    }
    size_ = size;
    if (keep) old.StretchTo(*this, old.GetBounds(), {}, old.GetBounds());
}

void TDIB32::Draw(TCanvas& canvas, const QRect& target, DibDrawMode mode, const QRect& source) const {
    const QRect visible = target & canvas.GetClipRect().ToQRect();
    if (target.isEmpty() || visible.isEmpty() || IsEmpty()) return;
    if (target.size() == source.size()) {
        return mode.Blend ? BlendTo(canvas, target.topLeft(), 255, source) : CopyTo(canvas, target.topLeft(), source);
    }
    if (!mode.Blend && !mode.Bilinear) return StretchCopyTo(canvas, target, source);
    TDIB32 scaled;
    scaled.SetSize(visible.width(), visible.height());
    StretchTo(scaled, target.translated(-visible.topLeft()), {.Bilinear = mode.Bilinear}, source);
    scaled.Draw(canvas, visible, mode, scaled.GetBounds());
}

void TDIB32::BlendTo(TCanvas& canvas, QPoint position, std::uint8_t opacity, const QRect& source) const {
    const QPoint shift = position - source.topLeft();
    const QRect area = (source & GetBounds()).translated(shift) & canvas.GetClipRect().ToQRect();
    if (opacity == 0 || IsEmpty() || area.isEmpty()) return;
    // What lies under a painter cannot be read back, so there the painter does the blending.
    if (canvas.GetPixel(area.x(), area.y()) < 0) {
        return canvas.Paint([&](QPainter& painter) {
            painter.setOpacity(opacity / 255.0);
            painter.drawImage(area, pixels_, area.translated(-shift));
        });
    }

    constexpr int kOnePieceLimit = 64;
    const int bandHeight = std::max(area.width(), area.height()) > kOnePieceLimit ? 1 : area.height();
    TDIB32 band;
    band.SetSize(area.width(), bandHeight);
    for (int top = area.top(); top <= area.bottom(); top += bandHeight) {
        const QRect place(area.left(), top, area.width(), bandHeight);
        TCanvas(band.pixels_).CopyRect(TRect::From(band.GetBounds()), canvas, TRect::From(place));
        for (int y = 0; y < bandHeight; ++y) {
            formpicture::BlendRow(Row(top + y - shift.y()).subspan(area.left() - shift.x(), area.width()), band.Row(y),
                                  opacity);
        }
        band.CopyTo(canvas, place.topLeft(), band.GetBounds());
    }
}

void TDIB32::CopyTo(TCanvas& canvas, QPoint position, const QRect& source) const {
    StretchCopyTo(canvas, {position, source.size()}, source);
}

void TDIB32::StretchCopyTo(TCanvas& canvas, const QRect& target, const QRect& source) const {
    canvas.Blit(TRect::From(target), pixels_.convertToFormat(QImage::Format_RGB32), TRect::From(source));
}

void TDIB32::StretchTo(TDIB32& destination, const QRect& target, DibDrawMode mode, const QRect& source) const {
    if (&destination == this) throw EDIB32Error();
    const QRect visible = target & destination.GetBounds();
    if (IsEmpty() || destination.IsEmpty() || source.isEmpty() || target.isEmpty() || visible.isEmpty()) return;
    if (!GetBounds().contains(source)) return;
    formpicture::Resample(pixels_, {source, target, visible, mode.Bilinear}, [&](int y, std::span<const QRgb> row) {
        const auto place = destination.Row(y).subspan(visible.left(), row.size());
        if (mode.Blend) return formpicture::BlendRow(row, place);
        std::ranges::copy(row, place.begin());
    });
}

}  // namespace qm
