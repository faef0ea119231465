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

protected:
    bool event(QEvent* event) override;
};

}  // namespace qm
