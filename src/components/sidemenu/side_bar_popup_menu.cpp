#include "components/sidemenu/side_bar_popup_menu.h"

#include <QActionEvent>
#include <QApplication>
#include <algorithm>

#include "components/notify_event.h"
#include "components/painting/glyph.h"
#include "components/painting/menu_item_option.h"
#include "components/painting/pixel_shapes.h"
#include "components/sidemenu/side_menu_item.h"
#include "components/skin/platform_style.h"

namespace qm {
namespace {

constexpr int kMargin = 3;
constexpr int kShortLineRoom = 10;

sidemenu::ItemLook LookOf(const TSideBarPopupMenu& menu, const QStyleOptionMenuItem& item) {
    return {menu.MenuStyle == msStandard, item.maxIconWidth > 0 || item.menuHasCheckableItems, menu.Alignment};
}

}  // namespace

// Qt measures and draws menu items through a style; this one hands both back to the menu.
class TSideBarPopupMenu::Style : public skin::PlatformStyle {
public:
    explicit Style(TSideBarPopupMenu& menu) : menu_(menu) { setParent(&menu); }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* result) const override {
        return hint == SH_Menu_SupportsSections ? 1 : PlatformStyle::styleHint(hint, option, widget, result);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_MenuHMargin || metric == PM_MenuVMargin) return kMargin;
        return metric == PM_MenuPanelWidth ? 0 : PlatformStyle::pixelMetric(metric, option, widget);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        if (type != CT_MenuItem) return PlatformStyle::sizeFromContents(type, option, size, widget);
        return menu_.MeasureMenuItem(*static_cast<const QStyleOptionMenuItem*>(option), widget);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element != PE_PanelMenu) return PlatformStyle::drawPrimitive(element, option, painter, widget);
        menu_.DrawMenuFrame(*painter, option->rect);
        if (menu_.BarRoom(widget) > 0) menu_.DrawBar(*painter);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_MenuItem) {
            menu_.DrawMenuItem(*painter, *static_cast<const QStyleOptionMenuItem*>(option), widget);
        } else if (element != CE_MenuEmptyArea) {
            PlatformStyle::drawControl(element, option, painter, widget);
        }
    }

private:
    TSideBarPopupMenu& menu_;
};

TSideBarPopupMenu::TSideBarPopupMenu(QWidget* parent) : QMenu(parent), style_(new Style(*this)) {
    setStyle(style_);
    connect(this, &QMenu::aboutToShow, this, [this] {
        HookSubmenus(*this);
        setWindowOpacity(Opacity / 255.0);
    });
}

void TSideBarPopupMenu::RefreshMenu() {
    barBitmap_ = {};
    QEvent restyled(QEvent::StyleChange);
    QApplication::sendEvent(this, &restyled);
}

void TSideBarPopupMenu::actionEvent(QActionEvent* event) {
    barBitmap_ = {};
    if (event->type() != QEvent::ActionRemoved) HookSubmenus(*this);
    QMenu::actionEvent(event);
}

void TSideBarPopupMenu::HookSubmenus(const QMenu& menu) {
    for (const QAction* action : menu.actions()) {
        QMenu* submenu = action->menu();
        if (!submenu) continue;
        if (!submenu->testAttribute(Qt::WA_SetStyle)) submenu->setStyle(style_);
        HookSubmenus(*submenu);
    }
}

QSize TSideBarPopupMenu::MeasureMenuItem(const QStyleOptionMenuItem& item, const QWidget* menu) const {
    QStyleOptionMenuItem inOwnFont = item;
    if (!UseSystemFont) inOwnFont.font = MenuFont;
    QSize size = sidemenu::MeasureItem(inOwnFont, LookOf(*this, item));
    const QAction* action = ActionOf(item, menu);
    bool defaultMeasure = true;
    FireEvent(OnMeasureMenuItem, action, size, BarRoom(menu) > 0, defaultMeasure);
    if (defaultMeasure && DrawModule) defaultMeasure = !DrawModule->MeasureItem(action, size);
    if (defaultMeasure && Separators.SeparatorStyle == ssShortLine) size.rwidth() += kShortLineRoom;
    return size + QSize(BarRoom(menu), 0);
}

void TSideBarPopupMenu::DrawMenuItem(QPainter& painter, const QStyleOptionMenuItem& item, const QWidget* menu) const {
    const PainterState state(painter);
    const int barRoom = item.rect.left() == kMargin ? BarRoom(menu) : 0;  // only the first column has a bar
    QRect row = item.rect.adjusted(0, 0, -barRoom, 0).translated(Bar.Side == TSideBar::sLeft ? barRoom : 0, 0);
    painter.setFont(UseSystemFont ? item.font : MenuFont);
    if (DrawModule && DrawModule->DrawItem(painter, row, item)) return;
    if (Separators.SeparatorStyle == ssShortLine) row.adjust(0, 0, -kShortLineRoom, 0);
    if (IsSeparator(item)) {
        DrawSeparator(painter, row, Separators, item.state.testFlag(QStyle::State_Enabled) ? item.text : QString());
    } else {
        sidemenu::PaintMenuItem(painter, row, item, LookOf(*this, item));
    }
}

void TSideBarPopupMenu::DrawMenuFrame(QPainter& painter, const QRect& rect) const {
    StrokeBox(painter, rect, ToQColor(clBtnShadow), ToQColor(clMenu));
    if (FrameStyle != 0) StrokeBevel(painter, rect, ToQColor(Bar.GradientStart), ToQColor(Bar.GradientEnd));
}

void TSideBarPopupMenu::DrawBar(QPainter& painter) {
    QRect column;
    for (QAction* action : actions()) {
        if (const QRect row = actionGeometry(action); row.left() == kMargin) column |= row;
    }
    const QSize size(Bar.Width, column.height());
    if (size.isEmpty()) return;
    if (GlyphSize(barBitmap_) != size) RenderBar(size);
    painter.drawImage(Bar.Side == TSideBar::sLeft ? column.left() : RightEdge(column) - Bar.Width, column.top(),
                      barBitmap_);
}

void TSideBarPopupMenu::RenderBar(QSize size) {
    QImage bitmap(size * devicePixelRatio(), QImage::Format_RGB32);
    bitmap.setDevicePixelRatio(devicePixelRatio());
    bitmap.fill(ToQColor(clMenu));
    {
        QPainter canvas(&bitmap);
        const QRect rect({}, size);
        bool defaultDraw = true;
        FireEvent(OnBeforeDrawBar, canvas, rect, defaultDraw);
        if (defaultDraw) {
            TSideBarParts parts{bpGradient, bpBackPicture, bpPicture, bpCaption};
            FireEvent(OnAdvancedBeforeDrawBar, canvas, rect, parts);
            PaintSideBar(canvas, rect, Bar, parts);
        }
        FireEvent(OnAfterDrawBar, canvas, rect);
    }
    barBitmap_ = std::move(bitmap);
}

}  // namespace qm
