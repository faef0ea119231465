#include "imageview/text/line_edit.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

#include "document/objects/painting/text_painters.h"
#include "imageview/view/view_events.h"
#include "platform/arithmetic.h"
#include "platform/graphics/canvas.h"

namespace qm {
namespace {

bool IsSpecialKey(int key) {
    return key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter ||
           (key >= Qt::Key_Home && key <= Qt::Key_PageDown);
}

// The caret keys that a line edit leaves alone, as a single-line edit control takes them: with Ctrl, Home and End
// still go to the start and the end, which on one line are those of the text; Up and Down are Left and Right.
QKeyEvent AsTheEditControlTakesIt(const QKeyEvent& key) {
    Qt::KeyboardModifiers modifiers = key.modifiers();
    int taken = key.key();
    if (taken == Qt::Key_Home || taken == Qt::Key_End) modifiers &= ~Qt::ControlModifier;
    if (taken == Qt::Key_Up) taken = Qt::Key_Left;
    if (taken == Qt::Key_Down) taken = Qt::Key_Right;
    return {QEvent::KeyPress, taken, modifiers, key.text(), key.isAutoRepeat()};
}

// One line, shaped as a painter shapes it, so that its caret places fall between the glyphs it draws.
void LayOut(QTextLayout& layout) {
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
}

}  // namespace

TIEEdit::TIEEdit(QWidget* parent) : QLineEdit(parent) {
    setFrame(false);
    setAttribute(Qt::WA_NoMousePropagation);
    connect(&blinkTimer_, &QTimer::timeout, this, [this] {
        caretShown_ = !caretShown_;
        update();
    });
    connect(this, &QLineEdit::cursorPositionChanged, this, &TIEEdit::ShowCaret);
    connect(this, &QLineEdit::textChanged, this, &TIEEdit::ShowCaret);
    connect(this, &QLineEdit::selectionChanged, this, [this] { update(); });
}

void TIEEdit::DrawAs(const TFont& font, TIEAlignment align, const TRect& box, int indent) {
    font_ = font;
    font_.Orientation = 0;
    align_ = align;
    box_ = box;
    indent_ = indent;
    update();
}

QString TIEEdit::Shown() const {
    QString shown = displayText();
    return shown.insert(cursorPosition(), preedit_);
}

int TIEEdit::ShownCaret() const {
    return cursorPosition() + static_cast<int>(preedit_.size());
}

QPoint TIEEdit::Start(const QTextLayout& layout) const {
    QImage none;
    TCanvas measuring(none);
    measuring.Font = font_;
    const QPoint start = box_.TopLeft() + TextOffset(measuring, layout.text(), align_, box_.Size(), indent_);
    return start - QPoint(scroll_, 0);
}

// The text stays at the painter's place unless the caret would leave the window; then it scrolls, and never further
// than it must to show its ends. A caret on the right edge is drawn just inside it.
void TIEEdit::FollowCaret(const QTextLayout& layout) {
    const QTextLine line = layout.lineAt(0);
    const int start = Start(layout).x() + scroll_;
    const int end = start + Ceil(line.naturalTextWidth());
    const int caret = start + Trunc(line.cursorToX(ShownCaret()));
    const int right = Trunc(width() * devicePixelRatioF());
    scroll_ = std::clamp(scroll_, std::min(0, start), std::max(0, end - right));
    if (caret - scroll_ > right) scroll_ = caret - right;
    if (caret - scroll_ < 0) scroll_ = caret;
}

QRect TIEEdit::CaretRect(const QTextLayout& layout) const {
    const QPoint start = Start(layout);
    const int caretWidth = Ceil(devicePixelRatioF());
    const int x = start.x() + Trunc(layout.lineAt(0).cursorToX(ShownCaret()));
    return {std::min(x, Trunc(width() * devicePixelRatioF()) - caretWidth), start.y(), caretWidth,
            QFontMetrics(font_.ToQFont()).height()};
}

int TIEEdit::PositionAt(QPointF point) const {
    QTextLayout layout(Shown(), font_.ToQFont());
    LayOut(layout);
    const int x = Trunc(point.x() * devicePixelRatioF()) - Start(layout).x();
    return std::clamp(layout.lineAt(0).xToCursor(x, QTextLine::CursorBetweenCharacters), 0,
                      static_cast<int>(text().size()));
}

// As the object draws itself, through a picture in device pixels; the selection is drawn again over its highlight.
void TIEEdit::paintEvent(QPaintEvent*) {
    const double ratio = devicePixelRatioF();
    QImage picture((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) return;
    picture.fill(palette().color(QPalette::Base));
    QTextLayout layout(Shown(), font_.ToQFont());
    LayOut(layout);
    FollowCaret(layout);
    const QPoint start = Start(layout);

    TCanvas canvas(picture);
    canvas.TextAsOutlines = true;
    canvas.Font = font_;
    canvas.Font.Color = ToColor(palette().color(QPalette::Text));
    canvas.Brush.Style = bsClear;
    canvas.Clip = QRegion(box_.ToQRect());
    canvas.TextOut(start.x(), start.y(), layout.text());
    if (hasSelectedText()) {
        const QTextLine line = layout.lineAt(0);
        const int from = start.x() + Trunc(line.cursorToX(selectionStart()));
        const int to = start.x() + Trunc(line.cursorToX(selectionEnd()));
        canvas.Clip = QRegion(box_.ToQRect()) & QRect(std::min(from, to), 0, std::abs(to - from), picture.height());
        canvas.Brush = {ToColor(palette().color(QPalette::Highlight)), bsSolid};
        canvas.FillRect(TRect::From(canvas.Clip->boundingRect()));
        canvas.Brush.Style = bsClear;
        canvas.Font.Color = ToColor(palette().color(QPalette::HighlightedText));
        canvas.TextOut(start.x(), start.y(), layout.text());
    }

    QPainter painter(this);
    painter.scale(1 / ratio, 1 / ratio);
    painter.drawImage(0, 0, picture);
    if (caretShown_) painter.fillRect(CaretRect(layout), palette().color(QPalette::Text));
}

// Every change starts the blinking anew, so that the caret is seen while it moves.
void TIEEdit::ShowCaret() {
    caretShown_ = hasFocus();
    blinkTimer_.stop();
    if (caretShown_ && QApplication::cursorFlashTime() > 0) blinkTimer_.start(QApplication::cursorFlashTime() / 2);
    update();
}

void TIEEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    ShowCaret();
}

void TIEEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    ShowCaret();
}

// The line edit's own presses would place the caret by its own layout of the text.
void TIEEdit::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) return QLineEdit::mousePressEvent(event);
    const int position = PositionAt(event->position());
    if (event->modifiers() & Qt::ShiftModifier) {
        cursorForward(true, position - cursorPosition());
    } else {
        setCursorPosition(position);
    }
    event->accept();
}

void TIEEdit::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) cursorForward(true, PositionAt(event->position()) - cursorPosition());
    event->accept();
}

// From the start of the word under the pointer to its last character that is not blank.
void TIEEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QString line = text();
    QTextLayout layout(line, font_.ToQFont());
    LayOut(layout);
    const int position = PositionAt(event->position());
    const int start =
        layout.previousCursorPosition(std::min(position + 1, static_cast<int>(line.size())), QTextLayout::SkipWords);
    int end = layout.nextCursorPosition(start, QTextLayout::SkipWords);
    while (end > position && end > start && line[end - 1].isSpace()) --end;
    setSelection(start, end - start);
    event->accept();
}

void TIEEdit::inputMethodEvent(QInputMethodEvent* event) {
    QLineEdit::inputMethodEvent(event);
    preedit_ = event->preeditString();
    update();
}

QVariant TIEEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query != Qt::ImCursorRectangle) return QLineEdit::inputMethodQuery(query);
    QTextLayout layout(Shown(), font_.ToQFont());
    LayOut(layout);
    const double scale = 1 / devicePixelRatioF();
    return QTransform::fromScale(scale, scale).mapRect(CaretRect(layout));
}

bool TIEEdit::event(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) {
        return QLineEdit::event(event);
    }
    auto& key = static_cast<QKeyEvent&>(*event);
    if (type == QEvent::ShortcutOverride && !IsSpecialKey(key.key())) return QLineEdit::event(event);
    if (type == QEvent::KeyPress) {
        key.ignore();
        Fire(OnKeyDown, key);
        if (!key.isAccepted() && key.key() != Qt::Key_Tab) {
            QKeyEvent taken = AsTheEditControlTakesIt(key);
            keyPressEvent(&taken);
        }
    }
    key.accept();
    return true;
}

}  // namespace qm
