/*
 * Drives the hub's panels: start() fills in missing settings and picks the first screen, then
 * button operations switch panels and update() answers the back key. Coins, level and player name
 * live in the settings store; the texts are copies, so a changed balance shows once setcointext()
 * runs. The pass-and-play, computer and online entries test the balance first and leave the scene
 * request and the fee to a routine. Anything that has to wait is such a routine, so the button's
 * call returns at once.
 */
#include "game/hub/loading_bar_control.hpp"

#include "engine/runtime/engine.hpp"
#include "engine/core/i18n.hpp"
#include "engine/gfx/utf8.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/animator.hpp"
#include "engine/platform/platform.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/graphic.hpp"
#include "game/hub/player_selection_script.hpp"
#include "game/hub/profile_images.hpp"
#include "game/hub/share_chooser.hpp"
#include "game/common/coins.hpp"
#include "game/hub/links.hpp"
#include "game/common/match_entry.hpp"
#include "game/common/settings_keys.hpp"
#include "game/online/opponents.hpp"
#include "game/services/advert_manager.hpp"

namespace game {

namespace {
// Panels are optional: a field the scene leaves null is skipped, so callers switch panels without
// checking them.
void show(engine::GameObject* panel, bool shown) {
    if (panel) panel->set_active(shown);
}
// Null counts as hidden, which lets update() and start() ask about a panel that is not set.
bool shown(const engine::GameObject* panel) { return panel && panel->active_in_scene(); }
void set_text(engine::Text* text, const std::string& value) {
    if (text) text->text = value;
}
// The scene a button leads to is not in this build yet: say so and change nothing.
bool scene_there(engine::Engine& engine, const std::string& scene) {
    if (engine.scenes().has_scene(scene)) return true;
    engine::log_warning("hub", "scene \"" + scene + "\" is not there yet; nothing happens");
    return false;
}
}  // namespace

// [SECTION] Start and the back key

void loadingBarControl::start() {
    // The order matters: the coin default is stored before setcointext() reads the balance, and
    // the theme and texts are set before a panel is opened.
    auto& store = engine().store();
    if (body.empty()) body = links::store_page(engine().platform().app_id());
    if (AdvertManager* adverts = AdvertManager::Instance(engine())) {
        // The callback keeps a bare pointer to this hub, so on_destroy() has to clear it. It is
        // set before the video is requested, and it refreshes the coin texts and the level after a
        // reward.
        adverts->on_reward_paid = [this] { setcointext(); };
        adverts->RequestRewardedVideo();
    } else {
        engine::log_warning("hub", "no advert manager in this run: no rewarded video is requested");
    }
    if (!store.has(keys::Coins)) store.set_int(keys::Coins, coins::kStartingBalance);
    setcointext();
    // setcointext() above may already have stored a level through LevelUp(). The default of 1
    // applies only when nothing is stored and the balance gave no level.
    if (!store.has(keys::Levels)) store.set_int(keys::Levels, 1);
    show_levels();
    int theme = 0;
    if (store.has(keys::Theme)) theme = store.get_int(keys::Theme);
    else store.set_int(keys::Theme, 0);
    // A stored number that no longer fits AllThemes is refused in SelectTheme(), and the
    // backgrounds keep the pictures the scene gave them.
    SelectTheme(theme);

    // Looked up when called, after the panel operation of its branch has run, and possibly null,
    // hence the check at each use.
    auto selection = [this] { return engine().scenes().active()->find_component<PlayerSelectionScript>(); };
    // The three restart requests skip the splash and open their own entry directly. Any other
    // value, "null" included, falls through to the normal start with the splash.
    if (RestartString == "offlineRestart") {
        PlayerSelectionPanelActive();
        if (auto* p = selection()) p->FourPlayer();
    } else if (RestartString == "OnlineRestart") {
        GameEnterPanelActive();
        // Refused while offline: after its message the player is on the home panel, not on an
        // empty hub.
        if (!shown(GameEnterPanel)) HomePanelActive();
        // Runs whether or not the entry panel opened, so the selection is set to this mode even
        // when the player was sent to the home panel.
        if (auto* p = selection()) p->TwoPlayerOnline();
    } else if (RestartString == "ComputerRestart") {
        ComputerGameEnterPanelActive();
        if (auto* p = selection()) p->TwoPlayerOnline();
    } else {
        // Splash() shows the home panel when it ends, and it waits at least once before that, so
        // the hiding below cannot undo it.
        start_routine(Splash());
        show(HomePanel, false);
        show(SelectionPanel, false);
        show(PlayerSelectionPanel, false);
    }
}

void loadingBarControl::update() {
    if (!engine().input().back_pressed()) return;
    // One press closes one panel, and the order of the tests is the priority: with the rate and
    // settings panels both open, the first press closes the rate panel and the second the
    // settings. Closing the profile this way stores the name, as its normal close does. With none
    // of the five shown the press does nothing here.
    if (shown(RateUsPanel)) RateUsPanelDeActive();
    else if (shown(ProfilePanel)) ProfilePanelDeActive();
    else if (shown(PrivacyPanel)) PrivacyPanelDeActive();
    else if (shown(SettingPanel)) SettingPanelDeActive();
    else if (shown(QuitPanel)) QuitPanelDeActive();
}

// [SECTION] Coins, level and theme

void loadingBarControl::setcointext() {
    // Reads the balance once and writes the same string to the six texts, then brings the level
    // into line, since it derives from the balance. Call it after a change to the coins.
    std::string coins = std::to_string(engine().store().get_int(keys::Coins));
    for (engine::Text* t : {cointext, cointext2, cointext3, cointext4, cointext5, cointext6}) set_text(t, coins);
    LevelUp();
}

void loadingBarControl::LevelUp() {
    auto& store = engine().store();
    // An empty result means the balance sets no level, and the stored one stays. Otherwise the
    // result replaces the stored level without a comparison, so level_for_balance() alone decides
    // whether a level can go down.
    auto level = coins::level_for_balance(store.get_int(keys::Coins));
    if (!level) return;
    store.set_int(keys::Levels, *level);
    show_levels();
}

void loadingBarControl::show_levels() {
    std::string level = std::to_string(engine().store().get_int(keys::Levels));
    set_text(LevelText, level);
    set_text(LevelText1, level);
}

void loadingBarControl::SelectTheme(int a) {
    // Guards the index into AllThemes below. With an empty list even 0 is refused, because 0 >= 0.
    // The choice is only shown here; storing it under keys::Theme is left to the caller.
    if (a < 0 || a >= static_cast<int>(AllThemes.size())) {
        engine::log_warning("hub", "no theme picture " + std::to_string(a));
        return;
    }
    for (engine::Image* bg : {Background1, Background2, Background3, Background4, Background5, Background6,
                              Background7, Background8})
        if (bg) bg->sprite = AllThemes[a];
}

// [SECTION] Menus and entries

void loadingBarControl::HomePanelActive() {
    // Closes the entry and selection panels, but leaves the small ones such as profile or settings
    // as they are.
    show(HomePanel, true);
    show(GameEnterPanel, false);
    show(ComputerGameEnterPanel, false);
    show(OfflineGameEnterPanel, false);
    show(SelectionPanel, false);
    show(PlayerSelectionPanel, false);
}

void loadingBarControl::SelectionPanelActive() {
    engine().clock().set_time_scale(1);
    show(SelectionPanel, true);
    show(HomePanel, false);
    show(PlayerSelectionPanel, false);
}

void loadingBarControl::PlayerSelectionPanelActive() {
    start_cover();
    show(HomePanel, false);
    show(SelectionPanel, false);
    show(PlayerSelectionPanel, true);
    show(GameEnterPanel, false);
    show(OfflineGameEnterPanel, false);
}

void loadingBarControl::PlayerSelectionPanelDeActive() {
    show(PlayerSelectionPanel, false);
    show(SelectionPanel, true);
}

// Opens nothing: it clears the menus away. The three- and four-player operations forward here and
// keep their own names because the members table offers each of them separately.
void loadingBarControl::TwoPlayerLevelSelectionPanelActive() {
    show(HomePanel, false);
    show(SelectionPanel, false);
    show(PlayerSelectionPanel, false);
}
void loadingBarControl::ThreePlayerLevelSelectionPanelActive() { TwoPlayerLevelSelectionPanelActive(); }
void loadingBarControl::FourPlayerLevelSelectionPanelActive() { TwoPlayerLevelSelectionPanelActive(); }

void loadingBarControl::OfflineGameEnterPanelActive() { show(OfflineGameEnterPanel, true); }

void loadingBarControl::loadScene() {
    // An early refusal that keeps the player in the hub. A balance equal to the fee passes. The
    // fee is not taken here but by the routine below, one frame later, where the balance is tested
    // again.
    if (engine().store().get_int(keys::Coins) < coins::kPassAndPlayFee) {
        Toast(engine(), engine::tr("Not Enough Coins"));
        return;
    }
    // AsChosen keeps the seats picked in the selection panel; the computer and online entries pass
    // YellowAndRed instead.
    start_routine(LoadMatchScene(engine(), "PlayerScene", coins::kPassAndPlayFee, Seats::AsChosen));
}

void loadingBarControl::ComputerGameEnterPanelActive() {
    start_cover();
    show(ComputerGameEnterPanel, true);
}

void loadingBarControl::LoadComputerScene() {
    // Tested before the coins, so a player is not told about a lack of coins for a match that
    // could not open anyway.
    if (!scene_there(engine(), "ComputerPlay")) return;
    if (engine().store().get_int(keys::Coins) < coins::kComputerFee) {
        Toast(engine(), engine::tr("Not Enough Coins"));
        return;
    }
    start_routine(LoadMatchScene(engine(), "ComputerPlay", coins::kComputerFee, Seats::YellowAndRed));
}

void loadingBarControl::GameEnterPanelActive() {
    engine::log_debug("hub", "AAAAAAAAAAAAAAAAAAAAA GameEnterpanelActive");
    // Being offline leaves the panel closed and raises no cover. The operation returns nothing, so
    // start() learns of the refusal by asking whether GameEnterPanel is shown; keep this return
    // ahead of show().
    if (!engine().platform().internet_reachable()) {
        engine::log_info("hub", "Error. Check internet connection!");
        Toast(engine(), engine::tr("Check internet connection!"));
        return;
    }
    start_cover();
    show(GameEnterPanel, true);
}

void loadingBarControl::loadSceneOnline() {
    if (!scene_there(engine(), "OnlinePlayer")) return;
    if (engine().store().get_int(keys::Coins) < coins::kOnlineFee) {
        Toast(engine(), engine::tr("Not Enough Coins"));
        return;
    }
    // Nothing is charged yet: the routine takes the fee after the search and the four seconds with
    // the opponent.
    start_routine(OnlineSceneLoaded());
}

void loadingBarControl::GameEnterPanelDeActive() { show(GameEnterPanel, false); }

void loadingBarControl::loadSceneSpinWheel() {
    // The connection is tested before the scene, so an offline player gets a message even when the
    // scene is missing as well.
    if (!engine().platform().internet_reachable()) {
        engine::log_info("hub", "Error. Check internet connection!");
        Toast(engine(), engine::tr("Check internet connection!"));
        return;
    }
    if (!scene_there(engine(), "SpinWheel")) return;
    engine().clock().set_time_scale(1);
    engine().scenes().load("SpinWheel");
}

void loadingBarControl::loadSceneDailyReward() {
    if (!scene_there(engine(), "Daily Rewards Landscape")) return;
    engine().scenes().load("Daily Rewards Landscape");
}

// [SECTION] Profile and the small panels

void loadingBarControl::ProfilePanelActive() {
    // Has to come first: it may store a new level, which the slider and its text read below.
    LevelUp();
    show(ProfilePanel, true);
    int level = engine().store().get_int(keys::Levels);
    if (LevelsSlider) LevelsSlider->set_value(static_cast<float>(level));
    set_text(LevelsSliderText, std::to_string(level));
    // Reduced to one line on reading as well as on storing, so a name that reached the store by
    // another way still fits the field.
    if (Field) Field->set_text(engine::one_line(engine().store().get_string(keys::username)));
}

// The closing that keeps the edit, also used by the back key. The field loses focus before its
// text is read, and the name is stored before OnNameComplete() refreshes the texts that show it.
void loadingBarControl::ProfilePanelDeActive() {
    if (Field) {
        Field->blur();
        engine().store().set_string(keys::username, engine::one_line(Field->text()));  // a name is one line
    }
    show(ProfilePanel, false);
    if (Profile) Profile->OnNameComplete();
}

// The closing that drops the edit: nothing is stored, and ProfilePanelActive() refills the field
// from the store the next time.
void loadingBarControl::ProfilePanelDeActiveCross() {
    if (Field) Field->blur();
    show(ProfilePanel, false);
}

// These pairs switch one panel and touch nothing else, so several can be open together; update()
// decides which of them the back key closes first.
void loadingBarControl::CountryPanelActive() { show(Countrypanel, true); }
void loadingBarControl::CountryPanelDeActiveCross() { show(Countrypanel, false); }
void loadingBarControl::SettingPanelActive() { show(SettingPanel, true); }
void loadingBarControl::SettingPanelDeActive() { show(SettingPanel, false); }
void loadingBarControl::RateUsPanelActive() { show(RateUsPanel, true); }
void loadingBarControl::RateUsPanelDeActive() { show(RateUsPanel, false); }
void loadingBarControl::MoreGamesPanelActive() { show(MoreGamesPanel, true); }
void loadingBarControl::MoreGamesPanelDeActive() { show(MoreGamesPanel, false); }
void loadingBarControl::PrivacyPanelActive() { show(PrivacyPanel, true); }

void loadingBarControl::PrivacyPanelDeActive() {
    engine().clock().set_time_scale(1);
    show(PrivacyPanel, false);
}

// [SECTION] Links, sharing, toasts and quitting

void loadingBarControl::OnClickRateUs() { links::Open(engine(), links::store_page(engine().platform().app_id())); }
// The result of Open() can be ignored in these three, because it tells the player about a failure
// itself.
void loadingBarControl::OnClickPrivacyPolicy() { links::Open(engine(), links::kPrivacyPolicy); }
void loadingBarControl::OnClickMoregames() { links::Open(engine(), links::developer_page()); }

void loadingBarControl::OnAndroidTextSharingClick() { start_routine(ShareText()); }

void loadingBarControl::ThemeSelectionPanelActive() { MyShowToastMethod(); }
void loadingBarControl::MyShowToastMethod() { Toast(engine(), engine::tr("Coming Soon...!")); }

void loadingBarControl::QuitPanelActive() {
    start_cover();
    // The cover just started waits in game time, so with the scale at 0 its three seconds would
    // not pass.
    engine().clock().set_time_scale(1);
    show(QuitPanel, true);
}

void loadingBarControl::QuitPanelDeActive() { show(QuitPanel, false); }

void loadingBarControl::onQuitGame() { engine().platform().quit(); }

// [SECTION] Routines

engine::Routine loadingBarControl::Splash() {
    // Adds 0.09 every 0.09 s of real time and ends on exactly 1.0, which needs a slider that holds
    // its value at a maximum of 1. From 0, eleven steps reach about 0.99 and the twelfth, 1.08, is
    // held at 1, so the splash lasts about 1.1 s. Without a slider it ends after one wait.
    for (;;) {
        show(Splashpanel, true);
        co_await engine::WaitReal{0.09};
        if (!SplashSlider) break;
        SplashSlider->set_value(SplashSlider->value() + 0.09f);
        if (SplashSlider->value() == 1.0f) break;
    }
    show(HomePanel, true);
}

// Undoes the callback set in start(). A null _instance is accepted, as in a run without adverts.
void loadingBarControl::on_destroy() {
    // The advert manager outlives the hub's scene: it must not call into a hub that is gone.
    if (AdvertManager* adverts = AdvertManager::_instance) adverts->on_reward_paid = nullptr;
}

void loadingBarControl::start_cover() { start_routine(Cover()); }

// Runs beside its caller: the panels are switched without waiting for these three seconds.
engine::Routine loadingBarControl::Cover() {
    show(backgroundforinterstital, true);
    co_await engine::WaitGame{3};
    show(backgroundforinterstital, false);
}

// With 38 names the search takes about 1.9 s, and 4 s more follow the draw, so the match is
// requested about 5.9 s after the button. Until the search ends nothing is stored, and until the
// last step nothing is charged.
engine::Routine loadingBarControl::OnlineSceneLoaded() {
    auto& store = engine().store();
    show(ConnectingPanel, true);
    for (std::string_view name : online::search_order()) {
        set_text(onlineOtherplayername, std::string(name));
        co_await engine::WaitReal{0.05};
    }

    // The choice: the search picture stops, the drawn opponent shows and is stored.
    if (onlineOtherplayerImage)
        if (auto* animation = onlineOtherplayerImage->object().get<engine::Animator>()) animation->set_enabled(false);
    // The upper end is exclusive, so index stays within the names. The same index picks the name
    // and the range of pictures, which keeps the two matched.
    int index = engine().random().range_int(0, online::kOpponentCount);
    std::string name(online::opponent_names()[index]);
    set_text(onlineOtherplayername, name);
    store.set_string(keys::oppname, name);
    online::PictureRange pictures = online::picture_range(index);
    // Here last itself may be drawn, hence the + 1: a range of 4 to 6 gives 4, 5 or 6.
    std::string number = std::to_string(engine().random().range_int(pictures.first, pictures.last + 1));
    // The path is for display, while the bare number is what goes into the store. In the log line
    // below, a path without a slash would be printed whole, because npos + 1 wraps to 0.
    std::string picture = online::picture_path(number);
    // The loaded picture's name, as resources are named: its path's last part ("Pics/23" is "23").
    if (index >= 19) engine::log_info("hub", "Sprite name " + picture.substr(picture.rfind('/') + 1));
    // The animator was switched off above; left running, it could replace this picture with its
    // own.
    if (onlineOtherplayerImage) onlineOtherplayerImage->sprite = engine::Sprite{picture};
    store.set_string(keys::opppic, number);

    // Name and picture are stored before this wait, so they are in place when the match scene
    // loads. The balance was last tested before the search, and EnterMatchScene() tests it again.
    co_await engine::WaitReal{4};
    // Both seats of the match play, whatever a pass-and-play choice left in the seat flags.
    EnterMatchScene(engine(), "OnlinePlayer", coins::kOnlineFee, Seats::YellowAndRed);
}

engine::Routine loadingBarControl::ShareText() {
    // Lets the button's frame finish before the chooser opens.
    co_await engine::EndOfFrame{};
    // The subject is kept in English (a field scripts set) and shared in the player's language.
    const std::string chooser = engine::tr("Share Via"), text = engine::tr(subject.c_str()), title = engine::tr("LUDO ZORVANE");
    // Both ways take the same four texts in the same order; the platform's own sharing stands in
    // when the scene has no chooser.
    if (Share) Share->Open(chooser, text, title, body);
    else engine().platform().share(chooser, text, title, body);
}

// [SECTION] Inspection

const engine::Members<loadingBarControl> loadingBarControl::members{
    engine::field("Splashpanel", &loadingBarControl::Splashpanel),
    engine::field("HomePanel", &loadingBarControl::HomePanel),
    engine::field("SelectionPanel", &loadingBarControl::SelectionPanel),
    engine::field("PlayerSelectionPanel", &loadingBarControl::PlayerSelectionPanel),
    engine::field("OfflineGameEnterPanel", &loadingBarControl::OfflineGameEnterPanel),
    engine::field("ComputerGameEnterPanel", &loadingBarControl::ComputerGameEnterPanel),
    engine::field("GameEnterPanel", &loadingBarControl::GameEnterPanel),
    engine::field("ConnectingPanel", &loadingBarControl::ConnectingPanel),
    engine::field("ProfilePanel", &loadingBarControl::ProfilePanel),
    engine::field("Countrypanel", &loadingBarControl::Countrypanel),
    engine::field("SettingPanel", &loadingBarControl::SettingPanel),
    engine::field("RateUsPanel", &loadingBarControl::RateUsPanel),
    engine::field("MoreGamesPanel", &loadingBarControl::MoreGamesPanel),
    engine::field("PrivacyPanel", &loadingBarControl::PrivacyPanel),
    engine::field("QuitPanel", &loadingBarControl::QuitPanel),
    engine::field("ThemeSelectionPanel", &loadingBarControl::ThemeSelectionPanel),
    engine::field("backgroundforinterstital", &loadingBarControl::backgroundforinterstital),
    engine::field("subject", &loadingBarControl::subject),
    engine::field("body", &loadingBarControl::body),
    engine::op("setcointext", &loadingBarControl::setcointext),
    engine::op("LevelUp", &loadingBarControl::LevelUp),
    engine::op("SelectTheme", &loadingBarControl::SelectTheme),
    engine::op("HomePanelActive", &loadingBarControl::HomePanelActive),
    engine::op("SelectionPanelActive", &loadingBarControl::SelectionPanelActive),
    engine::op("PlayerSelectionPanelActive", &loadingBarControl::PlayerSelectionPanelActive),
    engine::op("PlayerSelectionPanelDeActive", &loadingBarControl::PlayerSelectionPanelDeActive),
    engine::op("TwoPlayerLevelSelectionPanelActive", &loadingBarControl::TwoPlayerLevelSelectionPanelActive),
    engine::op("ThreePlayerLevelSelectionPanelActive", &loadingBarControl::ThreePlayerLevelSelectionPanelActive),
    engine::op("FourPlayerLevelSelectionPanelActive", &loadingBarControl::FourPlayerLevelSelectionPanelActive),
    engine::op("OfflineGameEnterPanelActive", &loadingBarControl::OfflineGameEnterPanelActive),
    engine::op("loadScene", &loadingBarControl::loadScene),
    engine::op("ComputerGameEnterPanelActive", &loadingBarControl::ComputerGameEnterPanelActive),
    engine::op("LoadComputerScene", &loadingBarControl::LoadComputerScene),
    engine::op("GameEnterPanelActive", &loadingBarControl::GameEnterPanelActive),
    engine::op("loadSceneOnline", &loadingBarControl::loadSceneOnline),
    engine::op("GameEnterPanelDeActive", &loadingBarControl::GameEnterPanelDeActive),
    engine::op("loadSceneSpinWheel", &loadingBarControl::loadSceneSpinWheel),
    engine::op("loadSceneDailyReward", &loadingBarControl::loadSceneDailyReward),
    engine::op("ProfilePanelActive", &loadingBarControl::ProfilePanelActive),
    engine::op("ProfilePanelDeActive", &loadingBarControl::ProfilePanelDeActive),
    engine::op("ProfilePanelDeActiveCross", &loadingBarControl::ProfilePanelDeActiveCross),
    engine::op("CountryPanelActive", &loadingBarControl::CountryPanelActive),
    engine::op("CountryPanelDeActiveCross", &loadingBarControl::CountryPanelDeActiveCross),
    engine::op("SettingPanelActive", &loadingBarControl::SettingPanelActive),
    engine::op("SettingPanelDeActive", &loadingBarControl::SettingPanelDeActive),
    engine::op("RateUsPanelActive", &loadingBarControl::RateUsPanelActive),
    engine::op("RateUsPanelDeActive", &loadingBarControl::RateUsPanelDeActive),
    engine::op("MoreGamesPanelActive", &loadingBarControl::MoreGamesPanelActive),
    engine::op("MoreGamesPanelDeActive", &loadingBarControl::MoreGamesPanelDeActive),
    engine::op("PrivacyPanelActive", &loadingBarControl::PrivacyPanelActive),
    engine::op("PrivacyPanelDeActive", &loadingBarControl::PrivacyPanelDeActive),
    engine::op("OnClickRateUs", &loadingBarControl::OnClickRateUs),
    engine::op("OnClickPrivacyPolicy", &loadingBarControl::OnClickPrivacyPolicy),
    engine::op("OnClickMoregames", &loadingBarControl::OnClickMoregames),
    engine::op("OnAndroidTextSharingClick", &loadingBarControl::OnAndroidTextSharingClick),
    engine::op("ThemeSelectionPanelActive", &loadingBarControl::ThemeSelectionPanelActive),
    engine::op("MyShowToastMethod", &loadingBarControl::MyShowToastMethod),
    engine::op("QuitPanelActive", &loadingBarControl::QuitPanelActive),
    engine::op("QuitPanelDeActive", &loadingBarControl::QuitPanelDeActive),
    engine::op("onQuitGame", &loadingBarControl::onQuitGame),
};

// RestartString is only a reference to the hand-over's variable, so the hand-over registers it and
// the members table leaves it out.
void loadingBarControl::register_class(engine::ClassRegistry& classes) { handover::register_classes(classes); }

void loadingBarControl::inspect(engine::Inspector& in) { members.inspect(*this, in); }

}  // namespace game
