// Keeps the colours, pen width, opacity, shadow and font controls in step with the objects, in both directions.
#pragma once

#include "app/editor/editor.h"
#include "app/settings/gui_settings.h"

namespace qm {

// The controls report only what the user does to them, so showing an object never applies anything.
class PropertyControls : public QObject {
public:
    explicit PropertyControls(Editor& editor);

    // Into the template and every selected object; each writes all of its properties together.
    void ApplyObjectProperties();
    void ApplyFontToObjects();

    void ShowObjectProperties();
    void ShowObjectFont();

    void Restore(const GuiSettings& settings);
    void Store(GuiSettings& settings) const;

private:
    void ConnectColors();
    void ConnectFontControls();
    void ChooseColor(ColorSwatch& swatch);
    void SetColors(TColor foreground, TColor background);
    void FontSizeComboBoxChange();
    void ShowFont(const QString& name, const QString& size, TFontStyles styles);
    TFont GetFont() const;
    std::vector<int> TemplateAndSelection() const;

    Editor& editor_;
    TLumivexVect& view_;
    EditorToolBars& bars_;
    ToolPanel& tools_;
};

}  // namespace qm
