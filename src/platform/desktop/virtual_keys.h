// The key codes in which hot keys are kept, and their names.
#pragma once

#include <QString>
#include <Qt>
#include <cstdint>
#include <span>

namespace qm {

// Digits and letters have the codes of '0' to '9' and 'A' to 'Z'; 0 is no key.
using VirtualKey = std::uint16_t;

inline constexpr VirtualKey kKeyBackspace = 0x08;
inline constexpr VirtualKey kKeyShift = 0x10;
inline constexpr VirtualKey kKeyControl = 0x11;
inline constexpr VirtualKey kKeyAlt = 0x12;
inline constexpr VirtualKey kKeyNumpad0 = 0x60;
inline constexpr VirtualKey kKeyNumpad5 = 0x65;

using HotKeyModifiers = std::uint8_t;

inline constexpr HotKeyModifiers kHotKeyAlt = 1;
inline constexpr HotKeyModifiers kHotKeyControl = 2;
inline constexpr HotKeyModifiers kHotKeyShift = 4;

struct KeyDescription {
    VirtualKey Code = 0;
    QString Name;
    Qt::Key QtKey = Qt::Key_unknown;
    std::uint32_t Symbol = 0;  // the keysym of the unshifted key, which X11 and Wayland share
    bool OnKeypad = false;
};

// By ascending code. A key that the keyboard has twice, like Shift, has two entries.
std::span<const KeyDescription> KnownKeys();

// Null for a key that is not known.
const KeyDescription* FindKey(VirtualKey code);

}  // namespace qm
