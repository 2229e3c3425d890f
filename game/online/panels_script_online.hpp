#pragma once
// The screen furniture of the online match (scene "OnlinePlayer"): the person's and the opponent's
// names, pictures and coins, the connection gate that freezes the match while the internet is
// unreachable, the quit panel, the three ways on (home, a new opponent through the hub, a rematch
// against the same opponent), and the emoji and mini-profile panels.
//
// Sections of panels_script_online.cpp: scene start, the connection gate, leaving and pausing, the
// rematch, the emoji and mini-profile panels.

#include <utility>
#include <vector>

#include "game/match/panels_base.hpp"

namespace game {

// The quit panel, the cover, the coin balance (`coinstext`) and the person's avatars are those of
// every match's panels (PanelsBase).
class PanelsScriptOnline : public PanelsBase {
public:
    engine::GameObject* Emojipanel = nullptr;
    engine::GameObject* MiniprofilePanel = nullptr;
    engine::Text* onlineusername = nullptr;
    engine::Image* OnlineProfilePic = nullptr;
    engine::Text* onlineusername2 = nullptr;
    engine::Image* OnlineProfilePic2 = nullptr;
    engine::Text* onlineusername3 = nullptr;
    engine::Image* OnlineProfilePic3 = nullptr;
    engine::GameObject* ConnectionFailedPanel = nullptr;
    engine::GameObject* GameEnterPanel = nullptr;  // the rematch panel
    engine::Text* onlineusername1 = nullptr;
    engine::Image* OnlineProfilePic1 = nullptr;
    engine::GameObject* ConnectingPanel = nullptr;  // the rematch's search
    engine::Text* coinstext1 = nullptr;
    engine::Text* onlineOtherplayername = nullptr;   // cycled by the rematch's search
    engine::Text* onlineOtherplayername1 = nullptr;  // the opponent's name label
    engine::Image* onlineotherplayerpic1 = nullptr;  // the opponent's picture

    // Ours, the panels' contents: the mini-profile's opponent, and the bubble a sent emoji shows in
    // beside the person's seat.
    engine::Text* miniprofile_name = nullptr;
    engine::Image* miniprofile_pic = nullptr;
    engine::Text* miniprofile_level = nullptr;
    engine::GameObject* emoji_bubble = nullptr;
    engine::Image* emoji_in_bubble = nullptr;
    // The opponent's further places, the stored name and picture: the rematch panel's and its
    // search's, which play that same opponent again.
    std::vector<std::pair<engine::Text*, engine::Image*>> opponent_places;
    std::vector<engine::Sprite> emoji;  // the emoji panel's row, in order

    static constexpr double kRematchStepSeconds = 0.05;
    static constexpr int kRematchSteps = 99;
    static constexpr double kEmojiSeconds = 2;

    void SplashScene() { leave("null"); }
    void RestartOnlineScene() { leave("OnlineRestart"); }
    void GameEnterPanelActive();
    void PlayButton();
    engine::Routine ConnectingPanelActiveAndLoadOnlineScene();
    void EmojiPanelActive();
    void EmojiPanelDeActive();
    void MiniprofilePanelActive();
    void MiniprofilePanelDeActive();

    // The rematch panel's close: back to the quit panel, or to the end panel it was opened from.
    void close_rematch_panel();
    // Sends emoji `index` of the row: it shows in the bubble for 2 s and the panel closes.
    void send_emoji(int index);

    std::vector<Place> places() override;
    void start() override;
    void update() override;
    void inspect(engine::Inspector& in) override;

private:
    engine::Routine show_emoji(int index);

    int m_emoji_sent = 0;              // the latest send owns the bubble
    bool m_rematch_from_quit = false;  // the rematch panel was opened over the quit panel
};

}  // namespace game
