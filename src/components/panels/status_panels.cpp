#include "components/panels/status_panels.h"

#include <QFontMetrics>
#include <QStringList>
#include <numeric>

#include "components/painting/pixel_shapes.h"
#include "components/panels/status_bar.h"

namespace qm {

void TStyledStatusPanel::Assign(const TStyledStatusPanel& source) {
    settings_ = source.settings_;
    Hint = source.Hint;
    Tag = source.Tag;
    OnClick = source.OnClick;
    OnDblClick = source.OnDblClick;
    OnHint = source.OnHint;
    SetSpring(settings_.Spring);
}

void TStyledStatusPanel::SetSpring(bool spring) {
    if (spring) {
        for (int i = 0; i < panels_.Count(); ++i) panels_[i].settings_.Spring = false;
    }
    settings_.Spring = spring;
    Changed();
}

void TStyledStatusPanel::Changed() {
    panels_.Update();
}

TStyledStatusPanel& TStyledStatusPanels::Add() {
    auto& panel = *items_.emplace_back(std::make_unique<TStyledStatusPanel>(*this));
    Update();
    return panel;
}

void TStyledStatusPanels::Delete(int index) {
    if (index < 0 || index >= Count()) return;
    items_.erase(items_.begin() + index);
    Update();
}

void TStyledStatusPanels::Assign(const TStyledStatusPanels& source) {
    if (&source == this) return;
    items_.clear();
    for (const auto& panel : source.items_) Add().Assign(*panel);
    Update();
}

int TStyledStatusPanels::MeasurePanel(const TStyledStatusPanel& panel) const {
    const int image = panel.GetImageIndex() >= 0 ? TStyledStatusBar::kImageSide : 0;
    return QFontMetrics(bar_.PaintFont()).horizontalAdvance(panel.GetText()) + 12 + image;
}

void TStyledStatusPanels::CalcPanelRects() {
    constexpr int kGap = 2;
    const int last = Count() - 1;
    if (last < 0) return;

    std::vector<int> widths(items_.size());
    int spring = last;
    for (int i = 0; i <= last; ++i) {
        const TStyledStatusPanel& panel = GetItem(i);
        if (!panel.GetVisible()) continue;
        widths[i] = panel.GetFitToContent() ? MeasurePanel(panel) : panel.GetWidth();
        if (i == last && i > 0) widths[i] += bar_.GripSide();
        if (panel.GetSpring()) spring = i;
    }
    widths[spring] += std::max(0, bar_.width() - std::reduce(widths.begin(), widths.end()));

    for (int i = 0, left = 0; i <= last; left += widths[i++]) {
        const int width = std::max(0, widths[i] - (i == last ? 0 : kGap));
        GetItem(i).panelRect_ = Between(left, kGap, left + width, bar_.height());
    }
}

TStyledStatusPanel* TStyledStatusPanels::PanelAt(QPoint point) const {
    for (const auto& panel : items_) {
        if (!panel->panelRect_.isEmpty() && panel->panelRect_.contains(point)) return panel.get();
    }
    return nullptr;
}

void TStyledStatusPanels::Update() {
    QStringList texts;
    for (const auto& panel : items_) {
        if (panel->GetVisible()) texts << panel->GetText();
    }
    bar_.setAccessibleDescription(texts.join(", "));
    bar_.repaint();
}

}  // namespace qm
