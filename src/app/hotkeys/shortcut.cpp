#include "app/hotkeys/shortcut.h"

#include <algorithm>
#include <array>

namespace qm {
namespace {

struct Modifier {
    TShortCut Bit;
    QStringView Prefix;
    Qt::KeyboardModifier State;
    HotKeyModifiers HotKeyFlag;
    VirtualKey Key;
};

// In the order in which they are written.
constexpr std::array<Modifier, 3> kModifiers{{
    {scShift, u"Shift+", Qt::ShiftModifier, kHotKeyShift, kKeyShift},
    {scCtrl, u"Ctrl+", Qt::ControlModifier, kHotKeyControl, kKeyControl},
    {scAlt, u"Alt+", Qt::AltModifier, kHotKeyAlt, kKeyAlt},
}};

// The bit of the modifier that leads the text, which is taken off it; 0 when none does.
TShortCut TakeModifier(QStringView& text) {
    const auto take = [&](QStringView prefix) {
        const bool leads = text.startsWith(prefix, Qt::CaseInsensitive);
        if (leads) text = text.sliced(prefix.size());
        return leads;
    };
    for (const Modifier& modifier : kModifiers) {
        if (take(modifier.Prefix)) return modifier.Bit;
    }
    return take(u"^") ? scCtrl : 0;
}

}  // namespace

TShortCut MakeShortCut(VirtualKey key, Qt::KeyboardModifiers shift) {
    if (key == 0 || key > 0xFF) return 0;
    TShortCut shortCut = key;
    for (const Modifier& modifier : kModifiers) {
        if (shift.testFlag(modifier.State)) shortCut |= modifier.Bit;
    }
    return shortCut;
}

Qt::KeyboardModifiers ShiftStateOf(TShortCut shortCut) {
    Qt::KeyboardModifiers shift;
    for (const Modifier& modifier : kModifiers) shift.setFlag(modifier.State, (shortCut & modifier.Bit) != 0);
    return shift;
}

QString ShortCutToText(TShortCut shortCut) {
    const KeyDescription* key = FindKey(shortCut & 0xFF);
    if (key == nullptr) return {};
    QString text;
    for (const Modifier& modifier : kModifiers) {
        if ((shortCut & modifier.Bit) != 0) text += modifier.Prefix;
    }
    return text + key->Name;
}

TShortCut TextToShortCut(QStringView text) {
    TShortCut modifiers = 0;
    while (const TShortCut bit = TakeModifier(text)) modifiers |= bit;
    for (const KeyDescription& key : KnownKeys()) {
        if (text.compare(key.Name, Qt::CaseInsensitive) == 0) return modifiers | key.Code;
    }
    return 0;
}

QKeySequence ToKeySequence(TShortCut shortCut) {
    const KeyDescription* key = FindKey(KeyOf(shortCut));
    if (key == nullptr) return {};
    return QKeyCombination(ShiftStateOf(shortCut).setFlag(Qt::KeypadModifier, key->OnKeypad), key->QtKey);
}

HotKeyModifiers ShiftStateToHotKeyModifiers(Qt::KeyboardModifiers shift) {
    HotKeyModifiers flags = 0;
    for (const Modifier& modifier : kModifiers) {
        if (shift.testFlag(modifier.State)) flags |= modifier.HotKeyFlag;
    }
    return flags;
}

bool HotKeyAccept(VirtualKey key, Qt::KeyboardModifiers shift) {
    if (key == kKeyBackspace) return false;
    const bool types = (key >= '0' && key <= kKeyNumpad0) || key == kKeyNumpad5;
    if (types && !shift.testAnyFlags(Qt::ControlModifier | Qt::AltModifier)) return false;
    return std::ranges::none_of(kModifiers, [&](const Modifier& modifier) { return key == modifier.Key; });
}

}  // namespace qm
