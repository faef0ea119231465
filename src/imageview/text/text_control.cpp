#include "imageview/text/text_control.h"

#include <QApplication>
#include <QColorDialog>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

#include "imageview/text/font_prompt.h"
#include "imageview/view/view_events.h"
#include "platform/arithmetic.h"
#include "platform/graphics/canvas.h"

namespace qm {
namespace {

Qt::KeyboardModifiers ModifiersOf(const QKeyEvent& event) {
    return event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

bool IsTyping(const QKeyEvent& event) {
    const bool command = ModifiersOf(event).testAnyFlags(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return !command && !event.text().isEmpty() && event.text().front() >= u' ' && event.text().front() != u'\x7F';
}

}  // namespace

TIETextControl::TIETextControl(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_NoMousePropagation);
    setCursor(Qt::IBeamCursor);
    connect(&blinkTimer_, &QTimer::timeout, this, [this] {
        caretShown_ = !caretShown_;
        update();
    });
}

void TIETextControl::SetStyle(const MemoStyle& style, QSize box, bool autoSize) {
    style_ = style;
    box_ = box;
    autoSize_ = autoSize;
    Update();
}

void TIETextControl::SetFixedFormat(bool fixed) {
    style_.FixedFormat = fixed;
    Update();
}

void TIETextControl::BeginEdit(FormattedText text) {
    editor_.BeginEdit(std::move(text), style_.DefaultFormat());
    pressIndex_ = 0;
    Update();
}

FormattedText TIETextControl::EndEdit() {
    if (!preedit_.isEmpty()) QGuiApplication::inputMethod()->commit();
    preedit_.clear();
    return editor_.EndEdit();
}

void TIETextControl::Update() {
    LayOut();
    // NOLINTBEGIN(bugprone-unchecked-optional-access): LayOut makes the layout.
    if (autoSize_ && layout_->NeededHeight() > box_.height()) {
        box_.setHeight(layout_->NeededHeight());
        LayOut();
    }
    // NOLINTEND(bugprone-unchecked-optional-access)
    const auto toWidget = [&](int units) {
        return std::min(Ceil(Round(units * style_.Scale) / devicePixelRatioF()), QWIDGETSIZE_MAX);
    };
    resize(toWidget(box_.width()), toWidget(box_.height()));
    ShowCaret();
}

void TIETextControl::LayOut() {
    FormattedText shown = editor_.Text();
    TIEVCharFormat composing = editor_.CurrentFormat();
    composing.FontStyle.Set(fsUnderline);
    if (!preedit_.isEmpty()) shown.Insert(editor_.Caret(), preedit_, composing);
    layout_.emplace(shown, style_, box_);
}

TRect TIETextControl::CaretRect() const {
    TRect caret = layout_ ? layout_->CaretRect(editor_.Caret() + static_cast<int>(preedit_.size())) : TRect();
    caret.Right += Ceil(devicePixelRatioF());
    return caret;
}

// Every change starts the blinking anew, so that the caret is seen while it moves.
void TIETextControl::ShowCaret() {
    caretShown_ = hasFocus();
    blinkTimer_.stop();
    if (caretShown_ && QApplication::cursorFlashTime() > 0) blinkTimer_.start(QApplication::cursorFlashTime() / 2);
    if (caretShown_) QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
    update();
}

// The text goes by way of a picture in device pixels, so that it looks as the object will.
void TIETextControl::paintEvent(QPaintEvent* event) {
    const double ratio = devicePixelRatioF();
    const QRect exposed = QTransform::fromScale(ratio, ratio).mapRect(QRectF(event->rect())).toAlignedRect();
    QImage picture(exposed.size(), QImage::Format_ARGB32_Premultiplied);
    if (!layout_ || picture.isNull()) return;
    picture.fill(Qt::transparent);
    TCanvas canvas(picture);
    canvas.TextAsOutlines = true;
    layout_->DrawTo(canvas, -exposed.topLeft(), editor_.Selection());

    QPainter painter(this);
    painter.scale(1 / ratio, 1 / ratio);
    painter.drawImage(exposed.topLeft(), picture);
    if (!caretShown_) return;
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    painter.fillRect(CaretRect().ToQRect(), Qt::white);
}

// The window's shortcuts and its Tab order must not take the keys that edit.
bool TIETextControl::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const auto& key = static_cast<QKeyEvent&>(*event);
        event->setAccepted(key.key() == Qt::Key_Escape || ActionFor(key));
        return true;
    }
    if (event->type() != QEvent::KeyPress) return QWidget::event(event);
    keyPressEvent(static_cast<QKeyEvent*>(event));
    return true;
}

void TIETextControl::keyPressEvent(QKeyEvent* event) {
    if (const Action action = ActionFor(*event)) {
        action();
        Update();
    }
    Fire(OnKeyDown, *event);
    event->accept();
}

void TIETextControl::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
}

TIETextControl::Action TIETextControl::ActionFor(const QKeyEvent& event) {
    if (const auto target = NavigationTarget(event)) {
        return [this, target, extend = ModifiersOf(event).testFlag(Qt::ShiftModifier)] {
            editor_.MoveCaret(*target, extend);
        };
    }
    // The page keys are kept from the window, but move nothing in a memo.
    if (event.key() == Qt::Key_PageUp || event.key() == Qt::Key_PageDown) return [] {};
    if (IsTyping(event)) return [this, text = event.text()] { editor_.Type(text); };
    if (Action action = EditingAction(event)) return action;
    return ModifiersOf(event) == Qt::ControlModifier ? ShortcutAction(event.key()) : nullptr;
}

std::optional<int> TIETextControl::NavigationTarget(const QKeyEvent& event) const {
    if (!layout_) return std::nullopt;
    const bool ctrl = ModifiersOf(event).testFlag(Qt::ControlModifier);
    const int caret = editor_.Caret();
    switch (event.key()) {
        case Qt::Key_Home: return ctrl ? 0 : layout_->LineStart(caret);
        case Qt::Key_End: return ctrl ? editor_.Text().Length() : layout_->LineEnd(caret);
        case Qt::Key_Left: return ctrl ? editor_.PreviousWord() : editor_.PreviousChar();
        case Qt::Key_Right: return ctrl ? editor_.NextWord() : editor_.NextChar();
        case Qt::Key_Up: return layout_->IndexInOtherLine(caret, -1);
        case Qt::Key_Down: return layout_->IndexInOtherLine(caret, 1);
        default: return std::nullopt;
    }
}

TIETextControl::Action TIETextControl::EditingAction(const QKeyEvent& event) {
    const bool shift = ModifiersOf(event) == Qt::ShiftModifier;
    switch (event.key()) {
        case Qt::Key_Backspace: return [this] { editor_.DeletePreviousChar(); };
        case Qt::Key_Delete: return [this] { editor_.DeleteChar(); };
        case Qt::Key_Insert: return [this] { editor_.Overwrite = !editor_.Overwrite; };
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return [this] {
                editor_.DeleteSelection();
                editor_.InsertChar("\n");
            };
        case Qt::Key_F1: return shift ? Action([this] { editor_.ShrinkSelFont(); }) : nullptr;
        case Qt::Key_F2: return shift ? Action([this] { editor_.GrowSelFont(); }) : nullptr;
        case Qt::Key_Copy: return ShortcutAction(Qt::Key_C);
        case Qt::Key_Cut: return ShortcutAction(Qt::Key_X);
        case Qt::Key_Paste: return ShortcutAction(Qt::Key_V);
        default: return nullptr;
    }
}

// Of Ctrl and a letter.
TIETextControl::Action TIETextControl::ShortcutAction(int key) {
    const auto align = [this](TIEAlignment to) { return [this, to] { editor_.SetParagraphAlign(to); }; };
    const auto toggle = [this](TFontStyle style) { return [this, style] { editor_.ToggleSelStyle(style); }; };
    switch (key) {
        case Qt::Key_L: return align(iejLeft);
        case Qt::Key_R: return align(iejRight);
        case Qt::Key_E: return align(iejCenter);
        case Qt::Key_J: return align(iejJustify);
        case Qt::Key_B: return toggle(fsBold);
        case Qt::Key_I: return toggle(fsItalic);
        case Qt::Key_U: return toggle(fsUnderline);
        case Qt::Key_F: return [this] { ChooseFont(); };
        case Qt::Key_G: return [this] { ChooseBackColor(); };
        case Qt::Key_C: return [this] { editor_.CopyToClipboard(); };
        case Qt::Key_X:
            return [this] {
                editor_.CopyToClipboard();
                editor_.DeleteSelection();
            };
        case Qt::Key_V:
            return [this] {
                editor_.DeleteSelection();
                editor_.PasteFromClipboard();
            };
        default: return nullptr;
    }
}

void TIETextControl::ChooseFont() {
    if (style_.FixedFormat) return;
    const TIEVCharFormat& format = editor_.CurrentFormat();
    const TFont current{format.FontName, format.FontHeight, format.FontStyle, format.FontColor};
    if (const auto font = AskForFont(current, this)) editor_.SetSelFont(*font);
}

void TIETextControl::ChooseBackColor() {
    if (style_.FixedFormat) return;
    const QColor color = QColorDialog::getColor(ToQColor(editor_.CurrentFormat().BackColor), this);
    if (color.isValid()) editor_.SetSelBackColor(ToColor(color));
}

void TIETextControl::inputMethodEvent(QInputMethodEvent* event) {
    if (event->replacementLength() > 0) {
        const int start = editor_.Caret() + event->replacementStart();
        editor_.Select(start, start + event->replacementLength());
    }
    if (event->replacementLength() > 0 || !event->preeditString().isEmpty()) editor_.DeleteSelection();
    if (!event->commitString().isEmpty()) editor_.Type(event->commitString());
    preedit_ = event->preeditString();
    Update();
}

QVariant TIETextControl::inputMethodQuery(Qt::InputMethodQuery query) const {
    const double scale = 1 / devicePixelRatioF();
    switch (query) {
        case Qt::ImCursorRectangle: return QTransform::fromScale(scale, scale).mapRect(CaretRect().ToQRect());
        case Qt::ImCursorPosition:
        case Qt::ImAnchorPosition: return editor_.Caret();
        case Qt::ImSurroundingText: return editor_.Text().Text();
        default: return QWidget::inputMethodQuery(query);
    }
}

int TIETextControl::CaretFromPoint(QPointF position) const {
    return layout_ ? layout_->CaretFromPoint((position * devicePixelRatioF()).toPoint()) : 0;
}

void TIETextControl::SelectWithMouse(int caret) {
    editor_.Select(pressIndex_, caret);
    ShowCaret();
    Fire(OnCursorMoved);
}

void TIETextControl::mousePressEvent(QMouseEvent* event) {
    setFocus();
    const int caret = CaretFromPoint(event->position());
    if (!event->modifiers().testFlag(Qt::ShiftModifier)) pressIndex_ = caret;
    SelectWithMouse(caret);
    pressIndex_ = caret;
}

void TIETextControl::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons().testFlag(Qt::LeftButton)) SelectWithMouse(CaretFromPoint(event->position()));
}

void TIETextControl::mouseDoubleClickEvent(QMouseEvent*) {
    editor_.SelectWord();
    ShowCaret();
}

void TIETextControl::focusInEvent(QFocusEvent*) {
    ShowCaret();
}

void TIETextControl::focusOutEvent(QFocusEvent*) {
    ShowCaret();
}

}  // namespace qm
