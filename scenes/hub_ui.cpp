/*
 * Builds named screen elements under a parent object and returns the part a caller is likely to go
 * on with, a graphic, a button or an object. The larger pieces are put together from the small
 * ones, and these rest on two builders that give each new object its rectangle. Clicks are wired
 * separately: an operation is looked up by name once, while the scene is built, and the found call
 * is kept in the button's listener. The coin flight depends on children that the coin badge has
 * made, so the badge has to come first.
 */
#include "scenes/hub_ui.hpp"

#include <algorithm>

#include "engine/core/assert.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/reflect.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/hub/cover_panel.hpp"
#include "game/hub/coin_counter.hpp"
#include "game/hub/sound_controller.hpp"

namespace scenes::ui {

engine::GameObject& element(engine::GameObject& parent, const std::string& name, Vec2 pos, Vec2 size, Vec2 anchor) {
    engine::GameObject& o = parent.add_child(name);
    o.add<engine::RectTransform>(anchor, pos, size);
    return o;
}

engine::GameObject& stretch(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& o = parent.add_child(name);
    o.add<engine::RectTransform>(engine::RectTransform::Stretch{});
    return o;
}

// The sprite is fitted into size with its proportions kept, whatever the caller passes; one that
// should fill the box has to switch preserve_aspect off afterwards.
engine::Image& image(engine::GameObject& parent, const std::string& name, const std::string& sprite, Vec2 pos,
                     Vec2 size, Color color, bool blocks) {
    auto& img = element(parent, name, pos, size).add<engine::Image>(engine::Sprite{sprite}, color);
    img.raycast_target = blocks;
    img.preserve_aspect = true;
    return img;
}

engine::Text& text(engine::GameObject& parent, const std::string& name, const std::string& value, Vec2 pos,
                   Vec2 size, float font_size, Color color, bool bold) {
    auto& t = element(parent, name, pos, size).add<engine::Text>(value, font_size, color);
    t.bold = bold;
    return t;
}

engine::Text& text(engine::GameObject& parent, const std::string& name, const engine::Message& value, Vec2 pos,
                   Vec2 size, float font_size, Color color, bool bold) {
    // The explicit std::string selects the overload for plain data, which does the layout and
    // style; show then puts the message in.
    auto& t = text(parent, name, std::string(), pos, size, font_size, color, bold);
    t.show(value);
    return t;
}

engine::Button& button(engine::GameObject& parent, const std::string& name, const std::string& sprite, Vec2 pos,
                       Vec2 size) {
    // An empty message makes the full builder skip the caption, so such a button has no "Caption"
    // child.
    return button(parent, name, sprite, pos, size, engine::Message{});
}

engine::Button& button(engine::GameObject& parent, const std::string& name, const std::string& sprite, Vec2 pos,
                       Vec2 size, const engine::Message& caption, float font_size) {
    engine::GameObject& o = element(parent, name, pos, size);
    // The face is added directly and not through image(), which would let taps pass through it and
    // keep the sprite's proportions.
    o.add<engine::Image>(engine::Sprite{sprite});
    auto& b = o.add<engine::Button>();
    // The caption keeps off the face's trim (a twenty-eighth of its shorter side) by two fifths of
    // its letters' size, on one line: a longer translation is drawn smaller, not on the trim nor in
    // two lines.
    if (!caption.empty()) {
        // For a face of 440 by 120 with letters of 40, each side loses 120 / 28 + 16.8, about 21,
        // which leaves a width of about 398. The lower bound of half the face's width keeps the
        // caption from vanishing on small buttons with large letters.
        const float width = size.x - 2 * (std::min(size.x, size.y) / 28 + 0.42f * font_size);
        engine::Text& t = text(o, "Caption", caption, {0, 2}, {std::max(width, size.x / 2), size.y - 8}, font_size, kWhite, true);
        t.ellipsis = true;
        // Letters of 40 may shrink to 22 and no further.
        t.min_font_size = font_size * 0.55f;
    }
    return b;
}

engine::Button& icon_button(engine::GameObject& parent, const std::string& name, const std::string& icon, Vec2 pos,
                            float size, const std::string& face) {
    engine::GameObject& o = element(parent, name, pos, {size, size});
    o.add<engine::Image>(engine::Sprite{face});
    auto& b = o.add<engine::Button>();
    image(o, "Icon", icon, {0, 0}, {size * 0.62f, size * 0.62f});
    return b;
}

// Returns the inner frame, but it is the layer around it that is switched off. To show the panel,
// activate the layer, which is the frame's parent; activating the frame alone shows nothing.
engine::GameObject& modal(engine::GameObject& parent, const std::string& name, Vec2 size, const engine::Message& title) {
    engine::GameObject& layer = stretch(parent, name);
    layer.add<engine::Image>(engine::Sprite{}, kDim);  // takes every tap behind the panel
    engine::GameObject& panel = element(layer, "Frame", {0, 0}, size);
    panel.add<engine::Image>(engine::Sprite{"panel/generic"});
    // The title's box is 90 high and centred 115 below the top edge, so 70 units stay free above
    // it, and 120 on each side.
    text(panel, "Title", title, {0, size.y / 2 - 115}, {size.x - 240, 90}, 60, kGold, true);
    layer.set_active(false);
    return panel;
}

engine::GameObject& cover_panel(engine::GameObject& canvas) {
    engine::GameObject& c = stretch(canvas, "backgroundforinterstital");
    c.add<engine::Image>(engine::Sprite{"panel/cover"});  // takes every tap while it stands
    auto& look = c.add<game::CoverPanel>();
    image(c, "Logo", "logo", {0, 170}, {760, 440});
    // The same ring is drawn twice in one place: faint as the track, then gold over it. The gold
    // one starts at a fill of 0, so only the track shows until progress is written.
    image(c, "Track", "ui/ring", {0, -150}, {120, 120}, Color{1, 1, 1, 0.18f});
    engine::Image& ring = image(c, "Progress", "ui/ring", {0, -150}, {120, 120}, kGold);
    ring.fill_method = engine::FillMethod::Radial360;
    ring.fill_amount = 0;
    look.Progress = &ring;
    look.Tip = &text(c, "Tip", "", {0, -300}, {1300, 110}, 40, kSoft);
    c.set_active(false);
    return c;
}

// The listener keeps a reference to the engine, which must outlive the button. Each call adds
// another listener, so calling this twice on one button plays the click twice.
engine::Button& clicking(engine::Button& button) {
    engine::Engine& e = button.object().engine();
    button.on_click.add([&e] { game::SoundController::PlayClick(e); });
    return button;
}

namespace {
// The inspector is local and found points into it, so the call is returned as a copy. A misspelt
// operation name is caught by the assertion while the scene is being built, not at the first tap.
std::function<void(const engine::Value&)> operation(engine::Behaviour& target, const std::string& op) {
    engine::Inspector in;
    target.inspect(in);
    const engine::Inspector::Operation* found = in.find_op(op);
    ENGINE_ASSERT(found != nullptr, "a button is bound to an operation its component does not list in inspect()");
    return found->call;
}
}  // namespace

// Placed to leave room for a corner button: the badge ends 140 units from the right edge, and the
// home screen's settings button begins at 135.
engine::Text* coin_badge(engine::GameObject& panel, const std::string& text_name) {
    engine::GameObject& badge = element(panel, "Coins", {-330, -80}, {380, 104}, {1, 1});
    badge.add<engine::Image>(engine::Sprite{"ui/input"}, engine::Color{0.2f, 0.2f, 0.45f, 0.9f});
    image(badge, "CoinIcon", "icon/coin", {-140, 0}, {84, 84});
    return &text(badge, text_name, "0", {40, 0}, {250, 70}, 46, kGold, true);
}

void coin_arrivals(engine::GameObject& badge, engine::Text* covers, engine::GameObject& flight_parent,
                   engine::GameObject* from) {
    auto& counter = badge.add<game::CoinCounter>();
    // The text is looked up by its default name first. A badge made with another text_name falls
    // through to the loop, which takes the first child that has a Text; the coin icon has none and
    // is passed over.
    engine::Text* number = badge.child("CoinText") ? badge.child("CoinText")->get<engine::Text>() : nullptr;
    for (std::size_t i = 0; !number && i < badge.child_count(); ++i) number = badge.child(i)->get<engine::Text>();
    ENGINE_ASSERT(number != nullptr, "coin_arrivals needs a badge made by coin_badge");
    if (covers) {
        // The count is drawn in a copy with the same place, size and colour, hidden for now, so
        // the text the game's rules write to is left alone.
        const auto& at = number->object().require<engine::RectTransform>();
        engine::Text& shown = text(badge, "CountUp", "", at.anchored_position(), at.size_delta(), number->font_size, number->color, true);
        shown.object().set_active(false);
        counter.Shown = &shown;
        counter.Covers = covers;
    } else {
        counter.Shown = number;
    }
    counter.Target = badge.child("CoinIcon");
    counter.From = from;
    // The badge reaches 52 below its centre and this text's box begins 66 below, so the gain
    // appears just under the plate.
    counter.Plus = &text(badge, "CoinsGained", "", {40, -96}, {300, 60}, 44, kGold, true);
    engine::GameObject& flight = stretch(flight_parent, "CoinFlight");
    // The six coins are made once and start hidden; the counter receives them as a ready set.
    for (int i = 0; i < 6; ++i) {
        engine::Image& coin = image(flight, "FlyingCoin" + std::to_string(i), "icon/coin", {0, 0}, {64, 64});
        coin.object().set_active(false);
        counter.Coins.push_back(&coin);
    }
    counter.Flight = &flight;
}

std::vector<engine::Sprite> avatar_sprites() {
    std::vector<engine::Sprite> out;
    // The place in the list is the avatar's number, 0 to 7, so the order must not change.
    for (int i = 0; i < kAvatars; ++i) out.push_back(engine::Sprite{"avatar/" + std::to_string(i)});
    return out;
}

Place player_place(engine::GameObject& parent, const std::string& name, Vec2 pos, Vec2 anchor, const std::string& pic_name,
                   const std::string& text_name) {
    engine::GameObject& p = element(parent, name, pos, {440, 120}, anchor);
    p.add<engine::Image>(engine::Sprite{"ui/input"}, engine::Color{0.2f, 0.2f, 0.45f, 0.9f});
    // On the plate of 440 the picture ends at x = -108 and the name's box begins at -100, so the
    // two stay apart. The name starts empty and may shrink from 36 to 26.
    auto& pic = image(p, pic_name, "avatar/0", {-160, 0}, {104, 104});
    auto& name_text = text(p, text_name, "", {50, 0}, {300, 56}, 36, kWhite, true);
    name_text.ellipsis = true;
    name_text.min_font_size = 26;
    return {&pic, &name_text, &p};
}

void bind(engine::Button& button, engine::Behaviour& target, const std::string& op) {
    // Looked up once and copied into the listener, so a click needs no search by name. The
    // operation receives an empty value.
    auto call = operation(target, op);
    button.on_click.add([call] { call(engine::Value{}); });
}

void bind(engine::Button& button, engine::Behaviour& target, const std::string& op, engine::Value argument) {
    auto call = operation(target, op);
    // The argument is copied when the button is bound, so each click passes that same value even
    // if the caller's variable changes later.
    button.on_click.add([call, argument] { call(argument); });
}

}  // namespace scenes::ui
