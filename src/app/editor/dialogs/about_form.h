// The about box.
#pragma once

#include <QDialog>

namespace qm {

class TAboutForm : public QDialog {
public:
    explicit TAboutForm(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace qm
