// The help contexts of the editor's controls; resources/components/help/help.index gives each its page.
#pragma once

namespace qm {

inline constexpr int kEditorHelp = 1000;
inline constexpr int kToolPanelHelp = 1002;
inline constexpr int kFontHelp = 1012;
inline constexpr int kOpacityHelp = 1013;

}  // namespace qm
