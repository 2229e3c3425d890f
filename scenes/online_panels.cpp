#include "scenes/online_panels.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/online/panels_script_online.hpp"
#include "game/online/opponents.hpp"
#include "scenes/hub_ui.hpp"
#include "scenes/match_board.hpp"
#include "scenes/match_panels.hpp"

namespace scenes {

namespace {

// A sent emoji's bubble, under the emoji button in the band left of the board: the lower left
// corner, which holds no seat in the match of two, so the bubble covers none of the person's
// tokens.
constexpr engine::Vec2 kPersonsBubble{kLeftBandLow.x, kLeftBandLow.y - 182};

using engine::GameObject;
using engine::Vec2;
using game::PanelsScriptOnline;

constexpr int kEmoji = 6;
const PanelNames kNames{"onlineusername", "OnlineProfilePic", "onlineusername1", "OnlineProfilePic1", "RestartOnlineScene"};

void close_button(GameObject& frame, Vec2 size, PanelsScriptOnline& panels, const std::string& op) {
    ui::bind(ui::icon_button(frame, "Close", "icon/close", {size.x / 2 - 60, size.y / 2 - 60}, 96, "ui/button/red"), panels, op);
}

void move(GameObject& o, Vec2 position) { o.require<engine::RectTransform>().set_anchored_position(position); }

void set_caption(GameObject& button, const engine::Message& caption, float font_size) {
    auto& text = button.child("Caption")->require<engine::Text>();
    text.show(caption);
    text.font_size = font_size;
}

// The match panels' quit panel, with the online ways on: resume and a rematch side by side, home
// and a new opponent below, and the balance under the person's name.
void quit_panel(PanelsScriptOnline& panels) {
    GameObject& f = *panels.QuitPanel->child("Frame");
    move(*f.child("Resume"), {-kQuitColumn, kQuitRowHigh});
    ui::bind(ui::button(f, "Rematch", "ui/button/green", {kQuitColumn, kQuitRowHigh}, kQuitButton, engine::msg("REMATCH"), 44), panels,
             "GameEnterPanelActive");
    set_caption(*f.child("Restart"), engine::msg("NEW OPPONENT"), 34);
    move(*f.child(kNames.name2), {110, 148});
    ui::image(f, "CoinIcon", "icon/coin", {-20, 80}, {56, 56});
    panels.coinstext1 = &ui::text(f, "coinstext1", "0", {130, 80}, {240, 50}, 38, ui::kGold, true);
}

void opponent_and_emoji(GameObject& canvas, PanelsScriptOnline& panels) {
    // The opponent's place opens the mini-profile; the scene lays it over the red seat's panel as
    // that seat's plate.
    auto& opponent = ui::button(canvas, "OpponentPlace", "ui/input", {-250, 90}, {440, 120});
    opponent.object().require<engine::RectTransform>().set_anchors({1, 0.5f}, {1, 0.5f});
    opponent.object().require<engine::Image>().color = {0.2f, 0.2f, 0.45f, 0.9f};
    panels.onlineotherplayerpic1 = &ui::image(opponent.object(), "onlineotherplayerpic1", "Pics/11", {-160, 0}, {104, 104});
    panels.onlineOtherplayername1 =
        &ui::text(opponent.object(), "onlineOtherplayername1", "", {50, 0}, {300, 60}, 34, ui::kWhite, true);
    ui::bind(opponent, panels, "MiniprofilePanelActive");

    auto& chat = ui::icon_button(canvas, "EmojiButton", "emoji/0", kLeftBandLow, 120);
    ui::bind(chat, panels, "EmojiPanelActive");

    // The bubble of the person's emoji, below the person's place and the button it came from.
    GameObject& bubble = ui::element(canvas, "EmojiBubble", kPersonsBubble, {240, 200});
    bubble.add<engine::Image>(engine::Sprite{"emoji/bubble"}).raycast_target = false;
    panels.emoji_in_bubble = &ui::image(bubble, "Emoji", "emoji/0", {0, 18}, {130, 130});
    bubble.set_active(false);
    panels.emoji_bubble = &bubble;

    const Vec2 size{1100, 460};
    GameObject& f = ui::modal(canvas, "Emojipanel", size, engine::msg("SAY IT WITH A FACE"));
    for (int i = 0; i < kEmoji; ++i) {
        std::string sprite = "emoji/" + std::to_string(i);
        panels.emoji.push_back({sprite});
        ui::bind(ui::button(f, "Emoji" + std::to_string(i), sprite, {(i - 2.5f) * 160, -40}, {140, 140}), panels,
                 "send_emoji", engine::Value(i));
    }
    close_button(f, size, panels, "EmojiPanelDeActive");
    panels.Emojipanel = f.parent();
}

void miniprofile_panel(GameObject& canvas, PanelsScriptOnline& panels) {
    const Vec2 size{900, 720};
    GameObject& f = ui::modal(canvas, "MiniprofilePanel", size, engine::msg("PLAYER"));
    panels.miniprofile_pic = &ui::image(f, "OpponentPic", "Pics/11", {0, 92}, {200, 200});
    panels.miniprofile_name = &ui::text(f, "OpponentName", "", {0, -50}, {700, 70}, 48, ui::kWhite, true);
    panels.miniprofile_level = &ui::text(f, "OpponentLevel", engine::msg("LEVEL {level}").arg("level", "1"), {0, -116}, {400, 56}, 40, ui::kGold, true);
    ui::text(f, "OnDevice", engine::msg(game::online::kOnDeviceLine), {0, -200}, {800, 56}, 30, ui::kWhite);
    close_button(f, size, panels, "MiniprofilePanelDeActive");
    panels.MiniprofilePanel = f.parent();
}

// The opponent's place: the stored opponent's picture and name on a plate like the person's.
ui::Place opponent_place(GameObject& parent, const std::string& name, Vec2 pos, PanelsScriptOnline& panels) {
    ui::Place them = ui::player_place(parent, name, pos, {0.5f, 0.5f}, "OpponentPic", "OpponentName");
    them.pic->sprite = engine::Sprite{"Pics/11"};
    panels.opponent_places.push_back({them.name, them.pic});
    return them;
}

// The rematch: the person and the same opponent side by side, then the search's animation with
// the two of them and, under them, the names it runs through in the lobby.
void rematch_panels(GameObject& canvas, PanelsScriptOnline& panels) {
    const Vec2 size{1200, 640};
    GameObject& f = ui::modal(canvas, "GameEnterPanel", size, engine::msg("REMATCH"));
    ui::Place me = ui::player_place(f, "PlayerPlace", {-300, 100}, {0.5f, 0.5f}, "OnlineProfilePic2", "onlineusername2");
    panels.OnlineProfilePic2 = me.pic;
    panels.onlineusername2 = me.name;
    ui::text(f, "Versus", engine::msgc("versus", "VS"), {0, 100}, {120, 80}, 52, ui::kGold, true);
    opponent_place(f, "OpponentPlace", {300, 100}, panels);
    ui::text(f, "Terms", engine::msg("The same opponent - no entry fee"), {0, -12}, {860, 56}, 36, ui::kWhite, true);
    ui::bind(ui::button(f, "PlayButton", "ui/button/green", {0, -150}, {420, 130}, engine::msg("PLAY"), 60), panels, "PlayButton");
    close_button(f, size, panels, "close_rematch_panel");
    panels.GameEnterPanel = f.parent();

    GameObject& search = ui::stretch(canvas, "ConnectingPanel");
    search.add<engine::Image>(engine::Sprite{"bg/0"});  // takes every tap while it runs
    ui::text(search, "Searching", engine::msg("CONNECTING..."), {0, 330}, {1200, 90}, 64, ui::kGold, true);
    ui::Place me3 = ui::player_place(search, "PlayerPlace", {-420, 60}, {0.5f, 0.5f}, "OnlineProfilePic3", "onlineusername3");
    panels.OnlineProfilePic3 = me3.pic;
    panels.onlineusername3 = me3.name;
    ui::text(search, "Versus", engine::msgc("versus", "VS"), {0, 60}, {200, 90}, 72, ui::kGold, true);
    opponent_place(search, "OpponentPlace", {420, 60}, panels);
    ui::text(search, "Lobby", engine::msg("IN THE LOBBY"), {0, -130}, {600, 50}, 32, ui::kSoft, true);
    panels.onlineOtherplayername = &ui::text(search, "onlineOtherplayername", "", {0, -190}, {600, 64}, 44, ui::kWhite);
    search.set_active(false);
    panels.ConnectingPanel = &search;
}

// On top of everything, the cover included: while it shows the match stands still, and home is
// always a way out.
void connection_panel(GameObject& canvas, PanelsScriptOnline& panels) {
    const Vec2 size{1100, 600};
    GameObject& f = ui::modal(canvas, "ConnectionFailedPanel", size, engine::msg("CONNECTION LOST"));
    ui::text(f, "Message", engine::msg("The match waits for the connection and resumes by itself."), {0, 50}, {940, 120}, 38);
    ui::bind(ui::button(f, "Home", "ui/button", {0, -160}, {380, 110}, engine::msg("HOME"), 44), panels, "SplashScene");
    panels.ConnectionFailedPanel = f.parent();
}

}  // namespace

game::PanelsScriptOnline& add_online_panels(engine::Scene& scene) {
    auto& panels = scene.create("Panels").add<PanelsScriptOnline>();
    add_match_panels(scene, panels, kNames);
    GameObject& canvas = *scene.find("MatchPanels");
    quit_panel(panels);
    opponent_and_emoji(canvas, panels);
    miniprofile_panel(canvas, panels);
    rematch_panels(canvas, panels);
    panels.backgroundforinterstital->set_as_last_sibling();
    connection_panel(canvas, panels);
    return panels;
}

void add_online_end_exits(engine::GameObject& end_panel, game::PanelsScriptOnline& panels) {
    add_end_panel_exits(end_panel, panels, kNames);
    // Home, a new opponent and a rematch side by side, inside the frame.
    constexpr Vec2 kSize{330, 100};
    constexpr float kStep = 370;
    GameObject& row = *end_panel.child("Exits");
    for (const char* name : {"Home", "Restart"}) row.child(name)->require<engine::RectTransform>().set_size_delta(kSize);
    move(*row.child("Home"), {-kStep, 0});
    move(*row.child("Restart"), {0, 0});
    set_caption(*row.child("Restart"), engine::msg("NEW OPPONENT"), 30);
    ui::bind(ui::button(row, "Rematch", "ui/button/green", {kStep, 0}, kSize, engine::msg("REMATCH"), 44), panels, "GameEnterPanelActive");
}

}  // namespace scenes
