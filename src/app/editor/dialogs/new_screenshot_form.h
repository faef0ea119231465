// The dialog for the size and colour of a blank canvas. Its fields keep what they hold from one use to the next.
#pragma once

#include <QDialog>
#include <QLineEdit>

#include "app/editor/window/color_swatch.h"

namespace qm {

inline constexpr char kIncorrectValues[] = "Incorrect values!";

// False also for a canvas that would leave the machine no memory to work on it.
bool IsUsableCanvasSize(QSize size);

class TNewScreenshotForm : public QDialog {
public:
    explicit TNewScreenshotForm(QWidget* parent = nullptr);

    QLineEdit* const edWidth = new QLineEdit("800", this);
    QLineEdit* const edHeight = new QLineEdit("600", this);
    ColorSwatch* const pnlBackGroundColor = new ColorSwatch(clSkyBlue, "Color of the canvas", this);

    // A side that is not an integer comes as 0.
    QSize GetCanvasSize() const;
    void SetCanvasSize(QSize size);

    // Modal, over its parent. True for OK, which is refused until the size is usable.
    bool Execute();
    void accept() override;
};

}  // namespace qm
