// The hub's full screens, laid out on the 1920x1080 landscape canvas: splash, home (with the
// carousel), mode selection, player selection, the three entries, matchmaking, and the cover panel.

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

// Needs h.bar to exist already, because the parts are handed over by writing their addresses into
// the hub component's fields. The panel is left inactive, so it stays hidden until something
// switches it on.
void splash(GameObject& canvas, Hub& h) {
    GameObject& p = full_screen(canvas, "Splashpanel");
    h.bar->Background1 = &background(p, "Background1");
    ui::image(p, "Logo", "logo", {0, 110}, {760, 500});
    ui::text(p, "Loading", engine::msg("LOADING..."), {0, -250}, {600, 60}, 40, ui::kSoft, true);
    GameObject& s = ui::element(p, "SplashSlider", {0, -320}, {900, 44});
    // The slider only reports progress: it takes no input and its handle has no sprite. The start
    // value is set without notifying, so building the scene sets off no change listener.
    auto& slider = s.add<engine::Slider>();
    slider.interactable = false;
    slider.handle_sprite = {};
    slider.set_value_without_notify(0);
    h.bar->SplashSlider = &slider;
    p.set_active(false);
    h.bar->Splashpanel = &p;
}

// The pages stand in one row from the middle to the right, and the swipe component on the area
// receives the spacing, colours, dots and scrollbar it works with. The number three appears three
// times, in the page table, the dot loop and the scrollbar's size, so a new page means changing
// all of them.
void carousel(GameObject& home, Hub& h) {
    GameObject& area = ui::element(home, "Carousel", {0, 0}, {1920, 440});
    // Its pages move with the finger, in every language.
    area.require<engine::RectTransform>().keep_direction = true;
    auto& sw = area.add<game::swipe>();
    // One value serves both the swipe component and the placing of the cards below, which
    // therefore land at x = 0, 640 and 1280. Cards 580 wide at that step leave 60 units between
    // neighbours.
    sw.page_spacing = 640;
    sw.colors = {engine::Color{1, 1, 1, 0.35f}, ui::kGold};
    // The table holds plain strings: N_ marks a text for translation without translating it, and
    // engine::msg makes the message where the text is shown. op is the name under which the hub
    // component's operation is bound to the card.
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
        // The dots sit at x = -112, 0 and 112, so squares of 106 leave 6 units between them and a
        // tap meets one dot only. They are made in the order of the pages.
        auto& dot = ui::button(dots, "Dot" + std::to_string(i), "ui/dot", {(i - 1) * 112.0f, 0}, {106, 106});
        // sw and dot are references, so capturing them by reference refers to the components
        // themselves and stays valid after this loop turn and after the function returns. The
        // handler passes its own button, which tells the swipe component which dot was tapped.
        dot.on_click.add([&sw, &dot] { sw.WhichBtnClicked(&dot); });
    }
    // The bar shows where the carousel stands; the carousel itself and the dots move it.
    GameObject& bar = ui::element(home, "CarouselScrollbar", {0, -328}, {360, 12});
    auto& sb = bar.add<engine::Scrollbar>();
    // The handle covers a third of the bar because there are three pages.
    sb.size = 1.0f / 3.0f;
    sb.interactable = false;
    sw.scrollbar = &bar;
    sw.imageContent = &dots;
}

// The panel is neither stored in h.bar nor switched off here: build_hub looks it up by the name
// "HomePanel" afterwards and does both, so the name must stay the same in both places. The order
// inside matters too, since the coin flight at the end needs the coin text and the reward button
// to be there.
void home(GameObject& canvas, Hub& h) {
    GameObject& p = full_screen(canvas, "HomePanel");
    h.bar->Background2 = &background(p, "Background2");
    // The player's plate doubles as a button: the Button goes on the plate's root object, so a tap
    // anywhere on it opens the profile. The anchor {0, 1} is the top left corner, which makes the
    // y offset negative.
    Place me = player_place(p, "ProfileBadge", {250, -80}, {0, 1});
    auto& badge = me.root->add<engine::Button>();
    bound(badge, *h.bar, "ProfilePanelActive");
    h.bar->LevelText = level_line(me, "LevelText");
    h.profile->ProfilePic = me.pic;
    h.profile->username = me.name;
    h.bar->cointext = coin_badge(p);
    reward_button(p);
    // icon_button has no anchor parameter and places its button from the parent's centre, so the
    // anchors are moved to the top right corner afterwards. The offset of -80 on both axes counts
    // from that corner.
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
        // Subtracting 3 centres a row of seven: x runs from -615 for the first action through 0
        // for the fourth to 615 for the last. With another number of actions the 3 has to change,
        // or the row slides off centre.
        float x = (i++ - 3) * 205.0f;
        bound(ui::icon_button(p, a.name, a.icon, {x, -398}, 116), *h.bar, a.op);
        // Each label is as wide as the step between the buttons, 205 units, so neighbouring labels
        // can touch but their boxes do not overlap.
        ui::text(p, std::string(a.name) + "Label", engine::msg(a.label), {x, -478}, {205, 40}, 26, ui::kSoft, true);
    }
    // A paid video's coins fly from its button to the balance, which counts up.
    ui::coin_arrivals(*h.bar->cointext->object().parent(), h.bar->cointext, p, p.child("RewardButton"));
}

// As with the home panel, build_hub finds this panel by its name, stores it and switches it off.
// It also looks up the child "WithFriends" by name to bind it, so both names are relied on outside
// this function.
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
    // The online card takes its line from the same constant as the online entry screen, so the two
    // always say the same about the opponents.
    const Mode modes[] = {
        {"PassAndPlay", N_("PASS & PLAY"), N_("2 - 4 players on this device"), "OfflineGameEnterPanelActive"},
        {"VsComputer", N_("VS COMPUTER"), N_("You against the device"), "ComputerGameEnterPanelActive"},
        {"Online", N_("ONLINE"), game::online::kOnDeviceLine, "GameEnterPanelActive"},
    };
    const char* tokens[][2] = {{"token/YELLOW", "token/GREEN"}, {"token/YELLOW", "token/RED"}, {"token/BLUE", "token/RED"}};
    for (int i = 0; i < 3; ++i) {
        // Three cards centred on the middle one, at x = -580, 0 and 580; their width of 520 leaves
        // gaps of 60.
        float x = (i - 1) * 580.0f;
        auto& card = bound(ui::button(p, modes[i].name, "panel/generic", {x, -40}, {520, 640}), *h.bar, modes[i].op);
        GameObject& c = card.object();
        if (i == 0) {
            const char* four[] = {"token/YELLOW", "token/GREEN", "token/RED", "token/BLUE"};
            // With an even count the middle falls between two tokens, hence 1.5: x is -142.5,
            // -47.5, 47.5 and 142.5. The tokens are 110 wide at a step of 95, so they overlap by
            // 15 units.
            for (int t = 0; t < 4; ++t) ui::image(c, "Token" + std::to_string(t), four[t], {(t - 1.5f) * 95, 110}, {110, 110});
        } else if (i == 1) {
            ui::image(c, "Me", tokens[i][0], {-80, 110}, {150, 150});
            ui::image(c, "Device", tokens[i][1], {80, 110}, {150, 150});
        } else {
            // This is also the picture the matchmaking screen starts with.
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
    // The avatars stand edge to edge from x = -720 to -480, 80 wide at a step of 80, at the left
    // end of the band.
    for (int a = 0; a < 4; ++a)
        ui::image(friends, "Friend" + std::to_string(a), "avatar/" + std::to_string(a), {-720.0f + a * 80, 0}, {80, 80});
    ui::text(friends, "Title", engine::msg("WITH FRIENDS"), {-40, 26}, {560, 60}, 44, ui::kGold, true);
    ui::text(friends, "Line", engine::msg("Each friend on their own device, on this network"), {-40, -30}, {640, 56}, 26, ui::kSoft);
    // image() keeps a sprite's proportions, so that is switched off here to let the face fill the
    // whole 260 by 80. It also lets taps through, so a tap on this face still reaches the band's
    // button.
    ui::image(friends, "Go", "ui/button/green", {640, 0}, {260, 80}).preserve_aspect = false;
    ui::text(friends, "GoCaption", engine::msg("PLAY"), {640, 2}, {240, 72}, 40, ui::kWhite, true);
}

// Works on two components: the seat circles, the player counts and the play button belong to
// h.seats, while the panel, its background, coin text and way back belong to h.bar. Both must have
// been created before this runs.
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
    // field is a pointer to a member of PlayerSelectionScript, so one loop can build the four
    // circles and still store each in its own named field.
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
        // The circles lie at x = -360, -120, 120 and 360. The mark is a child of its circle and
        // larger, 230 against 170, so it shows as a rim around the token.
        auto& circle = ui::image(board, circles[i].name, circles[i].token, {(i - 1.5f) * 240, 0}, {170, 170});
        ui::image(circle.object(), "Mark", "marker", {0, 0}, {230, 230});
        // The member access binds tighter than ->*, so this picks the field named by the table row
        // and then assigns to that field of h.seats.
        h.seats->*circles[i].field = &circle.object();
    }

    // Each string is used twice, as the start of the button's name and as the operation's name:
    // "TwoPlayer" gives the button "TwoPlayerButton" and calls "TwoPlayer". Renaming one here
    // changes both.
    const char* counts[] = {"TwoPlayer", "ThreePlayer", "FourPlayer"};
    const char* captions[] = {N_("2 PLAYERS"), N_("3 PLAYERS"), N_("4 PLAYERS")};
    for (int i = 0; i < 3; ++i)
        bound(ui::button(p, std::string(counts[i]) + "Button", "ui/button", {(i - 1) * 380.0f, -150}, {340, 110},
                         engine::msg(captions[i])),
              *h.seats, counts[i]);
    bound(ui::button(p, "PlayButton", "ui/button/green", {0, -330}, {420, 130}, engine::msg("PLAY"), 60), *h.seats, "PlayButton");
    // The 200 only goes into the text. The pass and play entry screen shows the same amount, so
    // change the two together.
    ui::text(p, "Fee", entry_line(200), {0, -425}, {700, 50}, 32, ui::kSoft);
    p.set_active(false);
    h.bar->PlayerSelectionPanel = &p;
}

// An entry screen of one mode: the player, the fee and prize, and a play button.
GameObject& entry(GameObject& canvas, const std::string& name, const engine::Message& title, const engine::Message& fee,
                  engine::Image** bg, const std::string& bg_name, engine::Text** coins, Place* me) {
    // Besides the returned panel, the screen hands back its background, coin text and player plate
    // through bg, coins and me. All three are written without a check, so none may be null;
    // callers pass the addresses of the hub's own fields.
    GameObject& p = full_screen(canvas, name);
    *bg = &background(p, bg_name);
    *coins = coin_badge(p);
    // The callers fetch this object again by the name "Card" to put their buttons on it, and
    // dereference the result unchecked.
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
    // Twenty frames, Pics/11 to Pics/30, at 12 a second take about 1.7 seconds for one round. The
    // zero rotation keeps the faces upright while they change.
    auto& flip = picture.object().add<engine::Animator>();
    for (int n = 11; n <= 30; ++n) flip.frames.push_back({"Pics/" + std::to_string(n)});
    flip.frames_per_second = 12;
    flip.degrees_per_second = 0;
    h.bar->onlineOtherplayerImage = &picture;
    // The name starts empty; the hub component gets the text itself so that it can write names
    // into it.
    h.bar->onlineOtherplayername = &ui::text(connecting, "onlineOtherplayername", "", {0, -190}, {900, 80}, 52);
    connecting.set_active(false);
    h.bar->ConnectingPanel = &connecting;
}

// One Place is reused for the three screens and each call to entry overwrites it, so its picture
// and name must be copied into the profile's fields before the next call.
void entries(GameObject& canvas, Hub& h) {
    Place me{};
    GameObject& offline = entry(canvas, "OfflineGameEnterPanel", engine::msg("PASS & PLAY"), entry_line(200),
                                &h.bar->Background5, "Background5", &h.bar->cointext4, &me);
    h.profile->ProfilePic4 = me.pic;
    h.profile->username4 = me.name;
    GameObject& oc = *offline.child("Card");
    // Two buttons of 440 at x = -235 and 235 leave 30 units between them. One leads to the choice
    // of seats, the other calls the hub's "loadScene" directly.
    bound(ui::button(oc, "ChoosePlayers", "ui/button", {-235, -150}, {440, 120}, engine::msg("CHOOSE PLAYERS"), 36), *h.bar,
          "PlayerSelectionPanelActive");
    bound(ui::button(oc, "QuickPlay", "ui/button/green", {235, -150}, {440, 120}, engine::msg("QUICK PLAY"), 40), *h.bar, "loadScene");
    // The card reaches 550 to the right and 380 up from its centre. A button of 100 centred at
    // (500, 330) therefore fits exactly into its top right corner.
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
    // face and mark point to members of GameOptions, so the loop can fill a separate pair of
    // fields for each level.
    struct Level {
        const char* name;
        const char* caption;
        const char* op;
        engine::Image* game::GameOptions::*face;
        GameObject* game::GameOptions::*mark;
        float x;
    };
    // The context "computer level" keeps these captions apart from the same words used elsewhere.
    // It must match the context given to engine::msgc in the loop, or the translation is not
    // found.
    const Level levels[] = {{"Easy", NC_("computer level", "EASY"), "ComputerEasy", &game::GameOptions::EasyButton,
                             &game::GameOptions::EasyMark, -30},
                            {"Hard", NC_("computer level", "HARD"), "ComputerHard", &game::GameOptions::HardButton,
                             &game::GameOptions::HardMark, 250}};
    for (const Level& l : levels) {
        // The level buttons are 260 wide and 280 apart, which leaves 20 units between them; Easy
        // begins at x = -160, 30 to the right of where the label's box ends.
        auto& b = ui::button(cc, l.name, "ui/button", {l.x, -92}, {260, 96}, engine::msgc("computer level", l.caption), 40);
        bound(b, *h.options, l.op);
        h.options->*l.face = b.object().get<engine::Image>();
        // Both ticks are built alike and handed over; this loop does not decide which level is the
        // chosen one.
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
    // Closing here calls an operation of its own, where the other two entries close through
    // "HomePanelActive".
    bound(ui::icon_button(gc, "Close", "icon/close", {500, 330}, 100, "ui/button/red"), *h.bar, "GameEnterPanelDeActive");
    h.bar->GameEnterPanel = &online;
    // Built after the entry screens, so its panel comes later among the canvas's children and lies
    // over the screen it is reached from.
    matchmaking(canvas, h);
}

}  // namespace scenes::hub
