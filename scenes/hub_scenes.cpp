// The first scene and the hub, scene "SplashScreen", laid out on the 1920x1080 landscape canvas.
//
// Sections:
//   [SECTION] Shared pieces   backgrounds, badges, the player's place
//   [SECTION] Full screens    splash, home (with the carousel), mode selection, player selection,
//                             the three entries, matchmaking
//   [SECTION] Modal panels    profile, country, settings, rate, more games, privacy, quit, themes,
//                             "Share Via"; the cover panel on top of everything
//   [SECTION] Scenes          the components and their wiring, and the registration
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

namespace scenes {

const char* const kFirstScene = "SplashOnetime";

namespace {

using engine::GameObject;
using engine::Vec2;
using game::loadingBarControl;
using game::PlayerSelectionScript;
using game::ProfileImages;
namespace ui = scenes::ui;

constexpr int kThemes = 8;
constexpr int kFlags = 8;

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

// [SECTION] Shared pieces

engine::Button& bound(engine::Button& b, engine::Behaviour& target, const std::string& op) {
    ui::bind(ui::clicking(b), target, op);
    return b;
}

engine::Image& background(GameObject& panel, const std::string& name) {
    GameObject& o = ui::stretch(panel, name);
    auto& img = o.add<engine::Image>(engine::Sprite{"bg/0"});
    return img;  // takes taps: nothing behind a full screen is reachable
}

using ui::Place;
using ui::player_place;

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

// [SECTION] Full screens

void splash(GameObject& canvas, Hub& h) {
    GameObject& p = full_screen(canvas, "Splashpanel");
    h.bar->Background1 = &background(p, "Background1");
    ui::image(p, "Logo", "logo", {0, 110}, {760, 500});
    ui::text(p, "Loading", engine::msg("LOADING..."), {0, -250}, {600, 60}, 40, ui::kSoft, true);
    GameObject& s = ui::element(p, "SplashSlider", {0, -320}, {900, 44});
    auto& slider = s.add<engine::Slider>();
    slider.interactable = false;
    slider.handle_sprite = {};
    slider.set_value_without_notify(0);
    h.bar->SplashSlider = &slider;
    p.set_active(false);
    h.bar->Splashpanel = &p;
}

void carousel(GameObject& home, Hub& h) {
    GameObject& area = ui::element(home, "Carousel", {0, 0}, {1920, 440});
    // Its pages move with the finger, in every language.
    area.require<engine::RectTransform>().keep_direction = true;
    auto& sw = area.add<game::swipe>();
    sw.page_spacing = 640;
    sw.colors = {engine::Color{1, 1, 1, 0.35f}, ui::kGold};
    struct Page {
        const char* name;
        const char* icon;
        const char* title;
        const char* line;
        const char* op;
    };
    const Page pages[] = {
        {"PlayPage", "icon/play", N_("PLAY"), N_("Pass & Play - Computer - Online"), "SelectionPanelActive"},
        {"WheelPage", "icon/wheel", N_("SPIN WHEEL"), N_("A prize every day"), "loadSceneSpinWheel"},
        {"RewardsPage", "icon/gift", N_("DAILY REWARDS"), N_("Come back for more coins"), "loadSceneDailyReward"},
    };
    float x = 0;
    for (const Page& page : pages) {
        auto& card = ui::button(area, page.name, "panel/generic", {x, 0}, {580, 430});
        x += sw.page_spacing;
        ui::image(card.object(), "Icon", page.icon, {0, 68}, {200, 200});
        ui::text(card.object(), "Title", engine::msg(page.title), {0, -74}, {520, 76}, 52, ui::kGold, true);
        ui::text(card.object(), "Line", engine::msg(page.line), {0, -136}, {520, 50}, 30, ui::kSoft);
        bound(card, *h.bar, page.op);
    }
    // The dots are drawn small in squares a finger can tap, also when the carousel shrinks them.
    GameObject& dots = ui::element(home, "Indicators", {0, -268}, {360, 106});
    for (int i = 0; i < 3; ++i) {
        auto& dot = ui::button(dots, "Dot" + std::to_string(i), "ui/dot", {(i - 1) * 112.0f, 0}, {106, 106});
        dot.on_click.add([&sw, &dot] { sw.WhichBtnClicked(&dot); });
    }
    // The bar shows where the carousel stands; the carousel itself and the dots move it.
    GameObject& bar = ui::element(home, "CarouselScrollbar", {0, -328}, {360, 12});
    auto& sb = bar.add<engine::Scrollbar>();
    sb.size = 1.0f / 3.0f;
    sb.interactable = false;
    sw.scrollbar = &bar;
    sw.imageContent = &dots;
}

void home(GameObject& canvas, Hub& h) {
    GameObject& p = full_screen(canvas, "HomePanel");
    h.bar->Background2 = &background(p, "Background2");
    Place me = player_place(p, "ProfileBadge", {250, -80}, {0, 1});
    auto& badge = me.root->add<engine::Button>();
    bound(badge, *h.bar, "ProfilePanelActive");
    h.bar->LevelText = level_line(me, "LevelText");
    h.profile->ProfilePic = me.pic;
    h.profile->username = me.name;
    h.bar->cointext = coin_badge(p);
    reward_button(p);
    bound(ui::icon_button(p, "Settings", "icon/settings", {-80, -80}, 110), *h.bar, "SettingPanelActive")
        .object().require<engine::RectTransform>().set_anchors({1, 1}, {1, 1});
    ui::image(p, "Logo", "logo", {0, 385}, {560, 250});
    carousel(p, h);

    struct Action {
        const char* name;
        const char* icon;
        const char* label;
        const char* op;
    };
    const Action actions[] = {
        {"ShareButton", "icon/share", N_("SHARE"), "OnAndroidTextSharingClick"},
        {"RateButton", "icon/rate", N_("RATE US"), "RateUsPanelActive"},
        {"MoreButton", "icon/more", N_("MORE GAMES"), "MoreGamesPanelActive"},
        {"PrivacyButton", "icon/privacy", N_("PRIVACY"), "PrivacyPanelActive"},
        {"ThemeButton", "icon/star", N_("THEMES"), "ThemeSelectionPanelActive"},
        {"CountryButton", "icon/profile", N_("COUNTRY"), "CountryPanelActive"},
        {"QuitButton", "icon/quit", N_("QUIT"), "QuitPanelActive"},
    };
    int i = 0;
    for (const Action& a : actions) {
        float x = (i++ - 3) * 205.0f;
        bound(ui::icon_button(p, a.name, a.icon, {x, -398}, 116), *h.bar, a.op);
        ui::text(p, std::string(a.name) + "Label", engine::msg(a.label), {x, -478}, {205, 40}, 26, ui::kSoft, true);
    }
    // A paid video's coins fly from its button to the balance, which counts up.
    ui::coin_arrivals(*h.bar->cointext->object().parent(), h.bar->cointext, p, p.child("RewardButton"));
}

void mode_selection(GameObject& canvas, Hub& h) {
    GameObject& p = full_screen(canvas, "SelectionPanel");
    h.bar->Background3 = &background(p, "Background3");
    bound(header(p, engine::msg("SELECT MODE")), *h.bar, "HomePanelActive");
    h.bar->cointext2 = coin_badge(p);
    Place me = player_place(p, "PlayerPlace", {420, -80}, {0, 1});
    h.bar->LevelText1 = level_line(me, "LevelText1");
    h.profile->ProfilePic2 = me.pic;
    h.profile->username2 = me.name;

    struct Mode {
        const char* name;
        const char* title;
        const char* line;
        const char* op;
    };
    const Mode modes[] = {
        {"PassAndPlay", N_("PASS & PLAY"), N_("2 - 4 players on this device"), "OfflineGameEnterPanelActive"},
        {"VsComputer", N_("VS COMPUTER"), N_("You against the device"), "ComputerGameEnterPanelActive"},
        {"Online", N_("ONLINE"), game::online::kOnDeviceLine, "GameEnterPanelActive"},
    };
    const char* tokens[][2] = {{"token/YELLOW", "token/GREEN"}, {"token/YELLOW", "token/RED"}, {"token/BLUE", "token/RED"}};
    for (int i = 0; i < 3; ++i) {
        float x = (i - 1) * 580.0f;
        auto& card = bound(ui::button(p, modes[i].name, "panel/generic", {x, -40}, {520, 640}), *h.bar, modes[i].op);
        GameObject& c = card.object();
        if (i == 0) {
            const char* four[] = {"token/YELLOW", "token/GREEN", "token/RED", "token/BLUE"};
            for (int t = 0; t < 4; ++t) ui::image(c, "Token" + std::to_string(t), four[t], {(t - 1.5f) * 95, 110}, {110, 110});
        } else if (i == 1) {
            ui::image(c, "Me", tokens[i][0], {-80, 110}, {150, 150});
            ui::image(c, "Device", tokens[i][1], {80, 110}, {150, 150});
        } else {
            ui::image(c, "Them", "Pics/11", {0, 110}, {200, 200});
        }
        ui::text(c, "Title", engine::msg(modes[i].title), {0, -46}, {460, 76}, 48, ui::kGold, true);
        // Up to two lines: the online card tells, as its entry does, where its opponents play.
        ui::text(c, "Line", engine::msg(modes[i].line), {0, -118}, {420, 76}, 28, ui::kSoft);
        // The whole card is the button: its "PLAY" face only shows the way in.
        ui::image(c, "Go", "ui/button/green", {0, -202}, {280, 84}).preserve_aspect = false;
        ui::text(c, "GoCaption", engine::msg("PLAY"), {0, -200}, {260, 76}, 42, ui::kWhite, true);
    }
    // The fourth mode, in a band under the three: friends on their own devices. The hub binds it to
    // the room panel it opens.
    GameObject& friends = ui::button(p, "WithFriends", "panel/generic", {0, -452}, {1680, 136}).object();
    for (int a = 0; a < 4; ++a)
        ui::image(friends, "Friend" + std::to_string(a), "avatar/" + std::to_string(a), {-720.0f + a * 80, 0}, {80, 80});
    ui::text(friends, "Title", engine::msg("WITH FRIENDS"), {-40, 26}, {560, 60}, 44, ui::kGold, true);
    ui::text(friends, "Line", engine::msg("Each friend on their own device, on this network"), {-40, -30}, {640, 56}, 26, ui::kSoft);
    ui::image(friends, "Go", "ui/button/green", {640, 0}, {260, 80}).preserve_aspect = false;
    ui::text(friends, "GoCaption", engine::msg("PLAY"), {640, 2}, {240, 72}, 40, ui::kWhite, true);
}

void player_selection(GameObject& canvas, Hub& h) {
    GameObject& p = full_screen(canvas, "PlayerSelectionPanel");
    h.bar->Background4 = &background(p, "Background4");
    bound(header(p, engine::msg("SELECT PLAYERS")), *h.bar, "PlayerSelectionPanelDeActive");
    h.bar->cointext3 = coin_badge(p);
    Place me = player_place(p, "PlayerPlace", {400, -80}, {0, 1});
    h.profile->ProfilePic3 = me.pic;
    h.profile->username3 = me.name;

    GameObject& board = ui::element(p, "Seats", {0, 110}, {1100, 300});
    board.add<engine::Image>(engine::Sprite{"panel/generic"});
    struct Circle {
        const char* name;
        const char* token;
        GameObject* PlayerSelectionScript::*field;
    };
    const Circle circles[] = {
        {"YellowColorCircle", "token/YELLOW", &PlayerSelectionScript::YellowColorCircle},
        {"GreenColorCircle", "token/GREEN", &PlayerSelectionScript::GreenColorCircle},
        {"RedColorCircle", "token/RED", &PlayerSelectionScript::RedColorCircle},
        {"BlueColorCircle", "token/BLUE", &PlayerSelectionScript::BlueColorCircle},
    };
    for (int i = 0; i < 4; ++i) {
        auto& circle = ui::image(board, circles[i].name, circles[i].token, {(i - 1.5f) * 240, 0}, {170, 170});
        ui::image(circle.object(), "Mark", "marker", {0, 0}, {230, 230});
        h.seats->*circles[i].field = &circle.object();
    }

    const char* counts[] = {"TwoPlayer", "ThreePlayer", "FourPlayer"};
    const char* captions[] = {N_("2 PLAYERS"), N_("3 PLAYERS"), N_("4 PLAYERS")};
    for (int i = 0; i < 3; ++i)
        bound(ui::button(p, std::string(counts[i]) + "Button", "ui/button", {(i - 1) * 380.0f, -150}, {340, 110},
                         engine::msg(captions[i])),
              *h.seats, counts[i]);
    bound(ui::button(p, "PlayButton", "ui/button/green", {0, -330}, {420, 130}, engine::msg("PLAY"), 60), *h.seats, "PlayButton");
    ui::text(p, "Fee", entry_line(200), {0, -425}, {700, 50}, 32, ui::kSoft);
    p.set_active(false);
    h.bar->PlayerSelectionPanel = &p;
}

// An entry screen of one mode: the player, the fee and prize, and a play button.
GameObject& entry(GameObject& canvas, const std::string& name, const engine::Message& title, const engine::Message& fee,
                  engine::Image** bg, const std::string& bg_name, engine::Text** coins, Place* me) {
    GameObject& p = full_screen(canvas, name);
    *bg = &background(p, bg_name);
    *coins = coin_badge(p);
    GameObject& card = ui::element(p, "Card", {0, -20}, {1100, 760});
    card.add<engine::Image>(engine::Sprite{"panel/generic"});
    ui::text(card, "Title", title, {0, 265}, {860, 100}, 68, ui::kGold, true);
    *me = player_place(card, "PlayerPlace", {0, 130}, {0.5f, 0.5f});
    ui::text(card, "Fee", fee, {0, 20}, {900, 60}, 40, ui::kWhite, true);
    p.set_active(false);
    return p;
}

// The search of the online entry: the names run under a picture that flips through the opponents'
// faces until the opponent is drawn.
void matchmaking(GameObject& canvas, Hub& h) {
    GameObject& connecting = full_screen(canvas, "ConnectingPanel");
    h.bar->Background8 = &background(connecting, "Background8");
    ui::text(connecting, "Searching", engine::msg("FINDING AN OPPONENT..."), {0, 330}, {1200, 90}, 64, ui::kGold, true);
    auto& picture = ui::image(connecting, "onlineOtherplayerImage", "Pics/11", {0, 40}, {320, 320});
    auto& flip = picture.object().add<engine::Animator>();
    for (int n = 11; n <= 30; ++n) flip.frames.push_back({"Pics/" + std::to_string(n)});
    flip.frames_per_second = 12;
    flip.degrees_per_second = 0;
    h.bar->onlineOtherplayerImage = &picture;
    h.bar->onlineOtherplayername = &ui::text(connecting, "onlineOtherplayername", "", {0, -190}, {900, 80}, 52);
    connecting.set_active(false);
    h.bar->ConnectingPanel = &connecting;
}

void entries(GameObject& canvas, Hub& h) {
    Place me{};
    GameObject& offline = entry(canvas, "OfflineGameEnterPanel", engine::msg("PASS & PLAY"), entry_line(200),
                                &h.bar->Background5, "Background5", &h.bar->cointext4, &me);
    h.profile->ProfilePic4 = me.pic;
    h.profile->username4 = me.name;
    GameObject& oc = *offline.child("Card");
    bound(ui::button(oc, "ChoosePlayers", "ui/button", {-235, -150}, {440, 120}, engine::msg("CHOOSE PLAYERS"), 36), *h.bar,
          "PlayerSelectionPanelActive");
    bound(ui::button(oc, "QuickPlay", "ui/button/green", {235, -150}, {440, 120}, engine::msg("QUICK PLAY"), 40), *h.bar, "loadScene");
    bound(ui::icon_button(oc, "Close", "icon/close", {500, 330}, 100, "ui/button/red"), *h.bar, "HomePanelActive");
    h.bar->OfflineGameEnterPanel = &offline;

    GameObject& computer = entry(canvas, "ComputerGameEnterPanel", engine::msg("VS COMPUTER"), entry_line(300),
                                 &h.bar->Background6, "Background6", &h.bar->cointext5, &me);
    h.profile->ProfilePic5 = me.pic;
    h.profile->username5 = me.name;
    GameObject& cc = *computer.child("Card");
    // The computer's level, a labelled choice above the way in: the chosen one wears the green
    // face and a tick.
    ui::text(cc, "LevelLabel", engine::msg("LEVEL:"), {-290, -92}, {200, 60}, 40, ui::kSoft, true);
    struct Level {
        const char* name;
        const char* caption;
        const char* op;
        engine::Image* game::GameOptions::*face;
        GameObject* game::GameOptions::*mark;
        float x;
    };
    const Level levels[] = {{"Easy", NC_("computer level", "EASY"), "ComputerEasy", &game::GameOptions::EasyButton,
                             &game::GameOptions::EasyMark, -30},
                            {"Hard", NC_("computer level", "HARD"), "ComputerHard", &game::GameOptions::HardButton,
                             &game::GameOptions::HardMark, 250}};
    for (const Level& l : levels) {
        auto& b = ui::button(cc, l.name, "ui/button", {l.x, -92}, {260, 96}, engine::msgc("computer level", l.caption), 40);
        bound(b, *h.options, l.op);
        h.options->*l.face = b.object().get<engine::Image>();
        h.options->*l.mark = &ui::image(b.object(), "Chosen", "icon/tick", {-96, 0}, {52, 52}).object();
    }
    bound(ui::button(cc, "PlayButton", "ui/button/green", {0, -240}, {420, 130}, engine::msg("PLAY"), 60), *h.bar, "LoadComputerScene");
    bound(ui::icon_button(cc, "Close", "icon/close", {500, 330}, 100, "ui/button/red"), *h.bar, "HomePanelActive");
    h.bar->ComputerGameEnterPanel = &computer;

    GameObject& online = entry(canvas, "GameEnterPanel", engine::msg("ONLINE"), entry_line(500), &h.bar->Background7,
                               "Background7", &h.bar->cointext6, &me);
    h.profile->ProfilePic6 = me.pic;
    h.profile->username6 = me.name;
    GameObject& gc = *online.child("Card");
    // Under the fee, as plainly: where the opponents play.
    ui::text(gc, "OnDevice", engine::msg(game::online::kOnDeviceLine), {0, -62}, {940, 56}, 36, ui::kWhite);
    bound(ui::button(gc, "PlayButton", "ui/button/green", {0, -220}, {420, 130}, engine::msg("PLAY"), 60), *h.bar, "loadSceneOnline");
    bound(ui::icon_button(gc, "Close", "icon/close", {500, 330}, 100, "ui/button/red"), *h.bar, "GameEnterPanelDeActive");
    h.bar->GameEnterPanel = &online;
    matchmaking(canvas, h);
}

// [SECTION] Modal panels

engine::Button& close_button(GameObject& frame, Vec2 size) {
    return ui::icon_button(frame, "Close", "icon/close", {size.x / 2 - 60, size.y / 2 - 60}, 96, "ui/button/red");
}

void profile_panel(GameObject& canvas, Hub& h) {
    const Vec2 size{1300, 980};
    GameObject& f = ui::modal(canvas, "ProfilePanel", size, engine::msg("PROFILE"));
    h.bar->ProfilePanel = f.parent();
    bound(close_button(f, size), *h.bar, "ProfilePanelDeActiveCross");

    h.profile->ProfilePic1 = &ui::image(f, "ProfilePic1", "avatar/0", {-420, 170}, {230, 230});
    // Under the avatar and inside the frame's inner edge: a wide name is drawn smaller, then cut.
    h.profile->username1 = &ui::text(f, "username1", "", {-420, 20}, {280, 60}, 40, ui::kWhite, true);
    h.profile->username1->ellipsis = true;
    h.profile->username1->min_font_size = 28;
    GameObject& field = ui::element(f, "Field", {180, 205}, {640, 96});
    field.add<engine::Image>(engine::Sprite{"ui/input"});
    auto& input = field.add<engine::InputField>();
    input.placeholder_message = engine::msg("Your name");
    input.placeholder = input.placeholder_message.str();
    input.character_limit = game::ProfileImages::kNameLimit;
    input.cut_message = engine::msg(game::ProfileImages::kNameCutMessage);
    input.font_size = 44;
    input.min_font_size = 28;  // twenty wide letters still show whole
    h.bar->Field = &input;
    ui::text(f, "NameLabel", engine::msg("NAME"), {180, 282}, {640, 44}, 30, ui::kSoft, true);

    ui::text(f, "LevelLabel", engine::msg("LEVEL"), {-70, 95}, {160, 50}, 32, ui::kSoft, true);
    GameObject& bar = ui::element(f, "LevelsSlider", {240, 95}, {400, 40});
    auto& levels = bar.add<engine::Slider>();
    levels.min_value = 1;
    levels.max_value = 50;
    levels.interactable = false;
    levels.handle_sprite = {};
    levels.set_value_without_notify(1);
    h.bar->LevelsSlider = &levels;
    h.bar->LevelsSliderText = &ui::text(f, "LevelsSliderText", "1", {520, 95}, {100, 50}, 40, ui::kGold, true);

    ui::text(f, "AvatarLabel", engine::msg("CHOOSE YOUR AVATAR"), {0, -55}, {800, 50}, 32, ui::kSoft, true);
    GameObject& content = ui::element(f, "content_all", {0, -170}, {1160, 170});
    for (int i = 0; i < ui::kAvatars; ++i) {
        auto& b = ui::button(content, "Avatar" + std::to_string(i), "avatar/" + std::to_string(i),
                             {(i - 3.5f) * 142, 0}, {128, 128});
        ui::bind(ui::clicking(b), *h.profile, "Avatar", engine::Value(i));
    }
    h.profile->content_all = &content;
    GameObject& tick = ui::element(f, "TickSelectedPic", {0, -170}, {150, 150});
    tick.add<engine::Image>(engine::Sprite{"marker"}).raycast_target = false;
    h.profile->TickSelectedPic = &tick;

    bound(ui::button(f, "Confirm", "ui/button/green", {0, -318}, {380, 110}, engine::msg("SAVE"), 48), *h.bar, "ProfilePanelDeActive");
    bound(ui::button(f, "Country", "ui/button", {-420, -318}, {300, 90}, engine::msg("COUNTRY"), 36), *h.bar, "CountryPanelActive");
    bound(ui::button(f, "DiceStatistics", "ui/button", {420, -318}, {300, 90}, engine::msg("DICE STATS"), 36), *h.dice_statistics,
          "DiceStatisticsPanelActive");
}

// Over the profile panel, inside its layer, so that closing the profile closes it too: one row
// per face (the face, a bar half full at the fair share, the count, the share), then the totals,
// the verdict and the reset.
void dice_statistics_panel(GameObject& canvas, Hub& h) {
    const Vec2 size{1300, 980};
    GameObject& f = ui::modal(*canvas.child("ProfilePanel"), "DiceStatisticsPanel", size, engine::msg("DICE STATISTICS"));
    game::DiceStatistics& d = *h.dice_statistics;
    d.DiceStatisticsPanel = f.parent();
    bound(close_button(f, size), d, "DiceStatisticsPanelDeActive");
    ui::text(f, "BarsLabel", engine::msg("The fair share, {share}, fills half a bar").arg("share", engine::i18n::percent(1.0 / 6, 1)),
             {-80, 306}, {700, 40}, 28, ui::kSoft);
    ui::text(f, "CountLabel", engine::msg("ROLLS"), {330, 306}, {160, 40}, 28, ui::kSoft, true);
    ui::text(f, "ShareLabel", engine::msgc("part of all rolls", "SHARE"), {480, 306}, {160, 40}, 28, ui::kSoft, true);
    for (int i = 0; i < 6; ++i) {
        const std::string n = std::to_string(i + 1);
        const float y = 240.0f - i * 72;
        ui::image(f, "Face" + n, "dice/" + n, {-500, y}, {70, 70});
        ui::image(f, "BarBack" + n, "ui/bar/back", {-100, y}, {640, 40}).preserve_aspect = false;
        engine::Image& bar = ui::image(f, "FaceBar" + n, "ui/bar/fill", {-100, y}, {640, 40});
        bar.preserve_aspect = false;
        bar.fill_method = engine::FillMethod::Horizontal;
        bar.fill_amount = 0;
        d.FaceBars[static_cast<std::size_t>(i)] = &bar;
        ui::image(f, "FairMark" + n, "ui/input", {-100, y}, {6, 56}, ui::kWhite).preserve_aspect = false;
        d.FaceCounts[static_cast<std::size_t>(i)] = &ui::text(f, "FaceCount" + n, "0", {330, y}, {180, 56}, 38, ui::kWhite, true);
        d.FaceShares[static_cast<std::size_t>(i)] = &ui::text(f, "FaceShare" + n, "-", {480, y}, {180, 56}, 34, ui::kGold);
    }
    d.TotalRolls = &ui::text(f, "TotalRolls", "", {-280, -176}, {520, 50}, 34, ui::kWhite, true);
    d.LongestWait = &ui::text(f, "LongestWait", "", {250, -176}, {600, 50}, 34, ui::kWhite, true);
    d.Verdict = &ui::text(f, "Verdict", "", {0, -234}, {1100, 56}, 38, ui::kGold, true);
    // Inside the frame; the reset asks first.
    bound(ui::button(f, "Reset", "ui/button/red", {0, -312}, {340, 96}, engine::msg("RESET"), 40), d, "ResetDiceStatisticsAsk");

    const Vec2 ask{900, 520};
    GameObject& confirm = ui::modal(*f.parent(), "ResetConfirmPanel", ask, engine::msg("RESET STATISTICS?"));
    ui::text(confirm, "Message", engine::msg("Every roll counted so far is forgotten."), {0, 40}, {760, 110}, 38, ui::kWhite);
    bound(ui::button(confirm, "Yes", "ui/button/red", {-200, -140}, {340, 110}, engine::msg("RESET"), 44), d, "ResetDiceStatistics");
    bound(ui::button(confirm, "No", "ui/button", {200, -140}, {340, 110}, engine::msg("KEEP"), 44), d, "ResetDiceStatisticsCancel");
    d.ResetConfirmPanel = confirm.parent();
}

void country_panel(GameObject& canvas, Hub& h) {
    const Vec2 size{1200, 640};
    GameObject& f = ui::modal(canvas, "Countrypanel", size, engine::msg("COUNTRY"));
    h.bar->Countrypanel = f.parent();
    bound(close_button(f, size), *h.bar, "CountryPanelDeActiveCross");
    for (int i = 0; i < kFlags; ++i) {
        float x = (i % 4 - 1.5f) * 250, y = i < 4 ? 60.0f : -160.0f;
        bound(ui::button(f, "Flag" + std::to_string(i), "flag/" + std::to_string(i), {x, y}, {200, 140}), *h.bar,
              "CountryPanelDeActiveCross");
    }
}

// Over the settings panel, inside its layer: the system's language, then each language named in
// itself, in two columns.
void language_panel(GameObject& settings, Hub& h) {
    const Vec2 size{1300, 820};
    GameObject& f = ui::modal(settings, "LanguagePanel", size, engine::msg("LANGUAGE"));
    game::LanguageChoice& choice = *h.language;
    choice.LanguagePanel = f.parent();
    bound(close_button(f, size), choice, "LanguagePanelDeActive");
    const auto& languages = engine::i18n::languages();
    for (std::size_t i = 0; i <= languages.size(); ++i) {
        const float x = i % 2 == 0 ? -300.0f : 300.0f, y = 190.0f - static_cast<float>(i / 2) * 112;
        engine::Button* b = nullptr;
        if (i == 0) {
            b = &ui::button(f, "SystemLanguage", "ui/button", {x, y}, {560, 96}, engine::msg("SYSTEM LANGUAGE"), 34);
            ui::bind(ui::clicking(*b), choice, "ChooseLanguage", engine::Value(std::string()));
        } else {
            const engine::i18n::Language& l = languages[i - 1];
            b = &ui::button(f, std::string("Language_") + l.code, "ui/button", {x, y}, {560, 96});
            // Each language is named in itself, whatever the language in use.
            ui::text(b->object(), "Caption", std::string(l.name), {0, 2}, {536, 88}, 38, ui::kWhite, true);
            ui::bind(ui::clicking(*b), choice, "ChooseLanguage", engine::Value(std::string(l.code)));
        }
        choice.Choices.push_back(b->object().get<engine::Image>());
    }
}

void settings_panel(GameObject& canvas, Hub& h) {
    const Vec2 size{1100, 1060};
    GameObject& f = ui::modal(canvas, "SettingPanel", size, engine::msg("SETTINGS"));
    h.bar->SettingPanel = f.parent();
    bound(close_button(f, size), *h.bar, "SettingPanelDeActive");
    struct Row {
        const char* icon;
        const char* name;
        const char* label;
        const char* slider;
        GameObject* Hub::*out;
        float y;
    };
    // Rows one step apart from under the title down: the language, the two volumes, the quick
    // moves with their line, the server of the online rooms with its line, the policy.
    constexpr float kStep = 118, kFirst = 265;
    ui::image(f, "LanguageIcon", "icon/globe", {-400, kFirst}, {90, 90});
    ui::text(f, "LanguageLabel", engine::msg("LANGUAGE"), {-210, kFirst}, {260, 60}, 40, ui::kWhite, true);
    auto& language = ui::button(f, "Language", "ui/button", {220, kFirst}, {420, 90});
    bound(language, *h.language, "LanguagePanelActive");
    h.language->CurrentLanguage = &ui::text(language.object(), "Caption", std::string(), {0, 2}, {396, 80}, 36, ui::kWhite, true);
    const Row rows[] = {{"icon/sound", "SOUND", N_("SOUND"), "SoundSlider", &Hub::sound_slider, kFirst - kStep},
                        {"icon/music", "MUSIC", N_("MUSIC"), "MusicSlider", &Hub::music_slider, kFirst - 2 * kStep}};
    for (const Row& r : rows) {
        ui::image(f, std::string(r.name) + "Icon", r.icon, {-400, r.y}, {96, 96});
        ui::text(f, std::string(r.name) + "Label", engine::msg(r.label), {-230, r.y}, {220, 60}, 40, ui::kWhite, true);
        GameObject& s = ui::element(f, r.slider, {180, r.y}, {540, 84});
        s.add<engine::Slider>();
        h.*r.out = &s;
    }
    const float quick_y = kFirst - 3 * kStep;
    ui::image(f, "QuickMovesIcon", "dice/1", {-400, quick_y}, {84, 84});
    ui::text(f, "QuickMovesLabel", engine::msg("QUICK MOVES"), {-170, quick_y}, {300, 60}, 36, ui::kWhite, true);
    auto& quick = ui::button(f, "QuickMoves", "ui/button", {250, quick_y}, {220, 90}, engine::msgc("switch", "OFF"), 40);
    bound(quick, *h.options, "ToggleQuickMoves");
    h.options->QuickMovesButton = quick.object().get<engine::Image>();
    h.options->QuickMovesState = quick.object().child("Caption")->get<engine::Text>();
    ui::text(f, "QuickMovesLine", engine::msg("The only token that can move moves by itself"), {0, quick_y - 66}, {900, 44}, 28, ui::kSoft);
    // The server of the online rooms, by name (see game/friends/online_account.hpp).
    const float server_y = quick_y - 136;
    ui::image(f, "ServerIcon", "icon/share", {-400, server_y}, {84, 84});
    ui::text(f, "ServerLabel", engine::msg("SERVER"), {-230, server_y}, {220, 60}, 40, ui::kWhite, true);
    GameObject& server = ui::element(f, "ServerField", {180, server_y}, {540, 84});
    server.add<engine::Image>(engine::Sprite{"ui/input"});
    auto& server_input = server.add<engine::InputField>();
    server_input.placeholder_message = engine::msg("server name");
    server_input.placeholder = server_input.placeholder_message.str();
    server_input.character_limit = game::GameOptions::kServerLimit;
    server_input.font_size = 36;
    server_input.min_font_size = 26;
    h.options->ServerField = &server_input;
    ui::text(f, "ServerLine", engine::msg("Where online rooms are: an XMPP server"), {0, server_y - 66}, {900, 40}, 28, ui::kSoft);
    bound(ui::button(f, "Privacy", "ui/button", {0, server_y - 140}, {440, 84}, engine::msg("PRIVACY POLICY"), 36), *h.bar,
          "PrivacyPanelActive");
    language_panel(*f.parent(), h);
}

// A panel with a message and two buttons; the left one leads on, the right one closes.
GameObject& message_panel(GameObject& canvas, Hub& h, const std::string& name, const engine::Message& title,
                          const engine::Message& message, const engine::Message& go, const std::string& go_op,
                          const engine::Message& stay, const std::string& close_op) {
    const Vec2 size{1000, 600};
    GameObject& f = ui::modal(canvas, name, size, title);
    ui::text(f, "Message", message, {0, 60}, {860, 160}, 38, ui::kWhite);
    bound(ui::button(f, "Go", "ui/button/green", {-215, -170}, {390, 110}, go, 40), *h.bar, go_op);
    bound(ui::button(f, "Stay", "ui/button/red", {215, -170}, {390, 110}, stay, 40), *h.bar, close_op);
    bound(close_button(f, size), *h.bar, close_op);
    return *f.parent();
}

// Five stars between the title and the message, each a button that rates.
void rate_stars(GameObject& frame, Hub& h) {
    auto& message = frame.child("Message")->require<engine::RectTransform>();
    message.set_anchored_position({0, -50});
    message.set_size_delta({860, 100});
    GameObject& row = ui::element(frame, "Stars", {0, 75}, {620, 110});
    auto& stars = row.add<game::RateUsStars>();
    stars.Hub = h.bar;
    for (int i = 0; i < 5; ++i) {
        GameObject& o = ui::element(row, "Star" + std::to_string(i + 1), {(i - 2) * 120.0f, 0}, {108, 108});
        auto& star = o.add<engine::Image>(engine::Sprite{"icon/star"});
        star.preserve_aspect = true;
        stars.Stars.push_back(&star);
        ui::bind(ui::clicking(o.add<engine::Button>()), stars, "Rate", engine::Value(i + 1));
    }
}

void small_panels(GameObject& canvas, Hub& h) {
    using engine::msg;
    h.bar->RateUsPanel = &message_panel(canvas, h, "RateUsPanel", msg("RATE US"),
                                        msg("Enjoying Ludo Zorvane? Tap a star to rate it."), msg("RATE NOW"),
                                        "OnClickRateUs", msg("LATER"), "RateUsPanelDeActive");
    rate_stars(*h.bar->RateUsPanel->child("Frame"), h);
    h.bar->MoreGamesPanel = &message_panel(canvas, h, "MoreGamesPanel", msg("MORE GAMES"),
                                           msg("Find more games by Zorvane on the store."), msg("OPEN STORE"),
                                           "OnClickMoregames", msg("CLOSE"), "MoreGamesPanelDeActive");
    h.bar->PrivacyPanel = &message_panel(canvas, h, "PrivacyPanel", msg("PRIVACY POLICY"),
                                         msg("Your games, coins and profile stay on this device."), msg("READ POLICY"),
                                         "OnClickPrivacyPolicy", msg("CLOSE"), "PrivacyPanelDeActive");
    h.bar->QuitPanel = &message_panel(canvas, h, "QuitPanel", msg("QUIT GAME"), msg("Do you really want to leave?"),
                                      msg("YES"), "onQuitGame", msg("NO"), "QuitPanelDeActive");

    GameObject& themes = ui::modal(canvas, "ThemeSelectionPanel", {1000, 600}, msg("THEMES"));
    ui::text(themes, "Message", msg("Coming Soon...!"), {0, 0}, {800, 80}, 44);
    h.bar->ThemeSelectionPanel = themes.parent();
}

void share_panel(GameObject& canvas, Hub& h) {
    const Vec2 size{1000, 640};
    GameObject& f = ui::modal(canvas, "ShareViaPanel", size, engine::msg("Share Via"));
    h.share->Panel = f.parent();
    h.share->ChooserTitle = f.child("Title")->get<engine::Text>();
    h.share->Title = &ui::text(f, "ShareTitle", "", {0, 122}, {860, 60}, 40, ui::kWhite, true);
    h.share->Preview = &ui::text(f, "Preview", "", {0, 12}, {860, 130}, 28, ui::kSoft);
    bound(ui::button(f, "Clipboard", "ui/button", {-220, -170}, {400, 110}, engine::msg("COPY TEXT"), 40), *h.share,
          "CopyToClipboard");
    bound(ui::button(f, "EMail", "ui/button/green", {220, -170}, {400, 110}, engine::msg("E-MAIL"), 40), *h.share, "EMail");
    bound(close_button(f, size), *h.share, "Close");
}

void cover(GameObject& canvas, Hub& h) { h.bar->backgroundforinterstital = &ui::cover_panel(canvas); }

// [SECTION] Scenes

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
