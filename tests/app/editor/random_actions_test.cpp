#include <QMenu>
#include <random>

#include "app/editor/editor_fixture.h"

namespace qm {
namespace {

constexpr int kActions = 10'000;
constexpr int kActionsPerSave = 250;
constexpr int kActionsPerPaint = 100;

// These keep the document small, and with it the time of an action.
constexpr QSize kCanvas{96, 72};
constexpr int kLongestSide = 200;
constexpr int kMostLayers = 6;
constexpr int kMostObjects = 10;
constexpr int kLargestZoom = 200;  // percent

// Works the editor as a user could who has no aim. QUILLOMARK_TEST_SEED chooses another run.
class RandomActions : public EditorTest {
protected:
    RandomActions() {
        form.resize(form.minimumSizeHint());
        editor.StatusBar.hide();  // it has the window painted at every move of the mouse
        StartAfresh();
    }

    void Act() {
        using Action = void (RandomActions::*)();
        // An action is listed as often as it is to be likely.
        static constexpr Action kChoices[] = {
            &RandomActions::TakeTool, &RandomActions::TakeTool,   &RandomActions::Gesture,
            &RandomActions::Gesture,  &RandomActions::Gesture,    &RandomActions::Gesture,
            &RandomActions::PressKey, &RandomActions::RunCommand, &RandomActions::RunCommand,
            &RandomActions::Undo,     &RandomActions::UseControl,
        };
        (this->*OneOf(kChoices))();
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        QCoreApplication::sendPostedEvents(&form, QEvent::MetaCall);
        if (view.GetZoom() > kLargestZoom) actions.ActualPixels.trigger();
        if (IsOvergrown()) StartAfresh();
    }

    // In a second window, so that this one keeps its undo steps.
    void ExpectToReload() {
        const QString path = folder.filePath("random.qmk");
        ASSERT_TRUE(form.GetProjectCommands().SaveProjectTo(path));
        ASSERT_TRUE(reader_.GetProjectCommands().OpenFile(path));
        ASSERT_TRUE(OutputOf(reader_) == OutputOf(form));
    }

private:
    static QImage OutputOf(TMainForm& window) {
        TLumivexVect target;
        window.GetOutputCommands().ComposeOutputImage(target);
        return target.GetIEBitmap()->GetTBitmap().GetImage().convertToFormat(QImage::Format_RGB32);
    }

    int Below(int limit) { return static_cast<int>(random_() % static_cast<unsigned>(limit)); }
    bool OneIn(int count) { return Below(count) == 0; }
    template <typename T, std::size_t Count>
    T OneOf(const T (&choices)[Count]) {
        return choices[Below(Count)];
    }

    // On the canvas, or a little beside it.
    QPoint AnyPoint() {
        constexpr int kMargin = 8;
        const QSize size = editor.Canvas().GetSize();
        return Client({Below(size.width() + 2 * kMargin) - kMargin, Below(size.height() + 2 * kMargin) - kMargin});
    }

    // Chance alone seldom hits a grip.
    QPoint AnyPointOrGrip() {
        if (OneIn(2)) return AnyPoint();
        if (editor.HasSelectedObjects()) return Client(view.Objects()[view.GetSelObject(0)].Start());
        const TIELayer& layer = view.GetCurrentLayer();
        return editor.IsLayerCurrent() ? Client(layer.GetPos()) : AnyPoint();
    }

    Qt::KeyboardModifiers AnyModifier() {
        return OneIn(4) ? OneOf({Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) : Qt::NoModifier;
    }

    void TakeTool() { Use(OneIn(4) ? OneOf({tbSelect, tbSelectRectangle}) : static_cast<Tool>(Below(kToolCount))); }

    // A click, a double click or a drag; now and then a shortcut strikes while the button is down.
    void Gesture() {
        const Qt::MouseButton button = OneIn(40) ? Qt::RightButton : Qt::LeftButton;
        const Qt::KeyboardModifiers modifiers = AnyModifier();
        const bool doubleClick = OneIn(10);
        QPoint point = AnyPointOrGrip();
        view.MouseMove({point, Qt::NoButton, {}, modifiers});
        view.MouseDown({point, button, button, modifiers, doubleClick});
        for (int moves = Below(4); moves > 0; --moves) {
            if (OneIn(20)) OneIn(2) ? Undo() : RunCommand();
            point = AnyPoint();
            view.MouseMove({point, Qt::NoButton, button, modifiers});
        }
        view.MouseUp({point, button, {}, modifiers, doubleClick});
    }

    void PressKey() {
        QWidget* focus = view.focusWidget();
        const Qt::Key key = OneOf({Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Delete,
                                   Qt::Key_Backspace, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space, Qt::Key_W});
        QTest::keyClick(focus ? focus : &view, key, OneIn(4) ? Qt::ShiftModifier : Qt::NoModifier);
    }

    // A command that is disabled does nothing.
    void RunCommand() {
        OneOf({&actions.Cut, &actions.Copy, &actions.Paste, &actions.CopyAsImage, &actions.SelectAllObjects,
               &actions.Deselect, &actions.InvertSelection, &actions.CropSelection, &actions.CropToLayer,
               &actions.FitCanvas, &actions.BringToTop, &actions.SendToBack, &actions.ZoomIn, &actions.ZoomOut,
               &actions.ActualPixels})
            ->trigger();
    }

    void Undo() { actions.Undo.trigger(); }

    void UseControl() {
        EditorToolBars& bars = editor.Bars;
        switch (Below(9)) {
            case 0: return AddLayer({Below(60) - 10, Below(50) - 10, 1 + Below(60), 1 + Below(50)});
            case 1: return Click(OneOf({tools.tbRotateLeft, tools.tbRotateRight}));
            case 2: return Click(OneOf({tools.imgSwapColors, tools.imgResetColors}));
            case 3: return ChooseVariant();
            case 4: return OneOf({bars.btnBold, bars.btnItalic, bars.btnAlignLeft, bars.btnAlignRight})->trigger();
            case 5: return bars.cbShadow->click();
            case 6: return QTest::keyClick(bars.sbTransparency, OneOf({Qt::Key_PageUp, Qt::Key_PageDown}));
            case 7: return tools.PenWidthForm->SetPenWidth(1 + Below(8));
            default:
                if (editor.IsLayerCurrent()) OneOf({&actions.RestoreLayerSize, &actions.AddLayerShadow})->trigger();
        }
    }

    void ChooseVariant() {
        const auto [dropDown, count] = OneOf<std::pair<ChoiceDropDown*, int>>(
            {{tools.ArrowForm, 2}, {tools.BalloonForm, 7}, {tools.EffectsForm, 3}, {tools.EffectsForm, 3}});
        if (dropDown->isEnabled()) Choose(dropDown, Below(count));
    }

    bool IsOvergrown() const {
        const auto isLarge = [](const TIELayer& layer) {
            return std::max(layer.GetSize().width(), layer.GetSize().height()) > kLongestSide;
        };
        return view.GetLayerCount() > kMostLayers || view.GetObjectsCount() > kMostObjects ||
               std::ranges::any_of(view.GetDocument().Layers.All(), isLarge);
    }

    void StartAfresh() {
        QGuiApplication::clipboard()->clear();
        form.GetCanvasCommands().NewScreenshot(kCanvas.width(), kCanvas.height(), clWhite);
        actions.ActualPixels.trigger();
        AddLayer({10, 10, 50, 40});
    }

    std::mt19937 random_{static_cast<unsigned>(qEnvironmentVariableIntValue("QUILLOMARK_TEST_SEED"))};
    TMainForm reader_{settings};
};

TEST_F(RandomActions, LeaveAProjectThatReloadsToTheSamePicture) {
    for (int action = 1; action <= kActions; ++action) {
        SCOPED_TRACE(testing::Message() << "action " << action);
        ASSERT_NO_THROW(Act());
        if (action % kActionsPerPaint == 0) QCoreApplication::processEvents();
        if (action % kActionsPerSave == 0) {
            ASSERT_NO_FATAL_FAILURE(ExpectToReload());
        }
    }
}

}  // namespace
}  // namespace qm
