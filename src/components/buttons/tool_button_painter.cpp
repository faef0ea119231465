#include "components/buttons/tool_button_painter.h"

#include <QFontMetrics>
#include <algorithm>

#include "components/painting/glyph.h"
#include "components/painting/pixel_shapes.h"

namespace qm {
namespace {

constexpr int kMargin = 4;
constexpr int kTextFlags = Qt::TextWordWrap | Qt::TextShowMnemonic;

// Where the caption and the glyph of a button that is up stand.
struct Content {
    QString Caption;
    QRect TextBox;
    QPoint GlyphPosition;
};

int TextWidth(const QFontMetrics& metrics, const QString& text) {
    return metrics.size(Qt::TextShowMnemonic, text).width();
}

int TextHeight(const QFontMetrics& metrics, const QString& text, int width) {
    return text.isEmpty() ? 0 : metrics.boundingRect(QRect(0, 0, width, 0), kTextFlags, text).height();
}

int GlyphLeftBeside(const ToolButtonLook& look, int width, int glyphWidth, int textWidth) {
    const bool atLeft = look.Layout == blGlyphLeft;
    if (!look.WordWrap) {
        if (look.Alignment == taCenter) {
            return atLeft ? (width - textWidth - kMargin - glyphWidth) / 2
                          : (textWidth + width - glyphWidth) / 2 + kMargin;
        }
        if (atLeft && look.Alignment == taRightJustify) return width - glyphWidth - textWidth - 2 * kMargin;
        if (!atLeft && look.Alignment == taLeftJustify) return textWidth + 2 * kMargin;
    }
    return atLeft ? kMargin : width - kMargin - glyphWidth;
}

Content LayOutBeside(const ToolButtonLook& look, const QFontMetrics& metrics, QSize size, QSize glyph) {
    const int glyphRoom = glyph.width() > 0 ? glyph.width() + kMargin : 0;
    const int boxWidth = std::max(0, size.width() - 2 * kMargin - glyphRoom);
    QString caption = look.Caption;
    while (!look.WordWrap && !caption.isEmpty() && TextWidth(metrics, caption) > boxWidth) caption.chop(1);
    const int textHeight = TextHeight(metrics, caption, boxWidth);
    const int textLeft = kMargin + (look.Layout == blGlyphLeft ? glyphRoom : 0);
    return {caption,
            {textLeft, (size.height() - textHeight) / 2, boxWidth, textHeight},
            {GlyphLeftBeside(look, size.width(), glyph.width(), TextWidth(metrics, caption)),
             (size.height() - glyph.height()) / 2}};
}

Content LayOutStacked(const ToolButtonLook& look, const QFontMetrics& metrics, QSize size, QSize glyph) {
    const int boxWidth = std::max(0, size.width() - 2 * kMargin);
    const int textHeight = TextHeight(metrics, look.Caption, boxWidth);
    // The block is centred as if a gap lay between glyph and caption, also when there is no caption, while the two
    // are drawn touching.
    const int gap = glyph.height() > 0 ? kMargin : 0;
    const int top = (size.height() - textHeight - glyph.height() - gap) / 2;
    const bool glyphFirst = look.Layout == blGlyphTop;
    int glyphLeft = kMargin;
    if (look.Alignment == taRightJustify) glyphLeft = size.width() - glyph.width() - kMargin;
    if (look.Alignment == taCenter) glyphLeft = (size.width() - glyph.width()) / 2;
    return {look.Caption,
            {kMargin, glyphFirst ? top + glyph.height() : top, boxWidth, textHeight},
            {glyphLeft, glyphFirst ? top : top + textHeight}};
}

QColor FaceColor(const ToolButtonLook& look) {
    if (look.Down && look.ColorWhenDown != clNone) return ToQColor(look.ColorWhenDown);
    if (look.Hot && look.Enabled && look.HotTrackColor != clNone) return ToQColor(look.HotTrackColor);
    return ToQColor(look.Color);
}

int PressOffset(const ToolButtonLook& look) {
    return look.Down && look.Style != bsEncarta ? 1 : 0;
}

void DrawBody(QPainter& canvas, const QRect& bounds, const ToolButtonLook& look) {
    const QColor face = FaceColor(look);
    const QColor light = ToQColor(look.LightColor);
    const QColor shadow = ToQColor(look.ShadowColor);
    if (look.Style != bsModern) {
        if (!look.Transparent) canvas.fillRect(bounds, face);
        if (look.Down) {
            StrokeBevel(canvas, bounds, shadow, light);
        } else if (!look.Flat || look.Hot) {
            StrokeBevel(canvas, bounds, light, shadow);
        }
        return;
    }
    if (!look.Transparent) {
        const int waist = bounds.height() / 4 + PressOffset(look);
        FillToolGradient(canvas, light, face, Between(2, 2, bounds.width() - 2, waist));
        FillToolGradient(canvas, face, light, Between(2, waist, bounds.width() - 2, bounds.height() - 1));
    }
    StrokeBox(canvas, Shrunk(bounds, 1), look.Down ? shadow : face);
    StrokeRoundBox(canvas, bounds, 6, shadow);
}

int GlyphCell(const ToolButtonLook& look) {
    if (!look.Enabled) return 1;
    if (look.Down && look.NumGlyphs > 2) return 2;
    return look.Hot && look.NumGlyphs > 3 ? 3 : 0;
}

void DrawContent(QPainter& canvas, QSize size, const ToolButtonLook& look) {
    QFont font = look.Font;
    if (look.Style == bsEncarta && look.Down) font.setBold(true);
    canvas.setFont(font);
    const QSize strip = GlyphSize(look.Glyph);
    const QSize cell(look.NumGlyphs > 0 ? strip.width() / look.NumGlyphs : 0, strip.height());
    const bool beside = look.Layout == blGlyphLeft || look.Layout == blGlyphRight;
    const Content content = (beside ? LayOutBeside : LayOutStacked)(look, canvas.fontMetrics(), size, cell);
    const QPoint offset(PressOffset(look), PressOffset(look));
    canvas.setPen(look.Enabled ? look.FontColor : QColor(128, 128, 128));
    canvas.drawText(content.TextBox.translated(offset), kTextFlags | ToQtAlignment(look.Alignment), content.Caption);
    DrawToolGlyph(canvas, content.GlyphPosition + offset, look.Glyph, GlyphCell(look) * cell.width(), cell,
                  look.Enabled);
}

void DrawDropArrow(QPainter& canvas, QSize size, TToolDropIconStyle style) {
    if (style == disStandard)
        FillArrow(canvas, {size.width() - 8, size.height() / 2 - 1, 5, 3}, Qt::DownArrow, Qt::black);
    if (style != disCorner) return;
    // Rows of device pixels keep the slanted side fine on a scaled screen.
    constexpr int kSide = 5;
    const double pixel = 1 / canvas.device()->devicePixelRatio();
    // NOLINTNEXTLINE(clang-analyzer-security.FloatLoopCounter): the steps are device pixels, which need not be whole.
    for (double length = kSide; length > 0; length -= pixel) {
        canvas.fillRect(QRectF(size.width() - 2 - length, size.height() - 2 - kSide + length - pixel, length, pixel),
                        Qt::black);
    }
}

}  // namespace

std::optional<ToolColorScheme> GetToolColorScheme(TToolColorStyle style) {
    const auto modern = [](TColor face, TColor light, TColor shadow, TColor hot = clNone) {
        return ToolColorScheme{face, light, shadow, clNone, hot, false, true};
    };
    const auto flat = [](TColor frame, TColor down, TColor hot) {
        return ToolColorScheme{clBtnFace, frame, frame, down, hot, true, false};
    };
    switch (style) {
        case lcsGold:
            return modern(MakeColor(192, 192, 0), MakeColor(255, 255, 0), MakeColor(128, 128, 0),
                          MakeColor(223, 223, 0));
        case lcsChrome: return modern(MakeColor(192, 192, 192), clWhite, MakeColor(128, 128, 128));
        case lcsBlue: return modern(MakeColor(0, 128, 255), MakeColor(0, 255, 255), MakeColor(0, 0, 255));
        case lcsRed: return modern(MakeColor(255, 0, 0), MakeColor(255, 192, 192), MakeColor(192, 0, 0));
        case lcsUltraFlat1: return flat(MakeColor(132, 146, 181), MakeColor(132, 146, 181), MakeColor(214, 211, 222));
        case lcsUltraFlat2: return flat(clBlack, MakeColor(188, 218, 36), MakeColor(228, 246, 140));
        case lcsAqua: return modern(MakeColor(148, 206, 236), MakeColor(212, 230, 252), clBlack);
        case lcsCustom: break;
    }
    return std::nullopt;
}

void DrawToolButton(QPainter& canvas, QSize size, const ToolButtonLook& look) {
    ToolButtonLook shown = look;
    shown.Down = look.Down && look.Enabled;
    const PainterState state(canvas);
    DrawBody(canvas, QRect({}, size), shown);
    DrawContent(canvas, size, shown);
    DrawDropArrow(canvas, size, shown.DropIconStyle);
}

void FillToolGradient(QPainter& canvas, const QColor& fromColor, const QColor& toColor, const QRect& rect) {
    constexpr int kBands = 31;
    for (int band = 0; band < kBands; ++band) {
        const auto mix = [band](int from, int to) { return (from * (kBands - band) + to * band) / kBands; };
        const int top = rect.top() + band * rect.height() / kBands;
        const int bottom = std::min(top + rect.height() / kBands + 1, BottomEdge(rect));
        if (bottom <= top) continue;
        canvas.fillRect(Between(rect.left(), top, RightEdge(rect), bottom),
                        QColor(mix(fromColor.red(), toColor.red()), mix(fromColor.green(), toColor.green()),
                               mix(fromColor.blue(), toColor.blue())));
    }
}

QColor ToolGrayColor(const QColor& color) {
    const int gray = (color.red() + color.green() + color.blue()) / 3 / 2 + 96;
    return {gray, gray, gray};
}

void ToolGrayBitmap(QImage& bitmap) {
    MapGlyphColors(bitmap, ToolGrayColor);
}

void DrawToolGlyph(QPainter& canvas, QPoint position, const QImage& glyph, int cellX, QSize cellSize, bool enabled) {
    if (glyph.isNull() || cellSize.isEmpty()) return;
    const double scale = glyph.devicePixelRatio();
    const QPoint origin(cellX + cellSize.width() <= GlyphSize(glyph).width() ? cellX : 0, 0);
    QImage cell = glyph.copy(QRect(origin * scale, cellSize * scale));
    if (!enabled) ToolGrayBitmap(cell);
    canvas.drawImage(position, TransparentGlyph(cell));
}

}  // namespace qm
