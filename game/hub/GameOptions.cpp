/*
 * Turns button presses into two stored integers and paints the buttons from them. Each handler
 * writes the store and then calls Refresh, which reads the values back, so the store holds the
 * only copy of the state.
 */
#include "game/hub/GameOptions.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/i18n.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/graphic.hpp"
#include "game/hub/settings_keys.hpp"

namespace game {

namespace {

constexpr const char* kChosenFace = "ui/button/green";
constexpr const char* kPlainFace = "ui/button";

void wear(engine::Image* button, bool chosen) {
    if (button) button->sprite = engine::Sprite{chosen ? kChosenFace : kPlainFace};
}

}  // namespace

void GameOptions::ToggleQuickMoves() {
    auto& store = engine().store();
    // Any stored value other than 1 counts as off, here as in Refresh, so such a value toggles to
    // 1.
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

void GameOptions::Refresh() {
    const auto& store = engine().store();
    const bool quick = store.get_int(keys::QuickMoves) == 1;
    wear(QuickMovesButton, quick);
    if (QuickMovesState) QuickMovesState->show(quick ? engine::msgc("switch", "ON") : engine::msgc("switch", "OFF"));
    // Hard needs exactly 1; any other value shows Easy. Both buttons and both marks follow this
    // one flag, so the two levels never look chosen together.
    const bool hard = store.get_int(keys::ComputerLevel) == 1;
    wear(EasyButton, !hard);
    wear(HardButton, hard);
    if (EasyMark) EasyMark->set_active(!hard);
    if (HardMark) HardMark->set_active(hard);
}

void GameOptions::inspect(engine::Inspector& in) {
    in.op("ToggleQuickMoves", [this] { ToggleQuickMoves(); });
    in.op("ComputerEasy", [this] { ComputerEasy(); });
    in.op("ComputerHard", [this] { ComputerHard(); });
    in.op("Refresh", [this] { Refresh(); });
}

}  // namespace game
