// The window in which a memo is edited.
#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

#include "document/text/memo_editor.h"
#include "document/text/memo_layout.h"

namespace qm {

// Where its box brush is not solid, it shows what lies behind it. Sizes and the style's scale count device pixels.
class TIETextControl : public QWidget {
public:
    explicit TIETextControl(QWidget* parent = nullptr);

    // After the control's own handling of the key.
    std::function<void(QKeyEvent& event)> OnKeyDown;
    std::function<void()> OnCursorMoved;  // by the mouse

    // With `autoSize` the control grows downward from `box`, in layout units, to hold its text.
    void SetStyle(const MemoStyle& style, QSize box, bool autoSize);
    void SetFixedFormat(bool fixed);
    // In layout units.
    QSize GetBox() const { return box_; }

    void BeginEdit(FormattedText text);
    FormattedText EndEdit();
    // Call Update after a change.
    MemoEditor& Editor() { return editor_; }
    // Lays the text out anew and repaints.
    void Update();

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    using Action = std::function<void()>;

    // What a key does here; empty for a key that is not the control's.
    Action ActionFor(const QKeyEvent& event);
    Action EditingAction(const QKeyEvent& event);
    Action ShortcutAction(int key);
    std::optional<int> NavigationTarget(const QKeyEvent& event) const;
    void ChooseFont();
    void ChooseBackColor();

    void LayOut();
    int CaretFromPoint(QPointF position) const;
    void SelectWithMouse(int caret);
    TRect CaretRect() const;
    void ShowCaret();

    MemoEditor editor_;
    MemoStyle style_;
    QSize box_;
    bool autoSize_ = false;
    QString preedit_;  // what an input method is composing, shown at the caret
    std::optional<MemoLayout> layout_;
    int pressIndex_ = 0;  // the anchor of a selection by the mouse
    QTimer blinkTimer_;
    bool caretShown_ = false;
};

}  // namespace qm
