/*
 * Picks which colours play the next match and starts it. The seat buttons go through seat, which
 * writes the four shared flags in handover::seats and shows the marks to match, while the two-seat
 * set-up for an opponent goes straight to the hand-over. PlayButton leads to OfflineloadScene,
 * which checks the coins and then starts the match scene; loadScene opens the online scene without
 * a fee.
 */
#include "game/hub/player_selection_script.hpp"

#include "engine/runtime/engine.hpp"
#include "engine/core/i18n.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "game/common/coins.hpp"
#include "game/common/match_entry.hpp"
#include "game/common/settings_keys.hpp"

namespace game {

namespace {
// A missing circle, or one without a child, is skipped, so the flags still change when the panel
// is only partly wired.
void show_mark(engine::GameObject* circle, bool shown) {
    if (circle && circle->child(0)) circle->child(0)->set_active(shown);
}
}  // namespace

// Writes through the class's references into handover::seats, so it replaces whatever was chosen
// before. The marks are not touched.
void PlayerSelectionScript::start() {
    YellowColorEnable = RedColorEnable = GreenColorEnable = BlueColorEnable = true;
}

void PlayerSelectionScript::seat(bool yellow, bool red, bool green, bool blue) {
    YellowColorEnable = yellow;
    RedColorEnable = red;
    GreenColorEnable = green;
    BlueColorEnable = blue;
    show_mark(YellowColorCircle, yellow);
    show_mark(RedColorCircle, red);
    show_mark(GreenColorCircle, green);
    show_mark(BlueColorCircle, blue);
}

void PlayerSelectionScript::TwoPlayer() {
    // Any draw other than 1 or 2 lands in default, so a pair is seated whatever number comes.
    switch (engine().random().range_int(1, 4)) {
        case 1: seat(true, false, true, false); break;   // GREEN, YELLOW
        case 2: seat(true, true, false, false); break;   // RED, YELLOW
        default: seat(true, false, false, true); break;  // YELLOW, BLUE
    }
}

void PlayerSelectionScript::ThreePlayer() {
    switch (engine().random().range_int(1, 4)) {
        case 1: seat(true, true, true, false); break;    // RED, GREEN, YELLOW
        case 2: seat(true, true, false, true); break;    // RED, YELLOW, BLUE
        default: seat(true, false, true, true); break;   // YELLOW, GREEN, BLUE
    }
}

void PlayerSelectionScript::FourPlayer() { seat(true, true, true, true); }

void PlayerSelectionScript::TwoPlayerOnline() { EnableYellowAndRed(); }

void PlayerSelectionScript::EnableYellowAndRed() { handover::enable_yellow_and_red(); }

void PlayerSelectionScript::PlayButton() { OfflineloadScene(); }

void PlayerSelectionScript::OfflineloadScene() {
    // A balance equal to the fee is enough. The test and the call below use the same constant and
    // have to stay that way.
    if (engine().store().get_int(keys::Coins) < coins::kPassAndPlayFee) {
        Toast(engine(), engine::tr("Not Enough Coins"));
        return;
    }
    start_routine(LoadMatchScene(engine(), "PlayerScene", coins::kPassAndPlayFee, Seats::AsChosen));
}

void PlayerSelectionScript::loadScene() {
    // Opens the online match as it stands: no fee, no opponent drawn.
    if (!engine().scenes().has_scene("OnlinePlayer")) {
        engine::log_warning("hub", "scene \"OnlinePlayer\" is not there yet");
        return;
    }
    // The engine comes in as a parameter, not a capture: the lambda is a temporary that is gone
    // after this statement, and a resumed coroutine could not reach its captures. The co_await is
    // what makes the lambda a coroutine.
    start_routine([](engine::Engine& e) -> engine::Routine {
        e.scenes().load_async("OnlinePlayer");
        co_await engine::NextFrame{};
    }(engine()));
}

void PlayerSelectionScript::register_class(engine::ClassRegistry& classes) {
    handover::register_classes(classes);
}

const engine::Members<PlayerSelectionScript> PlayerSelectionScript::members{
    engine::field("YellowColorCircle", &PlayerSelectionScript::YellowColorCircle),
    engine::field("RedColorCircle", &PlayerSelectionScript::RedColorCircle),
    engine::field("GreenColorCircle", &PlayerSelectionScript::GreenColorCircle),
    engine::field("BlueColorCircle", &PlayerSelectionScript::BlueColorCircle),
    engine::op("TwoPlayer", &PlayerSelectionScript::TwoPlayer),
    engine::op("ThreePlayer", &PlayerSelectionScript::ThreePlayer),
    engine::op("FourPlayer", &PlayerSelectionScript::FourPlayer),
    engine::op("TwoPlayerOnline", &PlayerSelectionScript::TwoPlayerOnline),
    engine::op("PlayButton", &PlayerSelectionScript::PlayButton),
    engine::op("OfflineloadScene", &PlayerSelectionScript::OfflineloadScene),
    engine::op("loadScene", &PlayerSelectionScript::loadScene),
};

void PlayerSelectionScript::inspect(engine::Inspector& in) { members.inspect(*this, in); }

}  // namespace game
