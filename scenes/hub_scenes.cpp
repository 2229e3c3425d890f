// The first scene and the hub, scene "SplashScreen", laid out on the 1920x1080 landscape canvas.
//
// Here: the components and their wiring, and the registration; the screens and panels are laid out
// by the builders of hub_parts.hpp (hub_parts.cpp, hub_screens.cpp, hub_panels.cpp).
//
// Every scene object that the hub's components name as a field bears that field's name, so
// scripts and tests find them. Root order matters: the seat choice starts before the hub component,
// which may call it on a restart.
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

namespace scenes {

const char* const kFirstScene = "SplashOnetime";

namespace {

using namespace scenes::hub;
namespace ui = scenes::ui;

// The advert manager and the start-up check ride on one object that the manager keeps across scene
// loads, so both outlive the first scene, which hands over to the hub in its first frame.
void build_first_scene(engine::Scene& s) {
    GameObject& adverts = s.create("AdvertManager");
    adverts.add<game::AdvertManager>();
    adverts.add<game::ServicesInitialization>();
    s.create("SplashOnetime").add<game::SplashOnetime>();
}

void build_hub(engine::Scene& s) {
    Hub h{};
    h.seats = &s.create("PlayerSelection").add<PlayerSelectionScript>();

    GameObject& sound = s.create("SoundController");
    sound.add<engine::AudioSource>();
    auto& sound_controller = sound.add<game::SoundController>();
    GameObject& music = s.create("MusicController");
    music.add<engine::AudioSource>(engine::AudioClip{"music/loop"}, true);
    auto& music_controller = music.add<game::MusicController>();

    h.profile = &s.create("Profile").add<ProfileImages>();
    h.profile->AllAvatar = ui::avatar_sprites();
    h.share = &s.create("Share").add<game::ShareChooser>();
    h.dice_statistics = &s.create("DiceStatistics").add<game::DiceStatistics>();
    h.options = &s.create("GameOptions").add<game::GameOptions>();
    h.language = &s.create("LanguageChoice").add<game::LanguageChoice>();
    h.bar = &s.create("Hub").add<loadingBarControl>();
    for (int i = 0; i < kThemes; ++i) h.bar->AllThemes.push_back({"bg/" + std::to_string(i)});
    h.bar->Profile = h.profile;
    h.bar->subject = N_("Hey, I am playing Ludo Zorvane, an awesome new board game. Give it a try and enjoy!\n");
    h.bar->Share = h.share;

    GameObject& canvas = s.create("Canvas");
    canvas.add<engine::Canvas>();
    canvas.add<engine::RectTransform>(engine::RectTransform::Stretch{});
    splash(canvas, h);
    home(canvas, h);
    mode_selection(canvas, h);
    h.bar->SelectionPanel = canvas.child("SelectionPanel");
    h.bar->SelectionPanel->set_active(false);
    h.bar->HomePanel = canvas.child("HomePanel");
    h.bar->HomePanel->set_active(false);  // the splash or a restart's entry opens the hub
    player_selection(canvas, h);
    entries(canvas, h);
    profile_panel(canvas, h);
    dice_statistics_panel(canvas, h);
    country_panel(canvas, h);
    settings_panel(canvas, h);
    small_panels(canvas, h);
    share_panel(canvas, h);
    // The fourth mode's room panel, over the mode choice, opened by its card.
    auto& friends = add_friends_room(canvas);
    ui::bind(ui::clicking(canvas.child("SelectionPanel")->child("WithFriends")->require<engine::Button>()), friends, "Open");
    cover(canvas, h);

    sound_controller.Sound_Slider = h.sound_slider;
    music_controller.MusicSlider = h.music_slider;
    auto* music_slider = h.music_slider->get<engine::Slider>();
    music_slider->on_value_changed.add([&music_controller](float) { music_controller.SliderValueAfterChange(); });
}

}  // namespace

void register_hub_scenes(engine::SceneManager& scenes) {
    PlayerSelectionScript::register_class(scenes.world().classes());
    loadingBarControl::register_class(scenes.world().classes());
    scenes.register_scene(kFirstScene, build_first_scene);
    scenes.register_scene("SplashScreen", build_hub);
}

}  // namespace scenes
