/*
 * Keeps the quick-moves switch, the computer's level and the server name in the settings store and
 * shows them on the controls. The button handlers write a value and call Refresh, which paints
 * everything from the store. The server field works the other way round: its change event, hooked
 * up in start, passes the text to SetServer, which stores it and leaves the field alone.
 */
#include "game/hub/game_options.hpp"

#include "engine/runtime/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/i18n.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/graphic.hpp"
#include "game/common/settings_keys.hpp"

namespace game {

namespace {

constexpr const char* kChosenFace = "ui/button/green";
constexpr const char* kPlainFace = "ui/button";

void wear(engine::Image* button, bool chosen) {
    if (button) button->sprite = engine::Sprite{chosen ? kChosenFace : kPlainFace};
}

}  // namespace

void GameOptions::start() {
    if (ServerField) ServerField->on_value_changed.add([this](const std::string& text) { SetServer(text); });
    Refresh();
}

void GameOptions::ToggleQuickMoves() {
    auto& store = engine().store();
    // Only 1 means on, so an unexpected stored value toggles to on.
    store.set_int(keys::QuickMoves, store.get_int(keys::QuickMoves) == 1 ? 0 : 1);
    Refresh();
}

void GameOptions::ComputerEasy() {
    engine().store().set_int(keys::ComputerLevel, 0);
    Refresh();
}

void GameOptions::ComputerHard() {
    engine().store().set_int(keys::ComputerLevel, 1);
    Refresh();
}

void GameOptions::SetServer(const std::string& typed) {
    std::string name;
    for (char c : typed) {
        // Blanks are dropped wherever they stand and only A to Z are lowered; other bytes pass
        // unchanged. "My Server" is stored as "myserver".
        if (c == ' ' || c == '\t') continue;
        name += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    // Cut after the blanks are gone, so they do not use up the limit, which counts bytes.
    if (name.size() > kServerLimit) name.resize(kServerLimit);
    // An emptied field stores an empty name, which Refresh shows as the default server.
    engine().store().set_string(keys::XmppServer, name);
}

void GameOptions::Refresh() {
    const auto& store = engine().store();
    const bool quick = store.get_int(keys::QuickMoves) == 1;
    wear(QuickMovesButton, quick);
    if (QuickMovesState) QuickMovesState->show(quick ? engine::msgc("switch", "ON") : engine::msgc("switch", "OFF"));
    // Any value but 1 shows as Easy, so exactly one level looks chosen.
    const bool hard = store.get_int(keys::ComputerLevel) == 1;
    wear(EasyButton, !hard);
    wear(HardButton, hard);
    if (EasyMark) EasyMark->set_active(!hard);
    if (HardMark) HardMark->set_active(hard);
    // A field being edited is left alone, or a refresh would replace what the player is typing.
    if (ServerField && !ServerField->focused()) {
        const std::string server = store.get_string(keys::XmppServer);
        // Setting the text with notification would run the listener from start and store the
        // default as if the player had typed it.
        ServerField->set_text_without_notify(server.empty() ? keys::kDefaultServer : server);
    }
}

const engine::Members<GameOptions> GameOptions::members{
    engine::op("ToggleQuickMoves", &GameOptions::ToggleQuickMoves),
    engine::op("ComputerEasy", &GameOptions::ComputerEasy),
    engine::op("ComputerHard", &GameOptions::ComputerHard),
    engine::op("Refresh", &GameOptions::Refresh),
    engine::op("SetServer", &GameOptions::SetServer),
};

void GameOptions::inspect(engine::Inspector& in) { members.inspect(*this, in); }

}  // namespace game
