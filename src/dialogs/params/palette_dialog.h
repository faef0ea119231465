// A small window that shows a palette as a grid of cells and answers the colour that is clicked.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <span>

#include "platform/graphics/color.h"

namespace qm {

class TLumivexPaletteDialog : public QDialog {
public:
    explicit TLumivexPaletteDialog(QWidget* owner = nullptr);

    // The colours are not copied.
    void SetPalette(std::span<const TRGB> palette) { palette_ = palette; }
    // True when a colour was picked.
    bool Execute();

    QPushButton* const ButtonCancel;
    int SelectedIndex = -1;  // the cell that the pointer was last over
    TColor SelectedColor = clBlack;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Highlight(QPoint position);

    std::span<const TRGB> palette_;
};

}  // namespace qm
