// The tool bars above the canvas, and the controls on them.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QMainWindow>
#include <QToolBar>
#include <array>

#include "app/editor/window/editor_actions.h"
#include "components/controls/scroller.h"
#include "components/fonts/font_combo_box.h"
#include "components/fonts/font_size_combo_box.h"

namespace qm {

// The window owns the bars.
struct EditorToolBars {
    EditorToolBars(QMainWindow& window, EditorActions& actions, QMenu& recentFiles);

    QComboBox* ComboZoom = nullptr;

    QToolBar* tbarFont = nullptr;
    TZNRFontComboBox* FontComboBox = nullptr;
    TZNRFontSizeComboBox* FontSizeComboBox = nullptr;
    QAction* btnAlignLeft = nullptr;
    QAction* btnAlignCenter = nullptr;
    QAction* btnAlignRight = nullptr;
    QAction* btnBold = nullptr;
    QAction* btnItalic = nullptr;
    QAction* btnUnderline = nullptr;

    TKrevScroller* sbTransparency = nullptr;
    QCheckBox* cbShadow = nullptr;

    std::array<QAction*, 3> AlignButtons() const { return {btnAlignLeft, btnAlignCenter, btnAlignRight}; }

private:
    void BuildZoomBar(QToolBar& bar);
    void BuildFontBar(QToolBar& bar);
    void BuildEffectsBar(QToolBar& bar);
};

}  // namespace qm
