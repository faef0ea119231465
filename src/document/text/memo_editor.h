// The editing of a memo's text, without a window: caret, selection, typing, formats and the clipboard.
#pragma once

#include <functional>

#include "document/text/formatted_text.h"
#include "document/text/memo_layout.h"

namespace qm {

class MemoEditor {
public:
    // Text that has no formats yet takes `format`, as does what is typed until the caret moves.
    void BeginEdit(FormattedText text, const TIEVCharFormat& format);
    // Hands the text back, without unused formats.
    FormattedText EndEdit();

    const FormattedText& Text() const { return text_; }
    int Caret() const { return caret_; }
    TextRange Selection() const { return selection_; }
    const TIEVCharFormat& CurrentFormat() const { return currentFormat_; }

    // Places that the caret can move to.
    int PreviousChar() const;
    int NextChar() const;
    int PreviousWord() const;
    int NextWord() const;

    // With `extend` the selection follows the caret, else it is dropped.
    void MoveCaret(int index, bool extend);
    // The caret ends at `to`.
    void Select(int from, int to);
    void SelectWord();

    // Replaces the selection, and in overwrite mode the character at the caret.
    void Type(const QString& characters);
    void InsertChar(const QString& characters);
    void DeleteSelection() { Remove(selection_); }
    // These two delete the selection where there is one.
    void DeleteChar() { Remove(selection_.IsEmpty() ? TextRange{caret_, NextChar()} : selection_); }
    void DeletePreviousChar() { Remove(selection_.IsEmpty() ? TextRange{PreviousChar(), caret_} : selection_); }

    // These change the selected characters and the format of what is typed next.
    void SetSelFont(const TFont& font);
    void SetSelBackColor(TColor color);
    void GrowSelFont() { ResizeSelFont(1); }
    void ShrinkSelFont() { ResizeSelFont(-1); }
    // A selection takes the styles of its first character, with this one toggled.
    void ToggleSelStyle(TFontStyle style);
    // Of the paragraph at the caret.
    void SetParagraphAlign(TIEAlignment align);

    void CopyToClipboard() const;
    // Inserts at the caret; the selection is the caller's to delete.
    void PasteFromClipboard();

    bool Overwrite = false;

private:
    using FormatChange = std::function<void(TIEVCharFormat&)>;

    bool IsBlank(int index) const { return text_.Text()[index] <= u' '; }
    void Remove(TextRange range);
    void ChangeFormats(TextRange range, const FormatChange& change);
    void ChangeSelectionAndCurrent(const FormatChange& change);
    void ResizeSelFont(int step);

    FormattedText text_;
    TIEVCharFormat currentFormat_;
    int caret_ = 0;
    TextRange selection_;
};

}  // namespace qm
