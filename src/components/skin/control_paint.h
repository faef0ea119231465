// What every painter of a flat control works with.
#pragma once

#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

#include "components/skin/shades.h"
#include "components/skin/skin_look.h"
#include "components/tag.h"

namespace qm::skin {

struct ControlPaint {
    QPainter& Painter;
    const SkinLook& Look;
    const QStyleOption& Option;
    const QWidget& Control;

    const SkinColors& Colors() const { return Look.Colors; }
    bool Has(QStyle::StateFlag flag) const { return Option.state.testFlag(flag); }
    bool Enabled() const { return Has(QStyle::State_Enabled); }
    bool Hot() const { return Enabled() && Has(QStyle::State_MouseOver); }
    bool HotOrFocused() const { return Hot() || (Enabled() && Has(QStyle::State_HasFocus)); }
    bool Pressed() const { return Has(QStyle::State_Sunken); }
    QRect Visual(const QRect& rect) const { return QStyle::visualRect(Option.direction, Option.rect, rect); }

    QColor FieldColor() const { return Option.palette.color(QPalette::Base); }
    QColor ParentColor() const {
        return (Control.parentWidget() ? *Control.parentWidget() : Control).palette().color(QPalette::Window);
    }
    QColor ActiveFrameColor() const { return LightenColor(Colors().SelectionBorder, 60); }
};

}  // namespace qm::skin
