// A pop-up menu that paints its own items and can carry a side bar.
#pragma once

#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QStyleOptionMenuItem>
#include <cstdint>
#include <functional>

#include "components/sidemenu/separators.h"
#include "components/sidemenu/side_bar.h"

namespace qm {

enum TSideMenuStyle : std::uint8_t { msAuto, msStandard, msWindowsXP };

// Takes over the measuring or drawing of items; each answers whether it has done so.
class TSideBarDrawModule : public QObject {
public:
    using QObject::QObject;
    virtual bool MeasureItem(const QAction* item, QSize& size) = 0;
    virtual bool DrawItem(QPainter& canvas, const QRect& rect, const QStyleOptionMenuItem& item) = 0;
};

// Submenus are painted alike, without the bar, unless they have a style of their own. A section is a separator with a
// text.
class TSideBarPopupMenu : public QMenu {
public:
    explicit TSideBarPopupMenu(QWidget* parent = nullptr);

    // Once the menu has been shown, follow a change of these with RefreshMenu.
    TSideBar Bar;
    TMenuSeparators Separators;
    TSideMenuStyle MenuStyle = msAuto;
    TAlignment Alignment = taLeftJustify;
    bool UseSystemFont = true;
    QFont MenuFont;
    QPointer<TSideBarDrawModule> DrawModule;
    std::uint8_t Opacity = 255;
    std::uint8_t FrameStyle = 0;  // other than 0: a frame in the two colours of the bar

    std::function<void(QPainter& canvas, const QRect& rect, bool& defaultDraw)> OnBeforeDrawBar;
    std::function<void(QPainter& canvas, const QRect& rect, TSideBarParts& drawParts)> OnAdvancedBeforeDrawBar;
    std::function<void(QPainter& canvas, const QRect& rect)> OnAfterDrawBar;
    std::function<void(const QAction* item, QSize& size, bool barVisible, bool& defaultMeasure)> OnMeasureMenuItem;

    // Measures the items again and renders the bar anew.
    void RefreshMenu();
    void PopupAtPoint(QPoint screenPoint) { popup(screenPoint); }

protected:
    void actionEvent(QActionEvent* event) override;

private:
    class Style;

    void HookSubmenus(const QMenu& menu);
    int BarRoom(const QWidget* menu) const { return Bar.Visible && menu == this ? Bar.Width + Bar.Space : 0; }
    QSize MeasureMenuItem(const QStyleOptionMenuItem& item, const QWidget* menu) const;
    void DrawMenuItem(QPainter& painter, const QStyleOptionMenuItem& item, const QWidget* menu) const;
    void DrawMenuFrame(QPainter& painter, const QRect& rect) const;
    void DrawBar(QPainter& painter);
    void RenderBar(QSize size);

    QStyle* style_;
    QImage barBitmap_;
};

}  // namespace qm
