#include "imagecore/bitmap/hint_boxes.h"

#include <algorithm>
#include <cmath>

#include "imagecore/canvas/antialiased_canvas.h"
#include "imagecore/canvas/frames.h"

namespace qm {
namespace {

constexpr int kBoxOffset = 6;   // from (x, y) to the frame, which keeps the box clear of the pointer
constexpr int kTextOffset = 9;  // from (x, y) to the text
constexpr int kMargins = 12;    // what the whole area adds to the text's extent

}  // namespace

void IEDrawTextBox(TCanvas& canvas, int& x, int& y, const QString& text, const TFont& font, const TBrush& brush,
                   TBitmap& saved, int maxX, int maxY, TColor lightColor, TColor darkColor) {
    canvas.Font = font;
    canvas.Brush = brush;
    const int width = canvas.TextWidth(text) + kMargins;
    const int height = canvas.TextHeight(text) + kMargins;
    x = std::min(std::max(x, 0), maxX - 1 - width);
    y = std::min(std::max(y, 0), maxY - 1 - height);

    saved.Allocate(width, height, pf24bit);
    saved.GetCanvas().CopyRect({0, 0, width, height}, canvas, TRect::Sized(x, y, width, height));

    const TRect box{x + kBoxOffset, y + kBoxOffset, x + width, y + height};
    canvas.FillRect(box);
    IEDraw3DFrame(canvas, {box.Left, box.Top, box.Right - 1, box.Bottom - 1}, lightColor, darkColor);
    canvas.TextOut(x + kTextOffset, y + kTextOffset, text);
}

void IEDrawInteractionHint(TCanvas& canvas, int& x, int& y, const QString& widestText, const QString& text,
                           double scale) {
    constexpr TColor kLightYellow = MakeColor(255, 255, 96);
    const auto scaled = [scale](int length) { return static_cast<int>(std::lround(length * scale)); };
    TIECanvas smooth(canvas, true, true);
    canvas.Font.Name = "Arial";
    canvas.Font.SetSize(9);
    canvas.Font.Height = scaled(canvas.Font.Height);
    canvas.Font.Color = clBlack;
    smooth.Brush.SetColor(kLightYellow);
    smooth.Brush.SetStyle(bsSolid);
    smooth.Brush.SetTransparency(128);

    const int width = std::max(canvas.TextWidth(text), canvas.TextWidth(widestText)) + scaled(kMargins);
    const int height = canvas.TextHeight(text) + scaled(kMargins);
    x = std::max(x, 0);
    y = std::max(y, 0);

    const TRect box{x + scaled(kBoxOffset), y + scaled(kBoxOffset), x + width, y + height};
    smooth.FillRect(box);
    IEDraw3DFrameAA(smooth, {box.Left, box.Top, box.Right - 1, box.Bottom - 1}, clWhite, clGray);
    smooth.Brush.SetStyle(bsClear);
    smooth.TextOut(x + scaled(kTextOffset), y + scaled(kTextOffset), text);
}

}  // namespace qm
