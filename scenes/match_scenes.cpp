// Scene "PlayerScene", the pass-and-play match.
//
// Sections: world (camera, board, paths, tokens, die, arrows, effects), screen (seat panels, turn
// timer, the HUD with the record display and auto-play button, message panel, notices, winning
// panel), wiring of the turn controller and the tokens, registration.
//
// World units: the board is centred at (0, 1) with cells of board::kCell; the camera (orthographic,
// half-height 5) looks at it from (0, 1, -10). Screen: a 1920 x 1080 canvas; the record display and
// the auto-play button are anchored inside "MatchHud", centred and scaled so that their per-seat
// positions land beside the die of their seat.

#include "scenes/match_scenes.hpp"

#include <array>
#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/gfx/animator.hpp"
#include "engine/gfx/camera.hpp"
#include "engine/gfx/particle_system.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/physics/collider.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/match/Dice.hpp"
#include "game/match/Pins.hpp"
#include "scenes/board_geometry.hpp"
#include "scenes/scenes.hpp"

namespace scenes {

using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Sprite;
using engine::SpriteRenderer;
using engine::Text;
using engine::Vec2;
using engine::Vec3;

namespace {

MatchPanelsHook& panels_hook() {
    static MatchPanelsHook hook;
    return hook;
}

constexpr const char* kColours[] = {"YELLOW", "RED", "GREEN", "BLUE"};
std::string title_case(const std::string& colour) {  // "YELLOW" -> "Yellow"
    std::string s = colour;
    for (std::size_t i = 1; i < s.size(); ++i) s[i] = static_cast<char>(s[i] - 'A' + 'a');
    return s;
}

// Drawing orders of the world.
constexpr int kBoardOrder = -10;
constexpr int kDecorationOrder = 1;
constexpr int kDieOrder = 2;
constexpr int kArrowOrder = 3;
constexpr int kTokenOrder = 5;
constexpr int kMarkerOrder = 6;

constexpr float kHudScale = 0.71f;
constexpr float kDieScale = 0.58f;
constexpr float kDieSize = 0.42f;  // world units across, at the die's scale

// Turn arrows beside each seat's die position, pointing at it.
Vec3 arrow_position(const std::string& colour) {
    if (colour == "YELLOW") return {-2.0f, -3.5f, 0};
    if (colour == "GREEN") return {-2.0f, 5.5f, 0};
    if (colour == "RED") return {1.98f, 5.5f, 0};
    return {2.0f, -3.5f, 0};
}
// Seat panels at the sides of the board, by the seat's corner.
// A seat panel's position is its pivot, the round place at its left end where the turn timer
// sits, so that the timer, which is moved to the panel's position, never covers the seat's name.
constexpr Vec2 kSeatPanelSize{380, 170};
constexpr Vec2 kSeatPanelPivot{0.23f, 0.5f};
Vec2 seat_panel_position(const std::string& colour) {
    const float left = -790 + kSeatPanelPivot.x * kSeatPanelSize.x, right = 410 + kSeatPanelPivot.x * kSeatPanelSize.x;
    if (colour == "YELLOW") return {left, -300};
    if (colour == "GREEN") return {left, 330};
    if (colour == "RED") return {right, 330};
    return {right, -300};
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

// [SECTION] World

GameObject& add_token(GameObject& parent, const std::string& colour, int number, GameObject& path, GameObject& die) {
    art::Colour c = board::colour_of(colour);
    GameObject& token = parent.add_child(title_case(colour) + "Pin" + std::to_string(number));
    art::Cell spot = art::base_spots(c)[static_cast<std::size_t>(number - 1)];
    token.transform().set_local_position(board::to_world(spot, board::kTokenZ));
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

    GameObject& label = token.add_child("Count");
    auto& text = label.add<Text>("", 26, engine::Color{1, 1, 1, 1});
    text.bold = true;

    auto& pin = token.add<game::Pins>();
    pin.Path = &path;
    pin.Roll = &die;
    pin.source = &source;
    pin.PinMove = {"sfx/step"};
    pin.PinDie = {"sfx/capture"};
    pin.PinComplete = {"sfx/finish"};
    pin.DefinedColor = colour;
    pin.PinText = &text;
    token.set_active(false);
    return token;
}

}  // namespace

MatchSceneRefs build_player_scene(engine::Scene& scene) {
    MatchSceneRefs refs;

    GameObject& camera = scene.create("Main Camera");
    camera.add<engine::Camera>(5.0f);
    camera.transform().set_position({board::kCentre.x, board::kCentre.y, -10});

    GameObject& board_object = scene.create("Board");
    board_object.transform().set_position(board::kCentre);
    board_object.add<SpriteRenderer>(Sprite{"board"}, Vec2{board::kBoardSize, board::kBoardSize}, kBoardOrder);

    std::array<GameObject*, 4> paths{};
    for (std::size_t i = 0; i < 4; ++i)
        paths[i] = &board::add_path(scene, title_case(kColours[i]) + "Path", board::colour_of(kColours[i]));

    // The die and its turn controller; the tokens are wired to it below.
    GameObject& die = scene.create("Dice");
    die.transform().set_position({-1.42f, -3.5f, 0});
    die.transform().set_local_scale({kDieScale, kDieScale, kDieScale});
    auto& face = die.add<SpriteRenderer>(Sprite{"dice/1"}, Vec2{kDieSize / kDieScale, kDieSize / kDieScale}, kDieOrder);
    die.add<engine::Collider>(Vec2{1, 1}, engine::Taps::Receive);
    auto& tumble = die.add<engine::Animator>();
    for (int i = 0; i < 6; ++i) tumble.frames.push_back(Sprite{"dice/tumble/" + std::to_string(i)});
    tumble.set_enabled(false);
    auto& die_audio = die.add<engine::AudioSource>();
    auto& dice = die.add<game::Dice>();
    refs.die = &die;
    refs.dice = &dice;

    const float halo = 1.0f / kDieScale;
    GameObject& real_deco = die.add_child("RealDice");
    real_deco.add<SpriteRenderer>(Sprite{"dicedeco/real"}, Vec2{halo, halo}, kDecorationOrder);
    std::array<GameObject*, 4> decorations{};
    for (std::size_t i = 0; i < 4; ++i) {
        GameObject& deco = die.add_child(title_case(kColours[i]) + "Dice");
        deco.add<SpriteRenderer>(Sprite{std::string("dicedeco/") + kColours[i]}, Vec2{halo * 1.25f, halo * 1.25f}, kDecorationOrder);
        deco.set_active(false);
        decorations[i] = &deco;
    }

    std::array<GameObject*, 4> heads{};
    for (std::size_t i = 0; i < 4; ++i) {
        GameObject& head = scene.create(title_case(kColours[i]) + "head");
        head.transform().set_position(arrow_position(kColours[i]));
        head.add<SpriteRenderer>(Sprite{std::string("arrow/") + kColours[i]}, Vec2{0.45f, 0.45f}, kArrowOrder);
        head.set_active(false);
        heads[i] = &head;
    }

    GameObject& six = scene.create("explode_2");
    auto& six_effect = six.add<engine::ParticleSystem>(engine::Effect::SixBurst);
    six.transform().set_position(die.transform().position());

    GameObject& explosion_object = scene.create("explosion");
    auto& explosion = explosion_object.add<engine::ParticleSystem>(engine::Effect::Explosion);
    explosion_object.set_active(false);
    GameObject& finish_object = scene.create("PinClearPartical");
    finish_object.transform().set_position(board::kCentre);
    auto& finish_effect = finish_object.add<engine::ParticleSystem>(engine::Effect::Sparkle);
    finish_object.set_active(false);

    GameObject& tokens = scene.create("Tokens");
    std::array<std::array<GameObject*, 4>, 4> pins{};
    for (std::size_t i = 0; i < 4; ++i)
        for (int n = 1; n <= 4; ++n) pins[i][static_cast<std::size_t>(n - 1)] = &add_token(tokens, kColours[i], n, *paths[i], die);

    // [SECTION] Screen

    GameObject& canvas = scene.create("MatchCanvas");
    canvas.add<engine::Canvas>(0);
    canvas.add<RectTransform>();
    refs.canvas = &canvas;

    std::array<GameObject*, 4> seat_panels{};
    for (std::size_t i = 0; i < 4; ++i) {
        GameObject& panel = screen_element(canvas, title_case(kColours[i]) + "player", seat_panel_position(kColours[i]), kSeatPanelSize);
        panel.get<RectTransform>()->set_pivot(kSeatPanelPivot);
        add_image(panel, std::string("seat/") + kColours[i]);
        GameObject& name = screen_element(panel, "SeatName", {80, 0}, {200, 60});
        name.add<Text>(kColours[i], 38).bold = true;
        panel.set_active(false);
        seat_panels[i] = &panel;
    }
    GameObject& timer = screen_element(canvas, "TimerImage", seat_panel_position("YELLOW"), {140, 140});
    Image& timer_image = add_image(timer, "timer");
    timer_image.fill_method = engine::FillMethod::Radial360;

    GameObject& hud = screen_element(canvas, "MatchHud", {0, 0}, {1920, 1080});
    hud.transform().set_local_scale({kHudScale, kHudScale, 1});
    refs.hud = &hud;
    GameObject& record = screen_element(hud, "DatabaseImage", {-200, -557}, {300, 110});
    add_image(record, "record/back");
    std::array<GameObject*, 3> slots{};
    for (int s = 0; s < 3; ++s) {
        GameObject& slot = screen_element(record, "DiceImage" + std::to_string(s + 1), {-95.0f + 95.0f * s, 0}, {80, 80});
        add_image(slot, "dice/1");
        slot.set_active(false);
        slots[static_cast<std::size_t>(s)] = &slot;
    }
    GameObject& auto_button = screen_element(hud, "AutoButtonPosition", {-420, -560}, {150, 150});
    add_image(auto_button, "button/auto", true);
    auto& auto_click = auto_button.add<engine::Button>();
    auto_click.on_click.add([&dice] { dice.AutoButtonClick(); });
    // The auto-play button shows only for a moment when a countdown runs out; this one stays.
    GameObject& toggle = screen_element(canvas, "AutoPlayToggle", {-800, 0}, {230, 90});
    add_image(toggle, "ui/button/green", true);
    screen_element(toggle, "Label", {0, 0}, {210, 60}).add<Text>("AUTO PLAY", 32).bold = true;
    toggle.add<engine::Button>().on_click.add([&dice] { dice.AutoButtonClick(); });

    GameObject& quick = screen_element(canvas, "QuickPanel", {0, 0}, {760, 170});
    add_image(quick, "panel/message");
    screen_element(quick, "Message", {0, 0}, {700, 120}).add<Text>("", 56);
    quick.set_active(false);

    GameObject& extra = screen_element(canvas, "ExtraTurn", {0, 160}, {520, 150});
    add_image(extra, "notice/extra");
    extra.set_active(false);
    GameObject& killed = screen_element(canvas, "Pinkilled", {0, 160}, {520, 150});
    add_image(killed, "notice/killed");
    killed.set_active(false);

    GameObject& win = canvas.add_child("WinningPanel");
    win.add<RectTransform>(RectTransform::Stretch{});
    add_image(win, "panel/win", true);  // covers the board and takes its taps
    // Under the picture's ribbon, in the panel's open middle.
    Text& winner = screen_element(win, "WinnerText", {0, -110}, {1200, 140}).add<Text>("", 84, engine::Color{1.0f, 0.82f, 0.25f, 1});
    winner.bold = true;
    screen_element(win, "PrizeText", {0, -220}, {800, 80}).add<Text>("+200 COINS", 52).bold = true;
    win.set_active(false);
    refs.winning_panel = &win;

    // [SECTION] Wiring

    dice.YellowPin1 = pins[0][0], dice.YellowPin2 = pins[0][1], dice.YellowPin3 = pins[0][2], dice.YellowPin4 = pins[0][3];
    dice.RedPin1 = pins[1][0], dice.RedPin2 = pins[1][1], dice.RedPin3 = pins[1][2], dice.RedPin4 = pins[1][3];
    dice.GreenPin1 = pins[2][0], dice.GreenPin2 = pins[2][1], dice.GreenPin3 = pins[2][2], dice.GreenPin4 = pins[2][3];
    dice.BluePin1 = pins[3][0], dice.BluePin2 = pins[3][1], dice.BluePin3 = pins[3][2], dice.BluePin4 = pins[3][3];
    dice.Yellowhead = heads[0], dice.Redhead = heads[1], dice.Greenhead = heads[2], dice.Bluehead = heads[3];
    dice.RealDice = &real_deco;
    dice.YellowDice = decorations[0], dice.RedDice = decorations[1], dice.GreenDice = decorations[2], dice.BlueDice = decorations[3];
    dice.Yellowplayer = seat_panels[0], dice.Redplayer = seat_panels[1], dice.Greenplayer = seat_panels[2],
    dice.Blueplayer = seat_panels[3];
    dice.particlesfor6 = &six_effect;
    dice.DatabaseImage = &record;
    dice.DiceImage1 = slots[0], dice.DiceImage2 = slots[1], dice.DiceImage3 = slots[2];
    dice.spriteRenderer = &face;
    dice.animator = &tumble;
    dice.Array.push_back(Sprite{});  // no face for 0
    for (int v = 1; v <= 6; ++v) dice.Array.push_back(Sprite{"dice/" + std::to_string(v)});
    dice.TimerImage = &timer_image;
    dice.AutoButtonPosition = &auto_button;
    dice.AudioSource = &die_audio;
    dice.DiceRollingclip = {"sfx/roll"};
    dice.TurnChangeClip = {"sfx/turn"};
    dice.QuickPanel = &quick;

    for (auto& colour_pins : pins)
        for (GameObject* token : colour_pins) {
            auto& pin = token->require<game::Pins>();
            pin.ExtraTurn = &extra;
            pin.Pinkilled = &killed;
            pin.WinningPanel = &win;
            pin.explosion = &explosion;
            pin.PinClearPartical = &finish_effect;
        }
    return refs;
}

void set_player_scene_panels(MatchPanelsHook hook) { panels_hook() = std::move(hook); }

// [SECTION] Registration

void register_match_scenes(engine::SceneManager& scenes) {
    game::Dice::register_class();
    scenes.register_scene("PlayerScene", [](engine::Scene& scene) {
        MatchSceneRefs refs = build_player_scene(scene);
        if (panels_hook()) panels_hook()(scene, refs);
    });
}

}  // namespace scenes
