// Picks a colour: saturation and value in a square, the hue on a bar beside it.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>

#include "imagecore/color/hue_models.h"
#include "platform/graphics/platform_bitmap.h"

namespace qm {

class THSVBox : public QWidget {
public:
    explicit THSVBox(QWidget* parent = nullptr);

    // After every pick with the mouse, and by no setter.
    std::function<void()> OnChange;

    // The hue runs from 0 to 359, the other two from 0 to 99.
    int GetHue() const { return hsv_.H; }
    int GetSat() const { return hsv_.S; }
    int GetVal() const { return hsv_.V; }
    void SetHue(int hue);
    void SetSat(int saturation);
    void SetVal(int value);

    std::uint8_t GetRed() const { return ToRGB(color_).R; }
    std::uint8_t GetGreen() const { return ToRGB(color_).G; }
    std::uint8_t GetBlue() const { return ToRGB(color_).B; }
    // What AssignColor was given, exactly, until the next pick.
    TColor GetColor() const { return color_; }
    void AssignColor(TColor color);

    // Of the gap between the square and the bar.
    TColor GetBackground() const { return background_; }
    void SetBackground(TColor color);
    // A negative width is ignored.
    int GetHueBarWidth() const { return hueBarWidth_; }
    void SetHueBarWidth(int width);
    int GetBarsDistance() const { return barsDistance_; }
    void SetBarsDistance(int distance);

    QSize sizeHint() const override { return {105, 105}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class PickArea : std::uint8_t { None, Square, HueBar };

    int SquareWidth() const { return width() - barsDistance_ - hueBarWidth_; }
    int BarLeft() const { return width() - hueBarWidth_; }
    void Select(HsvColor hsv);
    void PickAt(QPoint point);

    void DiscardCache();
    void RefreshCache();
    void DrawHueBar();
    void DrawSquare();
    void DrawMarkers(TCanvas& canvas) const;

    HsvColor hsv_;
    TColor color_ = clBlack;
    TColor background_ = clBtnFace;
    int hueBarWidth_ = 20;
    int barsDistance_ = 5;
    PickArea pickArea_ = PickArea::None;
    TBitmap cacheBitmap_;  // without the markers
    int cachedHue_ = -1;
};

}  // namespace qm
