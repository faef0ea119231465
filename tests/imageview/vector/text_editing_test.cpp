#include <QAction>
#include <QColorDialog>
#include <QFontDialog>
#include <QInputMethodEvent>

#include "imageview/vector/vect_fixture.h"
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
