// The colour dialog: a picker, the picked colour in figures, and the colour that it was opened with.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <optional>

#include "app/editor/window/color_swatch.h"
#include "dialogs/color/hsv_box.h"

namespace qm {

class TColorSelectForm : public QDialog {
public:
    explicit TColorSelectForm(TColor color, QWidget* parent = nullptr);

    THSVBox* const HSVBox = new THSVBox(this);
    QLineEdit* const L_R = new QLineEdit(this);
    QLineEdit* const L_G = new QLineEdit(this);
    QLineEdit* const L_B = new QLineEdit(this);
    QLineEdit* const L_HTML = new QLineEdit(this);
    ColorSwatch* const SelectedColorPanel;
    ColorSwatch* const ActiveColorPanel;

private:
    QWidget* MakeReadOuts();
    void HSVBoxChange();
    void ActiveColorPanelClick();
};

// Runs the dialog; nothing when it is cancelled.
std::optional<TColor> SelectColor(QWidget& owner, TColor color);

}  // namespace qm
