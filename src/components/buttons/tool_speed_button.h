// A push button with a glyph, a caption, flat and hot looks, radio groups and an optional pop-up menu.
#pragma once

#include "components/buttons/tool_button.h"

namespace qm {

class TToolSpeedButton : public ToolButtonBase {
public:
    explicit TToolSpeedButton(QWidget* parent = nullptr) : ToolButtonBase(parent) {}

protected:
    bool SharesGroupsWith(const ToolButtonBase& other) const override {
        return dynamic_cast<const TToolSpeedButton*>(&other) != nullptr;
    }
    TToolDropIconStyle ShownDropIcon() const override { return PopupMenu ? disStandard : disNone; }
};

}  // namespace qm
