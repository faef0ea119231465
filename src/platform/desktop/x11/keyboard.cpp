#include "platform/desktop/x11/keyboard.h"

#include <X11/keysym.h>
#include <xcb/xcb_keysyms.h>

#include <QSocketNotifier>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace qm::x11 {
namespace {

constexpr std::uint16_t kModifierBits = 0xFF;

// The keyboard's mapping at the time this is made.
class Layout {
public:
    explicit Layout(const Connection& x) : x_(x), symbols_(xcb_key_symbols_alloc(x.Handle())) {}

    // Each answer is kept: finding one searches the whole mapping.
    const std::set<xcb_keycode_t>& KeysWith(xcb_keysym_t symbol) const {
        const auto [found, isNew] = keys_.try_emplace(symbol);
        if (!isNew) return found->second;
        const Reply<xcb_keycode_t> list(xcb_key_symbols_get_keycode(symbols_.get(), symbol));
        for (const auto* key = list.get(); key != nullptr && *key != XCB_NO_SYMBOL; ++key) found->second.insert(*key);
        return found->second;
    }

    // Columns 0 and 1 are the first layout, plain and shifted; 2 and 3 the second.
    xcb_keysym_t SymbolOf(xcb_keycode_t key, int column) const {
        return xcb_key_symbols_get_keysym(symbols_.get(), key, column);
    }

    // The modifier bit that the key with this symbol sets, or 0.
    std::uint16_t ModifierOf(xcb_keysym_t symbol) const {
        if (!modifiers_) modifiers_ = x_.Ask<xcb_get_modifier_mapping, xcb_get_modifier_mapping_reply>();
        if (!modifiers_) return 0;
        const auto& keys = KeysWith(symbol);
        const xcb_keycode_t* bound = xcb_get_modifier_mapping_keycodes(modifiers_.get());
        for (int i = 0; i < xcb_get_modifier_mapping_keycodes_length(modifiers_.get()); ++i) {
            if (keys.contains(bound[i])) return 1 << (i / modifiers_->keycodes_per_modifier);
        }
        return 0;
    }

private:
    const Connection& x_;
    CHandle<xcb_key_symbols_t, xcb_key_symbols_free> symbols_;
    mutable Reply<xcb_get_modifier_mapping_reply_t> modifiers_;  // asked for at the first question about them
    mutable std::map<xcb_keysym_t, std::set<xcb_keycode_t>> keys_;
};

struct Chord {
    xcb_keycode_t Key;
    std::uint16_t State;

    friend auto operator<=>(const Chord&, const Chord&) = default;
};

// A grab names the exact modifier state, so one hot key takes a grab for each combination of the lock keys.
std::set<Chord> ChordsOf(const Layout& layout, HotKeyModifiers modifiers, VirtualKey key) {
    const KeyDescription* description = FindKey(key);
    if (description == nullptr) return {};

    std::uint16_t state = 0;
    if ((modifiers & kHotKeyShift) != 0) state |= XCB_MOD_MASK_SHIFT;
    if ((modifiers & kHotKeyControl) != 0) state |= XCB_MOD_MASK_CONTROL;
    if ((modifiers & kHotKeyAlt) != 0) state |= std::max<std::uint16_t>(layout.ModifierOf(XK_Alt_L), XCB_MOD_MASK_1);

    const unsigned locks = XCB_MOD_MASK_LOCK | layout.ModifierOf(XK_Num_Lock) | layout.ModifierOf(XK_Scroll_Lock);
    std::set<Chord> chords;
    for (const xcb_keycode_t keycode : layout.KeysWith(description->Symbol)) {
        for (unsigned held = 0; held <= locks; ++held) {
            if ((held & ~locks) == 0) chords.insert({keycode, static_cast<std::uint16_t>(state | held)});
        }
    }
    return chords;
}

class X11HotKeys final : public HotKeys {
public:
    explicit X11HotKeys(std::unique_ptr<Connection> connection) : x_(std::move(connection)) {
        if (!x_) return;
        notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(x_->Handle()), QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { ServeEvents(); });
    }

    bool Register(int id, HotKeyModifiers modifiers, VirtualKey key) override {
        if (!x_) return false;
        Unregister(id);
        const auto chords = ChordsOf(CurrentLayout(), modifiers, key);
        const bool grabbed = Grab(chords);
        if (grabbed) registered_[id] = {modifiers, key, chords};
        ServeEvents();  // those that came in with a reply do not wake the notifier
        return grabbed;
    }

    void Unregister(int id) override {
        const auto entry = registered_.extract(id);
        if (!entry) return;
        Release(entry.mapped().Chords);
        ServeEvents();
    }

private:
    struct Registration {
        HotKeyModifiers Modifiers;
        VirtualKey Key;
        std::set<Chord> Chords;
    };

    std::optional<int> OwnerOf(Chord chord) const {
        for (const auto& [id, registration] : registered_) {
            if (registration.Chords.contains(chord)) return id;
        }
        return std::nullopt;
    }

    // All or none. The requests go out together and are answered in one round trip.
    bool Grab(const std::set<Chord>& chords) {
        if (chords.empty() || OwnerOf(*chords.begin())) return false;
        std::vector<xcb_void_cookie_t> requests;
        requests.reserve(chords.size());
        for (const Chord chord : chords) {
            requests.push_back(xcb_grab_key_checked(x_->Handle(), false, x_->Root(), chord.State, chord.Key,
                                                    XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        }
        bool grabbed = true;
        for (const xcb_void_cookie_t request : requests) grabbed &= x_->Succeeded(request);
        if (!grabbed) Release(chords);
        return grabbed;
    }

    // The keys are free for others when this returns.
    void Release(const std::set<Chord>& chords) {
        std::vector<xcb_void_cookie_t> requests;
        requests.reserve(chords.size());
        for (const Chord chord : chords) {
            requests.push_back(xcb_ungrab_key_checked(x_->Handle(), chord.Key, x_->Root(), chord.State));
        }
        for (const xcb_void_cookie_t request : requests) x_->Succeeded(request);
    }

    // Kept from one hot key to the next until the server announces another mapping.
    const Layout& CurrentLayout() {
        if (!layout_) layout_ = std::make_unique<Layout>(*x_);
        return *layout_;
    }

    void FollowLayout() {
        layout_ = std::make_unique<Layout>(*x_);
        const Layout& layout = *layout_;
        std::map<int, std::set<Chord>> moved;
        for (auto& [id, registration] : registered_) {
            auto chords = ChordsOf(layout, registration.Modifiers, registration.Key);
            if (chords == registration.Chords) continue;
            Release(std::exchange(registration.Chords, {}));
            moved[id] = std::move(chords);
        }
        for (const auto& [id, chords] : moved) {
            if (Grab(chords)) registered_[id].Chords = chords;
        }
    }

    void KeyPressed(const xcb_key_press_event_t& press) {
        // The press gave us the whole keyboard until the key is released; whatever it starts may need it sooner.
        x_->Do<xcb_ungrab_keyboard_checked>(XCB_CURRENT_TIME);

        // Auto-repeat arrives as a release and a press of the same moment.
        if (press.detail == lastRelease_.detail && press.time == lastRelease_.time) return;
        const auto id = OwnerOf({press.detail, static_cast<std::uint16_t>(press.state & kModifierBits)});
        if (!id) return;
        const auto notify = [this, id] {
            if (OnPressed) OnPressed(*id);
        };
        QMetaObject::invokeMethod(notifier_.get(), notify, Qt::QueuedConnection);
    }

    void ServeEvents() {
        while (const Event event = x_->PollEvent()) {
            switch (TypeOf(event)) {
                case XCB_KEY_PRESS: KeyPressed(As<xcb_key_press_event_t>(event)); break;
                case XCB_KEY_RELEASE: lastRelease_ = As<xcb_key_release_event_t>(event); break;
                case XCB_MAPPING_NOTIFY: FollowLayout(); break;
            }
        }
        if (xcb_connection_has_error(x_->Handle()) != 0) notifier_->setEnabled(false);
    }

    std::unique_ptr<Connection> x_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::map<int, Registration> registered_;
    std::unique_ptr<Layout> layout_;
    xcb_key_release_event_t lastRelease_{};
};

}  // namespace

std::unique_ptr<HotKeys> CreateHotKeys(std::unique_ptr<Connection> connection) {
    return std::make_unique<X11HotKeys>(std::move(connection));
}

VirtualKey VirtualKeyOf(const Connection& x, xcb_keycode_t keycode) {
    const Layout layout(x);
    const auto keys = KnownKeys();
    for (int column = 0; column < 4; ++column) {
        const auto key = std::ranges::find(keys, layout.SymbolOf(keycode, column), &KeyDescription::Symbol);
        if (key != keys.end()) return key->Code;
    }
    return 0;
}

}  // namespace qm::x11
