// The player's state, its objects and its clipping.
#include "imageio/metafile/player.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "imagecore/transitions/transition_regions.h"

namespace qm::metafile {
namespace {

// Qt rasterizes in fixed point.
constexpr double kFarthestPixel = 32'000;
constexpr std::size_t kMostSavedStates = 4096;

double BoundedCoordinate(double value) {
    return std::isnan(value) ? 0 : std::clamp(value, -kFarthestPixel, kFarthestPixel);
}

// The runs of set pixels, row by row.
QRegion RegionOf(const QImage& mask) {
    std::vector<QRect> runs;
    for (int y = 0; y < mask.height(); ++y) {
        const std::span row(mask.scanLine(y), mask.width());
        for (auto end = row.begin(); end != row.end();) {
            const auto start = std::find_if(end, row.end(), std::identity());
            end = std::find(start, row.end(), 0);
            if (start != end) runs.emplace_back(start - row.begin(), y, end - start, 1);
        }
    }
    QRegion region;
    region.setRects(runs.data(), static_cast<int>(runs.size()));
    return region;
}

}  // namespace

Player::Player(QImage& picture, QDeadlineTimer deadline) : picture_(picture), painter_(&picture), deadline_(deadline) {
    State.ClipLimit = picture.rect();
    ResetClip();
}

void Player::RequireTime() const {
    if (deadline_.hasExpired()) throw CorruptInput("The metafile takes too long to draw");
}

void Player::ShowDeviceArea(const QRectF& area) {
    deviceToPicture_ = QTransform::fromTranslate(-area.x(), -area.y()) *
                       QTransform::fromScale(picture_.width() / area.width(), picture_.height() / area.height());
}

void Player::Save() {
    if (saved_.size() < kMostSavedStates) saved_.push_back(State);
}

void Player::Restore(int level) {
    const std::int64_t index = level < 0 ? std::ssize(saved_) + level : level - 1;
    if (index < 0 || index >= std::ssize(saved_)) return;
    State = saved_[index];
    saved_.resize(index);
    painter_.setClipRegion(State.Clip);
}

DrawingObject Player::Find(std::uint32_t index) const {
    constexpr std::uint32_t kStock = 0x80000000;
    if (index & kStock) return StockObject(index & ~kStock);
    const auto found = objects_.find(index);
    return found == objects_.end() ? DrawingObject() : found->second;
}

void Player::Select(const DrawingObject& object) {
    if (const auto* pen = std::get_if<Pen>(&object)) State.CurrentPen = *pen;
    if (const auto* brush = std::get_if<Brush>(&object)) State.CurrentBrush = *brush;
    if (const auto* font = std::get_if<Font>(&object)) State.CurrentFont = *font;
    if (const auto* palette = std::get_if<Palette>(&object)) State.CurrentPalette = *palette;
    if (const auto* region = std::get_if<Region>(&object)) ClipTo(*region, RegionMode::Copy);
}

QColor Player::Resolve(ColorRef color) const {
    if (color >> 24 == 1) color = State.CurrentPalette.value(color & 0xFFFF, kBlack);
    return ToQColor(static_cast<TColor>(color & kWhite));
}

QBrush Player::Resolve(const Brush& brush) const {
    if (brush.Style != Qt::TexturePattern) return {Resolve(brush.Color), brush.Style};
    QImage pattern = brush.Pattern;
    if (pattern.depth() == 1)
        pattern.setColorTable({Resolve(State.TextColor).rgb(), Resolve(State.BackgroundColor).rgb()});
    return pattern.convertToFormat(QImage::Format_RGB32);
}

QPointF Player::Snapped(QPointF pixel) {
    return {std::floor(BoundedCoordinate(pixel.x()) + 0.5), std::floor(BoundedCoordinate(pixel.y()) + 0.5)};
}

QPainterPath Player::Bounded(QPainterPath path) {
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPointF point = path.elementAt(i);
        path.setElementPositionAt(i, BoundedCoordinate(point.x()), BoundedCoordinate(point.y()));
    }
    return path;
}

// Qt's own way from a polygon to a region takes time by the square of its height, off the picture too.
QRegion Player::ToPixels(const QPainterPath& outline) const {
    const QRect bounds = outline.controlPointRect().toAlignedRect() & picture_.rect();
    QImage mask(bounds.size(), QImage::Format_Alpha8);
    if (mask.isNull()) return {};
    mask.fill(0);
    QPainter(&mask).fillPath(outline.translated(-bounds.topLeft()), Qt::black);
    return RegionOf(mask).translated(bounds.topLeft());
}

QRegion Player::ToPixels(const Region& region, const QTransform& transform) const {
    TComplexRegion pixels;
    for (const QRectF& rect : region) {
        RequireTime();
        QPolygonF corners(rect);
        for (QPointF& corner : corners) corner = Snapped(transform.map(corner));
        if (transform.isRotating()) {
            QPainterPath outline;
            outline.addPolygon(corners);
            pixels.Add(ToPixels(outline));
        } else {
            pixels.AddRect(TRect::From(corners.boundingRect().toRect()));
        }
    }
    return pixels.CreateRegion();
}

void Player::CombineClip(const QRegion& region, RegionMode mode) {
    switch (mode) {
        case RegionMode::And: State.Clip &= region; break;
        case RegionMode::Or: State.Clip |= region; break;
        case RegionMode::Xor: State.Clip ^= region; break;
        case RegionMode::Difference: State.Clip -= region; break;
        case RegionMode::Copy: State.Clip = region; break;
    }
    State.Clip &= State.ClipLimit;
    painter_.setClipRegion(State.Clip);
}

void Player::ClipTo(const Region& region, RegionMode mode) {
    CombineClip(ToPixels(region, Transform()), mode);
}

void Player::ClipToDeviceRegion(const Region& region, RegionMode mode) {
    CombineClip(ToPixels(region, deviceToPicture_), mode);
}

void Player::ClipToPath(RegionMode mode) {
    QPainterPath outline = TakePath();
    outline.setFillRule(FillRule());
    CombineClip(ToPixels(outline), mode);
}

void Player::OffsetClip(QPointF offset) {
    if (State.Clip == State.ClipLimit) return;
    CombineClip(State.Clip.translated((ToPixel(offset) - ToPixel({})).toPoint()), RegionMode::Copy);
}

void Player::ResetClip() {
    CombineClip(State.ClipLimit, RegionMode::Copy);
}

}  // namespace qm::metafile
