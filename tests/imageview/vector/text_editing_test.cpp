#include <QAction>
#include <QColorDialog>
#include <QFontDialog>
#include <QInputMethodEvent>

#include "document/objects/painting/text_painters.h"
#include "imageview/vector/vect_fixture.h"
#include "platform/graphics/canvas.h"
#include "platform/io/memory_stream.h"

namespace qm {
namespace {

using TextEditing = VectTest;

TEST_F(TextEditing, ANewTextIsEditedAtOnceAndKeepsItsKeysToItself) {
    int keysOfTheView = 0;
    view.OnKeyDown = view.OnKeyUp = [&](QKeyEvent& event) { keysOfTheView += event.key() == Qt::Key_Delete; };
    view.SetObjTextAutoSize(iehTemplate, true);
    view.SetMouseInteractVt({mivNewText});
    Drag({100, 100}, {120, 130});
    ASSERT_EQ(view.GetEditedText(), 0);
    Type("Hello there");
    Key(Qt::Key_Tab);
    Key(Qt::Key_Delete);
    Key(Qt::Key_Return);
    EXPECT_FALSE(view.IsEditingText());
    EXPECT_EQ(view.GetObjText(0), "Hello there");
    EXPECT_GT(objects[0].x2, 145);
    EXPECT_EQ(keysOfTheView, 0);

    Key(Qt::Key_F2);
    Key(Qt::Key_End);
    Type("!!");
    Key(Qt::Key_Escape);
    EXPECT_FALSE(view.IsEditingText());
    EXPECT_EQ(view.GetObjText(0), "Hello there");

    objects[0].TextEditable = false;
    Key(Qt::Key_F2);
    EXPECT_FALSE(view.IsEditingText());
}

TEST_F(TextEditing, AMemoTakesKeysMouseAndInputMethodBeforeTheWindowsShortcuts) {
    auto& memo = AddObject(objects, iokMemo, {100, 100, 300, 115});
    memo.Text = FormattedText("one two");
    memo.MemoFixedFormat = false;
    memo.TextAutoSize = true;
    QAction shortcut;
    shortcut.setShortcuts({QKeySequence("Ctrl+B"), QKeySequence("Del")});
    view.addAction(&shortcut);
    view.SetMouseInteractVt({mivEditObjects});
    DoubleClick({250, 108});
    ASSERT_EQ(view.GetEditedText(), 0);

    Key(Qt::Key_Delete);
    DoubleClick({123, 108});
    Key(Qt::Key_B, Qt::ControlModifier);
    Key(Qt::Key_End, Qt::ControlModifier);
    Key(Qt::Key_Left);
    Key(Qt::Key_Right);
    Key(Qt::Key_Return);
    QInputMethodEvent composing("ni", {});
    QApplication::sendEvent(QApplication::focusWidget(), &composing);
    QInputMethodEvent committed;
    committed.setCommitString("\u4f60");
    QApplication::sendEvent(QApplication::focusWidget(), &committed);

    const QSize editorSize = QApplication::focusWidget()->size();
    view.SetZoom(200);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget()->size(), editorSize * 2);
    Key(Qt::Key_Escape);
    EXPECT_EQ(memo.Text.Text(), "ne two\n\u4f60");
    EXPECT_THAT(memo.Text.CharFormats(), testing::ElementsAre(0, 0, 0, 1, 1, 1, 1, 1));
    EXPECT_TRUE(memo.Text.GetCharFormat(3).FontStyle.Has(fsBold));
    EXPECT_GT(memo.y2, 122);
}

// The editor shows the text where the object draws it, so that ending the edit moves nothing.
TEST_F(TextEditing, ATextIsEditedWhereAndAsItIsDrawn) {
    auto& text = AddObject(objects, iokText, {100, 100, 401, 141});
    text.Text = FormattedText("hello world");
    text.BrushStyle = bsSolid;
    text.BrushColor = clYellow;
    for (const TIEAlignment align : {iejLeft, iejCenter, iejRight, iejJustify}) {
        for (const auto& [style, width] : {std::pair(psSolid, 1), std::pair(psSolid, 3), std::pair(psClear, 1)}) {
            // A font of 60 pixels is taller than either box.
            for (const auto& [height, fontHeight] :
                 {std::pair(40, -16), std::pair(41, -16), std::pair(40, -60), std::pair(41, -60)}) {
                SCOPED_TRACE(testing::Message() << "alignment " << align << ", pen " << style << " " << width
                                                << ", height " << height << ", font " << fontHeight);
                text.LogFont = TLogFont{.lfHeight = fontHeight};
                text.TextAlign = align;
                text.PenStyle = style;
                text.PenWidth = width;
                text.y2 = text.y1 + height;
                const QRect inside(view.GetViewport().BitmapToScreen({104, 104}), QSize(293, text.y2 - text.y1 - 7));
                view.ActivateTextEdit(0);
                ASSERT_TRUE(view.IsEditingText());
                Key(Qt::Key_End);
                QApplication::focusWidget()->clearFocus();  // the caret is drawn only with the focus
                const QImage edited = Screen().copy(inside);
                view.DeactivateTextEdit();
                ASSERT_FALSE(view.IsEditingText());
                EXPECT_EQ(Screen().copy(inside), edited);
            }
        }
    }

    // Letters from a second font, and an auto-sized box, which ends the edit fitted to what was typed.
    text.LogFont = TLogFont{.lfHeight = -16};
    text.PenStyle = psSolid;
    text.PenWidth = 1;
    text.y2 = text.y1 + 40;
    for (const auto& [content, autoSize] : {std::pair(u"caf\u00E9 \u65E5\u672C", false), std::pair(u"hello", true)}) {
        for (const TIEAlignment align : {iejLeft, iejCenter, iejRight}) {
            SCOPED_TRACE(testing::Message() << "auto-size " << autoSize << ", alignment " << int{align});
            text.Text = FormattedText(QString::fromUtf16(content));
            text.TextAutoSize = autoSize;
            text.TextAlign = align;
            text.x2 = 401;
            view.ActivateTextEdit(0);
            ASSERT_TRUE(view.IsEditingText());
            Key(Qt::Key_End);
            Type(" world");
            QApplication::focusWidget()->clearFocus();
            const QImage edited = Screen();
            view.DeactivateTextEdit();
            ASSERT_FALSE(view.IsEditingText());
            ASSERT_LT(text.x2, autoSize ? 200 : 402);
            const QRect inside(view.GetViewport().BitmapToScreen({104, 104}), QSize(text.x2 - text.x1 - 8, 33));
            EXPECT_EQ(Screen().copy(inside), edited.copy(inside));
        }
    }
}

// The pointer finds the letters where they are drawn: a click between two of them puts the caret there, a drag
// selects from the one place to the other, a double click selects a word.
TEST_F(TextEditing, ThePointerPlacesTheCaretOfATextBetweenTheLettersItPointsAt) {
    auto& text = AddObject(objects, iokText, {100, 100, 401, 130});
    text.LogFont = TLogFont{.lfHeight = -24};
    QImage none;
    TCanvas canvas(none);
    canvas.Font = ZoomedFontOf(text, 1, text.y2 - text.y1);
    const QString content = "hello world";
    for (const TIEAlignment align : {iejLeft, iejCenter, iejRight}) {
        SCOPED_TRACE(testing::Message() << "alignment " << int{align});
        text.TextAlign = align;
        const int start = text.x1 + TextOffset(canvas, content, align, {301, 30}, TextIndentOf(text, 1)).x();
        const auto before = [&](int letter) { return QPoint(start + canvas.TextWidth(content.left(letter)) + 1, 115); };
        const struct {
            std::function<void()> Point;
            QString Expected;
        } cases[] = {
            {[&] { Click(before(3)); }, "helXlo world"},
            {[&] { Click(before(10)); }, "hello worlXd"},
            {[&] { Drag(before(2), before(8)); }, "heXrld"},
            {[&] { Drag(before(8), before(2)); }, "heXrld"},
            {[&] { Click(before(1)), Click(before(4), Qt::ShiftModifier); }, "hXo world"},
            {[&] { DoubleClick(before(7)); }, "hello X"},
        };
        for (const auto& [point, expected] : cases) {
            SCOPED_TRACE(expected.toStdString());
            text.Text = FormattedText(content);
            view.ActivateTextEdit(0);
            point();
            Type("X");
            Key(Qt::Key_Return);
            EXPECT_EQ(view.GetObjText(0), expected);
        }
    }
}

struct Strokes {
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> Pressed;
    std::string Typed;
};

// Each caret key, from all of the text selected as a double click leaves it, then "X" typed where the caret went.
TEST_F(TextEditing, TheCaretKeysOfATextEndItsSelectionAsInEveryTextField) {
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier, none = {};
    const struct {
        Strokes Keys;
        QString Expected;
    } cases[] = {
        {{{{Qt::Key_End, ctrl}}, "X"}, "hello worldX"},
        {{{{Qt::Key_Home, ctrl}}, "X"}, "Xhello world"},
        {{{{Qt::Key_End, none}}, "X"}, "hello worldX"},
        {{{{Qt::Key_Home, none}}, "X"}, "Xhello world"},
        {{{{Qt::Key_End, none}, {Qt::Key_Home, ctrl | shift}}, "X"}, "X"},
        {{{{Qt::Key_Home, none}, {Qt::Key_End, ctrl | shift}}, "X"}, "X"},
        {{{{Qt::Key_End, none}, {Qt::Key_Up, none}}, "X"}, "hello worlXd"},
        {{{{Qt::Key_Home, none}, {Qt::Key_Down, none}}, "X"}, "hXello world"},
        {{{{Qt::Key_End, none}, {Qt::Key_Up, shift}}, "X"}, "hello worlX"},
    };
    auto& text = AddObject(objects, iokText, {100, 100, 400, 130});
    view.SetMouseInteractVt({mivEditObjects});
    for (const auto& [keys, expected] : cases) {
        SCOPED_TRACE(expected.toStdString());
        text.Text = FormattedText("hello world");
        DoubleClick({250, 115});
        ASSERT_TRUE(view.IsEditingText());
        for (const auto& [key, modifiers] : keys.Pressed) Key(key, modifiers);
        Type(keys.Typed);
        Key(Qt::Key_Return);
        EXPECT_EQ(view.GetObjText(0), expected);
    }
}

// Every key of a memo's table, each from the caret at the start of "one two", with "three" on a line below.
TEST_F(TextEditing, EveryKeyOfAMemoDoesWhatItsTableSays) {
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier, none = {};
    using Check = std::function<void(const FormattedText&)>;
    const auto is = [](QString expected) {
        return Check([=](const FormattedText& t) { EXPECT_EQ(t.Text(), expected); });
    };
    const auto first = [](std::function<void(const TIEVCharFormat&)> check) {
        return Check([=](const FormattedText& t) { check(t.GetCharFormat(0)); });
    };
    const auto aligned = [&](TIEAlignment align) {
        return first([=](const TIEVCharFormat& f) { EXPECT_EQ(f.Align, align); });
    };
    const auto styled = [&](TFontStyle style) {
        return first([=](const TIEVCharFormat& f) { EXPECT_TRUE(f.FontStyle.Has(style)); });
    };
    const auto sized = [&](int height) {
        return first([=](const TIEVCharFormat& f) { EXPECT_EQ(f.FontHeight, height); });
    };
    const struct {
        const char* Name;
        Strokes Keys;
        Check Expected;
    } cases[] = {
        {"End", {{{Qt::Key_End, none}}, "X"}, is("one twoX\nthree")},
        {"Ctrl+End", {{{Qt::Key_End, ctrl}}, "X"}, is("one two\nthreeX")},
        {"Home", {{{Qt::Key_End, ctrl}, {Qt::Key_Home, none}}, "X"}, is("one two\nXthree")},
        {"Ctrl+Home", {{{Qt::Key_End, ctrl}, {Qt::Key_Home, ctrl}}, "X"}, is("Xone two\nthree")},
        {"Left", {{{Qt::Key_End, none}, {Qt::Key_Left, none}}, "X"}, is("one twXo\nthree")},
        {"Ctrl+Left", {{{Qt::Key_End, none}, {Qt::Key_Left, ctrl}}, "X"}, is("one Xtwo\nthree")},
        {"Right", {{{Qt::Key_Right, none}}, "X"}, is("oXne two\nthree")},
        {"Ctrl+Right", {{{Qt::Key_Right, ctrl}}, "X"}, is("oneX two\nthree")},
        {"Down", {{{Qt::Key_Down, none}}, "X"}, is("one two\nXthree")},
        {"Up", {{{Qt::Key_Down, none}, {Qt::Key_Up, none}}, "X"}, is("Xone two\nthree")},
        {"Shift+End", {{{Qt::Key_End, shift}}, "X"}, is("X\nthree")},
        {"Ctrl+Shift+End", {{{Qt::Key_End, ctrl | shift}}, "X"}, is("X")},
        {"End keeping the caret", {{{Qt::Key_End, shift}, {Qt::Key_End, none}}, "X"}, is("one twoX\nthree")},
        {"Home keeping the caret",
         {{{Qt::Key_Right, shift}, {Qt::Key_Left, shift}, {Qt::Key_Home, none}}, "X"},
         is("Xone two\nthree")},
        {"Page Down", {{{Qt::Key_End, shift}, {Qt::Key_PageDown, none}}, "X"}, is("X\nthree")},
        {"Backspace at the start", {{{Qt::Key_Backspace, none}}, ""}, is("one two\nthree")},
        {"Backspace", {{{Qt::Key_End, none}, {Qt::Key_Backspace, none}}, ""}, is("one tw\nthree")},
        {"Backspace over a selection", {{{Qt::Key_End, shift}, {Qt::Key_Backspace, none}}, ""}, is("\nthree")},
        {"Delete", {{{Qt::Key_Delete, none}}, ""}, is("ne two\nthree")},
        {"Delete at the end", {{{Qt::Key_End, ctrl}, {Qt::Key_Delete, none}}, ""}, is("one two\nthree")},
        {"Enter", {{{Qt::Key_Return, none}}, ""}, is("\none two\nthree")},
        {"Insert", {{{Qt::Key_Insert, none}}, "X"}, is("Xne two\nthree")},
        {"Shift+F1", {{{Qt::Key_End, shift}, {Qt::Key_F1, shift}}, ""}, sized(-15)},
        {"Shift+F2", {{{Qt::Key_End, shift}, {Qt::Key_F2, shift}}, ""}, sized(-17)},
        {"Ctrl+L", {{{Qt::Key_R, ctrl}, {Qt::Key_L, ctrl}}, ""}, aligned(iejLeft)},
        {"Ctrl+R", {{{Qt::Key_R, ctrl}}, ""}, aligned(iejRight)},
        {"Ctrl+E", {{{Qt::Key_E, ctrl}}, ""}, aligned(iejCenter)},
        {"Ctrl+J", {{{Qt::Key_J, ctrl}}, ""}, aligned(iejJustify)},
        {"Ctrl+Shift+L is not Ctrl+L", {{{Qt::Key_R, ctrl}, {Qt::Key_L, ctrl | shift}}, ""}, aligned(iejRight)},
        {"Ctrl+B", {{{Qt::Key_End, shift}, {Qt::Key_B, ctrl}}, ""}, styled(fsBold)},
        {"Ctrl+I", {{{Qt::Key_End, shift}, {Qt::Key_I, ctrl}}, ""}, styled(fsItalic)},
        {"Ctrl+U", {{{Qt::Key_End, shift}, {Qt::Key_U, ctrl}}, ""}, styled(fsUnderline)},
        {"Ctrl+C and Ctrl+V",
         {{{Qt::Key_End, shift}, {Qt::Key_C, ctrl}, {Qt::Key_End, ctrl}, {Qt::Key_V, ctrl}}, ""},
         is("one two\nthreeone two")},
        {"Ctrl+X",
         {{{Qt::Key_End, shift}, {Qt::Key_X, ctrl}, {Qt::Key_End, ctrl}, {Qt::Key_V, ctrl}}, ""},
         is("\nthreeone two")},
    };
    auto& memo = AddObject(objects, iokMemo, {100, 100, 400, 200});
    memo.MemoFixedFormat = false;
    for (const auto& [name, keys, expected] : cases) {
        SCOPED_TRACE(name);
        memo.Text = FormattedText("one two\nthree");
        memo.LogFont = TLogFont{.lfHeight = -16};
        view.ActivateTextEdit(0);
        ASSERT_TRUE(view.IsEditingText());
        for (const auto& [key, modifiers] : keys.Pressed) Key(key, modifiers);
        Type(keys.Typed);
        Key(Qt::Key_Escape);
        ASSERT_FALSE(view.IsEditingText());
        expected(memo.Text);
    }
}

// Fills in and accepts the next modal dialog, once it is up.
template <typename Dialog>
void AnswerDialog(QTimer& timer, std::function<void(Dialog&)> fillIn) {
    timer.callOnTimeout([&timer, fillIn] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        timer.stop();
        fillIn(*dialog);
        dialog->accept();
    });
    timer.start(10);
}

TEST_F(TextEditing, TheFontAndColorDialogsFormatTheSelection) {
    auto& memo = AddObject(objects, iokMemo, {100, 100, 400, 300});
    memo.MemoFixedFormat = false;
    memo.Text = FormattedText("ab");
    view.ActivateTextEdit(0);
    QWidget* editor = QApplication::focusWidget();
    QTest::keyClick(editor, Qt::Key_Right, Qt::ShiftModifier);

    QTimer fontTimer;
    AnswerDialog<QFontDialog>(fontTimer, [](QFontDialog& dialog) {
        QFont font(dialog.currentFont().family());
        font.setPointSize(36);
        font.setBold(true);
        dialog.setCurrentFont(font);
    });
    QTest::keyClick(editor, Qt::Key_F, Qt::ControlModifier);
    QTimer colorTimer;
    AnswerDialog<QColorDialog>(colorTimer, [](QColorDialog& dialog) { dialog.setCurrentColor(Qt::red); });
    QTest::keyClick(editor, Qt::Key_G, Qt::ControlModifier);
    view.DeactivateTextEdit();

    EXPECT_EQ(memo.Text.GetCharFormat(0).FontHeight, -48);
    EXPECT_TRUE(memo.Text.GetCharFormat(0).FontStyle.Has(fsBold));
    EXPECT_EQ(memo.Text.GetCharFormat(0).BackColor, clRed);
    EXPECT_EQ(memo.Text.GetCharFormat(1).BackColor, clWhite);
}

TEST_F(TextEditing, WhatIsBeingTypedReachesSavedProjectsAndFlatPictures) {
    AddObject(objects, iokMemo, {100, 100, 300, 200});
    const QImage empty = Flat();
    view.ActivateTextEdit(0);
    Type("typed");
    EXPECT_FALSE(Flat() == empty);

    view.ActivateTextEdit(0);
    Type("more ");
    TMemoryStream project;
    view.SaveProjectToStream(project);
    project.SetPosition(0);
    TLumivexVect other;
    ASSERT_TRUE(other.LoadProjectFromStream(project));
    EXPECT_EQ(other.GetObjText(0), "more typed");
}

}  // namespace
}  // namespace qm
