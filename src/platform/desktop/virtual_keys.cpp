#include "platform/desktop/virtual_keys.h"

#include <X11/keysym.h>

#include <algorithm>
#include <vector>

namespace qm {
namespace {

std::vector<KeyDescription> NamedKeys() {
    return {
        {kKeyBackspace, "BkSp", Qt::Key_Backspace, XK_BackSpace},
        {0x09, "Tab", Qt::Key_Tab, XK_Tab},
        {0x0D, "Enter", Qt::Key_Return, XK_Return},
        {kKeyShift, "Shift", Qt::Key_Shift, XK_Shift_L},
        {kKeyShift, "Shift", Qt::Key_Shift, XK_Shift_R},
        {kKeyControl, "Ctrl", Qt::Key_Control, XK_Control_L},
        {kKeyControl, "Ctrl", Qt::Key_Control, XK_Control_R},
        {kKeyAlt, "Alt", Qt::Key_Alt, XK_Alt_L},
        {kKeyAlt, "Alt", Qt::Key_Alt, XK_Alt_R},
        {0x13, "Pause", Qt::Key_Pause, XK_Pause},
        {0x14, "CapsLock", Qt::Key_CapsLock, XK_Caps_Lock},
        {0x1B, "Esc", Qt::Key_Escape, XK_Escape},
        {0x20, "Space", Qt::Key_Space, XK_space},
        {0x21, "PgUp", Qt::Key_PageUp, XK_Prior},
        {0x22, "PgDn", Qt::Key_PageDown, XK_Next},
        {0x23, "End", Qt::Key_End, XK_End},
        {0x24, "Home", Qt::Key_Home, XK_Home},
        {0x25, "Left", Qt::Key_Left, XK_Left},
        {0x26, "Up", Qt::Key_Up, XK_Up},
        {0x27, "Right", Qt::Key_Right, XK_Right},
        {0x28, "Down", Qt::Key_Down, XK_Down},
        {0x2C, "Print", Qt::Key_Print, XK_Print},
        {0x2D, "Ins", Qt::Key_Insert, XK_Insert},
        {0x2E, "Del", Qt::Key_Delete, XK_Delete},
        {0x5B, "LeftSuper", Qt::Key_Super_L, XK_Super_L},
        {0x5C, "RightSuper", Qt::Key_Super_R, XK_Super_R},
        {0x5D, "Menu", Qt::Key_Menu, XK_Menu},
        {0x6A, "Num*", Qt::Key_Asterisk, XK_KP_Multiply, true},
        {0x6B, "Num+", Qt::Key_Plus, XK_KP_Add, true},
        {0x6D, "Num-", Qt::Key_Minus, XK_KP_Subtract, true},
        {0x6E, "Num.", Qt::Key_Period, XK_KP_Decimal, true},
        {0x6F, "Num/", Qt::Key_Slash, XK_KP_Divide, true},
        {0x90, "NumLock", Qt::Key_NumLock, XK_Num_Lock},
        {0x91, "ScrollLock", Qt::Key_ScrollLock, XK_Scroll_Lock},
    };
}

// For ASCII the keysym is the lower-case character and Qt's key the upper-case one.
KeyDescription CharacterKey(int code, char character) {
    const QChar name = QChar::fromLatin1(character);
    return {static_cast<VirtualKey>(code), name, static_cast<Qt::Key>(character), name.toLower().unicode()};
}

std::vector<KeyDescription> AllKeys() {
    auto keys = NamedKeys();
    for (char digit = '0'; digit <= '9'; ++digit) {
        keys.push_back(CharacterKey(digit, digit));
        auto& keypad = keys.emplace_back(CharacterKey(kKeyNumpad0 + digit - '0', digit));
        keypad.Symbol = XK_KP_0 + digit - '0';
        keypad.OnKeypad = true;
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter) keys.push_back(CharacterKey(letter, letter));
    for (int i = 0; i < 24; ++i) {
        keys.push_back({static_cast<VirtualKey>(0x70 + i), QString("F%1").arg(i + 1),
                        static_cast<Qt::Key>(Qt::Key_F1 + i), static_cast<std::uint32_t>(XK_F1 + i)});
    }
    for (int code = 0xBA; const char sign : std::string_view(";=,-./`")) keys.push_back(CharacterKey(code++, sign));
    for (int code = 0xDB; const char sign : std::string_view("[\\]'")) keys.push_back(CharacterKey(code++, sign));
    std::ranges::stable_sort(keys, {}, &KeyDescription::Code);
    return keys;
}

}  // namespace

std::span<const KeyDescription> KnownKeys() {
    static const auto keys = AllKeys();
    return keys;
}

const KeyDescription* FindKey(VirtualKey code) {
    const auto keys = KnownKeys();
    const auto found = std::ranges::find(keys, code, &KeyDescription::Code);
    return found == keys.end() ? nullptr : &*found;
}

}  // namespace qm
