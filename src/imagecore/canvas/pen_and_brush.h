// The pen and the brush of a TIECanvas. They add transparency and fractional widths to those of the plain
// canvas, and pass every other change on to them. They read the plain ones only when they are made.
#pragma once

#include <QBrush>
#include <QColor>
#include <QPen>
#include <cstdint>

#include "platform/graphics/pen_and_brush.h"

namespace qm {

enum TIELineJoin : std::uint8_t { ieljMiter, ieljBevel, ieljRound, ieljMiterClipped };

// How far a mitred corner may reach beyond its point, in pen widths. An outline that turns back on itself, as
// that of a box one pixel thin does, reaches that far.
inline constexpr int kPenMiterLimit = 5;

class TIEPen {
public:
    explicit TIEPen(TPen& plain) : plain_(plain), settings_(plain), width_(static_cast<float>(plain.Width)) {}

    TColor GetColor() const { return settings_.Color; }
    void SetColor(TColor color) { plain_.Color = settings_.Color = color; }

    TPenStyle GetStyle() const { return settings_.Style; }
    void SetStyle(TPenStyle style) { plain_.Style = settings_.Style = style; }

    // Only the plain canvas heeds the mode.
    TPenMode GetMode() const { return settings_.Mode; }
    void SetMode(TPenMode mode) { plain_.Mode = settings_.Mode = mode; }

    float GetWidth() const { return width_; }
    void SetWidth(float width);

    // 255 is opaque.
    int GetTransparency() const { return transparency_; }
    void SetTransparency(int transparency) { transparency_ = transparency; }

    TIELineJoin GetLineJoin() const { return lineJoin_; }
    void SetLineJoin(TIELineJoin join) { lineJoin_ = join; }

    // With its alpha, which is 0 for psClear.
    QColor GetGdiplusColor() const;
    QPen ToQPen() const;

private:
    TPen& plain_;
    TPen settings_;
    float width_;
    int transparency_ = 255;
    TIELineJoin lineJoin_ = ieljRound;
};

class TIEBrush {
public:
    explicit TIEBrush(TBrush& plain) : plain_(plain), settings_(plain) {}

    // What lies between the lines of a hatch.
    TColor BackColor = clBlack;
    int BackTransparency = 0;

    TColor GetColor() const { return settings_.Color; }
    void SetColor(TColor color) { plain_.Color = settings_.Color = color; }

    TBrushStyle GetStyle() const { return settings_.Style; }
    void SetStyle(TBrushStyle style) { plain_.Style = settings_.Style = style; }

    // 255 is opaque.
    int GetTransparency() const { return transparency_; }
    void SetTransparency(int transparency) { transparency_ = transparency; }

    // With its alpha, which is 0 for bsClear.
    QColor GetGdiplusColor() const;
    QBrush ToQBrush() const;

private:
    TBrush& plain_;
    TBrush settings_;
    int transparency_ = 255;
};

}  // namespace qm
