// A key with its modifiers, as a number and as the text that the settings hold.
#pragma once

#include <QKeySequence>
#include <QString>
#include <cstdint>

#include "platform/desktop/virtual_keys.h"

namespace qm {

// A virtual key in the low 13 bits, and these modifiers; 0 is no shortcut.
using TShortCut = std::uint16_t;

inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;

TShortCut MakeShortCut(VirtualKey key, Qt::KeyboardModifiers shift);
constexpr VirtualKey KeyOf(TShortCut shortCut) {
    return shortCut & 0x1FFF;
}
Qt::KeyboardModifiers ShiftStateOf(TShortCut shortCut);

// "Shift+Ctrl+W"; empty for a key without a name.
QString ShortCutToText(TShortCut shortCut);
// Case and the order of the modifiers make no difference; 0 for a text that names no key.
TShortCut TextToShortCut(QStringView text);

QKeySequence ToKeySequence(TShortCut shortCut);
HotKeyModifiers ShiftStateToHotKeyModifiers(Qt::KeyboardModifiers shift);

// Whether a key press may become a hot key: not one that is needed for typing, nor a modifier on its own.
bool HotKeyAccept(VirtualKey key, Qt::KeyboardModifiers shift);

}  // namespace qm
