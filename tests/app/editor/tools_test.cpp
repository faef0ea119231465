#include <QFrame>
#include <set>

#include "app/editor/dialogs/color_select_form.h"
#include "app/editor/dialogs/mail_to_form.h"
#include "app/editor/editor_fixture.h"
#include "app/editor/window/drop_downs.h"
#include "app/editor/window/icons.h"

namespace qm {
namespace {

using testing::ElementsAre;

class Tools : public EditorTest {
protected:
    Tools() {
        tools.pnlForeColor->SetColor(clRed);
        tools.pnlBackColor->SetColor(clBlue);
    }

    int DrawBalloon(TBalloonKind kind, QPoint from = {100, 100}, QPoint to = {300, 200}) {
        Choose(tools.BalloonForm, kind - bkTailBottomLeft);
        const int hobj = Draw(tbBalloon, from, to);
        EXPECT_EQ(view.GetObjText(hobj), "Type your message here");
        view.SetObjText(hobj, "");
        return hobj;
    }
};

// Each button can be told from the others by its picture and its hint, and takes its own tool alone.
TEST_F(Tools, EachButtonShowsItsOwnIconAndHintAndTakesItsTool) {
    form.GetCanvasCommands().NewScreenshot(400, 300, clWhite);
    std::set<QString> hints;
    std::vector<QImage> glyphs;
    for (int index = 0; index < kToolCount; ++index) {
        const auto tool = static_cast<Tool>(index);
        SCOPED_TRACE(index);
        const TToolSpeedButtonTimedDrop& button = tools.Button(tool);
        EXPECT_FALSE(button.toolTip().trimmed().isEmpty());
        EXPECT_TRUE(hints.insert(button.toolTip()).second);
        const QImage glyph = button.GetGlyph();
        ASSERT_FALSE(glyph.isNull());
        EXPECT_GT(glyph.width(), kToolButtonSide / 2);
        EXPECT_THAT(glyphs, testing::Not(testing::Contains(glyph)));
        glyphs.push_back(glyph);
        if (tool == tbFill) SelectArea({10, 10}, {50, 50});  // the fill is there for a selected area only
        Use(tool);
        for (int other = 0; other < kToolCount; ++other) {
            EXPECT_EQ(tools.IsPressed(static_cast<Tool>(other)), other == index) << other;
        }
    }
}

// The tools stand in pairs, in three groups set apart by dividers: moving about, annotating, and working on the
// picture itself.
TEST_F(Tools, ThePanelGroupsTheToolsByWhatTheyWorkOn) {
    const std::vector<std::vector<Tool>> groups{
        {tbSelect, tbZoom, tbMoveCanvas, tbSelectRectangle},
        {tbLine, tbArrow, tbBox, tbHighLight, tbElipse, tbPolyLine, tbText, tbBalloon},
        {tbColorPicker, tbFill},
    };
    std::vector<int> dividers;
    for (const QFrame* frame : form.findChildren<QFrame*>()) {
        if (frame->frameShape() == QFrame::HLine && frame->parentWidget() == &tools) {
            dividers.push_back(frame->geometry().center().y());
        }
    }
    const auto dividersBetween = [&](const QWidget& upper, const QWidget& lower) {
        return std::ranges::count_if(dividers, [&](int y) { return y > upper.y() && y < lower.y(); });
    };
    const TToolSpeedButtonTimedDrop* previous = nullptr;
    for (const std::vector<Tool>& group : groups) {
        for (std::size_t index = 0; index < group.size(); ++index) {
            SCOPED_TRACE(int{group[index]});
            const TToolSpeedButtonTimedDrop& button = tools.Button(group[index]);
            if (index % 2 == 1) {
                EXPECT_EQ(button.y(), previous->y());
                EXPECT_GT(button.x(), previous->x());
            } else if (previous) {
                EXPECT_GT(button.y(), previous->y());
                EXPECT_EQ(dividersBetween(*previous, button), index == 0 ? 1 : 0);
            }
            previous = &button;
        }
    }
}

TEST_F(Tools, EachMakesItsKindOfObjectWhateverCameBefore) {
    tools.PenWidthForm->SetPenWidth(3);
    const auto made = [&](Tool tool) {
        const TIEVObjRecord& object = view.Objects()[Draw(tool, {20, 20}, {90, 70})];
        EXPECT_EQ(std::pair(object.PenColor, object.PenWidth), std::pair(clRed, 3));
        EXPECT_TRUE(tools.IsPressed(tbSelect));
        return std::tuple(object.Kind, object.PenStyle, object.BrushStyle, object.Transparency);
    };
    EXPECT_EQ(made(tbBalloon), std::tuple(iokMemo, psClear, bsClear, 255));
    EXPECT_EQ(made(tbText), std::tuple(iokText, psSolid, bsSolid, 255));
    EXPECT_EQ(made(tbHighLight), std::tuple(iokBox, psSolid, bsSolid, 60));
    EXPECT_EQ(made(tbBox), std::tuple(iokBox, psSolid, bsClear, 255));
    EXPECT_EQ(made(tbElipse), std::tuple(iokEllipse, psSolid, bsClear, 255));

    const auto heads = [&](Tool tool) {
        const TIEVObjRecord& line = view.Objects()[Draw(tool, {20, 20}, {90, 70})];
        return std::pair(line.BeginShape, line.EndShape);
    };
    EXPECT_EQ(heads(tbArrow), std::pair(iesNone, iesOutArrow));
    Choose(tools.ArrowForm, 1);
    EXPECT_EQ(heads(tbArrow), std::pair(iesOutArrow, iesOutArrow));
    EXPECT_EQ(heads(tbLine), std::pair(iesNone, iesNone));
}

TEST_F(Tools, EachBalloonHasItsBodyAndTail) {
    const auto filled = [&](TBalloonKind kind) {
        form.GetCanvasCommands().NewScreenshot(400, 300, clWhite);
        DrawBalloon(kind);
        const QImage picture = Picture();
        std::string marks;
        for (const QPoint point : {QPoint(114, 186), {286, 186}, {114, 114}, {286, 114}, {200, 150}, {297, 101}}) {
            marks += ToColor(picture.pixelColor(point)) == clBlue ? '#' : '.';
        }
        return marks;
    };
    EXPECT_EQ(filled(bkTailBottomLeft), "#.###.");
    EXPECT_EQ(ColorAt({125, 180}), clBlue) << "the outline still crosses the tail";
    EXPECT_EQ(ColorAt({200, 100}), clRed);
    EXPECT_EQ(filled(bkTailBottomRight), ".####.");
    EXPECT_EQ(filled(bkTailTopLeft), "###.#.");
    EXPECT_EQ(filled(bkTailTopRight), "##.##.");
    EXPECT_EQ(filled(bkRectangle), "######");
    EXPECT_EQ(ColorAt({200, 100}), clRed);
    EXPECT_EQ(filled(bkRound), "#####.");
    EXPECT_EQ(filled(bkTransparent), "......");
}

TEST_F(Tools, ABalloonHasItsObjectsOpacityAndPenAndNeedsItsKind) {
    const int balloon = DrawBalloon(bkRound, {300, 200}, {100, 100});
    view.SetObjPenWidth(balloon, 7);
    EXPECT_EQ(ColorAt({200, 102}), clRed);
    view.SetObjTransparency(balloon, 128);
    EXPECT_NEAR(ToRGB(ColorAt({200, 150})).R, 127, 1);
    EXPECT_EQ(ToRGB(ColorAt({200, 150})).B, 255);
    view.SetObjUserData(balloon, {bkTailBottomLeft, 0, 0, 0});
    EXPECT_EQ(ColorAt({122, 179}), ColorAt({200, 150})) << "a seam shows where the tail joins";
    view.SetObjUserData(balloon, {});
    EXPECT_EQ(ColorAt({200, 150}), clWhite);
}

TEST_F(Tools, TheMoveToolTakesAnObjectItsGripOrALayer) {
    AddLayer({10, 10, 380, 280});
    const int ellipse = Draw(tbElipse, {50, 50}, {250, 200});
    Drag({250, 200}, {300, 250});
    EXPECT_EQ(view.GetObjRect(ellipse), (TRect{50, 50, 300, 250}));

    ClickAt({350, 30});
    EXPECT_TRUE(editor.IsLayerCurrent());
    EXPECT_FALSE(editor.HasSelectedObjects());
    ClickAt({175, 51});
    EXPECT_FALSE(editor.IsLayerCurrent());
    EXPECT_TRUE(view.IsSelObject(ellipse));
}

TEST_F(Tools, TheControlsFollowTheSelectionAndWriteToAllOfIt) {
    const int box = Draw(tbBox, {10, 10}, {60, 60});
    const int text = Draw(tbText, {100, 10}, {200, 60});
    QComboBox& size = *editor.Bars.FontSizeComboBox;
    size.lineEdit()->selectAll();
    QTest::keyClicks(&size, "x");
    EXPECT_EQ(size.currentText(), "0");
    EXPECT_EQ(view.Objects()[text].Font().GetSize(), 8);
    QTest::keyClicks(&size, "24");
    editor.Bars.btnBold->trigger();
    editor.Bars.btnAlignRight->trigger();
    Click(tools.imgResetColors);
    Click(tools.imgResetColors);

    ClickAt({10, 30});
    EXPECT_EQ(tools.pnlForeColor->GetColor(), clRed);
    editor.Bars.btnBold->trigger();
    editor.Bars.btnAlignLeft->trigger();
    ClickAt({150, 30});
    EXPECT_EQ(tools.pnlBackColor->GetColor(), clWhite);
    EXPECT_EQ(size.currentText(), "24");
    EXPECT_TRUE(editor.Bars.btnBold->isChecked());
    EXPECT_TRUE(editor.Bars.btnAlignRight->isChecked());

    actions.SelectAllObjects.trigger();
    QTest::keyClick(tools.PenWidthForm->PenWidthScroller, Qt::Key_Right);
    EXPECT_EQ(tools.tbPenWidth->GetCaption(), "2");
    EXPECT_EQ(std::pair(view.GetObjPenWidth(box), view.GetObjPenColor(box)), std::pair(2, clBlack));
}

TEST_F(Tools, FillTakesTheSelectionOrTheRegionAndThePickerWhatIsShown) {
    SelectArea({100, 0}, {120, 310});
    Use(tbFill);
    ClickAt({5, 5});
    actions.Deselect.trigger();
    tools.pnlForeColor->SetColor(clOlive);
    ClickAt({5, 5});
    EXPECT_THAT((std::array{ColorAt({50, 200}), ColorAt({110, 200}), ColorAt({200, 200})}),
                ElementsAre(clOlive, clRed, clWhite));
    EXPECT_FALSE(view.HasSelection());

    editor.MarkSaved(editor.GetFileName());
    ClickAt({-30, -30});
    EXPECT_FALSE(editor.IsModified()) << "a click beside the picture has filled something";

    Use(tbColorPicker);
    ClickAt({110, 10});
    EXPECT_EQ(tools.pnlForeColor->GetColor(), clRed);
}

TEST_F(Tools, DeleteAndArrowKeysInATextLeaveItsObjectAlone) {
    for (const Tool tool : {tbText, tbBalloon}) {
        Use(tool);
        Drag({100, 100}, {300, 200});
        const int hobj = view.GetEditedText();
        for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Delete}) QTest::keyClick(form.focusWidget(), key);
        ASSERT_TRUE(view.IsSelObject(hobj));
        EXPECT_EQ(view.GetObjTop(hobj), 100);
    }
}

TEST_F(Tools, TheColourDialogReadsOutAndGoesBackToItsFirstColour) {
    dialogs.Steps.push_back([](QDialog& dialog) {
        auto& colors = dynamic_cast<TColorSelectForm&>(dialog);
        QTest::mouseClick(colors.HSVBox, Qt::LeftButton, {}, {40, 40});
        EXPECT_NE(colors.L_HTML->text(), "FF0000");
        Click(colors.ActiveColorPanel);
        EXPECT_EQ(colors.L_R->text() + colors.L_G->text() + colors.L_HTML->text(), "255 ($FF)0 ($00)FF0000");
        colors.HSVBox->SetHue(120);
        colors.accept();
    });
    Click(tools.pnlForeColor);
    Click(tools.pnlBackColor);
    EXPECT_EQ(std::pair(tools.pnlForeColor->GetColor(), tools.pnlBackColor->GetColor()), std::pair(clLime, clBlue));
}

TEST_F(Tools, TheMailDialogNamesTheAttachmentAndRefusesAPath) {
    TMailToForm& mail = form.GetMailToForm();
    EXPECT_EQ(mail.comboType->count(), 15);
    EXPECT_EQ(mail.GetAttachmentName(), "Image.jpg");
    mail.edFileName->setText("../shot");
    dialogs.Steps.push_back(&QDialog::accept);
    EXPECT_FALSE(mail.Execute());
    EXPECT_THAT(dialogs.Messages, ElementsAre("Invalid file name! Please correct!"));
}

}  // namespace
}  // namespace qm
