#include "components/sidemenu/separators.h"

#include <algorithm>

#include "components/painting/pixel_shapes.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

void DrawFadingLine(QPainter& painter, const QRect& line, TColor color, int fadeWidth) {
    const int fade = std::clamp(fadeWidth, 0, line.width() / 2);
    painter.fillRect(line, ToQColor(color));
    PaintGradientRect(painter, {line.left(), line.top(), fade, 1}, gsHorizontal, clMenu, color);
    PaintGradientRect(painter, {RightEdge(line) - fade, line.top(), fade, 1}, gsHorizontal, color, clMenu);
}

void DrawLine(QPainter& painter, const TMenuSeparators& separators, int left, int right, int y) {
    if (right <= left) return;
    const QRect line = Between(left, y, right, y + 1);
    const int fade = separators.Fade ? separators.FadeWidth : 0;
    DrawFadingLine(painter, line, separators.Fade ? separators.FadeColor : clBtnShadow, fade);
    if (!separators.FlatLines) DrawFadingLine(painter, line.translated(0, 1), clBtnHighlight, fade);
}

}  // namespace

void DrawSeparator(QPainter& painter, QRect rect, const TMenuSeparators& separators, const QString& text) {
    if (separators.SeparatorStyle == ssShortLine) rect.adjust(12, 0, 10 - 12, 0);
    if (text.isEmpty()) return DrawLine(painter, separators, rect.left(), RightEdge(rect), rect.top() + 5);

    const QString padded = ' ' + text + ' ';
    constexpr int kFlags = Qt::TextSingleLine | Qt::TextDontClip | int{Qt::AlignVCenter};
    if (!separators.UseSystemFont) painter.setFont(separators.Font);
    painter.setPen(ToQColor(clMenuText));
    if (separators.SeparatorStyle == ssCaption) {
        PaintGradientRect(painter, rect, separators.GradientStyle, separators.GradientStart, separators.GradientEnd);
        return painter.drawText(rect, kFlags | ToQtAlignment(separators.Alignment), padded);
    }

    QRect place(rect.topLeft(), QSize(painter.fontMetrics().horizontalAdvance(padded), rect.height()));
    const int spare = rect.width() - place.width();
    if (separators.Alignment == taRightJustify) place.translate(spare, 0);
    if (separators.Alignment == taCenter) place.translate(Round(spare / 2.0 - 0.5), 0);
    DrawLine(painter, separators, rect.left(), place.left(), rect.top() + 6);
    DrawLine(painter, separators, RightEdge(place), RightEdge(rect), rect.top() + 6);
    painter.drawText(place, kFlags | Qt::AlignHCenter, padded);
}

}  // namespace qm
