// The match screen as it is drawn, in the three match scenes and at the window sizes we ship for:
// the board fills most of the screen's height; each seat's die, with its halo, and its record
// display lie inside the window, clear of the board and of each other, the display beside its die;
// the screen's furniture (seat panels, the player's place, the balance, the buttons) stays off the
// board and off the dice; the turned board picture lies as the world does; and a tap where a
// token or the die is drawn reaches it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art/art.hpp"
#include "engine/runtime/backend.hpp"
#include "engine/gfx/camera.hpp"
#include "engine/runtime/scene_drawer.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/gfx/viewport.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/focus.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/hub/hub_fixture.hpp"
#include "game/match/dice_base.hpp"
#include "game/match/pin_base.hpp"
#include "game/match/seat_highlight.hpp"
#include "scenes/scenes.hpp"
#include "support/layout_check.hpp"
#include "support/screen_pixels.hpp"

namespace {

using engine::DrawItem;
using engine::Rect;

struct Size {
    int w, h;
};
constexpr Size kSizes[] = {{640, 360}, {1280, 720}, {1920, 1080}};

struct Mode {
    const char* scene;
    std::vector<const char*> furniture;  // screen elements that must stay off the board and the dice (shown or not)
};
const Mode kModes[] = {
    {"PlayerScene", {"PlayerPlace", "Coins", "PauseButton", "AutoPlayToggle"}},
    {"ComputerPlay", {"PlayerPlace", "Coins", "PauseButton"}},
    {"OnlinePlayer", {"PlayerPlace", "Coins", "PauseButton", "EmojiButton", "EmojiBubble"}},
};

bool overlap(const Rect& a, const Rect& b) { return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h; }
bool inside(const Rect& outer, const Rect& r) {
    return r.x >= outer.x && r.y >= outer.y && r.x + r.w <= outer.x + outer.w && r.y + r.h <= outer.y + outer.h;
}
// The halo behind a die is a disc: the distance from its edge to a box (negative when they overlap).
struct Disc {
    engine::Vec2 centre;
    float radius;
};
Disc disc_in(const Rect& r) { return {r.center(), std::min(r.w, r.h) / 2}; }
float gap(const Disc& d, const Rect& b) {
    float dx = std::max({0.0f, b.x - d.centre.x, d.centre.x - (b.x + b.w)});
    float dy = std::max({0.0f, b.y - d.centre.y, d.centre.y - (b.y + b.h)});
    return std::hypot(dx, dy) - d.radius;
}
std::string str(const Rect& r) {
    return "(" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.w)) + "x" +
           std::to_string(int(r.h)) + ")";
}

// The box an item covers on the screen, turned as it is drawn.
Rect drawn_box(const DrawItem& item) {
    float t = engine::deg_to_rad(item.angle), c = std::fabs(std::cos(t)), s = std::fabs(std::sin(t));
    float w = item.dst.w * c + item.dst.h * s, h = item.dst.w * s + item.dst.h * c;
    engine::Vec2 m = item.dst.center();
    return {m.x - w / 2, m.y - h / 2, w, h};
}

class Layout : public testing_support::HubFixture {
public:
    explicit Layout(const Mode& mode) {
        scenes::register_all_scenes(engine.scenes());
        engine.classes().reset_all();
        store.set_string("username", "Ada");
        engine.scenes().load_now(mode.scene);
        frames(1);
    }
    ~Layout() { engine.classes().reset_all(); }

    game::DiceBase& dice() { return get("Dice").require<game::DiceBase>(); }

    // The frame's drawing at a window size.
    const engine::DrawList& draw(const engine::Viewport& vp) {
        m_drawer.build(engine, vp, m_list);
        return m_list;
    }
    // Where the frame draws the picture of `sprite` (a sprite renderer's or an image's).
    const DrawItem* item_of(const engine::Sprite& sprite) const {
        for (const DrawItem& item : m_list.items)
            if (item.text == &sprite.name) return &item;
        return nullptr;
    }
    Rect drawn(engine::GameObject& o) {
        const engine::Sprite* sprite = nullptr;
        if (auto* sr = o.get<engine::SpriteRenderer>()) sprite = &sr->sprite;
        else sprite = &o.require<engine::Image>().sprite;
        const DrawItem* item = item_of(*sprite);
        EXPECT_NE(item, nullptr) << o.name() << " is not drawn";
        return item ? drawn_box(*item) : Rect{};
    }

private:
    engine::SceneDrawer m_drawer;
    engine::DrawList m_list;
};

// Every seat's die with its halo and its record display, where the turn puts them, at every size:
// inside the window, off the board, apart, and the display beside its die. The board is at least
// 85 % of the window's height. The furniture, with every seat panel grown as in its turn, stays
// inside the window and off the board, the dice and the displays.
TEST(MatchLayout, TheBoardFillsTheHeightAndEverySeatsDieAndDisplaySitBesideIt) {
    for (const Mode& mode : kModes) {
        Layout f(mode);
        game::DiceBase& dice = f.dice();
        engine::GameObject& die = f.get("Dice");
        engine::GameObject& record = *dice.DatabaseImage;
        for (engine::GameObject* slot : {dice.DiceImage1, dice.DiceImage2, dice.DiceImage3}) slot->set_active(true);
        f.frames(1);  // the display's back shows with its slots
        for (const auto& seat : dice.seat_fields())
            (*seat.panel)->transform().set_local_scale({game::SeatHighlight::kInTurnScale, game::SeatHighlight::kInTurnScale, 1});

        for (Size size : kSizes) {
            const engine::Viewport vp = engine::letterbox(size.w, size.h, f.engine.screen_size());
            const Rect window{0, 0, float(size.w), float(size.h)};
            const std::string at = std::string(mode.scene) + " at " + std::to_string(size.w) + "x" + std::to_string(size.h);
            std::vector<Disc> halos;
            std::vector<Rect> displays;
            for (const auto& seat : dice.seat_fields()) {
                const std::string where = at + ", " + seat.place->colour;
                die.transform().set_position(seat.place->die);
                record.require<engine::RectTransform>().set_anchored_position(seat.place->record);
                for (const auto& other : dice.seat_fields()) (*other.decoration)->set_active(other.decoration == seat.decoration);
                f.draw(vp);

                Rect board = f.drawn(f.get("Board"));
                EXPECT_GE(board.h, 0.85f * size.h) << where << ": the board " << str(board);
                EXPECT_TRUE(inside(window, board)) << where;
                Rect halo_box = f.drawn(**seat.decoration), face = f.drawn(die), shown = f.drawn(record);
                const Disc halo = disc_in(halo_box);
                EXPECT_TRUE(inside(halo_box, face)) << where;
                for (const Rect& r : {halo_box, shown}) {
                    EXPECT_TRUE(inside(window, r)) << where << ": " << str(r) << " leaves the window";
                    EXPECT_FALSE(overlap(board, r)) << where << ": " << str(r) << " covers the board " << str(board);
                }
                EXPECT_GT(gap(halo, shown), 0) << where << ": the display " << str(shown) << " covers the die " << str(halo_box);
                EXPECT_LT(gap(halo, shown), 0.08f * size.h) << where << ": the display " << str(shown) << " is not beside its die "
                                                           << str(halo_box);
                halos.push_back(halo);
                displays.push_back(shown);
            }
            const Rect board = f.drawn(f.get("Board"));
            std::vector<engine::GameObject*> furniture;
            for (const char* name : mode.furniture) furniture.push_back(&f.get(name));
            for (const auto& seat : dice.seat_fields())
                if ((*seat.panel)->active_self()) furniture.push_back(*seat.panel);
            for (engine::GameObject* o : furniture) {
                Rect r = vp.to_pixel_rect(o->require<engine::RectTransform>().screen_rect());
                const std::string where = at + ", " + o->name() + " " + str(r);
                EXPECT_TRUE(inside(window, r)) << where << " leaves the window";
                EXPECT_FALSE(overlap(board, r)) << where << " covers the board";
                for (const Disc& d : halos) EXPECT_GT(gap(d, r), 0) << where << " covers a die's halo";
                for (const Rect& d : displays) EXPECT_FALSE(overlap(d, r)) << where << " covers a record display " << str(d);
            }
        }
    }
}

// A toast in the match (the entry fee's, as it starts) shows beside the board, inside the window,
// not over the board's lower arm where a toast shows on other screens.
TEST(MatchLayout, AToastShowsBesideTheBoard) {
    for (const Mode& mode : kModes) {
        Layout f(mode);
        f.engine.toasts().show("300 Coins Deducted");
        f.run(0.3);  // faded in
        for (Size size : kSizes) {
            const engine::Viewport vp = engine::letterbox(size.w, size.h, f.engine.screen_size());
            const std::string at = std::string(mode.scene) + " at " + std::to_string(size.w) + "x" + std::to_string(size.h);
            const engine::DrawList& list = f.draw(vp);
            const DrawItem* toast = nullptr;
            for (const DrawItem& item : list.items)
                if (item.op == engine::DrawOp::Toast) toast = &item;
            ASSERT_NE(toast, nullptr) << at;
            layout_check::Raster raster(size.w, size.h);
            ASSERT_TRUE(raster.ok());
            const engine::PixelRect box = raster.coverage(*toast, vp, raster.window()).box(0.5f);
            ASSERT_FALSE(box.empty()) << at;
            const Rect shown{float(box.x), float(box.y), float(box.w), float(box.h)};
            const Rect board = f.drawn(f.get("Board"));
            EXPECT_FALSE(overlap(board, shown)) << at << ": the toast " << str(shown) << " covers the board " << str(board);
            EXPECT_TRUE(inside({0, 0, float(size.w), float(size.h)}, shown)) << at << ": the toast " << str(shown);
        }
    }
}

// The board's picture is turned as the view is: the colour of every seat's home column lies under
// the squares of that colour's path, as the tokens walk them. And the board, the tokens and the die
// at rest are drawn unturned, so no paint turns their pictures.
TEST(MatchLayout, TheTurnedBoardLiesAsTheWorldDoesAndReadsUpright) {
    Layout f(kModes[0]);
    auto backend = engine::make_offscreen_backend(1280, 720);
    ASSERT_TRUE(backend && backend->open(f.engine));
    testing_support::ShotFile shot("match_layout_board");
    f.run(3.5);  // the cover is gone
    const testing_support::Pixels pixels = testing_support::capture(*backend, shot.path);
    const engine::Viewport vp = engine::letterbox(1280, 720, f.engine.screen_size());
    const engine::Camera& camera = *f.engine.main_camera();

    struct Home {
        const char* path;
        int r, g, b;  // the colour's main channel is high, the others' order tells them apart
    };
    auto hue = [](std::uint32_t p) { return std::array<int, 3>{int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)}; };
    for (const char* colour : {"Yellow", "Green", "Red", "Blue"}) {
        engine::GameObject& path = f.get(std::string(colour) + "Path");
        for (int square : {52, 53, 54}) {  // the home column, where no token stands yet
            engine::Vec2 p = vp.to_pixels(camera.world_to_screen(path.child(std::size_t(square))->transform().position(), f.engine.screen_size()));
            auto [r, g, b] = hue(pixels.at(int(p.x), int(p.y)));
            const std::string where = std::string(colour) + " square " + std::to_string(square) + " rgb " + std::to_string(r) +
                                      "," + std::to_string(g) + "," + std::to_string(b);
            if (std::string(colour) == "Yellow") { EXPECT_TRUE(r > 180 && g > 140 && b < 100) << where; }
            if (std::string(colour) == "Green") { EXPECT_TRUE(g > r + 40 && g > b + 40) << where; }
            if (std::string(colour) == "Red") { EXPECT_TRUE(r > g + 80 && r > b + 80) << where; }
            if (std::string(colour) == "Blue") { EXPECT_TRUE(b > r + 60 && b > g + 20) << where; }
        }
    }

    f.draw(vp);
    std::vector<engine::GameObject*> upright{&f.get("Board"), &f.get("Dice"), &f.get("Backdrop")};
    for (game::PinBase* pin : f.dice().all_tokens())
        if (pin->object().active_in_scene()) upright.push_back(&pin->object());
    for (engine::GameObject* o : upright) {
        const DrawItem* item = f.item_of(o->require<engine::SpriteRenderer>().sprite);
        ASSERT_NE(item, nullptr) << o->name();
        EXPECT_EQ(item->angle, 0) << o->name();
    }
}

// Taps find a screen element by its unturned rectangle, so what the parents turned with the world
// hold (the record display, the auto-play flash) takes none: it would swallow taps where it is not
// drawn, over another seat's base.
TEST(MatchLayout, NothingTurnedWithTheWorldTakesTaps) {
    for (const Mode& mode : kModes) {
        Layout f(mode);
        for (const char* turned : {"MatchHud", "MatchCorners"}) {
            auto check = [&](auto& self, engine::GameObject& o) -> void {
                for (const auto& c : o.components()) EXPECT_FALSE(c->takes_taps()) << mode.scene << ": " << o.name() << " in " << turned;
                for (std::size_t i = 0; i < o.child_count(); ++i) self(self, *o.child(i));
            };
            check(check, f.get(turned));
        }
    }
}

// A tap where a token or the die is drawn reaches it, in every mode, through the turned view.
TEST(MatchLayout, ATapWhereATokenOrTheDieIsDrawnReachesIt) {
    for (const Mode& mode : kModes) {
        Layout f(mode);
        const engine::Viewport vp = engine::letterbox(1280, 720, f.engine.screen_size());
        f.draw(vp);
        std::vector<engine::GameObject*> targets{&f.get("Dice")};
        for (game::PinBase* pin : f.dice().all_tokens())
            if (pin->object().active_in_scene()) targets.push_back(&pin->object());
        for (engine::GameObject* o : targets) {
            const DrawItem* item = f.item_of(o->require<engine::SpriteRenderer>().sprite);
            ASSERT_NE(item, nullptr) << mode.scene << " " << o->name();
            engine::Vec2 at = vp.to_logical(item->dst.center());
            engine::Vec3 w = f.engine.main_camera()->screen_to_world(at, f.engine.screen_size());
            engine::Collider* hit = f.engine.physics().hit({w.x, w.y});
            ASSERT_NE(hit, nullptr) << mode.scene << " " << o->name();
            EXPECT_EQ(&hit->object(), o) << mode.scene << " " << o->name() << " hit " << hit->object().name();
        }
    }
}

// The keyboard's focus ring round the die where each seat rolls, round every token in its base and
// round the pause button: drawn round what it marks and inside the window, at every size.
TEST(MatchLayout, TheFocusRingFramesTheDieTheTokensAndThePauseButtonInsideTheWindow) {
    for (const Mode& mode : kModes) {
        Layout f(mode);
        game::DiceBase& dice = f.dice();
        engine::GameObject& die = f.get("Dice");
        for (Size size : kSizes) {
            const engine::Viewport vp = engine::letterbox(size.w, size.h, f.engine.screen_size());
            const Rect window{0, 0, float(size.w), float(size.h)};
            auto check = [&](engine::GameObject& o, const std::string& where) {
                f.engine.focus().set(&o);
                const engine::DrawList& list = f.draw(vp);
                const DrawItem* ring = nullptr;
                for (const DrawItem& item : list.items)
                    if (item.text && *item.text == "ui/focus") ring = &item;
                ASSERT_NE(ring, nullptr) << where << ": no ring";
                Rect framed = drawn_box(*ring);
                Rect marked = o.get<engine::RectTransform>() ? vp.to_pixel_rect(o.get<engine::RectTransform>()->screen_rect())
                                                              : f.drawn(o);
                EXPECT_TRUE(inside(window, framed)) << where << ": the ring " << str(framed) << " leaves the window";
                EXPECT_TRUE(inside(framed, marked)) << where << ": the ring " << str(framed) << " does not frame " << str(marked);
            };
            const std::string at = std::string(mode.scene) + " at " + std::to_string(size.w) + "x" + std::to_string(size.h);
            for (const auto& seat : dice.seat_fields()) {
                die.transform().set_position(seat.place->die);
                check(die, at + ", the die of " + seat.place->colour);
            }
            for (game::PinBase* pin : dice.all_tokens())
                if (pin->object().active_in_scene()) check(pin->object(), at + ", " + pin->object().name());
            check(f.get("PauseButton"), at + ", the pause button");
        }
    }
}

}  // namespace
