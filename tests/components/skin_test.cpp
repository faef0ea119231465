#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QMenu>

#include "components/sidemenu/side_bar_popup_menu.h"
#include "components/skin/platform_style.h"
#include "components/skin/shades.h"
#include "components/skin/skin_menu.h"
#include "components/widget_driving.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

using namespace test;

bool IsSkinned(const QWidget& widget) {
    return widget.testAttribute(Qt::WA_SetStyle);
}

struct DialogWithEdit : QDialog {
    explicit DialogWithEdit(int tag = 0) {
        SetTag(this, tag);
        Edit.setFocusPolicy(Qt::NoFocus);
        ensurePolished();
    }
    QLineEdit Edit{this};
};

TEST(Shades, FollowTheirArithmetic) {
    EXPECT_EQ(LightenColor({0, 4, 250}, 50), QColor(128, 130, 252));
    EXPECT_EQ(LightenColor(Qt::black, 300), QColor(Qt::white));
    EXPECT_EQ(DarkenColor({10, 10, 10}, 30), QColor(Qt::black));
    EXPECT_EQ(DarkenColor({100, 100, 100}, 30), QColor(70, 72, 70));
    EXPECT_EQ(GreyLevelColor({250, 230, 220}, 30), QColor(240, 240, 240));
    EXPECT_EQ(AverageColor({1, 3, 255}, {1, 5, 255}), QColor(0, 3, 254));
}

TEST(PlatformStyle, DrawsTheBarExtensionArrowsOfItsBaseStyle) {
    const skin::PlatformStyle style;
    for (const auto arrow : {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QIcon deferred = style.standardIcon(arrow, nullptr, nullptr);
        const QIcon base = style.baseStyle()->standardIcon(arrow);
        EXPECT_FALSE(deferred.isNull());
        for (const qreal scale : {1.0, 2.0}) {
            const QImage expected = base.pixmap({16, 16}, scale).toImage();
            EXPECT_FALSE(expected.isNull());
            EXPECT_EQ(deferred.pixmap({16, 16}, scale).toImage(), expected) << scale;
        }
        EXPECT_EQ(deferred.actualSize({16, 16}), base.actualSize({16, 16}));
    }
    EXPECT_FALSE(style.standardIcon(QStyle::SP_DirIcon, nullptr, nullptr).isNull());
}

TEST(SkinColors, DependOnTheSourceAndTheColourDepth) {
    SkinProperties own{.UseSystemColors = false, .UseDimColor = true, .SelectColor = clBlue};
    EXPECT_EQ(RefreshDerivedColors(own, true).Selection, QColor(173, 173, 255));
    EXPECT_EQ(RefreshDerivedColors(own, false).Selection, QColor(Qt::blue));
    EXPECT_EQ(RefreshDerivedColors(own, false).CheckedAreaSelected, QColor(192, 192, 192));
    EXPECT_EQ(RefreshDerivedColors({}, false).MenuFace, QColor(Qt::white));
}

class Skin : public testing::Test {
protected:
    Skin() { skin->SetActive(true); }

    QWidget form;
    std::unique_ptr<TSkinMenu> skin = std::make_unique<TSkinMenu>(&form);
};

TEST_F(Skin, PaintsAMenuMadeLaterExceptItsTaggedItems) {
    QMenu menu(&form);
    QAction* plain = menu.addAction("Plain");
    QAction* separator = menu.addSeparator();
    QAction* selected = menu.addAction("Selected");
    QAction* tagged = menu.addAction("Tagged");
    SetTag(tagged, kTagUnskinned);
    menu.setActiveAction(selected);
    const QImage image = menu.grab().toImage();
    const auto colorIn = [&](QAction* item, int x, int y) {
        return image.pixelColor(menu.actionGeometry(item).topLeft() + QPoint(x, y));
    };

    const QColor face = LightenColor(ToQColor(clBtnFace), 86);
    EXPECT_EQ(colorIn(plain, 23, 1), LightenColor(ToQColor(clBtnFace), 16));
    EXPECT_EQ(colorIn(plain, 24, 1), face);
    EXPECT_EQ(colorIn(selected, 5, 1), ToQColor(clHighlight));
    EXPECT_EQ(colorIn(selected, 5, 2), LightenColor(ToQColor(clHighlight), 68));
    EXPECT_EQ(colorIn(separator, 30, 2), face);
    EXPECT_EQ(colorIn(separator, 31, 2), LightenColor(ToQColor(clBtnShadow), 25));

    const int textHeight = menu.fontMetrics().height();
    EXPECT_EQ(menu.actionGeometry(separator).height(), 4);
    EXPECT_EQ(menu.actionGeometry(plain).height(), textHeight + Round(textHeight * 0.75));
    EXPECT_LT(menu.actionGeometry(tagged).height(), menu.actionGeometry(plain).height());
}

TEST_F(Skin, FlatMenusHaveABorderAndAShadow) {
    skin->SetProperties({.Gradient = true, .FlatMenu = true});
    QMenu menu;
    menu.addAction("Item");
    EXPECT_EQ(ColorAt(menu, {0, 5}), DarkenColor(ToQColor(clBtnFace), 90));
    EXPECT_EQ(ColorAt(menu, {menu.width() - 1, 5}), DarkenColor(ToQColor(clBtnFace), 76));
    EXPECT_EQ(ColorAt(menu, {14, 5}), LightenColor(skin->GetColors().IconColumn, 31));
    EXPECT_FALSE(menu.mask().contains(QPoint(menu.width() - 1, 0)));
}

TEST_F(Skin, ReachesLaterDialogsUnlessTheyOptOut) {
    DialogWithEdit dialog;
    DialogWithEdit tagged(kTagUnskinned);
    const QColor outline = DarkenColor(dialog.palette().color(QPalette::Window), 60);
    EXPECT_EQ(ColorAt(dialog.Edit, {0, 0}), outline);
    EXPECT_NE(ColorAt(tagged.Edit, {0, 0}), outline);
    dialog.Edit.setEchoMode(QLineEdit::Password);
    dialog.Edit.setText("abc");
    EXPECT_EQ(dialog.Edit.displayText(), "***");

    QWidget panel(&dialog);
    QLineEdit inTaggedPanel(&panel);
    SetTag(&panel, kTagUnskinned);
    dialog.show();
    EXPECT_FALSE(IsSkinned(inTaggedPanel));

    skin->SetSkinControls(kAllSkinControls - TSkinControls{xcEdit});
    EXPECT_FALSE(IsSkinned(dialog.Edit));
    skin->SetSkinControls(kAllSkinControls);
    EXPECT_TRUE(IsSkinned(dialog.Edit));
    skin->SetSkinContainers({xccPanel});
    EXPECT_FALSE(IsSkinned(dialog.Edit));
}

TEST_F(Skin, LeavesOwnerDrawnMenusAloneUnlessToldOtherwise) {
    TSideBarPopupMenu menu(&form);
    const QStyle* own = menu.style();
    menu.ensurePolished();
    EXPECT_EQ(menu.style(), own);
    skin->SetOverrideOwnerDraw(true);
    EXPECT_NE(menu.style(), own);
}

TEST_F(Skin, HandsOtherFormsOverAndFinallyReleasesThem) {
    DialogWithEdit dialog;
    auto secondForm = std::make_unique<DialogWithEdit>();
    const QStyle* first = dialog.Edit.style();
    auto* second = new TSkinMenu(secondForm.get());
    second->SetActive(true);
    EXPECT_EQ(dialog.Edit.style(), first);
    EXPECT_NE(secondForm->Edit.style(), first);

    skin->SetDisableSubclassing(true);
    EXPECT_EQ(dialog.Edit.style(), secondForm->Edit.style());
    skin->SetDisableSubclassing(false);
    secondForm.reset();
    EXPECT_TRUE(Eventually([&] { return dialog.Edit.style() == first; }));
    skin.reset();
    EXPECT_FALSE(IsSkinned(dialog.Edit));
}

TEST(SideBarMenu, MeasuresByItsStyle) {
    TSideBarPopupMenu menu;
    QAction* item = menu.addAction("Item");
    QAction* line = menu.addSeparator();
    menu.addAction("Between");
    QAction* section = menu.addSection("Text");
    menu.addAction("Last");
    const int withBar = menu.actionGeometry(item).width();
    EXPECT_EQ(menu.actionGeometry(item).height() % 2, 0);
    EXPECT_EQ(menu.actionGeometry(line).height(), 9);
    EXPECT_EQ(menu.actionGeometry(section).height(), 14);

    menu.MenuStyle = msStandard;
    menu.Bar.Visible = false;
    menu.RefreshMenu();
    EXPECT_EQ(menu.actionGeometry(line).height(), 12);
    EXPECT_EQ(menu.actionGeometry(item).width(), withBar - 33 - 2);
}

TEST(SideBarMenu, RendersItsBarOnceUntilTheItemsChange) {
    TSideBarPopupMenu menu;
    int renderings = 0;
    menu.OnAfterDrawBar = [&](QPainter&, const QRect&) { ++renderings; };
    QAction* first = menu.addAction("First");
    QMenu* submenu = menu.addMenu("Second");
    submenu->addAction("Inner");
    const QPoint corner = menu.actionGeometry(first).topLeft();
    EXPECT_EQ(ColorAt(menu, corner), QColor(0xAF, 0xBD, 0xD8));
    menu.setActiveAction(first);
    EXPECT_EQ(ColorAt(menu, corner + QPoint(33, 0)), ToQColor(clHighlight));
    EXPECT_EQ(ColorAt(*submenu, corner), ToQColor(clMenu));
    EXPECT_EQ(renderings, 1);

    menu.OnAdvancedBeforeDrawBar = [](QPainter&, const QRect&, TSideBarParts& parts) { parts.Remove(bpGradient); };
    menu.addAction("Third");
    EXPECT_EQ(ColorAt(menu, corner), ToQColor(clMenu));
    EXPECT_EQ(renderings, 2);
}

}  // namespace
}  // namespace qm
