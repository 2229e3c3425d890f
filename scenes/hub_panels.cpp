// The hub's modal panels: profile, dice statistics, country, settings (with the language choice),
// rate, more games, privacy, quit, themes, "Share Via".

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

// Places the cross 60 units in from the frame's top right corner, so `size` must be the size given
// to ui::modal. For 1300 by 980 it sits at {590, 430}; being 96 wide it ends at 638, 12 short of
// the edge at 650. The button is returned unbound, and each caller ties it to its own closing
// operation.
engine::Button& close_button(GameObject& frame, Vec2 size) {
    return ui::icon_button(frame, "Close", "icon/close", {size.x / 2 - 60, size.y / 2 - 60}, 96, "ui/button/red");
}

// Lays out the panel and leaves pointers to the parts that change in `h.bar` and `h.profile`. The
// `bar`, `profile` and `dice_statistics` pointers of the Hub have no default and are dereferenced
// here, so they must be set before the call.
void profile_panel(GameObject& canvas, Hub& h) {
    const Vec2 size{1300, 980};
    GameObject& f = ui::modal(canvas, "ProfilePanel", size, engine::msg("PROFILE"));
    // ui::modal returns the inner frame; its parent is the whole layer. The layer is what gets
    // stored, so that switching it takes the frame and everything in it along.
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
    // The message is kept beside its text: the message can be translated again, while
    // `placeholder` holds the words as they are now.
    input.placeholder_message = engine::msg("Your name");
    input.placeholder = input.placeholder_message.str();
    // The limit and the cut message both come from ProfileImages, so the field and the code that
    // keeps the name share one rule. Change the limit there, not here.
    input.character_limit = game::ProfileImages::kNameLimit;
    input.cut_message = engine::msg(game::ProfileImages::kNameCutMessage);
    input.font_size = 44;
    input.min_font_size = 28;  // twenty wide letters still show whole
    h.bar->Field = &input;
    ui::text(f, "NameLabel", engine::msg("NAME"), {180, 282}, {640, 44}, 30, ui::kSoft, true);

    ui::text(f, "LevelLabel", engine::msg("LEVEL"), {-70, 95}, {160, 50}, 32, ui::kSoft, true);
    GameObject& bar = ui::element(f, "LevelsSlider", {240, 95}, {400, 40});
    auto& levels = bar.add<engine::Slider>();
    // The slider only displays the level, from 1 to 50: it takes no input and has no handle. The
    // range is set before the value, and the value goes in without a notification, so building the
    // panel does not look like a level change. The text beside it starts at the same 1.
    levels.min_value = 1;
    levels.max_value = 50;
    levels.interactable = false;
    levels.handle_sprite = {};
    levels.set_value_without_notify(1);
    h.bar->LevelsSlider = &levels;
    h.bar->LevelsSliderText = &ui::text(f, "LevelsSliderText", "1", {520, 95}, {100, 50}, 40, ui::kGold, true);

    ui::text(f, "AvatarLabel", engine::msg("CHOOSE YOUR AVATAR"), {0, -55}, {800, 50}, 32, ui::kSoft, true);
    GameObject& content = ui::element(f, "content_all", {0, -170}, {1160, 170});
    // One number serves as the object's name, the sprite and the argument of "Avatar", so the
    // three stay in step. The 3.5 centres a row of eight: x runs from -497 to 497, and 128 wide
    // pictures 142 apart leave gaps of 14. Another count in kAvatars needs another offset, and a
    // wider row than 1160 needs a wider `content_all`.
    for (int i = 0; i < ui::kAvatars; ++i) {
        auto& b = ui::button(content, "Avatar" + std::to_string(i), "avatar/" + std::to_string(i),
                             {(i - 3.5f) * 142, 0}, {128, 128});
        ui::bind(ui::clicking(b), *h.profile, "Avatar", engine::Value(i));
    }
    h.profile->content_all = &content;
    // The tick has the same centre as `content_all`, so an avatar's x within the row is also the
    // right x for the tick in the frame. At 150 it stands out 11 units around a 128 picture. It
    // ignores raycasts; otherwise it would swallow the taps meant for the avatar under it.
    GameObject& tick = ui::element(f, "TickSelectedPic", {0, -170}, {150, 150});
    tick.add<engine::Image>(engine::Sprite{"marker"}).raycast_target = false;
    h.profile->TickSelectedPic = &tick;

    // SAVE and the cross are bound to two different operations of the bar, "ProfilePanelDeActive"
    // and "ProfilePanelDeActiveCross". Keep them apart when renaming or rebinding either.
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
    // The profile layer is looked up by name and dereferenced at once, so profile_panel must
    // already have run on the same canvas, and the name "ProfilePanel" must match in both. The
    // frame has the profile frame's size and so covers it exactly.
    GameObject& f = ui::modal(*canvas.child("ProfilePanel"), "DiceStatisticsPanel", size, engine::msg("DICE STATISTICS"));
    game::DiceStatistics& d = *h.dice_statistics;
    d.DiceStatisticsPanel = f.parent();
    bound(close_button(f, size), d, "DiceStatisticsPanelDeActive");
    // The share is worked out as 1/6 with one decimal, about 16.7 percent, and put into the
    // translated sentence. If the fair share fills half a bar, a full bar means one roll in three;
    // the fill amounts, this sentence and the white mark below have to agree on that scale.
    ui::text(f, "BarsLabel", engine::msg("The fair share, {share}, fills half a bar").arg("share", engine::i18n::percent(1.0 / 6, 1)),
             {-80, 306}, {700, 40}, 28, ui::kSoft);
    ui::text(f, "CountLabel", engine::msg("ROLLS"), {330, 306}, {160, 40}, 28, ui::kSoft, true);
    ui::text(f, "ShareLabel", engine::msgc("part of all rolls", "SHARE"), {480, 306}, {160, 40}, 28, ui::kSoft, true);
    // Index i holds face i + 1 in FaceBars, FaceCounts and FaceShares, while object and sprite
    // names use the face itself. The rows go down by 72 from 240 to -120, which leaves room for
    // the totals at -176.
    for (int i = 0; i < 6; ++i) {
        const std::string n = std::to_string(i + 1);
        const float y = 240.0f - i * 72;
        ui::image(f, "Face" + n, "dice/" + n, {-500, y}, {70, 70});
        ui::image(f, "BarBack" + n, "ui/bar/back", {-100, y}, {640, 40}).preserve_aspect = false;
        // The fill has the same place and size as its back and is cut horizontally by
        // `fill_amount`, from 0 for nothing to 1 for the full 640. Aspect is not preserved, since
        // the sprite has to stretch over the whole bar.
        engine::Image& bar = ui::image(f, "FaceBar" + n, "ui/bar/fill", {-100, y}, {640, 40});
        bar.preserve_aspect = false;
        bar.fill_method = engine::FillMethod::Horizontal;
        bar.fill_amount = 0;
        d.FaceBars[static_cast<std::size_t>(i)] = &bar;
        // The mark shares the bar's centre, x = -100, which is where a half full bar ends. At 56
        // high it stands out 8 units above and below the 40 high bar, so it still shows when the
        // fill passes it.
        ui::image(f, "FairMark" + n, "ui/input", {-100, y}, {6, 56}, ui::kWhite).preserve_aspect = false;
        d.FaceCounts[static_cast<std::size_t>(i)] = &ui::text(f, "FaceCount" + n, "0", {330, y}, {180, 56}, 38, ui::kWhite, true);
        // A dash rather than a zero: before the first roll there is no share to give, as it would
        // mean dividing by no rolls.
        d.FaceShares[static_cast<std::size_t>(i)] = &ui::text(f, "FaceShare" + n, "-", {480, y}, {180, 56}, 34, ui::kGold);
    }
    d.TotalRolls = &ui::text(f, "TotalRolls", "", {-280, -176}, {520, 50}, 34, ui::kWhite, true);
    d.LongestWait = &ui::text(f, "LongestWait", "", {250, -176}, {600, 50}, 34, ui::kWhite, true);
    d.Verdict = &ui::text(f, "Verdict", "", {0, -234}, {1100, 56}, 38, ui::kGold, true);
    // Inside the frame; the reset asks first.
    bound(ui::button(f, "Reset", "ui/button/red", {0, -312}, {340, 96}, engine::msg("RESET"), 40), d, "ResetDiceStatisticsAsk");

    const Vec2 ask{900, 520};
    // The question is built in the statistics layer, beside the frame and not inside it, so it
    // goes away with that layer. Only "Yes" is bound to the operation that resets; "No" has a
    // cancelling one of its own.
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
    // Four flags to a row: x is -375, -125, 125 or 375, with y at 60 for the first four and -160
    // for the rest. There are only two rows, so with kFlags above 8 the ninth flag would land
    // exactly on the fifth.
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
    // The loop runs one past the number of languages because entry 0 is the system's language;
    // entry i is languages[i - 1]. Even entries go left, odd ones right: i = 3 is languages[2] at
    // x = 300, y = 78. Five rows fit, meaning the system entry and nine languages. A sixth row at
    // y = -370 would reach down to -418, past the frame's edge at -410.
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
        // Choices keeps the order of the buttons: 0 is the system's language, i is languages[i -
        // 1]. Entries are appended, so building the panel twice with the same LanguageChoice would
        // break that match.
        choice.Choices.push_back(b->object().get<engine::Image>());
    }
}

// Besides laying out the rows, this fills `sound_slider` and `music_slider` in the Hub. Both are
// null until then, so whatever uses them has to run after it.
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
    // The button is made without a label and gets its caption by hand, as a plain string and not a
    // message, because it shows a language's name and LanguageChoice needs the pointer to change
    // it.
    h.language->CurrentLanguage = &ui::text(language.object(), "Caption", std::string(), {0, 2}, {396, 80}, 36, ui::kWhite, true);
    // N_ only marks the label for the translators' catalogue; the translation happens at
    // engine::msg(r.label) in the loop. Without the mark the words would not be collected, since
    // the loop passes a variable and not a literal. The rows land at y = 147 and y = 29.
    const Row rows[] = {{"icon/sound", "SOUND", N_("SOUND"), "SoundSlider", &Hub::sound_slider, kFirst - kStep},
                        {"icon/music", "MUSIC", N_("MUSIC"), "MusicSlider", &Hub::music_slider, kFirst - 2 * kStep}};
    for (const Row& r : rows) {
        ui::image(f, std::string(r.name) + "Icon", r.icon, {-400, r.y}, {96, 96});
        ui::text(f, std::string(r.name) + "Label", engine::msg(r.label), {-230, r.y}, {220, 60}, 40, ui::kWhite, true);
        GameObject& s = ui::element(f, r.slider, {180, r.y}, {540, 84});
        s.add<engine::Slider>();
        // `out` is a pointer to a member, naming the Hub field that receives this row's slider. It
        // reads as h.*(r.out), so a new row needs a field of its own in Hub.
        h.*r.out = &s;
    }
    const float quick_y = kFirst - 3 * kStep;
    ui::image(f, "QuickMovesIcon", "dice/1", {-400, quick_y}, {84, 84});
    ui::text(f, "QuickMovesLabel", engine::msg("QUICK MOVES"), {-170, quick_y}, {300, 60}, 36, ui::kWhite, true);
    // The context "switch" lets translators treat this OFF apart from other uses of the word.
    auto& quick = ui::button(f, "QuickMoves", "ui/button", {250, quick_y}, {220, 90}, engine::msgc("switch", "OFF"), 40);
    bound(quick, *h.options, "ToggleQuickMoves");
    // GameOptions gets the button's picture and its caption separately, so it can change both with
    // the state. The caption is found by the name "Caption" that ui::button gives its label; a
    // button made without a label would have none to find here.
    h.options->QuickMovesButton = quick.object().get<engine::Image>();
    h.options->QuickMovesState = quick.object().child("Caption")->get<engine::Text>();
    ui::text(f, "QuickMovesLine", engine::msg("The only token that can move moves by itself"), {0, quick_y - 66}, {900, 44}, 28, ui::kSoft);
    // The server of the online rooms, by name (see game/friends/online_account.hpp).
    const float server_y = quick_y - 136;
    // The lower rows hang on each other: the quick moves are at -89, the server at -225, its line
    // at -291 and the policy at -365. Moving kFirst or kStep moves them all, and the frame ends at
    // -530.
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
    // Go runs `go_op`, while Stay and the cross share `close_op`. All three operations are looked
    // for on the bar, so a panel served by another behaviour cannot use this builder.
    const Vec2 size{1000, 600};
    GameObject& f = ui::modal(canvas, name, size, title);
    ui::text(f, "Message", message, {0, 60}, {860, 160}, 38, ui::kWhite);
    bound(ui::button(f, "Go", "ui/button/green", {-215, -170}, {390, 110}, go, 40), *h.bar, go_op);
    bound(ui::button(f, "Stay", "ui/button/red", {215, -170}, {390, 110}, stay, 40), *h.bar, close_op);
    bound(close_button(f, size), *h.bar, close_op);
    // The layer is returned, not the frame, because the bar's panel fields hold layers. A caller
    // that wants to add to the panel gets the frame back with child("Frame").
    return *f.parent();
}

// Five stars between the title and the message, each a button that rates.
void rate_stars(GameObject& frame, Hub& h) {
    // Works only on a frame made by message_panel, whose "Message" it moves to make room. The text
    // shrinks to 100 high around y = -50, filling -100 to 0; the stars take 20 to 130 above it,
    // and the buttons begin at -115 below.
    auto& message = frame.child("Message")->require<engine::RectTransform>();
    message.set_anchored_position({0, -50});
    message.set_size_delta({860, 100});
    GameObject& row = ui::element(frame, "Stars", {0, 75}, {620, 110});
    auto& stars = row.add<game::RateUsStars>();
    stars.Hub = h.bar;
    // Stars are 120 apart from x = -240 to 240, with gaps of 12. They are appended from left to
    // right, so Stars[i] is the star that rates i + 1, and "Rate" receives 1 to 5, not an index.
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
    // Has to follow the line that sets RateUsPanel, as it goes through that pointer to reach the
    // frame.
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

// Everything is wired to ShareChooser and not to the bar. The share title and the preview start
// empty and are kept as pointers, to be filled with what is being shared.
void share_panel(GameObject& canvas, Hub& h) {
    const Vec2 size{1000, 640};
    GameObject& f = ui::modal(canvas, "ShareViaPanel", size, engine::msg("Share Via"));
    h.share->Panel = f.parent();
    // The panel's own heading, which ui::modal puts in the frame under the name "Title".
    // "ShareTitle" below is a different text, the title of the shared content.
    h.share->ChooserTitle = f.child("Title")->get<engine::Text>();
    h.share->Title = &ui::text(f, "ShareTitle", "", {0, 122}, {860, 60}, 40, ui::kWhite, true);
    h.share->Preview = &ui::text(f, "Preview", "", {0, 12}, {860, 130}, 28, ui::kSoft);
    bound(ui::button(f, "Clipboard", "ui/button", {-220, -170}, {400, 110}, engine::msg("COPY TEXT"), 40), *h.share,
          "CopyToClipboard");
    bound(ui::button(f, "EMail", "ui/button/green", {220, -170}, {400, 110}, engine::msg("E-MAIL"), 40), *h.share, "EMail");
    bound(close_button(f, size), *h.share, "Close");
}

void cover(GameObject& canvas, Hub& h) { h.bar->backgroundforinterstital = &ui::cover_panel(canvas); }

}  // namespace scenes::hub
