// The canvas's surface, and what works on whole pixels and pictures.

#include "platform/graphics/canvas.h"

#include "platform/scoped.h"

namespace qm {
namespace {

// The pixels of a read-only image inside `area`, as an image that owns them.
QImage Cut(const QImage& image, const QRect& area) {
    return image.copy(area).convertToFormat(QImage::Format_RGB32);
}

}  // namespace

QSize TCanvas::GetSize() const {
    if (bitmap_) return bitmap_->GetSize();
    if (image_) return image_->size();
    return {painter_->device()->width(), painter_->device()->height()};
}

TRect TCanvas::GetClipRect() const {
    QRect bounds({}, GetSize());
    if (painter_) bounds = painter_->combinedTransform().inverted().mapRect(bounds) | bounds;
    return TRect::From(Clip ? bounds & Clip->boundingRect() : bounds);
}

void TCanvas::Paint(const std::function<void(QPainter&)>& draw) {
    Paint(GetClipRect(), draw);
}

void TCanvas::Paint(const TRect& bounds, const std::function<void(QPainter&)>& draw) {
    const TRect area = bounds.Intersected(GetClipRect());
    if (area.IsEmpty()) return;
    const auto drawClipped = [&](QPainter& painter) {
        if (Clip) painter.setClipRegion(*Clip, Qt::IntersectClip);
        draw(painter);
    };

    if (painter_) {
        painter_->save();
        const ScopeExit restore([this] { painter_->restore(); });
        painter_->setRenderHint(QPainter::Antialiasing, false);
        drawClipped(*painter_);
    } else if (QImage* surface = image_ ? image_ : bitmap_->PaintSurface()) {
        QPainter painter(surface);
        drawClipped(painter);
    } else {
        // Qt cannot paint through a palette: paint on a true-colour copy and take the nearest entries back.
        QImage copy = Cut(bitmap_->GetImage(), area.ToQRect());
        QPainter painter(&copy);
        painter.setWindow(area.ToQRect());
        drawClipped(painter);
        painter.end();
        bitmap_->PutImage(area.TopLeft(), copy);
    }
}

QImage TCanvas::Snapshot() const {
    if (bitmap_) return bitmap_->GetImage();
    return image_ ? *image_ : QImage();
}

TColor TCanvas::GetPixel(int x, int y) const {
    const QImage image = Snapshot();
    return image.valid(x, y) ? ToColor(QColor(image.pixel(x, y))) : -1;
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    if (!GetClipRect().Contains({x, y})) return;
    Paint(TRect::Sized(x, y, 1, 1), [&](QPainter& painter) { painter.fillRect(x, y, 1, 1, ToQColor(color)); });
}

void TCanvas::Draw(int x, int y, const TBitmap& bitmap) {
    StretchDraw(TRect::Sized(x, y, bitmap.GetWidth(), bitmap.GetHeight()), bitmap);
}

void TCanvas::StretchDraw(const TRect& dest, const TBitmap& bitmap) {
    const QImage image = bitmap.GetImage();
    Blit(dest, &bitmap == bitmap_ ? image.copy() : image, TRect::From(image.rect()));
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect, TPenMode mode) {
    const bool sameSurface = source.bitmap_ == bitmap_ && source.image_ == image_;
    if (!sameSurface) return Blit(dest, source.Snapshot(), sourceRect, mode);

    const TRect inside = sourceRect.Intersected(TRect::From(QRect({}, GetSize())));
    if (inside.IsEmpty()) return;
    const QImage copy = Snapshot().copy(inside.ToQRect());
    Blit(dest, copy, sourceRect.Translated(-inside.Left, -inside.Top), mode);
}

void TCanvas::Blit(const TRect& dest, const QImage& source, const TRect& sourceRect, TPenMode mode) {
    const TRect target = dest.Ordered();
    const TRect inside = sourceRect.Intersected(TRect::From(source.rect()));
    if (target.IsEmpty() || inside.IsEmpty()) return;

    Paint(target, [&](QPainter& painter) {
        painter.setCompositionMode(ToCompositionMode(mode));
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.translate(dest.Left, dest.Top);
        painter.scale(double(dest.Width()) / sourceRect.Width(), double(dest.Height()) / sourceRect.Height());
        painter.drawImage(inside.TopLeft() - sourceRect.TopLeft(), source, inside.ToQRect());
    });
}

}  // namespace qm
