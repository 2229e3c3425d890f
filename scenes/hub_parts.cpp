// The hub's shared pieces: backgrounds, badges, the player's place, titles.

#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/ui/animator.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/hub/dice_statistics.hpp"
#include "game/hub/game_options.hpp"
#include "game/hub/language_choice.hpp"
#include "game/common/settings_keys.hpp"
#include "game/hub/music_controller.hpp"
#include "game/hub/player_selection_script.hpp"
#include "game/hub/profile_images.hpp"
#include "game/hub/rate_us_stars.hpp"
#include "game/hub/share_chooser.hpp"
#include "game/hub/sound_controller.hpp"
#include "game/hub/splash_onetime.hpp"
#include "game/hub/loading_bar_control.hpp"
#include "game/hub/swipe.hpp"
#include "game/online/opponents.hpp"
#include "game/rewards/reward_link.hpp"
#include "game/services/advert_manager.hpp"
#include "game/services/services_initialization.hpp"
#include "game/services/advert_ids.hpp"
#include "game/friends/friends_room_panel.hpp"
#include "scenes/friends_scenes.hpp"
#include "scenes/hub_ui.hpp"
#include "scenes/scenes.hpp"
#include "scenes/hub_parts.hpp"

namespace scenes::hub {

namespace ui = scenes::ui;

engine::Button& bound(engine::Button& b, engine::Behaviour& target, const std::string& op) {
    ui::bind(ui::clicking(b), target, op);
    return b;
}

engine::Image& background(GameObject& panel, const std::string& name) {
    GameObject& o = ui::stretch(panel, name);
    auto& img = o.add<engine::Image>(engine::Sprite{"bg/0"});
    return img;  // takes taps: nothing behind a full screen is reachable
}

// The player's level under the name on the player's place, the name lifted over it.
engine::Text* level_line(Place& me, const std::string& text_name) {
    me.name->object().require<engine::RectTransform>().set_anchored_position({50, 20});
    ui::text(*me.root, "LevelLabel", engine::msg("LEVEL"), {0, -26}, {120, 40}, 28, ui::kSoft);
    return &ui::text(*me.root, text_name, "1", {110, -26}, {90, 40}, 32, ui::kGold, true);
}

// A coin badge in the top right corner; its text carries the tag that a paid rewarded video looks
// for to show the new balance.
engine::Text* coin_badge(GameObject& panel) {
    engine::Text* text = ui::coin_badge(panel);
    text->object().set_tag("CoinText");
    return text;
}

// "Watch a video, get 300 coins", left of the home panel's coin badge.
void reward_button(GameObject& panel) {
    auto& b = ui::clicking(ui::icon_button(panel, "RewardButton", "icon/video", {-610, -80}, 110, "ui/button/green"));
    b.object().require<engine::RectTransform>().set_anchors({1, 1}, {1, 1});
    b.object().add<game::RewardLink>();
    const std::string reward = "+" + std::to_string(game::advert_ids::kRewardCoins);  // coins: plain digits
    ui::text(b.object(), "Caption", reward, {0, -72}, {150, 40}, 30, ui::kGold, true);
}

// A title across the top of a full screen, with a back button at its left; it stays between the
// player's badge and the coins, drawn smaller where a translation is longer.
engine::Button& header(GameObject& panel, const engine::Message& title) {
    ui::text(panel, "Title", title, {0, -80}, {620, 100}, 64, ui::kGold, true).object()
        .require<engine::RectTransform>().set_anchors({0.5f, 1}, {0.5f, 1});
    auto& back = ui::icon_button(panel, "Back", "icon/back", {90, -80}, 110, "ui/button/red");
    back.object().require<engine::RectTransform>().set_anchors({0, 1}, {0, 1});
    back.object().child("Icon")->require<engine::Image>().turns_when_mirrored = true;
    return back;
}

GameObject& full_screen(GameObject& canvas, const std::string& name) { return ui::stretch(canvas, name); }

// What a mode costs and pays, in coins.
engine::Message entry_line(int coins) {
    return engine::msg("Entry {fee}  -  Prize {prize}").arg("fee", std::to_string(coins)).arg("prize", std::to_string(coins));
}

}  // namespace scenes::hub
