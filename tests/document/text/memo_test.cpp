#include <gmock/gmock.h>

#include <QFontMetrics>

#include "document/text/memo_editor.h"
#include "document/text/memo_layout.h"
#include "document/text/stored_text.h"
#include "platform/clipboard.h"
#include "support/sample_objects.h"

namespace qm {
namespace {

using testing::ElementsAre;

// In a font whose characters are all of one width.
class MemoLayoutTest : public testing::Test {
protected:
    MemoLayout LayOut(const QString& text, int columns) const {
        return {FormattedText(text), style, {columns * cell + 5, 200}};
    }

    std::vector<QString> Lines(const QString& text, int columns) const {
        const MemoLayout layout = LayOut(text, columns);
        std::vector<QString> lines;
        for (int start = 0; start <= text.size(); start = layout.LineEnd(start) + 1) {
            lines.push_back(text.mid(start, layout.LineEnd(start) + 1 - start));
        }
        return lines;
    }

    MemoStyle style{.Font = {.Name = "monospace", .Height = -20}};
    int cell = QFontMetrics(style.Font.ToQFont()).horizontalAdvance(u'x');
};

TEST_F(MemoLayoutTest, WrapsAfterBlanksAndCutsLongWords) {
    EXPECT_THAT(Lines("one two three\nabcdefghijk", 8), ElementsAre("one two ", "three\n", "abcdefgh", "ijk"));
    EXPECT_THAT(Lines("ab\n", 0), ElementsAre("a", "b\n", ""));
}

TEST_F(MemoLayoutTest, AlignsLinesButDoesNotStretchTheLastOfAParagraph) {
    const int width = 10 * cell + 3;
    const auto xOf = [&](TIEAlignment align, int index) {
        style.Align = align;
        return LayOut("ab cd efghij k", 10).CaretRect(index).Left;
    };
    EXPECT_EQ(xOf(iejLeft, 3), 1 + 3 * cell);
    EXPECT_EQ(xOf(iejRight, 5), width - 1);
    EXPECT_EQ(xOf(iejCenter, 0), 1 + (width - 5 * cell - 1) / 2);
    EXPECT_NEAR(xOf(iejJustify, 5), width, 4);
    EXPECT_EQ(xOf(iejJustify, 13), 1 + 7 * cell);
}

TEST_F(MemoLayoutTest, PlacesAndFindsTheCaretAtAnyScale) {
    style.FixedLineHeight = 30;
    style.LineSpacing = 5;
    style.Margins = {0, 10, 0, 0};
    style.Scale = 2;
    const MemoLayout layout = LayOut("abcd\nef\nghij", 10);
    const TRect caret = layout.CaretRect(6);
    EXPECT_EQ(caret, (TRect{2 + 2 * cell, 112, 2 + 2 * cell, 172}));
    EXPECT_EQ(layout.CaretFromPoint({caret.Left + 3, caret.Top + 3}), 6);
    EXPECT_EQ(layout.CaretFromPoint({-50, caret.Top + 3}), 5);
    EXPECT_EQ(layout.CaretFromPoint({999, 999}), 12);
    EXPECT_EQ(layout.IndexInOtherLine(3, 1), 7);
    EXPECT_EQ(layout.IndexInOtherLine(9, -1), 6);
    EXPECT_EQ(layout.IndexInOtherLine(3, -1), 3);
}

class MemoEditorTest : public testing::Test {
protected:
    void Begin(const QString& text) { editor.BeginEdit(FormattedText(text), {.FontName = "Arial", .FontHeight = -1}); }
    QString Text() const { return editor.Text().Text(); }
    const TIEVCharFormat& FormatAt(int index) const { return editor.Text().GetCharFormat(index); }

    MemoEditor editor;
};

TEST_F(MemoEditorTest, MovesAndDeletesWholeGraphemes) {
    Begin("e\u0301\U0001F600 two words");
    editor.DeletePreviousChar();
    editor.MoveCaret(editor.NextChar(), false);
    EXPECT_EQ(editor.Caret(), 2);
    editor.DeleteChar();
    editor.DeletePreviousChar();
    EXPECT_EQ(Text(), " two words");

    editor.MoveCaret(editor.NextWord(), false);
    editor.MoveCaret(editor.NextWord(), true);
    EXPECT_EQ(editor.Selection(), (TextRange{4, 9}));
    editor.MoveCaret(1, true);
    editor.Type("X");
    editor.Overwrite = true;
    editor.Type("-");
    EXPECT_EQ(Text(), " X-words");
}

TEST_F(MemoEditorTest, FormatsTheSelectionAndKeepsOnlyFormatsInUse) {
    Begin("abc\ndef");
    editor.Select(0, 1);
    editor.ToggleSelStyle(fsBold);
    editor.ToggleSelStyle(fsItalic);
    editor.Select(0, 3);
    editor.ToggleSelStyle(fsBold);
    EXPECT_EQ(FormatAt(2).FontStyle, TFontStyles{fsItalic});
    editor.GrowSelFont();
    EXPECT_EQ(FormatAt(1).FontHeight, -2);
    editor.Select(5, 5);
    editor.SetParagraphAlign(iejCenter);
    editor.ShrinkSelFont();
    editor.Type("!");
    EXPECT_EQ(FormatAt(5).FontHeight, 1);

    const FormattedText text = editor.EndEdit();
    EXPECT_THAT(text.CharFormats(), ElementsAre(1, 1, 1, 0, 2, 3, 2, 2));
    EXPECT_EQ(text.GetCharFormat(7).Align, iejCenter);
    EXPECT_EQ(text.GetCharFormat(3).Align, iejLeft);
}

TEST_F(MemoEditorTest, TheClipboardCarriesFormatsAndPlainText) {
    const FormattedText mixed = MixedText();
    editor.BeginEdit(mixed, {});
    editor.Select(0, mixed.Length());
    editor.CopyToClipboard();
    EXPECT_THAT(GetClipboardText().toStdString(), testing::EndsWith("\r\nright"));
    EXPECT_EQ(GetClipboardData(kMemoClipboardFormat)->size(), mixed.Text().toUtf8().size() * 281 + 1);

    Begin("");
    editor.PasteFromClipboard();
    EXPECT_EQ(editor.EndEdit(), mixed);

    SetClipboardText("a\r\nb");
    Begin("");
    editor.PasteFromClipboard();
    EXPECT_EQ(Text(), "a\nb");
    EXPECT_FALSE(UnpackMemoClipboardBlock(Bytes{'a', 0, 1, 2}).HasFormats());
}

TEST(StoredText, RepeatsAFormatForEachByteOfItsCharacter) {
    FormattedText text;
    text.Insert(0, "\u4f60", {.FontHeight = 1});
    text.Insert(1, "a", {.FontHeight = 2});
    for (const auto& [page, indexes] : {std::pair{CodePage::Western, std::vector{0, 0, 0, 1}},
                                        std::pair{CodePageOfCharset(136), std::vector{0, 0, 1}}}) {
        const auto stored = StoredText::From(text, page);
        EXPECT_EQ(stored.CharFormats, indexes);
        EXPECT_EQ(stored.Decode(page), text);
    }
}

}  // namespace
}  // namespace qm
