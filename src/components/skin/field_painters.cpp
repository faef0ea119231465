#include "components/skin/field_painters.h"

#include "components/painting/pixel_shapes.h"

namespace qm::skin {
namespace {

QColor FieldOutline(const ControlPaint& paint) {
    return paint.HotOrFocused() ? paint.ActiveFrameColor() : DarkenColor(paint.ParentColor(), 60);
}

QColor ArrowColor(const ControlPaint& paint, const QColor& face, bool pressed) {
    if (pressed || !paint.Enabled()) return Qt::white;
    return ContrastFontColor(face, Qt::black);
}

void PaintUpDownHalf(const ControlPaint& paint, const QRect& half, QStyle::SubControl part) {
    const auto& option = static_cast<const QStyleOptionComplex&>(paint.Option);
    const SkinColors& colors = paint.Colors();
    const bool hot = paint.Hot() && option.activeSubControls == part;
    const bool pressed = hot && paint.Pressed();
    QColor face = LightenColor(GetTag(&paint.Control) == kTagParentFace ? paint.ParentColor() : colors.Selection, 16);
    if (hot) face = pressed ? colors.CheckedAreaSelected : LightenColor(colors.Selection, 60);
    StrokeBox(paint.Painter, half, hot ? colors.SelectionBorder : LightenColor(paint.ParentColor(), 80), face);
    FillArrow(paint.Painter, CenteredIn(half, {7, 4}), part == QStyle::SC_SpinBoxUp ? Qt::UpArrow : Qt::DownArrow,
              ArrowColor(paint, face, pressed));
}

}  // namespace

void PaintComboFrame(const ControlPaint& paint) {
    constexpr int kButtonWidth = 13;
    const SkinColors& colors = paint.Colors();
    const bool dropped = paint.Has(QStyle::State_On);
    QColor border = paint.FieldColor();
    QColor button =
        GetTag(&paint.Control) == kTagParentFace ? LightenColor(paint.ParentColor(), 16) : ToQColor(clBtnFace);
    // A disabled field has the colour of its window, and would lose its shape.
    if (!paint.Enabled()) border = button = DarkenColor(paint.ParentColor(), 30);
    if (dropped || paint.Hot()) {
        border = colors.SelectionBorder;
        button = dropped ? colors.CheckedAreaSelected : colors.Selection;
    } else if (paint.HotOrFocused()) {
        border = paint.ActiveFrameColor();
        button = colors.CheckedArea;
    }

    const QRect frame = paint.Option.rect.adjusted(0, 1, 0, -1);
    const int buttonWidth = kButtonWidth + 2;
    const QRect buttonBox = paint.Visual({RightEdge(frame) - buttonWidth, frame.top(), buttonWidth, frame.height()});
    StrokeBox(paint.Painter, frame, border, paint.FieldColor());
    StrokeBox(paint.Painter, buttonBox, border, button);
    FillArrow(paint.Painter, CenteredIn(buttonBox, {5, 3}).translated(0, 1), Qt::DownArrow,
              ArrowColor(paint, button, dropped));
}

void PaintEditFrame(const ControlPaint& paint, bool hasBorder) {
    QColor outline = FieldOutline(paint);
    if (!hasBorder) {
        const bool hovered = paint.Hot() && !paint.Has(QStyle::State_HasFocus);
        outline =
            hovered ? LightenColor(AverageColor(paint.FieldColor(), paint.ParentColor()), 40) : paint.FieldColor();
    }
    StrokeBox(paint.Painter, paint.Option.rect, outline, paint.FieldColor());
}

void PaintListBorder(const ControlPaint& paint) {
    StrokeBox(paint.Painter, Shrunk(paint.Option.rect, 1), paint.FieldColor());
    StrokeBox(paint.Painter, paint.Option.rect, FieldOutline(paint));
}

void PaintUpDown(const ControlPaint& paint, const QRect& up, const QRect& down) {
    const QRect buttons = (up | down) & Shrunk(paint.Option.rect, 1);
    if (buttons.isEmpty()) return;
    const int middle = buttons.height() / 2;
    PaintUpDownHalf(paint, buttons.adjusted(0, 0, 0, middle - buttons.height()), QStyle::SC_SpinBoxUp);
    PaintUpDownHalf(paint, buttons.adjusted(0, middle, 0, 0), QStyle::SC_SpinBoxDown);
}

void PaintProgressBorder(const ControlPaint& paint) {
    StrokeBox(paint.Painter, paint.Option.rect,
              paint.Hot() ? paint.Colors().SelectionBorder : DarkenColor(paint.ParentColor(), 60), paint.FieldColor());
}

void PaintGroupBoxFrame(const ControlPaint& paint, const QString& caption, bool flat) {
    QPainter& painter = paint.Painter;
    const QColor color = paint.Option.palette.color(QPalette::Window);
    const QFontMetrics& metrics = paint.Option.fontMetrics;
    const int captionWidth = caption.isEmpty() ? 0 : metrics.size(Qt::TextShowMnemonic, caption).width() + 4;
    const QRect gap = paint.Visual({paint.Option.rect.topLeft() + QPoint(7, 0), QSize(captionWidth, metrics.height())});
    painter.setPen(paint.Option.palette.color(QPalette::WindowText));
    painter.drawText(gap, Qt::AlignCenter | Qt::TextShowMnemonic, caption);

    painter.setClipRegion(QRegion(paint.Option.rect) - gap);
    const QRect frame = paint.Option.rect.adjusted(0, caption.isEmpty() ? 0 : metrics.height() / 2, -1, -1);
    if (!flat) StrokeBox(painter, frame.translated(1, 1), LightenColor(color, 60));
    StrokeBox(painter, frame, DarkenColor(color, 60));
}

void PaintPanelBevels(const ControlPaint& paint, int bevelWidth) {
    const QColor color = paint.Option.palette.color(QPalette::Window);
    const QColor dark = DarkenColor(color, 60);
    const QColor light = LightenColor(color, 60);
    const bool lowered = paint.Has(QStyle::State_Sunken);
    const bool raised = paint.Has(QStyle::State_Raised);
    for (int ring = 0; ring < bevelWidth; ++ring) {
        StrokeBevel(paint.Painter, Shrunk(paint.Option.rect, ring), raised ? light : dark, lowered ? light : dark);
    }
}

void PaintControlBarBand(const ControlPaint& paint) {
    const QColor bar = paint.Option.palette.color(QPalette::Window);
    paint.Painter.fillRect(paint.Option.rect, LightenColor(bar, paint.Colors().HighColor ? 6 : 0));
}

void PaintBandGrip(const ControlPaint& paint) {
    const QColor bar = paint.Option.palette.color(QPalette::Window);
    const bool horizontal = paint.Has(QStyle::State_Horizontal);
    const QRect grip = paint.Option.rect;
    const int length = horizontal ? grip.height() : grip.width();
    for (int along = 6, darkness = 30; along <= length - 5; along += 2, darkness += 7) {
        const QRect line = horizontal ? QRect(3, along, 3, 1) : QRect(along, 3, 1, 3);
        paint.Painter.fillRect(line.translated(grip.topLeft()), DarkenColor(bar, darkness));
    }
}

}  // namespace qm::skin
