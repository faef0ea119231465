#include "dialogs/color/hsv_box.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <span>

#include "imageview/view/view_events.h"
#include "platform/arithmetic.h"
#include "platform/graphics/canvas.h"

namespace qm {
namespace {

constexpr int kMaxHue = 359;
constexpr int kMaxLevel = 99;

std::span<TRGB> RowFromBottom(TBitmap& bitmap, int row) {
    return {reinterpret_cast<TRGB*>(bitmap.GetScanLine(bitmap.GetHeight() - 1 - row)),
            static_cast<std::size_t>(bitmap.GetWidth())};
}

// Which of `levels` the pixel shows, of `pixels` in all. The step has single precision.
int LevelAt(int pixel, int pixels, int levels) {
    const float step = static_cast<float>(levels) / static_cast<float>(pixels);
    return Trunc(static_cast<double>(step) * pixel);
}

// The first pixel picks 0 and the last one `maximum`.
int PickedLevel(int pixel, int pixels, int maximum) {
    return pixels < 2 ? 0 : Round(static_cast<double>(pixel) / (pixels - 1) * maximum);
}

}  // namespace

THSVBox::THSVBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(THSVBox::sizeHint());
}

void THSVBox::SetHue(int hue) {
    Select({std::clamp(hue, 0, kMaxHue), hsv_.S, hsv_.V});
}

void THSVBox::SetSat(int saturation) {
    Select({hsv_.H, std::clamp(saturation, 0, kMaxLevel), hsv_.V});
}

void THSVBox::SetVal(int value) {
    Select({hsv_.H, hsv_.S, std::clamp(value, 0, kMaxLevel)});
}

void THSVBox::AssignColor(TColor color) {
    Select(IERGBToHSV(ToRGB(color)));
    color_ = color;
}

void THSVBox::Select(HsvColor hsv) {
    hsv_ = hsv;
    color_ = ToColor(IEHSVToRGB(hsv));
    update();
}

void THSVBox::SetBackground(TColor color) {
    background_ = color;
    DiscardCache();
}

void THSVBox::SetHueBarWidth(int width) {
    if (width < 0) return;
    hueBarWidth_ = width;
    DiscardCache();
}

void THSVBox::SetBarsDistance(int distance) {
    if (distance < 0) return;
    barsDistance_ = distance;
    DiscardCache();
}

void THSVBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int x = event->pos().x();
    pickArea_ = x < SquareWidth() ? PickArea::Square : x >= BarLeft() ? PickArea::HueBar : PickArea::None;
    PickAt(event->pos());
}

void THSVBox::mouseMoveEvent(QMouseEvent* event) {
    PickAt(event->pos());
}

void THSVBox::mouseReleaseEvent(QMouseEvent*) {
    pickArea_ = PickArea::None;
}

// A drag stays with the area that it began in.
void THSVBox::PickAt(QPoint point) {
    if (pickArea_ == PickArea::None || SquareWidth() < 2 || height() < 1) return;
    const int x = std::clamp(point.x(), 0, SquareWidth() - 1);
    const int y = std::clamp(point.y(), 0, height() - 1);
    if (pickArea_ == PickArea::Square) {
        Select({hsv_.H, PickedLevel(x, SquareWidth(), kMaxLevel), kMaxLevel - PickedLevel(y, height(), kMaxLevel)});
    } else {
        SetHue(kMaxHue - PickedLevel(y, height(), kMaxHue));
    }
    Fire(OnChange);
}

void THSVBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (SquareWidth() <= 0) return painter.fillRect(rect(), ToQColor(background_));
    RefreshCache();
    TBitmap frame = cacheBitmap_;
    DrawMarkers(frame.GetCanvas());
    painter.drawImage(0, 0, frame.GetImage());
}

void THSVBox::DiscardCache() {
    cacheBitmap_ = {};
    update();
}

void THSVBox::RefreshCache() {
    if (cacheBitmap_.GetSize() != size()) {
        cacheBitmap_.Allocate(width(), height(), pf24bit);
        cachedHue_ = -1;
        DrawHueBar();
    }
    if (std::exchange(cachedHue_, hsv_.H) != hsv_.H) DrawSquare();
}

void THSVBox::DrawHueBar() {
    const TRGB gap = ToRGB(background_);
    for (int y = 0; y < height(); ++y) {
        const auto row = RowFromBottom(cacheBitmap_, y);
        std::ranges::fill(row.subspan(SquareWidth(), barsDistance_), gap);
        std::ranges::fill(row.subspan(BarLeft()), IEHSVToRGB({LevelAt(y, height(), 360), kMaxLevel, kMaxLevel}));
    }
}

void THSVBox::DrawSquare() {
    const int columns = SquareWidth();
    for (int y = 0; y < height(); ++y) {
        const auto row = RowFromBottom(cacheBitmap_, y);
        const int value = LevelAt(y, height(), 100);
        for (int x = 0; x < columns; ++x) row[x] = IEHSVToRGB({hsv_.H, LevelAt(x, columns, 100), value});
    }
}

void THSVBox::DrawMarkers(TCanvas& canvas) const {
    if (SquareWidth() < 2 || height() == 1) return;
    canvas.Pen = {.Mode = pmNot};
    canvas.Brush = {.Style = bsClear};
    const int bottom = height() - 1;
    const int hueY = Round(bottom * (kMaxHue - hsv_.H) / 360.0);
    canvas.Rectangle({BarLeft(), hueY - 2, width(), hueY + 2});
    const int x = Round(static_cast<double>(hsv_.S) / kMaxLevel * (SquareWidth() - 1));
    const int y = bottom - Round(static_cast<double>(bottom * hsv_.V) / kMaxLevel);
    canvas.Rectangle({x - 3, y - 3, x + 3, y + 3});
}

}  // namespace qm
