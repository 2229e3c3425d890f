#pragma once
// The hub's builders, shared by the files that lay it out: the shared pieces (hub_parts.cpp), the
// full screens (hub_screens.cpp), the modal panels (hub_panels.cpp); hub_scenes.cpp puts them
// together into the scene "SplashScreen".

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/i18n.hpp"
#include "engine/ui/controls.hpp"
#include "scenes/hub_ui.hpp"

namespace engine {
class Behaviour;
class Image;
class Text;
}  // namespace engine

namespace game {
class loadingBarControl;
class PlayerSelectionScript;
class ProfileImages;
class ShareChooser;
class DiceStatistics;
class GameOptions;
class LanguageChoice;
}  // namespace game

namespace scenes::hub {

using engine::GameObject;
using engine::Vec2;
using game::loadingBarControl;
using game::PlayerSelectionScript;
using game::ProfileImages;
using ui::Place;
using ui::player_place;

inline constexpr int kThemes = 8;
inline constexpr int kFlags = 8;

// What the builders fill in while they lay the hub out.
struct Hub {
    loadingBarControl* bar;
    PlayerSelectionScript* seats;
    ProfileImages* profile;
    game::ShareChooser* share;
    game::DiceStatistics* dice_statistics;
    game::GameOptions* options;
    game::LanguageChoice* language;
    GameObject* sound_slider = nullptr;
    GameObject* music_slider = nullptr;
};

// Shared pieces: backgrounds, badges, the player's place.
engine::Button& bound(engine::Button& b, engine::Behaviour& target, const std::string& op);
engine::Image& background(GameObject& panel, const std::string& name);
engine::Text* level_line(Place& me, const std::string& text_name);
engine::Text* coin_badge(GameObject& panel);
void reward_button(GameObject& panel);
engine::Button& header(GameObject& panel, const engine::Message& title);
GameObject& full_screen(GameObject& canvas, const std::string& name);
engine::Message entry_line(int coins);

// Full screens: splash, home (with the carousel), mode selection, player selection, the three
// entries, matchmaking; the cover panel on top of everything.
void splash(GameObject& canvas, Hub& h);
void home(GameObject& canvas, Hub& h);
void mode_selection(GameObject& canvas, Hub& h);
void player_selection(GameObject& canvas, Hub& h);
void entries(GameObject& canvas, Hub& h);
void cover(GameObject& canvas, Hub& h);

// Modal panels: profile, dice statistics, country, settings, rate, more games, privacy, quit,
// themes, "Share Via".
void profile_panel(GameObject& canvas, Hub& h);
void dice_statistics_panel(GameObject& canvas, Hub& h);
void country_panel(GameObject& canvas, Hub& h);
void settings_panel(GameObject& canvas, Hub& h);
void small_panels(GameObject& canvas, Hub& h);
void share_panel(GameObject& canvas, Hub& h);

}  // namespace scenes::hub
