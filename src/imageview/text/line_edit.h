// The window in which a text object is edited.
#pragma once

#include <QLineEdit>
#include <QTimer>
#include <functional>

#include "document/text/formatted_text.h"
#include "platform/graphics/font.h"
#include "platform/rect.h"

class QTextLayout;

namespace qm {

// A line edit without a frame that keeps every key to itself, Tab included. The line edit keeps the text, caret,
// selection, undo and input; the text is drawn, and pointed at, as the object's painter lays it out, in device pixels.
class TIEEdit : public QLineEdit {
public:
    explicit TIEEdit(QWidget* parent = nullptr);

    // Before the control's own handling, which accepting the event leaves out.
    std::function<void(QKeyEvent& event)> OnKeyDown;

    // The font in device pixels, and the box that the text is laid out in, in device pixels of this window; the
    // text stands `indent` from the side it is aligned to.
    void DrawAs(const TFont& font, TIEAlignment align, const TRect& box, int indent);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

private:
    // The text with what the input method composes at the caret.
    QString Shown() const;
    int ShownCaret() const;
    // Where the line starts, in device pixels of the window, as scrolled by the last painting.
    QPoint Start(const QTextLayout& layout) const;
    void FollowCaret(const QTextLayout& layout);
    QRect CaretRect(const QTextLayout& layout) const;
    // The caret position nearest to a point of the window.
    int PositionAt(QPointF point) const;
    void ShowCaret();

    TFont font_;
    TIEAlignment align_ = iejLeft;
    TRect box_;
    int indent_ = 0;
    int scroll_ = 0;
    QString preedit_;
    QTimer blinkTimer_;
    bool caretShown_ = false;
};

}  // namespace qm
