// Scene "ComputerPlay", the match against the computer: the board of the two seats YELLOW (the
// person) and RED (the computer, with its own name and picture on its seat's plate), the input
// blocker over the computer's turn, the lose panel beside the winning one, and the match panels.

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/computer/dice_computer.hpp"
#include "game/computer/panels_script_computer.hpp"
#include "game/computer/pins_computer.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/store/settings_store.hpp"
#include "game/common/settings_keys.hpp"
#include "game/match/seat_plate.hpp"
#include "scenes/hub_ui.hpp"
#include "scenes/match_board.hpp"
#include "scenes/match_panels.hpp"
#include "scenes/scenes.hpp"

namespace scenes {

namespace {

// The computer's name and picture, which the scene holds.
constexpr const char* kComputerName = N_("COMPUTER");
constexpr const char* kComputerPicture = "avatar/computer";

void build_computer_scene(engine::Scene& scene) {
    BoardRefs board = build_board(scene, match_mode<game::DiceComputer, game::PinsComputer>(game::PinsComputer::kWinCoins));
    auto& dice = static_cast<game::DiceComputer&>(*board.controller);

    auto& red = dice.Redplayer->require<game::SeatPlate>();
    red.Name->show(engine::msg(kComputerName));
    red.Picture->sprite = engine::Sprite{kComputerPicture};
    // Under its name, the level the computer plays at, as chosen at the entry.
    red.Name->object().require<engine::RectTransform>().set_anchored_position({kSeatNameAt.x, kSeatNameAt.y + 20});
    const bool hard = scene.engine().has_store() && scene.engine().store().get_int(game::keys::ComputerLevel) == 1;
    engine::GameObject& level = dice.Redplayer->add_child("ComputerLevel");
    level.add<engine::RectTransform>(engine::Vec2{0.5f, 0.5f}, engine::Vec2{kSeatNameAt.x, kSeatNameAt.y - 26}, engine::Vec2{180, 40});
    auto& words = level.add<engine::Text>("", 28, ui::kGold);
    words.bold = true;
    words.show(hard ? engine::msgc("computer level", "HARD") : engine::msgc("computer level", "EASY"));

    engine::GameObject& lose = add_two_seat_parts(board, dice, engine::msg("COMPUTER WINS"));

    const PanelNames names{"onlineusername", "OnlineProfilePic", "onlineusername1", "OnlineProfilePic1", "RestartScene"};
    auto& panels = scene.create("Panels").add<game::PanelsScriptComputer>();
    add_match_panels(scene, panels, names);
    add_end_panel_exits(*board.winning_panel, panels, names);
    add_end_panel_exits(lose, panels, names);
    keep_beside_board(scene);
}

}  // namespace

void register_computer_scene(engine::SceneManager& scenes) {
    game::DiceComputer::register_class(scenes.world().classes());
    scenes.register_scene("ComputerPlay", build_computer_scene);
}

}  // namespace scenes
