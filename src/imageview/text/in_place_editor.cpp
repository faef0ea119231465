#include "imageview/text/in_place_editor.h"

#include <QKeyEvent>

#include "document/objects/painting/text_painters.h"
#include "imageview/text/line_edit.h"
#include "imageview/text/text_control.h"
#include "imageview/vector/lumivex_vect.h"
#include "platform/arithmetic.h"

namespace qm {
InPlaceEditor::InPlaceEditor(TLumivexVect& view)
    : view_(view),
      textEditor_(std::make_unique<TIEEdit>(view.viewport())),
      memoEditor_(std::make_unique<TIETextControl>(view.viewport())) {
    textEditor_->hide();
    textEditor_->OnKeyDown = [this](QKeyEvent& event) { HandleEditKeyDown(event); };
    QObject::connect(textEditor_.get(), &QLineEdit::textEdited, [this] { HandleEditChange(); });
    memoEditor_->hide();
    memoEditor_->OnKeyDown = [this](QKeyEvent& event) { HandleMemoKeyDown(event); };
    memoEditor_->OnCursorMoved = [this] { Fire(view_.OnTextEditCursorMoved); };
}

// A window that dies with the focus would hand it to the view, which is half gone by now.
InPlaceEditor::~InPlaceEditor() {
    ActiveWindow().clearFocus();
}

TIEVObjRecord* InPlaceEditor::EditedObject() const {
    TIEVObjRecord* object = editedText_ >= 0 ? view_.GetObjRecord(editedText_) : nullptr;
    return object && object->Kind == editedKind_ ? object : nullptr;
}

QWidget& InPlaceEditor::ActiveWindow() const {
    if (editedKind_ == iokMemo) return *memoEditor_;
    return *textEditor_;
}

void InPlaceEditor::Activate(int hobj) {
    Deactivate();
    const TIEVObjRecord* object = view_.Objects().IsLive(hobj) ? view_.GetObjRecord(hobj) : nullptr;
    if (!object || !object->IsEditedInPlace() || !object->TextEditable) return;
    editedText_ = hobj;
    editedKind_ = object->Kind;
    view_.RepaintObjects();
    if (editedKind_ == iokMemo) {
        memoEditor_->BeginEdit(object->Text);
    } else {
        textEditor_->setText(object->Text.Text());
        textEditor_->selectAll();
        Place();
    }
    ActiveWindow().show();
    TakeFocus();
    Fire(view_.OnActivateTextEdit);
}

void InPlaceEditor::Deactivate() {
    if (editedText_ < 0) return;
    if (TIEVObjRecord* object = EditedObject()) TakeTextBack(*object);
    editedText_ = -1;
    view_.setFocus();
    ActiveWindow().hide();
    view_.RepaintObjects();
    Fire(view_.OnDeactivateTextEdit);
    view_.VectorialChanged();
}

void InPlaceEditor::TakeTextBack(TIEVObjRecord& object) {
    if (object.Kind == iokMemo) {
        object.Text = memoEditor_->EndEdit();
        if (object.TextAutoSize) object.y2 = object.y1 + memoEditor_->GetBox().height() - 1;
    } else {
        object.Text = FormattedText(textEditor_->text());
        if (object.TextAutoSize) object.x2 = FittedRight(object, textEditor_->text());
    }
}

void InPlaceEditor::TakeFocus() {
    if (editedText_ >= 0) ActiveWindow().setFocus();
}

void InPlaceEditor::SelectAll() {
    if (editedKind_ != iokMemo) return textEditor_->selectAll();
    MemoEditor& memo = memoEditor_->Editor();
    memo.Select(0, memo.Text().Length());
    memoEditor_->Update();
}

void InPlaceEditor::Place() {
    const TIEVObjRecord* object = EditedObject();
    if (!object) return;
    const ObjectMapping mapping = view_.ScreenMapping();
    const TRect corners = mapping.Corners(*object).Ordered();
    if (object->Kind == iokText) return PlaceText(*object, corners);
    memoEditor_->move(view_.FromClient(WithLastPixel(corners)).topLeft());
    memoEditor_->SetStyle(MemoStyleOf(*object, mapping.ZoomY()), WithLastPixel(object->Rect()).Size(),
                          object->TextAutoSize);
}

// An auto-sized box keeps room for the next letter while it is edited, and ends fitted to its text: the text is
// laid out in the box it will have.
void InPlaceEditor::PlaceText(const TIEVObjRecord& text, const TRect& corners) {
    const QRect place = view_.FromClient(corners);
    textEditor_->setGeometry(place);
    const ObjectMapping mapping = view_.ScreenMapping();
    const double ratio = view_.devicePixelRatioF();
    const TFont font = ZoomedFontOf(text, mapping.ZoomY(), corners.Height());
    QFont shown = font.ToQFont();
    shown.setPixelSize(std::max(1, Round(shown.pixelSize() / ratio)));
    textEditor_->setFont(shown);
    QPalette palette = textEditor_->palette();
    palette.setColor(QPalette::Text, ToQColor(text.PenColor));
    palette.setColor(QPalette::Base, ToQColor(text.BrushStyle == bsSolid ? text.BrushColor : view_.GetBackground()));
    textEditor_->setPalette(palette);
    TRect box = corners;
    if (text.TextAutoSize) {
        TIEVObjRecord fitted = text;
        fitted.x2 = FittedRight(text, textEditor_->text());
        box = mapping.Corners(fitted).Ordered();
    }
    const QPoint origin = (QPointF(place.topLeft()) * ratio).toPoint();
    textEditor_->DrawAs(font, text.TextAlign, box.Translated(-origin.x(), -origin.y()),
                        TextIndentOf(text, mapping.ZoomX()));
}

// The painter starts the text behind the frame, so the box needs that much more to show all of it.
int InPlaceEditor::FittedRight(const TIEVObjRecord& text, const QString& content) const {
    const ObjectMapping mapping = view_.ScreenMapping();
    const QFont font = ZoomedFontOf(text, mapping.ZoomY(), mapping.Corners(text).Height()).ToQFont();
    return text.x1 + Trunc(QFontMetrics(font).horizontalAdvance(content) / mapping.ZoomX()) + TextIndentOf(text, 1);
}

void InPlaceEditor::HandleEditChange() {
    TIEVObjRecord* text = EditedObject();
    if (!text || !text->TextAutoSize) return;
    text->x2 = FittedRight(*text, textEditor_->text() + u'M');
    view_.RepaintObjects();
}

bool InPlaceEditor::IsTakenByApplication(QKeyEvent& event) const {
    event.ignore();
    Fire(view_.OnTextKeyDown, event);
    return event.isAccepted();
}

void InPlaceEditor::HandleEditKeyDown(QKeyEvent& event) {
    const bool cancel = event.key() == Qt::Key_Escape;
    const bool confirm = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    if (IsTakenByApplication(event) || !(cancel || confirm)) return;
    event.accept();
    if (cancel) textEditor_->undo();
    view_.CancelInteraction();
    if (confirm) view_.VectorialChanged();
}

void InPlaceEditor::HandleMemoKeyDown(QKeyEvent& event) {
    if (!IsTakenByApplication(event) && event.key() == Qt::Key_Escape) view_.CancelInteraction();
}

}  // namespace qm
