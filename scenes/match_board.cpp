// The board every match scene is built on.
//
// Sections: world (camera, board, paths, die, arrows, effects, tokens), screen (seat panels, turn
// timer, the HUD with the record display, message panel, notices, winning panel); each part wires
// what it creates into the turn controller and the tokens.
//
// World units: the board is centred at (0, 1) with cells of board::kCell, and the seats' dice lie
// below it (YELLOW, BLUE) and above it (GREEN, RED). The camera is turned a quarter clockwise, so
// the screen shows the world turned a quarter the other way: the dice sit beside the board's left
// and right edges by their seats' bases, and the board can fill most of the screen's height. What
// should read upright (the backdrop, the tokens, the die, the arrows) and the effects, whose
// particles fall or rise, are turned as the camera is; the board is drawn from a picture turned
// the same quarter.
//
// Screen: a 1920 x 1080 canvas. The record display is anchored inside "MatchHud", which is turned
// and scaled as the world is, so that its per-seat positions land beside the die of their seat; the
// display itself is turned back upright. Each side of the board holds its two seats' panels in the
// corners, their dice and record displays between, and a band across the middle for the rest (the
// player's place and the auto-play switch or the emoji button on the left, the balance and the
// pause button on the right).

#include "scenes/match_board.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/animator.hpp"
#include "engine/gfx/camera.hpp"
#include "engine/gfx/particle_system.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/physics/collider.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/focus.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/toast.hpp"
#include "game/match/count_badge.hpp"
#include "game/match/dice_base.hpp"
#include "game/match/match_common.hpp"
#include "game/match/pin_base.hpp"
#include "game/match/record_back.hpp"
#include "game/match/seat_highlight.hpp"
#include "game/match/seat_plate.hpp"
#include "game/match/two_seat.hpp"
#include "scenes/board_geometry.hpp"
#include "scenes/hub_ui.hpp"
#include "scenes/match_panels.hpp"

namespace scenes {

using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Sprite;
using engine::SpriteRenderer;
using engine::Text;
using engine::Vec2;
using engine::Vec3;
using game::match::title_case;

namespace {

// Drawing orders of the world.
constexpr int kBackdropOrder = -20;
constexpr int kBoardOrder = -10;
constexpr int kDecorationOrder = 1;
constexpr int kDieOrder = 2;
constexpr int kArrowOrder = 3;
constexpr int kTokenOrder = 5;
constexpr int kMarkerOrder = 6;

// The view: turned a quarter clockwise, half as high as 3.85 world units, so the board's 6.75 fill
// 88 % of the screen's height.
constexpr float kViewTurn = -90;
constexpr float kViewHalfHeight = 3.85f;

// The HUD turns with the world and is scaled so that the record display sits outside its die's
// halo; the display is turned back and drawn at kRecordScale.
constexpr float kHudTurn = -kViewTurn;
constexpr float kHudScale = 1.45f;
constexpr float kRecordScale = 0.71f;
// The auto-play flash's anchors under a parent turned the same way and scaled to land on the
// seat's base, in its corner of the board.
constexpr float kFlashScale = 0.75f;

constexpr float kDieScale = 0.58f;
constexpr float kDieSize = 0.42f;  // world units across, at the die's scale

// Turn arrows beside each seat's die position, on its side away from the screen's middle, pointing
// at it: up at the lower seats' dice (YELLOW, GREEN), down at the upper ones'.
bool arrow_points_up(const std::string& colour) { return colour == "YELLOW" || colour == "GREEN"; }
Vec3 arrow_position(const std::string& colour) {
    if (colour == "YELLOW") return {-2.0f, -3.5f, 0};
    if (colour == "GREEN") return {-2.0f, 5.5f, 0};
    if (colour == "RED") return {1.98f, 5.5f, 0};
    return {2.0f, -3.5f, 0};
}
// Seat panels in the screen's corners, beside the seat's base: YELLOW bottom right, GREEN bottom
// left, RED top left, BLUE top right.
// A seat panel's position is its pivot, the round place at its left end where the turn timer
// sits, so that the timer, which is moved to the panel's position, never covers the seat's name.
constexpr Vec2 kSeatPanelSize{380, 170};
constexpr Vec2 kSeatPanelPivot{0.23f, 0.5f};
constexpr float kSeatPanelY = 437;
Vec2 seat_panel_position(const std::string& colour) {
    const float left = -910 + kSeatPanelPivot.x * kSeatPanelSize.x, right = 530 + kSeatPanelPivot.x * kSeatPanelSize.x;
    if (colour == "YELLOW") return {right, -kSeatPanelY};
    if (colour == "GREEN") return {left, -kSeatPanelY};
    if (colour == "RED") return {left, kSeatPanelY};
    return {right, kSeatPanelY};
}

GameObject& screen_element(GameObject& parent, const std::string& name, Vec2 position, Vec2 size) {
    GameObject& o = parent.add_child(name);
    o.add<RectTransform>(Vec2{0.5f, 0.5f}, position, size);
    return o;
}

Image& add_image(GameObject& o, const std::string& sprite, bool blocks_taps = false) {
    Image& image = o.add<Image>(Sprite{sprite});
    image.raycast_target = blocks_taps;
    return image;
}

// The seat's plate on its panel: the picture in the round place at the panel's left end, where the
// turn timer's ring goes round it, and the name beside it. The scene's look is the colour's name
// and its token; the person's own seat, YELLOW, shows the profile.
constexpr float kPlateRound = (kSeatPanelPivot.x - 0.5f) * kSeatPanelSize.x;  // from the panel's centre
void add_plate(GameObject& panel, const std::string& colour) {
    Image& picture = add_image(screen_element(panel, "SeatPicture", {kPlateRound, 0}, {100, 100}), "token/" + colour);
    picture.preserve_aspect = true;
    // Clear of the ring round the picture, with room before the panel's right end. Dark on the
    // bright yellow panel, light on the others.
    GameObject& name_place = screen_element(panel, "SeatName", kSeatNameAt, {180, 64});
    Text& name = name_place.add<Text>("", 32, colour == "YELLOW" ? engine::Color{0.14f, 0.13f, 0.18f, 1} : engine::Color{});
    name.show(game::match::colour_message(colour));
    name.bold = true;
    name.ellipsis = true;
    name.min_font_size = 26;  // a long name is drawn smaller before it is cut
    auto& plate = panel.add<game::SeatPlate>();
    plate.Name = &name;
    plate.Picture = &picture;
    plate.Profile = colour == "YELLOW";
    plate.Avatars = ui::avatar_sprites();
}

// While a match shows, toasts (the entry fee's, as the match starts) show in the band left of the
// board, in its lower place under the player's, instead of over the board's lower arm.
class ToastPlacement : public engine::Behaviour {
public:
    static constexpr float kWidth = 440;
    void start() override {
        const engine::Vec2 screen = engine().screen_size();
        const engine::Vec2 at{screen.x / 2 + kLeftBandLow.x, screen.y / 2 - kLeftBandLow.y};
        engine().toasts().set_place(engine::ToastQueue::Place{at, kWidth});
    }
    void on_destroy() override { engine().toasts().set_place(std::nullopt); }
    std::string type_name() const override { return "ToastPlacement"; }
};

// [SECTION] World

GameObject& add_token(GameObject& parent, const MatchMode& mode, const std::string& colour, int number,
                      GameObject& path, GameObject& die) {
    art::Colour c = board::colour_of(colour);
    GameObject& token = parent.add_child(title_case(colour) + "Pin" + std::to_string(number));
    art::Cell spot = art::base_spots(c)[static_cast<std::size_t>(number - 1)];
    token.transform().set_local_position(board::to_world(spot, board::kTokenZ));
    token.transform().set_local_rotation(kViewTurn);
    token.add<SpriteRenderer>(Sprite{"token/" + colour}, Vec2{board::kTokenSize, board::kTokenSize}, kTokenOrder);
    token.add<engine::Collider>(Vec2{board::kTokenCollider, board::kTokenCollider}, engine::Taps::Receive);
    auto& source = token.add<engine::AudioSource>();

    GameObject& shadow = token.add_child("Shadow");
    auto& shade = shadow.add<SpriteRenderer>(Sprite{"particle"}, Vec2{board::kTokenSize, board::kTokenSize * 0.5f}, kTokenOrder - 1);
    shade.color = {0, 0, 0, 0.25f};
    shadow.transform().set_local_position({0, -0.22f, 0});

    GameObject& marker = token.add_child("Blinker");
    marker.set_tag("PinBlinker");
    marker.add<SpriteRenderer>(Sprite{"marker"}, Vec2{board::kTokenSize * 1.25f, board::kTokenSize * 1.25f}, kMarkerOrder);
    marker.set_active(false);

    // The count the rules keep, drawn clear; the stack of the token's colour shows as a light digit
    // on a dark badge at the token's upper right edge, clear of the colour-blind sign in its middle.
    GameObject& label = token.add_child("Count");
    label.transform().set_local_position({board::kTokenSize * 0.36f, board::kTokenSize * 0.36f, 0});
    auto& text = label.add<Text>("", 30, engine::Color{1, 1, 1, 0});
    text.bold = true;
    GameObject& badge = label.add_child("Badge");
    badge.add<SpriteRenderer>(Sprite{"badge/count"}, Vec2{board::kTokenSize * 0.5f, board::kTokenSize * 0.5f}, kMarkerOrder + 1);
    auto& digits = badge.add<Text>("", 30, engine::Color{1, 1, 1, 1});
    digits.bold = true;
    badge.set_active(false);
    auto& stack = label.add<game::CountBadge>();
    stack.Badge = &badge;
    stack.Number = &digits;

    game::PinBase& pin = mode.add_token(token);
    pin.Path = &path;
    pin.Roll = &die;
    pin.source = &source;
    pin.PinMove = {"sfx/step"};
    pin.PinDie = {"sfx/capture"};
    pin.PinComplete = {"sfx/finish"};
    pin.DefinedColor = colour;
    pin.PinText = &text;
    pin.set_spread({board::kSpreadScale, board::kSpreadShift});
    // Lit, it takes the keyboard's focus, and its number key (1 to 4) picks it.
    auto& key = token.add<engine::Focusable>();
    key.available = [&pin] { return pin.marker_shown(); };
    key.number = number;
    token.set_active(false);
    return token;
}

struct World {
    GameObject* die = nullptr;
    game::DiceBase* controller = nullptr;
    GameObject* real_decoration = nullptr;
    engine::ParticleSystem *six = nullptr, *explosion = nullptr, *finish = nullptr;
};

// The camera, and the board over the hub's theme picture, dimmed, over the whole screen.
void add_view(engine::Scene& scene) {
    GameObject& camera = scene.create("Main Camera");
    camera.add<engine::Camera>(kViewHalfHeight);
    camera.transform().set_position({board::kCentre.x, board::kCentre.y, -10});
    camera.transform().set_local_rotation(kViewTurn);

    GameObject& backdrop = scene.create("Backdrop");
    backdrop.transform().set_position({board::kCentre.x, board::kCentre.y, 0});
    backdrop.transform().set_local_rotation(kViewTurn);
    int theme = scene.engine().has_store() ? scene.engine().store().get_int("Theme") : 0;
    const float view_height = 2 * kViewHalfHeight;
    auto& picture = backdrop.add<SpriteRenderer>(Sprite{"bg/" + std::to_string(std::clamp(theme, 0, 7))},
                                                 Vec2{view_height * 16 / 9, view_height}, kBackdropOrder);
    picture.color = {0.42f, 0.42f, 0.5f, 1};

    GameObject& board_object = scene.create("Board");
    board_object.transform().set_position(board::kCentre);
    board_object.transform().set_local_rotation(kViewTurn);
    board_object.add<SpriteRenderer>(Sprite{"board/turned"}, Vec2{board::kBoardSize, board::kBoardSize}, kBoardOrder);
}

// The size of a die's decoration, in the die's own units.
constexpr float kHalo = 1.0f / kDieScale;

// The die and its turn controller, where the first seat rolls; the tokens are wired to it.
game::DiceBase& add_die(engine::Scene& scene, const MatchMode& mode, World& w) {
    GameObject& die = scene.create("Dice");
    die.transform().set_position(mode.seats.front().die);
    die.transform().set_local_scale({kDieScale, kDieScale, kDieScale});
    die.transform().set_local_rotation(kViewTurn);
    auto& face = die.add<SpriteRenderer>(Sprite{"dice/1"}, Vec2{kDieSize / kDieScale, kDieSize / kDieScale}, kDieOrder);
    die.add<engine::Collider>(Vec2{1, 1}, engine::Taps::Receive);
    auto& tumble = die.add<engine::Animator>();
    for (int i = 0; i < 6; ++i) tumble.frames.push_back(Sprite{"dice/tumble/" + std::to_string(i)});
    tumble.set_enabled(false);
    auto& die_audio = die.add<engine::AudioSource>();
    game::DiceBase& dice = mode.add_controller(die);
    dice.spriteRenderer = &face;
    dice.animator = &tumble;
    dice.AudioSource = &die_audio;
    dice.DiceRollingclip = {"sfx/roll"};
    dice.TurnChangeClip = {"sfx/turn"};
    dice.Array.push_back(Sprite{});  // no face for 0
    for (int v = 1; v <= 6; ++v) dice.Array.push_back(Sprite{"dice/" + std::to_string(v)});
    // The keyboard's focus goes to the die when it may be rolled, and Space rolls it wherever the
    // focus is: a press that is a tap on it.
    auto& key = die.add<engine::Focusable>();
    key.available = [&dice] { return dice.takes_roll(); };
    key.shortcut = engine::Key::Space;
    w.die = &die;
    w.controller = &dice;

    GameObject& real_deco = die.add_child("RealDice");
    real_deco.add<SpriteRenderer>(Sprite{"dicedeco/real"}, Vec2{kHalo, kHalo}, kDecorationOrder);
    dice.RealDice = &real_deco;
    return dice;
}

// The effects are turned as the camera is, so the capture's debris falls and the finish's
// sparkles rise on the screen.
void add_effects(engine::Scene& scene, game::DiceBase& dice, World& w) {
    GameObject& six = scene.create("explode_2");
    w.six = &six.add<engine::ParticleSystem>(engine::Effect::SixBurst);
    six.transform().set_position(w.die->transform().position());
    six.transform().set_local_rotation(kViewTurn);
    dice.particlesfor6 = w.six;

    GameObject& explosion_object = scene.create("explosion");
    w.explosion = &explosion_object.add<engine::ParticleSystem>(engine::Effect::Explosion);
    explosion_object.transform().set_local_rotation(kViewTurn);
    explosion_object.set_active(false);
    GameObject& finish_object = scene.create("PinClearPartical");
    finish_object.transform().set_position(board::kCentre);
    finish_object.transform().set_local_rotation(kViewTurn);
    w.finish = &finish_object.add<engine::ParticleSystem>(engine::Effect::Sparkle);
    finish_object.set_active(false);
}

// Per seat: its path, its die decoration, its turn arrow, its four tokens.
void add_seats(engine::Scene& scene, const MatchMode& mode, GameObject& die, game::DiceBase& dice) {
    GameObject& tokens = scene.create("Tokens");
    for (const game::match::SeatFields& seat : dice.seat_fields()) {
        const std::string colour = seat.place->colour;
        GameObject& path = board::add_path(scene, title_case(colour) + "Path", board::colour_of(colour));

        GameObject& deco = die.add_child(title_case(colour) + "Dice");
        deco.add<SpriteRenderer>(Sprite{"dicedeco/" + colour}, Vec2{kHalo * 1.1f, kHalo * 1.1f}, kDecorationOrder);
        deco.set_active(false);
        *seat.decoration = &deco;

        GameObject& head = scene.create(title_case(colour) + "head");
        head.transform().set_position(arrow_position(colour));
        head.transform().set_local_rotation(kViewTurn);
        if (arrow_points_up(colour)) head.transform().set_local_scale({1, -1, 1});
        head.add<SpriteRenderer>(Sprite{"arrow/" + colour}, Vec2{0.45f, 0.45f}, kArrowOrder);
        head.set_active(false);
        *seat.head = &head;

        for (int n = 1; n <= 4; ++n) *seat.pins[static_cast<std::size_t>(n - 1)] = &add_token(tokens, mode, colour, n, path, die);
    }
}

World build_world(engine::Scene& scene, const MatchMode& mode) {
    World w;
    add_view(scene);
    game::DiceBase& dice = add_die(scene, mode, w);
    add_effects(scene, dice, w);
    add_seats(scene, mode, *w.die, dice);
    return w;
}

// [SECTION] Screen

void build_screen(engine::Scene& scene, const MatchMode& mode, BoardRefs& refs) {
    game::DiceBase& dice = *refs.controller;
    GameObject& canvas = scene.create("MatchCanvas");
    // The board's furniture stands where the board puts it, in every language.
    canvas.add<engine::Canvas>(0).mirrors = false;
    canvas.add<RectTransform>();
    canvas.add<ToastPlacement>();
    refs.canvas = &canvas;

    for (const game::match::SeatFields& seat : dice.seat_fields()) {
        const std::string colour = seat.place->colour;
        GameObject& panel = screen_element(canvas, title_case(colour) + "player", seat_panel_position(colour), kSeatPanelSize);
        panel.get<RectTransform>()->set_pivot(kSeatPanelPivot);
        add_image(panel, "seat/" + colour);
        add_plate(panel, colour);
        auto& highlight = panel.add<game::SeatHighlight>();
        highlight.Controller = &dice;
        highlight.Colour = colour;
        panel.set_active(false);
        *seat.panel = &panel;
    }
    GameObject& timer = screen_element(canvas, "TimerImage", seat_panel_position(mode.seats.front().colour), {140, 140});
    Image& timer_image = add_image(timer, "timer");
    timer_image.fill_method = engine::FillMethod::Radial360;
    dice.TimerImage = &timer_image;

    GameObject& hud = screen_element(canvas, "MatchHud", {0, 0}, {1920, 1080});
    hud.transform().set_local_scale({kHudScale, kHudScale, 1});
    hud.transform().set_local_rotation(kHudTurn);
    refs.hud = &hud;
    GameObject& record = screen_element(hud, "DatabaseImage", mode.seats.front().record, {300, 110});
    record.transform().set_local_rotation(-kHudTurn);
    record.transform().set_local_scale({kRecordScale / kHudScale, kRecordScale / kHudScale, 1});
    auto& back = record.add<game::RecordBack>();
    back.Back = &add_image(record, "record/back");
    GameObject** slots[] = {&dice.DiceImage1, &dice.DiceImage2, &dice.DiceImage3};
    for (int s = 0; s < 3; ++s) {
        GameObject& slot = screen_element(record, "DiceImage" + std::to_string(s + 1), {-95.0f + 95.0f * s, 0}, {80, 80});
        add_image(slot, "dice/1");
        slot.set_active(false);
        *slots[s] = &slot;
        back.Slots.push_back(&slot);
    }
    dice.DatabaseImage = &record;

    GameObject& corners = screen_element(canvas, "MatchCorners", {0, 0}, {1920, 1080});
    corners.transform().set_local_scale({kFlashScale, kFlashScale, 1});
    corners.transform().set_local_rotation(kHudTurn);
    refs.corners = &corners;

    // The message of a missed turn, a ribbon banner where the notices of a capture and an extra
    // turn show, its text over the ribbon's band.
    GameObject& quick = screen_element(canvas, "QuickPanel", {0, 160}, {820, 170});
    add_image(quick, "notice/banner");
    Text& message = screen_element(quick, "Message", {0, 12}, {620, 110}).add<Text>("", 52);
    message.bold = true;
    quick.set_active(false);
    dice.QuickPanel = &quick;

    // A ribbon with its words over it, where the picture leaves room for them.
    auto notice = [&](const std::string& name, const std::string& picture, const engine::Message& words) {
        GameObject& o = screen_element(canvas, name, {0, 160}, {520, 150});
        add_image(o, picture);
        Text& text = screen_element(o, "Caption", {0, 4}, {322, 50}).add<Text>("", 38);
        text.bold = true;
        text.show(words);
        o.set_active(false);
        return &o;
    };
    GameObject* extra = notice("ExtraTurn", "notice/extra", engine::msg("EXTRA TURN"));
    GameObject* killed = notice("Pinkilled", "notice/killed", engine::msg("TOKEN KILLED"));
    refs.winning_panel = &add_end_panel(canvas, "WinningPanel", "panel/win", {},
                                        engine::msg("+{coins} COINS").arg("coins", std::to_string(mode.prize)), mode.prize);
    for (game::PinBase* pin : dice.all_tokens()) {
        pin->ExtraTurn = extra;
        pin->Pinkilled = killed;
        pin->WinningPanel = refs.winning_panel;
    }
}

}  // namespace

GameObject& add_two_seat_parts(const BoardRefs& board, game::TwoSeatDice& dice, const engine::Message& lose_title) {
    GameObject& blocker = board.canvas->add_child("DontClickPanel");
    blocker.add<RectTransform>(RectTransform::Stretch{});
    blocker.add<Image>(Sprite{}, engine::Color{0, 0, 0, 0});  // takes every tap, shows nothing
    blocker.set_active(false);
    dice.DontClickPanel = &blocker;

    if (GameObject* title = board.winning_panel->child("WinnerText")) title->require<Text>().show(engine::msg("YOU WIN"));
    board.winning_panel->set_as_last_sibling();
    GameObject& lose = add_end_panel(*board.canvas, "LosePanel", "panel/lose", lose_title, engine::msg("Better luck next time"));
    for (game::PinBase* pin : dice.all_tokens()) static_cast<game::TwoSeatPin*>(pin)->LosePanel = &lose;
    return lose;
}

void upright_in_corners(GameObject& element) { element.transform().set_local_rotation(-kHudTurn); }

BoardRefs build_board(engine::Scene& scene, const MatchMode& mode) {
    World world = build_world(scene, mode);
    BoardRefs refs;
    refs.die = world.die;
    refs.controller = world.controller;
    build_screen(scene, mode, refs);

    for (game::PinBase* pin : refs.controller->all_tokens()) {
        pin->explosion = world.explosion;
        pin->PinClearPartical = world.finish;
    }
    return refs;
}

}  // namespace scenes
