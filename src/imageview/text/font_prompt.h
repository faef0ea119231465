// Asks the user for a font and its colour.
#pragma once

#include <optional>

#include "platform/graphics/font.h"

class QWidget;

namespace qm {

// Nothing when the dialog is cancelled.
std::optional<TFont> AskForFont(const TFont& current, QWidget* parent);

}  // namespace qm
