#pragma once
// The hub, scene "SplashScreen": one component drives all its panels. It opens with the splash and
// its progress bar (or, after a match asked for a restart, with that mode's entry), keeps the coin
// and level texts, takes the entry fees as the match scenes are requested, and serves every button
// of the menus: profile, settings, links, sharing, quitting. The back key closes the topmost of the
// rate, profile, privacy, settings and quit panels. The online entry also plays the matchmaking:
// the search, the drawn opponent ("oppname", "opppic") and the load of "OnlinePlayer" with its fee.
//
// Sections: fields in the order of the hub's panels and texts; operations; routines.

#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/i18n.hpp"
#include "engine/core/members.hpp"
#include "engine/gfx/resources.hpp"
#include "game/common/match_handover.hpp"

namespace engine {
class GameObject;
class Image;
class InputField;
class Slider;
class Text;
}  // namespace engine

namespace game {

class ProfileImages;
class ShareChooser;

class loadingBarControl : public engine::Behaviour {
public:
    // [SECTION] Panels: shown and hidden by making them active or inactive.
    engine::GameObject* Splashpanel = nullptr;
    engine::GameObject* HomePanel = nullptr;
    engine::GameObject* SelectionPanel = nullptr;
    engine::GameObject* PlayerSelectionPanel = nullptr;
    engine::GameObject* OfflineGameEnterPanel = nullptr;
    engine::GameObject* ComputerGameEnterPanel = nullptr;
    engine::GameObject* GameEnterPanel = nullptr;
    engine::GameObject* ConnectingPanel = nullptr;
    engine::GameObject* ProfilePanel = nullptr;
    engine::GameObject* Countrypanel = nullptr;
    engine::GameObject* SettingPanel = nullptr;
    engine::GameObject* RateUsPanel = nullptr;
    engine::GameObject* MoreGamesPanel = nullptr;
    engine::GameObject* PrivacyPanel = nullptr;
    engine::GameObject* QuitPanel = nullptr;
    engine::GameObject* ThemeSelectionPanel = nullptr;
    engine::GameObject* backgroundforinterstital = nullptr;

    // [SECTION] Texts, pictures and bars.
    engine::InputField* Field = nullptr;
    std::string subject = N_("Hey I am playing this awesome new game called Ludo Zorvane,Do give it try and enjoy \n");
    std::string body;  // the store page of this app, when the scene gives none
    engine::Text* cointext = nullptr;
    engine::Text* cointext2 = nullptr;
    engine::Text* cointext3 = nullptr;
    engine::Text* cointext4 = nullptr;
    engine::Text* cointext5 = nullptr;
    engine::Text* cointext6 = nullptr;
    engine::Text* LevelText = nullptr;
    engine::Text* LevelText1 = nullptr;
    engine::Text* onlineOtherplayername = nullptr;
    engine::Image* onlineOtherplayerImage = nullptr;
    std::vector<engine::Sprite> AllThemes;
    engine::Image* Background1 = nullptr;
    engine::Image* Background2 = nullptr;
    engine::Image* Background3 = nullptr;
    engine::Image* Background4 = nullptr;
    engine::Image* Background5 = nullptr;
    engine::Image* Background6 = nullptr;
    engine::Image* Background7 = nullptr;
    engine::Image* Background8 = nullptr;
    engine::Slider* SplashSlider = nullptr;
    engine::Slider* LevelsSlider = nullptr;
    engine::Text* LevelsSliderText = nullptr;

    // What the last match asked the hub to open (the hand-over's request, shown here by name):
    // "offlineRestart", "ComputerRestart", "OnlineRestart", or "null" for the normal start.
    static inline std::string& RestartString = handover::restart_request;

    // Collaborators of the hub scene: the name texts are refreshed after the profile panel stores
    // a name, and sharing opens the "Share Via" chooser.
    ProfileImages* Profile = nullptr;
    ShareChooser* Share = nullptr;

    // [SECTION] Operations bound to the hub's buttons.
    void setcointext();
    void LevelUp();
    void SelectTheme(int a);
    void HomePanelActive();
    void SelectionPanelActive();
    void PlayerSelectionPanelActive();
    void PlayerSelectionPanelDeActive();
    void TwoPlayerLevelSelectionPanelActive();
    void ThreePlayerLevelSelectionPanelActive();
    void FourPlayerLevelSelectionPanelActive();
    void OfflineGameEnterPanelActive();
    void loadScene();
    void ComputerGameEnterPanelActive();
    void LoadComputerScene();
    void GameEnterPanelActive();
    void loadSceneOnline();
    // The matchmaking, in real time: 38 names at 0.05 s, the draw of the opponent, 4 s with the
    // opponent on screen, then "OnlinePlayer" is requested and the fee taken in the same step.
    engine::Routine OnlineSceneLoaded();
    void GameEnterPanelDeActive();
    void loadSceneSpinWheel();
    void loadSceneDailyReward();
    void ProfilePanelActive();
    void ProfilePanelDeActive();
    void ProfilePanelDeActiveCross();
    void CountryPanelActive();
    void CountryPanelDeActiveCross();
    void SettingPanelActive();
    void SettingPanelDeActive();
    void RateUsPanelActive();
    void RateUsPanelDeActive();
    void MoreGamesPanelActive();
    void MoreGamesPanelDeActive();
    void PrivacyPanelActive();
    void PrivacyPanelDeActive();
    void OnClickRateUs();
    void OnClickPrivacyPolicy();
    void OnClickMoregames();
    void OnAndroidTextSharingClick();
    void ThemeSelectionPanelActive();
    void MyShowToastMethod();
    void QuitPanelActive();
    void QuitPanelDeActive();
    void onQuitGame();

    // Registers the class-wide restart request for scripts and inspectors.
    static void register_class(engine::ClassRegistry& classes);

    void start() override;
    void on_destroy() override;
    void update() override;
    // Its step only answers the back key, which comes as an event (and so with a frame).
    bool at_rest() const override { return true; }
    void inspect(engine::Inspector& in) override;
    static const engine::Members<loadingBarControl> members;

private:
    // [SECTION] Routines.
    engine::Routine Splash();
    engine::Routine Cover();
    engine::Routine ShareText();

    void start_cover();
    void show_levels();
};

}  // namespace game
