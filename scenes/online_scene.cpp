// Scene "OnlinePlayer", the match against a drawn opponent: the board of the two seats YELLOW (the
// person) and RED (the opponent, whose moves the device plays) with the parts of the matches
// against the device (the blocker over the opponent's turn, the lose panel), and the online
// match's furniture.

#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "game/online/DiceOnline.hpp"
#include "game/online/PanelsScriptOnline.hpp"
#include "game/online/PinsOnline.hpp"
#include "scenes/match_board.hpp"
#include "scenes/online_panels.hpp"
#include "scenes/scenes.hpp"

namespace scenes {

namespace {

void build_online_scene(engine::Scene& scene) {
    BoardRefs board = build_board(scene, match_mode<game::DiceOnline, game::PinsOnline>(game::PinsOnline::kWinCoins));
    engine::GameObject& lose = add_two_seat_parts(board, static_cast<game::DiceOnline&>(*board.controller), "OPPONENT WINS");
    game::PanelsScriptOnline& panels = add_online_panels(scene);
    add_online_end_exits(*board.winning_panel, panels);
    add_online_end_exits(lose, panels);
}

}  // namespace

void register_online_scene(engine::SceneManager& scenes) {
    game::DiceOnline::register_class();
    scenes.register_scene("OnlinePlayer", build_online_scene);
}

}  // namespace scenes
