#include "document/text/memo_editor.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <utility>

#include "document/text/stored_text.h"
#include "platform/arithmetic.h"
#include "platform/clipboard.h"

namespace qm {
namespace {

QTextBoundaryFinder GraphemesAt(const QString& text, int position) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(position);
    return finder;
}

}  // namespace

void MemoEditor::BeginEdit(FormattedText text, const TIEVCharFormat& format) {
    text_ = std::move(text);
    text_.EnsureFormats(format);
    currentFormat_ = format;
    caret_ = 0;
    selection_ = {};
}

FormattedText MemoEditor::EndEdit() {
    text_.PackFormats();
    caret_ = 0;
    selection_ = {};
    return std::exchange(text_, {});
}

int MemoEditor::PreviousChar() const {
    return caret_ == 0 ? 0 : static_cast<int>(GraphemesAt(text_.Text(), caret_).toPreviousBoundary());
}

int MemoEditor::NextChar() const {
    return caret_ == text_.Length() ? caret_ : static_cast<int>(GraphemesAt(text_.Text(), caret_).toNextBoundary());
}

int MemoEditor::PreviousWord() const {
    int index = caret_;
    while (index > 0 && IsBlank(index - 1)) --index;
    while (index > 0 && !IsBlank(index - 1)) --index;
    return index;
}

// A word move never goes past the last character.
int MemoEditor::NextWord() const {
    if (caret_ == text_.Length()) return caret_;
    const int last = static_cast<int>(GraphemesAt(text_.Text(), text_.Length()).toPreviousBoundary());
    int index = caret_;
    while (index < last && IsBlank(index)) ++index;
    while (index < last && !IsBlank(index)) ++index;
    return index;
}

// A caret key without Shift ends the selection also where the caret stays, as in every text field.
void MemoEditor::MoveCaret(int index, bool extend) {
    if (index == caret_ && (extend || selection_.IsEmpty())) return;
    const int anchor = selection_.IsEmpty() ? caret_ : caret_ == selection_.Start ? selection_.End : selection_.Start;
    Select(extend ? anchor : index, index);
}

void MemoEditor::Select(int from, int to) {
    from = std::clamp(from, 0, text_.Length());
    caret_ = std::clamp(to, 0, text_.Length());
    selection_ = from == caret_ ? TextRange{} : TextRange{std::min(from, caret_), std::max(from, caret_)};
    if (text_.Length() > 0) currentFormat_ = text_.GetCharFormat(std::max(caret_ - 1, 0));
}

void MemoEditor::SelectWord() {
    int start = caret_;
    int end = caret_;
    while (start > 0 && !IsBlank(start - 1)) --start;
    while (end < text_.Length() && !IsBlank(end)) ++end;
    Select(start, end);
}

void MemoEditor::Type(const QString& characters) {
    DeleteSelection();
    if (Overwrite) DeleteChar();
    InsertChar(characters);
}

void MemoEditor::InsertChar(const QString& characters) {
    text_.Insert(caret_, characters, currentFormat_);
    caret_ += static_cast<int>(characters.size());
}

void MemoEditor::Remove(TextRange range) {
    if (range.IsEmpty()) return;
    range.End = std::min(range.End, text_.Length());
    text_.Remove(range.Start, range.Length());
    caret_ = range.Start;
    selection_ = {};
}

void MemoEditor::ChangeFormats(TextRange range, const FormatChange& change) {
    for (int index = range.Start; index < range.End; ++index) {
        TIEVCharFormat format = text_.GetCharFormat(index);
        change(format);
        text_.SetCharFormat(index, format);
    }
}

void MemoEditor::ChangeSelectionAndCurrent(const FormatChange& change) {
    ChangeFormats(selection_, change);
    change(currentFormat_);
}

void MemoEditor::SetSelFont(const TFont& font) {
    ChangeSelectionAndCurrent([&](TIEVCharFormat& format) {
        format.FontName = font.Name;
        format.FontHeight = font.Height;
        format.FontStyle = font.Style;
        format.FontColor = font.Color;
    });
}

void MemoEditor::SetSelBackColor(TColor color) {
    ChangeSelectionAndCurrent([&](TIEVCharFormat& format) { format.BackColor = color; });
}

void MemoEditor::ResizeSelFont(int step) {
    ChangeSelectionAndCurrent([&](TIEVCharFormat& format) {
        const int height = ClampInt(std::int64_t{format.FontHeight} + (format.FontHeight < 0 ? -step : step));
        format.FontHeight = height != 0 ? height : 1;
    });
}

void MemoEditor::ToggleSelStyle(TFontStyle style) {
    TFontStyles styles = (selection_.IsEmpty() ? currentFormat_ : text_.GetCharFormat(selection_.Start)).FontStyle;
    styles.Set(style, !styles.Has(style));
    if (selection_.IsEmpty()) currentFormat_.FontStyle = styles;
    ChangeFormats(selection_, [&](TIEVCharFormat& format) { format.FontStyle = styles; });
}

void MemoEditor::SetParagraphAlign(TIEAlignment align) {
    const QString& text = text_.Text();
    const auto start = caret_ == 0 ? 0 : text.lastIndexOf(u'\n', caret_ - 1) + 1;
    const auto lineFeed = text.indexOf(u'\n', caret_);
    const auto end = lineFeed < 0 ? text.size() : lineFeed + 1;
    ChangeFormats({static_cast<int>(start), static_cast<int>(end)}, [&](auto& format) { format.Align = align; });
    currentFormat_.Align = align;
}

void MemoEditor::CopyToClipboard() const {
    if (selection_.IsEmpty()) return;
    const FormattedText selected = text_.Slice(selection_.Start, selection_.Length());
    ClipboardContent content;
    content.AddText(QString(selected.Text()).replace(u'\n', "\r\n"));
    content.AddData(kMemoClipboardFormat, PackMemoClipboardBlock(selected));
    content.Publish();
}

void MemoEditor::PasteFromClipboard() {
    const auto block = GetClipboardData(kMemoClipboardFormat);
    const FormattedText pasted =
        block ? UnpackMemoClipboardBlock(*block) : FormattedText(GetClipboardText().remove(u'\r').remove(QChar()));
    if (!pasted.HasFormats()) return InsertChar(pasted.Text());
    for (int index = 0; index < pasted.Length(); ++index) {
        currentFormat_ = pasted.GetCharFormat(index);
        InsertChar(pasted.Text()[index]);
    }
}

}  // namespace qm
