#pragma once
// Small builders for screen elements on a canvas, shared by the hub and the match panels: images,
// texts, buttons bound to a component's operation by name, and modal panels over a dimmed screen.
// Positions are anchored positions in canvas units (y up) from the parent's centre unless an
// anchor is given.

#include <string>
#include <vector>

#include "engine/core/i18n.hpp"
#include "engine/core/math.hpp"
#include "engine/core/value.hpp"
#include "engine/gfx/resources.hpp"

namespace engine {
class Behaviour;
class Button;
class Engine;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace scenes::ui {

using engine::Color;
using engine::Vec2;

inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kGold{0.96f, 0.77f, 0.26f, 1};
inline constexpr Color kInk{0.14f, 0.13f, 0.18f, 1};
inline constexpr Color kSoft{0.85f, 0.87f, 1, 1};
inline constexpr Color kDim{0.02f, 0.02f, 0.08f, 0.72f};

// An element of the given size, anchored at `anchor` of its parent (the centre by default).
engine::GameObject& element(engine::GameObject& parent, const std::string& name, Vec2 pos, Vec2 size,
                            Vec2 anchor = {0.5f, 0.5f});
// An element over the whole of its parent.
engine::GameObject& stretch(engine::GameObject& parent, const std::string& name);

// A picture; it lets taps through unless `blocks` is set.
engine::Image& image(engine::GameObject& parent, const std::string& name, const std::string& sprite, Vec2 pos,
                     Vec2 size, Color color = kWhite, bool blocks = false);
// A text that shows data (a number, a name) as it is ...
engine::Text& text(engine::GameObject& parent, const std::string& name, const std::string& value, Vec2 pos,
                   Vec2 size, float font_size, Color color = kWhite, bool bold = false);
// ... and one that shows a message in the player's language.
engine::Text& text(engine::GameObject& parent, const std::string& name, const engine::Message& value, Vec2 pos,
                   Vec2 size, float font_size, Color color = kWhite, bool bold = false);

// A button with a caption; `sprite` is its face ("ui/button", "ui/button/green", ...).
engine::Button& button(engine::GameObject& parent, const std::string& name, const std::string& sprite, Vec2 pos,
                       Vec2 size, const engine::Message& caption, float font_size = 44);
// A button without a caption.
engine::Button& button(engine::GameObject& parent, const std::string& name, const std::string& sprite, Vec2 pos,
                       Vec2 size);
// A round button that shows an icon ("icon/close", ...).
engine::Button& icon_button(engine::GameObject& parent, const std::string& name, const std::string& icon, Vec2 pos,
                            float size, const std::string& face = "ui/button");

// A full-screen dimmed layer (it takes every tap) named `name`, holding a framed panel of `size`
// with a title; returns the framed panel, where the content goes. The layer starts inactive.
engine::GameObject& modal(engine::GameObject& parent, const std::string& name, Vec2 size, const engine::Message& title);

// The coin badge in the top right corner of a screen (the match moves it into the band right of
// its board); returns its text (named `text_name`).
engine::Text* coin_badge(engine::GameObject& panel, const std::string& text_name = "CoinText");

// Makes a coin badge show rewards arrive (game::CoinCounter): coins fly from `from` (the screen's
// middle when null) to it over what `flight_parent` holds (their element goes last in it), a
// "+N" rises under it and its number counts up. `covers` is the badge's text when the game's rules
// write it (it then keeps its value and the count is drawn over it); without one the counter
// writes the badge's text itself.
void coin_arrivals(engine::GameObject& badge, engine::Text* covers, engine::GameObject& flight_parent,
                   engine::GameObject* from);

// The profile's avatars, in the order of the stored "userpic", for every list that shows them.
inline constexpr int kAvatars = 8;
std::vector<engine::Sprite> avatar_sprites();

// The player's avatar and name on a plate, the hub's and the match's; the name in the middle of
// the plate's height (a caller that adds a line under it lifts it).
struct Place {
    engine::Image* pic;
    engine::Text* name;
    engine::GameObject* root;
};
Place player_place(engine::GameObject& parent, const std::string& name, Vec2 pos, Vec2 anchor,
                   const std::string& pic_name = "Avatar", const std::string& text_name = "Name");

// The cover panel `backgroundforinterstital` over the whole of `canvas`, inactive: the game's logo,
// a ring that fills while it stands, and a tip about the rules (game::CoverPanel).
engine::GameObject& cover_panel(engine::GameObject& canvas);

// Makes the button click at the stored effect volume when tapped; returns it.
engine::Button& clicking(engine::Button& button);

// Calls the component's operation (found by its inspected name) when the button is clicked.
void bind(engine::Button& button, engine::Behaviour& target, const std::string& op);
void bind(engine::Button& button, engine::Behaviour& target, const std::string& op, engine::Value argument);

}  // namespace scenes::ui
