// An edit that shows the key combination pressed in it. Nothing can be typed or pasted.
#pragma once

#include <QLineEdit>

namespace qm {

class HotKeyEdit : public QLineEdit {
public:
    explicit HotKeyEdit(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace qm
