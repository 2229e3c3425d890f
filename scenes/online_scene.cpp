// Scene "OnlinePlayer", the match against a drawn opponent: the board of the two seats YELLOW (the
// person) and RED (the opponent, whose moves the device plays) with the parts of the matches
// against the device (the blocker over the opponent's turn, the lose panel), and the online
// match's furniture. The opponent's place, with the drawn name and picture, is the red seat's plate.

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/match/seat_plate.hpp"
#include "game/online/dice_online.hpp"
#include "game/online/panels_script_online.hpp"
#include "game/online/pins_online.hpp"
#include "scenes/match_board.hpp"
#include "scenes/match_panels.hpp"
#include "scenes/online_panels.hpp"
#include "scenes/scenes.hpp"

namespace scenes {

namespace {

using engine::GameObject;
using engine::RectTransform;

// Lays `o` over `like`: the same place and size in the same parent.
void lay_over(GameObject& o, GameObject& like) {
    auto& to = o.require<RectTransform>();
    const auto& from = like.require<RectTransform>();
    to.set_anchors(from.anchor_min(), from.anchor_max());
    to.set_anchored_position(from.anchored_position());
    to.set_size_delta(from.size_delta());
}

// The opponent's place becomes the plate of the red seat's panel, one element: it lies over the
// whole panel (a tap on the panel still opens the mini-profile), its picture and name where the
// plate's go, and the panel's own plate gives way to it.
void opponent_place_as_plate(GameObject& red_panel, game::PanelsScriptOnline& panels) {
    auto& plate = red_panel.require<game::SeatPlate>();
    GameObject& place = *panels.onlineotherplayerpic1->object().parent();
    place.set_parent(&red_panel);
    auto& frame = place.require<RectTransform>();
    frame.set_anchors({0.5f, 0.5f}, {0.5f, 0.5f});
    frame.set_anchored_position({0, 0});
    frame.set_size_delta(red_panel.require<RectTransform>().size_delta());
    place.require<engine::Image>().color = {0, 0, 0, 0};  // the panel shows; the place takes the taps

    lay_over(panels.onlineotherplayerpic1->object(), plate.Picture->object());
    panels.onlineotherplayerpic1->preserve_aspect = true;
    lay_over(panels.onlineOtherplayername1->object(), plate.Name->object());
    panels.onlineOtherplayername1->font_size = plate.Name->font_size;
    panels.onlineOtherplayername1->color = plate.Name->color;
    panels.onlineOtherplayername1->ellipsis = true;
    panels.onlineOtherplayername1->min_font_size = plate.Name->min_font_size;
    plate.Picture->object().set_active(false);
    plate.Name->object().set_active(false);
    plate.Picture = panels.onlineotherplayerpic1;
    plate.Name = panels.onlineOtherplayername1;
}

void build_online_scene(engine::Scene& scene) {
    BoardRefs board = build_board(scene, match_mode<game::DiceOnline, game::PinsOnline>(game::PinsOnline::kWinCoins));
    auto& dice = static_cast<game::DiceOnline&>(*board.controller);
    engine::GameObject& lose = add_two_seat_parts(board, dice, engine::msg("OPPONENT WINS"));
    game::PanelsScriptOnline& panels = add_online_panels(scene);
    opponent_place_as_plate(*dice.Redplayer, panels);
    add_online_end_exits(*board.winning_panel, panels);
    add_online_end_exits(lose, panels);
    keep_beside_board(scene);
}

}  // namespace

void register_online_scene(engine::SceneManager& scenes) {
    game::DiceOnline::register_class(scenes.world().classes());
    scenes.register_scene("OnlinePlayer", build_online_scene);
}

}  // namespace scenes
