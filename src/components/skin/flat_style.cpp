#include "components/skin/flat_style.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScreen>
#include <QToolBar>

#include "components/painting/menu_item_option.h"
#include "components/painting/pixel_shapes.h"
#include "components/skin/button_painters.h"
#include "components/skin/field_painters.h"
#include "components/skin/menu_painters.h"
#include "components/skin/skin_targets.h"

namespace qm::skin {
namespace {

// Null for an item that keeps the platform's look.
const QStyleOptionMenuItem* SkinnedItem(const QStyleOption* option, const QWidget* menu) {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (!item || !menu || menu->inherits("QComboBox")) return nullptr;
    return GetTag(ActionOf(*item, menu)) == kTagUnskinned ? nullptr : item;
}

// Empty space, unless the separator's action has a positive tag.
void PaintToolBarSeparator(const ControlPaint& paint) {
    const auto* bar = qobject_cast<const QToolBar*>(&paint.Control);
    const auto* separator = dynamic_cast<const QWidget*>(paint.Painter.device());
    if (!bar || !separator || GetTag(bar->actionAt(separator->geometry().center())) <= 0) return;
    const QRect room = paint.Option.rect;
    const QRect line = bar->orientation() == Qt::Horizontal ? QRect(room.width() / 2, 2, 1, room.height() - 3)
                                                            : QRect(2, room.height() / 2, room.width() - 3, 1);
    paint.Painter.fillRect(line, DarkenColor(paint.Option.palette.color(QPalette::Window), 30));
}

// These three answer whether the element is one of the skin's.
bool PaintPrimitive(QStyle::PrimitiveElement element, const ControlPaint& paint) {
    switch (element) {
        case QStyle::PE_PanelMenu: PaintMenuPanel(paint.Painter, paint.Look, paint.Option); return true;
        case QStyle::PE_FrameMenu: return true;
        case QStyle::PE_IndicatorCheckBox:
            if (!paint.Control.inherits("QCheckBox")) return false;
            PaintCheckBox(paint);
            return true;
        case QStyle::PE_IndicatorRadioButton:
            if (!paint.Control.inherits("QRadioButton")) return false;
            PaintRadioButton(paint);
            return true;
        case QStyle::PE_FrameFocusRect:
            return paint.Control.inherits("QAbstractButton");  // their colour shows the focus
        case QStyle::PE_IndicatorToolBarHandle: PaintBandGrip(paint); return true;
        case QStyle::PE_IndicatorToolBarSeparator: PaintToolBarSeparator(paint); return true;
        case QStyle::PE_PanelLineEdit:
            PaintEditFrame(paint, static_cast<const QStyleOptionFrame&>(paint.Option).lineWidth > 0);
            return true;
        default: return false;
    }
}

bool PaintFrame(const ControlPaint& paint) {
    const auto& frame = static_cast<const QStyleOptionFrame&>(paint.Option);
    if (frame.frameShape == QFrame::NoFrame) return true;
    if (paint.Control.inherits("QAbstractScrollArea")) {
        PaintListBorder(paint);
        return true;
    }
    if (KindOfControl(paint.Control) != xcPanel) return false;
    PaintPanelBevels(paint, frame.frameShape == QFrame::WinPanel ? 2 : frame.lineWidth);
    return true;
}

bool PaintElement(QStyle::ControlElement element, const ControlPaint& paint) {
    switch (element) {
        case QStyle::CE_MenuItem:
        case QStyle::CE_MenuBarItem: {
            const auto* item = SkinnedItem(&paint.Option, &paint.Control);
            if (item) (element == QStyle::CE_MenuItem ? PaintMenuItem : PaintBarItem)(paint.Painter, paint.Look, *item);
            return item != nullptr;
        }
        case QStyle::CE_MenuEmptyArea: return true;
        case QStyle::CE_MenuBarEmptyArea:
            paint.Painter.fillRect(paint.Option.rect, MenuBarColor(paint.Look));
            return true;
        case QStyle::CE_PushButton: PaintPushButton(paint); return true;
        case QStyle::CE_ToolBar: PaintControlBarBand(paint); return true;
        case QStyle::CE_ProgressBarGroove: PaintProgressBorder(paint); return true;
        case QStyle::CE_ShapedFrame: return PaintFrame(paint);
        default: return false;
    }
}

bool PaintComplex(QStyle::ComplexControl control, const ControlPaint& paint, const QStyle& style) {
    const auto& option = static_cast<const QStyleOptionComplex&>(paint.Option);
    switch (control) {
        case QStyle::CC_ComboBox: PaintComboFrame(paint); return true;
        case QStyle::CC_ToolButton:
            (KindOfControl(paint.Control) == xcToolbar ? PaintToolButton : PaintSpeedButton)(paint);
            return true;
        case QStyle::CC_SpinBox:
            PaintEditFrame(paint, static_cast<const QStyleOptionSpinBox&>(option).frame);
            PaintUpDown(paint, style.subControlRect(control, &option, QStyle::SC_SpinBoxUp, &paint.Control),
                        style.subControlRect(control, &option, QStyle::SC_SpinBoxDown, &paint.Control));
            return true;
        case QStyle::CC_GroupBox: {
            if (option.subControls.testFlag(QStyle::SC_GroupBoxCheckBox)) return false;
            const auto& box = static_cast<const QStyleOptionGroupBox&>(option);
            PaintGroupBoxFrame(paint, box.text, box.features.testFlag(QStyleOptionFrame::Flat));
            return true;
        }
        default: return false;
    }
}

}  // namespace

// A proxy takes its base over, so this is a second instance of the platform's style.
FlatStyle::FlatStyle() = default;

const SkinLook& FlatStyle::GetLook() const {
    if (const qint64 palette = QApplication::palette().cacheKey(); palette != derivedFromPalette_) {
        look_.Colors = RefreshDerivedColors(look_.Properties, QApplication::primaryScreen()->depth() >= 16);
        derivedFromPalette_ = palette;
    }
    return look_;
}

void FlatStyle::SetProperties(const SkinProperties& properties) {
    look_.Properties = properties;
    derivedFromPalette_ = 0;
}

void FlatStyle::polish(QWidget* widget) {
    PlatformStyle::polish(widget);
    // A list that was made under a style with menu-like pop-ups has lost its scroll bar.
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        combo->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    const auto kind = KindOfControl(*widget);
    if (kind != xcPanel && kind != xcGroupBox && kind != xcControlbar && kind != xcPopupMenu)
        widget->setAttribute(Qt::WA_Hover);
}

int FlatStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* result) const {
    if (hint == SH_ComboBox_Popup || hint == SH_Menu_SupportsSections) return 0;
    if (hint == SH_LineEdit_PasswordCharacter) return '*';
    if (hint == SH_Menu_Mask && look_.Properties.FlatMenu) {
        if (auto* mask = qstyleoption_cast<QStyleHintReturnMask*>(result)) mask->region = FlatMenuRegion(option->rect);
        return 1;
    }
    return PlatformStyle::styleHint(hint, option, widget, result);
}

int FlatStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    switch (metric) {
        case PM_MenuHMargin:
        case PM_MenuVMargin: return MenuMargin(look_);
        case PM_MenuPanelWidth:
        case PM_MenuBarItemSpacing: return 0;
        case PM_MenuBarHMargin: return 2;
        case PM_MenuButtonIndicator: return kDropDownWidth;
        default: return PlatformStyle::pixelMetric(metric, option, widget);
    }
}

QSize FlatStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                  const QWidget* widget) const {
    const QSize platformSize = PlatformStyle::sizeFromContents(type, option, size, widget);
    const auto* item = type == CT_MenuItem || type == CT_MenuBarItem ? SkinnedItem(option, widget) : nullptr;
    if (!item) return platformSize;
    return type == CT_MenuItem ? MeasureMenuItem(look_, *item, platformSize) : MeasureBarItem(look_, *item);
}

void FlatStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    const PainterState state(*painter);
    if (widget && PaintPrimitive(element, {*painter, GetLook(), *option, *widget})) return;
    PlatformStyle::drawPrimitive(element, option, painter, widget);
}

void FlatStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const {
    const PainterState state(*painter);
    if (widget && PaintElement(element, {*painter, GetLook(), *option, *widget})) return;
    PlatformStyle::drawControl(element, option, painter, widget);
}

void FlatStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                   const QWidget* widget) const {
    const PainterState state(*painter);
    if (widget && PaintComplex(control, {*painter, GetLook(), *option, *widget}, *this)) return;
    PlatformStyle::drawComplexControl(control, option, painter, widget);
}

}  // namespace qm::skin
