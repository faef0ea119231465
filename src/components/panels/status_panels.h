// The panels of a status bar: their settings, their widths and their places.
#pragma once

#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "components/painting/alignment.h"
#include "platform/graphics/color.h"

namespace qm {

class TStyledStatusBar;
class TStyledStatusPanels;

enum TStyledPanelBevelStyle : std::uint8_t { pbsSunkenBorder, pbsNoBorder, pbsRaisedBorder, pbsFlatBorder };
enum TStyledPanelDrawStyle : std::uint8_t { pdsText, pdsOwnerDraw };

struct TStyledPanelColors {
    TColor BackColor = clBtnFace;
    TColor BorderHighLightColor = clBtnHighlight;
    TColor BorderShadowColor = clBtnShadow;
    TColor FlatBorderColor = clBtnHighlight;

    bool operator==(const TStyledPanelColors&) const = default;
};

// Every change is on the screen when its setter returns, so a text can announce a step that blocks the event loop.
class TStyledStatusPanel {
public:
    explicit TStyledStatusPanel(TStyledStatusPanels& panels) : panels_(panels) {}

    QString Hint;
    int Tag = 0;
    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    std::function<void()> OnHint;

    void Assign(const TStyledStatusPanel& source);
    QString GetDisplayName() const { return settings_.Text.isEmpty() ? "TStyledStatusPanel" : settings_.Text; }

    QString GetText() const { return settings_.Text; }
    void SetText(const QString& text) { Change(settings_.Text, text); }
    int GetWidth() const { return settings_.Width; }
    void SetWidth(int width) { Change(settings_.Width, width); }
    TAlignment GetAlignment() const { return settings_.Alignment; }
    void SetAlignment(TAlignment alignment) { Change(settings_.Alignment, alignment); }
    TStyledPanelBevelStyle GetBevel() const { return settings_.Bevel; }
    void SetBevel(TStyledPanelBevelStyle bevel) { Change(settings_.Bevel, bevel); }
    const TStyledPanelColors& GetColors() const { return settings_.Colors; }
    void SetColors(const TStyledPanelColors& colors) { Change(settings_.Colors, colors); }
    bool GetFitToContent() const { return settings_.FitToContent; }
    void SetFitToContent(bool fit) { Change(settings_.FitToContent, fit); }
    int GetImageIndex() const { return settings_.ImageIndex; }
    void SetImageIndex(int index) { Change(settings_.ImageIndex, index); }
    TStyledPanelDrawStyle GetStyle() const { return settings_.Style; }
    void SetStyle(TStyledPanelDrawStyle style) { Change(settings_.Style, style); }
    bool GetVisible() const { return settings_.Visible; }
    void SetVisible(bool visible) { Change(settings_.Visible, visible); }

    // The spring takes the bar's free width. A bar has at most one.
    bool GetSpring() const { return settings_.Spring; }
    void SetSpring(bool spring);

    // As of the last layout, in the bar's coordinates.
    QRect GetPanelRect() const { return panelRect_; }

private:
    friend class TStyledStatusPanels;

    struct Settings {
        QString Text;
        int Width = 50;
        TAlignment Alignment = taLeftJustify;
        TStyledPanelBevelStyle Bevel = pbsSunkenBorder;
        TStyledPanelColors Colors;
        bool FitToContent = false;
        int ImageIndex = -1;
        TStyledPanelDrawStyle Style = pdsText;
        bool Visible = true;
        bool Spring = false;
    };

    template <typename T>
    void Change(T& field, const T& value) {
        if (field == value) return;
        field = value;
        Changed();
    }
    void Changed();

    TStyledStatusPanels& panels_;
    Settings settings_;
    QRect panelRect_;
};

class TStyledStatusPanels {
public:
    explicit TStyledStatusPanels(TStyledStatusBar& bar) : bar_(bar) {}

    int Count() const { return static_cast<int>(items_.size()); }
    TStyledStatusPanel& GetItem(int index) const { return *items_.at(static_cast<std::size_t>(index)); }
    TStyledStatusPanel& operator[](int index) const { return GetItem(index); }
    TStyledStatusPanel& Add();
    void Delete(int index);
    void Assign(const TStyledStatusPanels& source);

    // The width that the panel's text and image need.
    int MeasurePanel(const TStyledStatusPanel& panel) const;
    void CalcPanelRects();
    TStyledStatusPanel* PanelAt(QPoint point) const;
    void Update();

private:
    TStyledStatusBar& bar_;
    std::vector<std::unique_ptr<TStyledStatusPanel>> items_;
};

}  // namespace qm
