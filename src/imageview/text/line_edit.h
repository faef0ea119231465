// The window in which a text object is edited.
#pragma once

#include <QLineEdit>
#include <functional>

namespace qm {

// A line edit without a frame that keeps every key to itself, Tab included.
class TIEEdit : public QLineEdit {
public:
    explicit TIEEdit(QWidget* parent = nullptr);

    // Before the control's own handling, which accepting the event leaves out.
    std::function<void(QKeyEvent& event)> OnKeyDown;

    // Lays the text out as a painter puts it: `indent` pixels from the side it is aligned to, or centred, and
    // centred in the height with an odd pixel below. Call it once font and size are set.
    void AlignAsDrawn(Qt::Alignment horizontal, int indent);

protected:
    bool event(QEvent* event) override;
};

}  // namespace qm
