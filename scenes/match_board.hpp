#pragma once
// The board every match scene is built on: the camera, the board and its four paths, the die with
// the mode's turn controller, the turn arrows, decorations and effects, the tokens of the mode's
// seats with the mode's token class, and the match's screen displays (seat panels, turn timer, the
// record display, the message panel, the notices and the winning panel), all wired. A match scene
// is this plus what its mode adds.

#include <functional>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/i18n.hpp"
#include "game/match/seats.hpp"

namespace engine {
class Scene;
}  // namespace engine

namespace game {
class DiceBase;
class PinBase;
class TwoSeatDice;
}  // namespace game

namespace scenes {

// The bands across the middle of the board's two sides, between the seats' dice, where the match's
// furniture goes: an upper and a lower place on each side, in canvas units from the screen's centre.
inline constexpr engine::Vec2 kLeftBandHigh{-716, 58}, kLeftBandLow{-716, -58};
inline constexpr engine::Vec2 kRightBandHigh{716, 58}, kRightBandLow{716, -58};
// What goes in a band is at most this high, in canvas units, and is scaled to fit.
inline constexpr float kBandPlaceHeight = 104;

// What makes one mode's board: its seats (the controller's table), its classes, its prize.
struct MatchMode {
    game::match::SeatTable seats;
    std::function<game::DiceBase&(engine::GameObject&)> add_controller;
    std::function<game::PinBase&(engine::GameObject&)> add_token;
    int prize = 0;  // shown on the winning panel
};

template <class Controller, class Token>
MatchMode match_mode(int prize) {
    return {Controller::kSeats, [](engine::GameObject& o) -> game::DiceBase& { return o.template add<Controller>(); },
            [](engine::GameObject& o) -> game::PinBase& { return o.template add<Token>(); }, prize};
}

// Where a seat panel's name sits, from the panel's middle: a mode that adds a line under it (the
// computer's level) lifts it.
inline constexpr engine::Vec2 kSeatNameAt{72, 0};

// What the board hands to the scene that adds its mode's parts.
struct BoardRefs {
    engine::GameObject* canvas = nullptr;         // "MatchCanvas", sort order 0: the match's displays
    engine::GameObject* hud = nullptr;            // "MatchHud": the record display, beside the die
    // "MatchCorners": turned as the world is, so that a seat's corner anchor lands on its base (the
    // auto-play flash). What it holds is turned back upright with `upright_in_corners`. Taps find
    // screen elements where they would lie unturned, so nothing in it or in "MatchHud" takes taps.
    engine::GameObject* corners = nullptr;
    engine::GameObject* winning_panel = nullptr;  // "WinningPanel" on the canvas, inactive until a win
    engine::GameObject* die = nullptr;            // "Dice"
    game::DiceBase* controller = nullptr;
};

BoardRefs build_board(engine::Scene& scene, const MatchMode& mode);

// Turns an element of "MatchCorners" back upright.
void upright_in_corners(engine::GameObject& element);

// What the two matches against the device add to their board: the input blocker "DontClickPanel"
// over the board and its displays during the device's turn (the match panels above it stay
// usable), the winning panel titled "YOU WIN", and the lose panel titled `lose_title` above both,
// wired into the controller and its tokens. Returns the lose panel.
engine::GameObject& add_two_seat_parts(const BoardRefs& board, game::TwoSeatDice& dice, const engine::Message& lose_title);

}  // namespace scenes
