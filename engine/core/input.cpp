/*
 * Turns script names and gamepad buttons into the key presses that Input holds, and hands taps to
 * an object's components. The name lookups scan fixed tables and return nothing for an unknown
 * name. Gamepad buttons use the same pending state as keys, so they become visible at the next
 * begin_frame().
 */
#include "engine/core/input.hpp"

#include "engine/core/game_object.hpp"

namespace engine {

namespace {
struct NamedKey {
    const char* name;
    KeyPress press;
};
// key_names() repeats these names by hand, so a new entry must be added there too.
const NamedKey kKeys[] = {
    {"back", {Key::Back}},
    {"tab", {Key::Tab}},
    {"shift+tab", {Key::Tab, true}},
    {"up", {Key::Up}},
    {"down", {Key::Down}},
    {"left", {Key::Left}},
    {"right", {Key::Right}},
    {"home", {Key::Home}},
    {"end", {Key::End}},
    {"enter", {Key::Enter}},
    {"space", {Key::Space}},
    {"backspace", {Key::Backspace}},
    {"delete", {Key::Delete}},
    {"ctrl+a", {Key::SelectAll}},
    {"ctrl+c", {Key::Copy}},
    {"ctrl+x", {Key::Cut}},
    {"ctrl+v", {Key::Paste}},
};

struct NamedButton {
    const char* name;
    PadButton button;
};
const NamedButton kButtons[] = {
    {"a", PadButton::A},       {"b", PadButton::B},       {"start", PadButton::Start}, {"up", PadButton::Up},
    {"down", PadButton::Down}, {"left", PadButton::Left}, {"right", PadButton::Right},
};
}  // namespace

std::optional<KeyPress> key_named(std::string_view name) {
    // Digits are computed, not listed: "7" gives number 7, while "0" and "10" reach the table and
    // match nothing.
    if (name.size() == 1 && name[0] >= '1' && name[0] <= '9') return KeyPress{Key::Number, false, name[0] - '0'};
    for (const NamedKey& k : kKeys)
        if (name == k.name) return k.press;
    return std::nullopt;
}

std::optional<PadButton> pad_button_named(std::string_view name) {
    for (const NamedButton& b : kButtons)
        if (name == b.name) return b.button;
    return std::nullopt;
}

const char* key_names() {
    return "back, tab, shift+tab, up, down, left, right, home, end, enter, space, backspace, delete, 1 to 9, "
           "ctrl+a, ctrl+c, ctrl+x, ctrl+v";
}

const char* pad_button_names() { return "a, b, start, up, down, left, right"; }

void deliver_tap(GameObject& object) {
    // Pointers are collected first, so a component added by an on_tap() neither disturbs the loop
    // nor hears this tap. enabled() is read at each one's turn, so an earlier handler can silence
    // a later one.
    std::vector<Behaviour*> targets;
    for (const auto& c : object.components()) targets.push_back(c.get());
    for (Behaviour* b : targets)
        if (b->enabled()) b->on_tap();
}

void Input::push_pad(PadButton button) {
    switch (button) {
        case PadButton::A: push_key(Key::Enter); break;
        case PadButton::B: push_back_key(); break;
        case PadButton::Start: push_key(Key::Menu); break;
        case PadButton::Up: push_key(Key::Up); break;
        case PadButton::Down: push_key(Key::Down); break;
        case PadButton::Left: push_key(Key::Left); break;
        case PadButton::Right: push_key(Key::Right); break;
    }
}

}  // namespace engine
