#include "app/editor/editor_fixture.h"

namespace qm {
namespace {

using testing::ElementsAre;

class Commands : public EditorTest {
protected:
    // Two overlapping layers, and a line and a box that cross.
    void BuildDocument() {
        form.GetCanvasCommands().NewScreenshot(400, 300, clWhite);
        AddLayer({20, 20, 120, 80});
        AddLayer({100, 50, 90, 70});
        Draw(tbLine, {200, 150}, {330, 230});
        Draw(tbHighLight, {240, 160}, {300, 260});
        editor.DeselectAll();
    }

    std::function<void(QDialog&)> EnterCanvas(const QString& width, const QString& height) {
        return [=, &dialog = form.GetCanvasCommands().NewScreenshotForm](QDialog&) {
            dialog.edWidth->setText(width);
            dialog.edHeight->setText(height);
            dialog.accept();
        };
    }
};

TEST_F(Commands, EachChangeMarksTheDocumentAndOneUndoTakesItBack) {
    using Step = std::function<void()>;
    const auto run = [](QAction& action) -> Step { return [&action] { action.trigger(); }; };
    const auto click = [](QWidget* button) -> Step { return [button] { Click(button); }; };
    const auto key = [&](Qt::Key key) -> Step { return [this, key] { Key(key); }; };
    const auto effect = [&](Effect effect) -> Step {
        return [this, effect] { Choose(tools.EffectsForm, static_cast<int>(effect)); };
    };
    const auto both = [](const Step& first, const Step& second) -> Step { return [=] { first(), second(); }; };

    const Step nothing = [] {};
    const Step lowerLayer = [&] { editor.SelectLayer(1); };
    const Step upperLayer = [&] { editor.SelectLayer(2); };
    const Step stretchedLayer = both(upperLayer, [&] { view.GetCurrentLayer().Width = 150; });
    const Step area = both(lowerLayer, [&] { SelectArea({10, 10}, {60, 110}); });
    // Its undo entry holds the layer's picture alone.
    const Step rotatedLayer =
        both(both(lowerLayer, click(tools.tbRotateRight)), [&] { editor.MarkSaved(editor.GetFileName()); });
    const Step line = [&] { view.AddSelObject(view.GetObjectHandle(0)); };
    const Step box = [&] { view.AddSelObject(view.GetObjectHandle(1)); };
    const Step objects = run(actions.SelectAllObjects);
    const Step drawArrow = [&] { Draw(tbArrow, {10, 200}, {90, 280}); };
    const Step fill = both([&] { Use(tbFill); }, [&] { ClickAt({30, 30}); });
    const Step enterCanvas = [&] { dialogs.Steps.push_back(EnterCanvas("500", "200")); };
    const QString picture = folder.filePath("inserted.png");
    ASSERT_TRUE(Pattern({30, 40}).save(picture));

    constexpr bool kNoUndo = false;
    const struct {
        const char* Name;
        Step Prepare;
        Step Run;
        bool Undoable = true;
    } commands[] = {
        {"draw", nothing, drawArrow},
        {"drag an object", nothing,
         [&] {
             Drag({270, 250}, {350, 250});
         }},
        {"drag a layer by its middle", nothing,
         [&] {
             Drag({80, 60}, {60, 150});
         }},
        {"delete objects", objects, key(Qt::Key_Delete)},
        {"delete a layer", lowerLayer, key(Qt::Key_Delete)},
        {"delete an area", area, key(Qt::Key_Delete)},
        {"cut objects", objects, run(actions.Cut)},
        {"cut a layer", upperLayer, run(actions.Cut)},
        {"paste objects", both(objects, run(actions.Copy)), run(actions.Paste)},
        {"paste a picture", both(upperLayer, run(actions.Copy)), run(actions.Paste)},
        {"insert a picture", nothing, [&] { form.GetProjectCommands().InsertPictureFile(picture); }},
        {"rotate objects", objects, click(tools.tbRotateLeft)},
        {"rotate a layer", lowerLayer, click(tools.tbRotateRight)},
        {"rotate a stretched layer", stretchedLayer, click(tools.tbRotateLeft)},
        {"rotate objects and a layer", both(lowerLayer, line), click(tools.tbRotateLeft)},
        {"layer to the top", lowerLayer, run(actions.BringToTop)},
        {"layer to the back", upperLayer, run(actions.SendToBack)},
        {"blur", area, effect(Effect::Blur)},
        {"pixelate", upperLayer, effect(Effect::Pixelate)},
        {"drop shadow", upperLayer, effect(Effect::DropShadow)},
        {"add shadow", upperLayer, run(actions.AddLayerShadow)},
        {"fill", area, fill},
        {"crop to the layer", upperLayer, run(actions.CropToLayer)},
        {"fit the canvas", nothing, run(actions.FitCanvas)},
        {"crop the selection", area, run(actions.CropSelection)},
        {"crop the selection of a rotated layer", both(rotatedLayer, area), run(actions.CropSelection)},
        {"canvas settings", enterCanvas, run(actions.CanvasSettings)},
        {"canvas settings after a rotation", both(rotatedLayer, enterCanvas), run(actions.CanvasSettings)},
        {"restore the size", stretchedLayer, run(actions.RestoreLayerSize), kNoUndo},
        {"object to the top", line, run(actions.BringToTop), kNoUndo},
        {"object to the back", box, run(actions.SendToBack), kNoUndo},
        {"nudge an object", line, key(Qt::Key_Down), kNoUndo},
        {"nudge a layer", lowerLayer, key(Qt::Key_Left), kNoUndo},
        {"swap the colours", line, click(tools.imgSwapColors), kNoUndo},
        {"shadow of an object", line, [&] { editor.Bars.cbShadow->click(); }, kNoUndo},
        {"opacity of a layer", lowerLayer, [&] { QTest::keyClick(editor.Bars.sbTransparency, Qt::Key_PageUp); },
         kNoUndo},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.Name);
        BuildDocument();
        editor.MarkSaved(editor.GetFileName());
        command.Prepare();
        form.UpdateEditState();
        const QImage before = Picture();
        EXPECT_FALSE(editor.IsModified());

        command.Run();
        EXPECT_TRUE(editor.IsModified());
        EXPECT_TRUE(Picture() != before);
        if (!command.Undoable) continue;
        actions.Undo.trigger();
        EXPECT_TRUE(Picture() == before);
        EXPECT_EQ(Status(StatusPanel::CanvasSize), "400x300");
    }
    EXPECT_THAT(dialogs.Messages, ElementsAre());
}

TEST_F(Commands, AreEnabledOnlyWithSomethingToWorkOn) {
    const auto enabled = [&] {
        const std::pair<char, bool> states[] = {
            {'u', actions.Undo.isEnabled()},         {'c', actions.Copy.isEnabled()},
            {'p', actions.Paste.isEnabled()},        {'s', actions.CropSelection.isEnabled()},
            {'l', actions.CropToLayer.isEnabled()},  {'f', actions.FitCanvas.isEnabled()},
            {'e', tools.tbEffects->isEnabled()},     {'r', tools.tbRotateLeft->isEnabled()},
            {'b', editor.Bars.btnBold->isEnabled()}, {'o', editor.Bars.sbTransparency->isEnabled()},
        };
        std::string letters;
        for (const auto& [letter, on] : states) letters += on ? letter : '-';
        return letters;
    };
    EXPECT_EQ(enabled(), "----------");
    SelectArea({10, 10}, {50, 50});
    EXPECT_EQ(enabled(), "---s--e---");
    Draw(tbBox, {10, 10}, {50, 50});
    EXPECT_EQ(enabled(), "uc---f-rbo");
    actions.Copy.trigger();
    AddLayer({100, 100, 20, 20});
    EXPECT_EQ(enabled(), "ucp-lfer-o");
    Use(tbText);
    Drag({200, 10}, {300, 50});
    EXPECT_EQ(enabled(), "-----f-rbo");
}

TEST_F(Commands, WhatIsLeftOfALayerStaysWhereItWasShown) {
    AddLayer({100, 50, 100, 100});
    view.GetCurrentLayer().Width = 200;
    view.Update();
    const QImage before = Picture();
    SelectArea({90, 40}, {140, 160});
    Key(Qt::Key_Delete);
    EXPECT_EQ(QRect(view.GetLayer(1).GetPos(), view.GetLayer(1).GetSize()), QRect(140, 50, 160, 100));

    SelectArea({200, 80}, {220, 100});
    Key(Qt::Key_Delete);
    SelectArea({180, 70}, {260, 120});
    actions.CropSelection.trigger();
    EXPECT_EQ(QRect(view.GetLayer(1).GetPos(), view.GetLayer(1).GetSize()), QRect(180, 70, 80, 50));
    EXPECT_EQ(Picture().pixel(240, 110), before.pixel(240, 110));
    EXPECT_EQ(ColorAt({210, 90}), clWhite) << "what was deleted has come back";
}

TEST_F(Commands, TheContentMovesWithTheCanvasFrame) {
    form.GetCanvasCommands().NewScreenshot(400, 300, clTeal);
    const int line = Draw(tbLine, {350, 280}, {150, 80});
    AddLayer({100, 50, 400, 200});
    actions.CropToLayer.trigger();
    EXPECT_EQ(Status(StatusPanel::CanvasSize), "400x200");
    EXPECT_EQ(view.GetLayer(1).GetPos(), QPoint(0, 0));
    EXPECT_EQ(view.GetObjRect(line), (TRect{250, 230, 50, 30}));

    actions.FitCanvas.trigger();
    EXPECT_EQ(Status(StatusPanel::CanvasSize), "400x230");
    EXPECT_EQ(ColorAt({5, 220}), clTeal);

    SelectArea({40, 20}, {140, 100});
    actions.CropSelection.trigger();
    EXPECT_EQ(Status(StatusPanel::CanvasSize), "100x80");
    EXPECT_EQ(view.GetLayer(1).GetPos(), QPoint(-40, -20));
    EXPECT_EQ(view.GetObjRect(line), (TRect{210, 210, 10, 10}));
}

TEST_F(Commands, AHorizontalLineStillLeavesACanvas) {
    Draw(tbLine, {10, 100}, {60, 100});
    actions.FitCanvas.trigger();
    EXPECT_EQ(Picture().size(), QSize(50, 1));
}

TEST_F(Commands, PastedAndNudgedObjectsMoveByTheirSteps) {
    Draw(tbBox, {10, 10}, {50, 50});
    actions.Cut.trigger();
    actions.Paste.trigger();
    Key(Qt::Key_Right, Qt::ControlModifier);
    Key(Qt::Key_Up);
    ASSERT_EQ(view.GetObjectsCount(), 1);
    EXPECT_EQ(view.GetObjRect(view.GetSelObject(0)), (TRect{40, 29, 80, 69}));
    EXPECT_EQ(Status(StatusPanel::Position), "40:29");
}

TEST_F(Commands, NewAsksFirstAndRefusesAnUnusableSize) {
    Draw(tbBox, {10, 10}, {50, 50});
    dialogs.Answer = QMessageBox::Cancel;
    actions.New.trigger();
    EXPECT_THAT(dialogs.Messages, ElementsAre("The current capture will be reset. Do you want to continue?"));

    dialogs.Answer = QMessageBox::Yes;
    for (const auto& [width, height] : {std::pair{"abc", "10"}, {"10", ""}, {"0", "10"}, {"2000000", "2000000"}}) {
        dialogs.Steps.push_back(EnterCanvas(width, height));
        actions.New.trigger();
        EXPECT_EQ(dialogs.Messages.last(), "Incorrect values!") << width;
        EXPECT_EQ(view.GetObjectsCount(), 1);
    }

    dialogs.Steps.push_back(EnterCanvas("  $280", "480"));
    actions.New.trigger();
    EXPECT_EQ(Status(StatusPanel::CanvasSize), "640x480");
    EXPECT_TRUE(editor.HasOnlyCanvas());
    EXPECT_FALSE(editor.IsModified());
    EXPECT_FALSE(actions.Undo.isEnabled());
}

TEST_F(Commands, ABadStoredSizeGivesTheDefaultAndTheOtherSettingsComeBack) {
    const GuiSettings stored{"DejaVu Serif", "22",   true,  false,  true, 2,    clRed,
                             clNavy,         "wide", "120", clTeal, 99,   true, 5};
    TMainForm next(settings);
    next.SetGuiSettings(stored);
    next.InitializeEditor({"no", "such", "file"});
    GuiSettings expected = stored;
    expected.NewWidth = "800";
    EXPECT_TRUE(next.GetGuiSettings() == expected);
    EXPECT_EQ(next.GetEditor().Canvas().GetSize(), QSize(800, 120));
    EXPECT_EQ(next.windowTitle(), "Quillomark - Untitled");
}

TEST_F(Commands, ZoomStepsFromATypedValueAndStopsAtTheEnds) {
    QComboBox& box = *editor.Bars.ComboZoom;
    const auto type = [&](const QString& text) {
        box.lineEdit()->selectAll();
        QTest::keyClicks(&box, text);
    };
    const auto shown = [&] { return box.currentText() + " " + Status(StatusPanel::Zoom); };
    EXPECT_EQ(shown(), "100 100%");
    type("33.4");
    EXPECT_EQ(shown(), "33.4 33%");
    actions.ZoomIn.trigger();
    EXPECT_EQ(shown(), "40 40%");
    type("150");
    actions.ZoomOut.trigger();
    EXPECT_EQ(shown(), "100 100%");
    type("much");
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(shown(), "100 100%");
    for (const auto& [end, action] : {std::pair{"1000", &actions.ZoomIn}, {"10", &actions.ZoomOut}}) {
        type(end);
        action->trigger();
        EXPECT_EQ(box.currentText(), end);
    }
}

}  // namespace
}  // namespace qm
