// Which kinds of controls a skin paints, and inside which kinds of containers.
#pragma once

#include <QWidget>
#include <cstdint>
#include <optional>

#include "platform/enum_set.h"

namespace qm {

enum TSkinContainer : std::uint8_t {
    xccForm,
    xccFrame,
    xccToolbar,
    xccCoolbar,
    xccControlbar,
    xccPanel,
    xccScrollBox,
    xccGroupBox,
    xccTabSheet,
    xccPageScroller
};
enum TSkinControl : std::uint8_t {
    xcMainMenu,
    xcPopupMenu,
    xcToolbar,
    xcControlbar,
    xcCombo,
    xcListBox,
    xcEdit,
    xcMaskEdit,
    xcMemo,
    xcRichEdit,
    xcMiscEdit,
    xcCheckBox,
    xcRadioButton,
    xcButton,
    xcBitBtn,
    xcSpeedButton,
    xcUpDown,
    xcPanel,
    xcGroupBox,
    xcTreeView,
    xcListView,
    xcProgressBar,
    xcHotKey
};
using TSkinContainers = EnumSet<TSkinContainer>;
using TSkinControls = EnumSet<TSkinControl>;

inline constexpr auto kAllSkinContainers = TSkinContainers::FromBits((1U << (xccPageScroller + 1)) - 1);
inline constexpr auto kAllSkinControls = TSkinControls::FromBits((1U << (xcHotKey + 1)) - 1);

namespace skin {

// Nothing for a widget that the skin has no painter for. A QToolBar is a band; its buttons are the tool bar.
std::optional<TSkinControl> KindOfControl(const QWidget& widget);
TSkinContainer KindOfContainer(const QWidget& widget);

// The window that the widget belongs to. A menu belongs to the window that owns it, when there is one.
QWidget* FormOf(QWidget& widget);

}  // namespace skin
}  // namespace qm
