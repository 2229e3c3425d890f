/*
 * Fills the online match's labels and pictures and runs the panels laid over the board. At scene
 * start the stored opponent name and picture number are read once and copied to each place that
 * shows them. From then on update checks the connection every frame and stops game time while it
 * is down. The rematch cycles names on a label in real time, then reloads the scene, whose start
 * reads the same stored opponent again. Several panels share the one game clock, so the order in
 * which it is stopped and restarted matters.
 */
#include "game/online/panels_script_online.hpp"

#include <string>

#include "engine/runtime/engine.hpp"
#include "engine/gfx/utf8.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/i18n.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/graphic.hpp"
#include "game/common/match_entry.hpp"
#include "game/common/settings_keys.hpp"
#include "game/match/match_common.hpp"
#include "game/online/opponents.hpp"

namespace game {

// [SECTION] Scene start

std::vector<PanelsBase::Place> PanelsScriptOnline::places() {
    // Holds the addresses of the pointer fields, not their present values, so a user of the list
    // sees what the fields point to when it reads them. These fields are not among those start
    // requires to be wired.
    return {{&onlineusername, &OnlineProfilePic},
            {&onlineusername1, &OnlineProfilePic1},
            {&onlineusername2, &OnlineProfilePic2},
            {&onlineusername3, &OnlineProfilePic3}};
}

void PanelsScriptOnline::start() {
    // Comes before the first use: the lines below dereference many of these pointers without a
    // null test.
    match::require_wired("PanelsScriptOnline", {{"Emojipanel", Emojipanel},
                                                 {"MiniprofilePanel", MiniprofilePanel},
                                                 {"ConnectionFailedPanel", ConnectionFailedPanel},
                                                 {"GameEnterPanel", GameEnterPanel},
                                                 {"ConnectingPanel", ConnectingPanel},
                                                 {"coinstext1", coinstext1},
                                                 {"onlineOtherplayername", onlineOtherplayername},
                                                 {"onlineOtherplayername1", onlineOtherplayername1},
                                                 {"onlineotherplayerpic1", onlineotherplayerpic1},
                                                 {"miniprofile_name", miniprofile_name},
                                                 {"miniprofile_pic", miniprofile_pic},
                                                 {"miniprofile_level", miniprofile_level},
                                                 {"emoji_bubble", emoji_bubble},
                                                 {"emoji_in_bubble", emoji_in_bubble}});
    PanelsBase::start();
    auto& store = engine().store();
    // A one-time copy, taken after the base class has started; a later change to coinstext does
    // not reach this label from here.
    coinstext1->text = coinstext->text;

    // The opponent of the last matchmaking; none yet leaves the label empty and finds no picture.
    const std::string opponent = engine::one_line(store.get_string(keys::oppname));
    const std::string number = store.get_string(keys::opppic);
    const engine::Sprite picture{online::picture_path(number)};
    onlineOtherplayername1->text = opponent;
    onlineotherplayerpic1->sprite = picture;
    miniprofile_name->text = opponent;
    miniprofile_pic->sprite = picture;
    // Worked out anew from the stored name and number at each scene start, so a rematch shows the
    // level seen before.
    miniprofile_level->show(engine::msg("LEVEL {level}").arg("level", std::to_string(online::opponent_level(opponent, number))));
    for (auto [name, face] : opponent_places) {
        // An entry may leave out its label or its picture, so each is tested on its own.
        if (name) name->text = opponent;
        if (face) face->sprite = picture;
    }
}

// [SECTION] The connection gate

void PanelsScriptOnline::update() {
    // The match is being left (its HOME taken in this frame's input): the way out has set time
    // running, and the gate stops nothing the next scene inherits.
    if (engine().scenes().loading()) return;
    // The platform keeps the answer fresh off the frame's path: asking costs a load from memory.
    if (engine().platform().internet_reachable()) {
        // Time restarts only on the frame that finds the panel still showing, so the test must
        // come before the panel is hidden. Setting the scale to 1 on every connected frame would
        // undo the stop an end panel makes.
        if (ConnectionFailedPanel->active_self()) engine().clock().set_time_scale(1);
        ConnectionFailedPanel->set_active(false);
    } else {
        // Repeated on each frame without a connection, so time set running elsewhere in the
        // meantime is stopped again.
        ConnectionFailedPanel->set_active(true);
        engine().clock().set_time_scale(0);
    }
}

// [SECTION] The rematch

void PanelsScriptOnline::GameEnterPanelActive() {
    // Must be read before the next line hides the quit panel; afterwards it would be false every
    // time and closing the rematch panel could not bring the quit panel back.
    m_rematch_from_quit = QuitPanel->active_self();
    QuitPanel->set_active(false);
    GameEnterPanel->set_active(true);
}

void PanelsScriptOnline::close_rematch_panel() {
    GameEnterPanel->set_active(false);
    // When the flag is false nothing is reopened, and whatever lay under the rematch panel shows
    // again. The flag needs no reset, since the next opening writes it anew.
    if (m_rematch_from_quit) QuitPanel->set_active(true);
}

void PanelsScriptOnline::PlayButton() { start_routine(ConnectingPanelActiveAndLoadOnlineScene()); }

engine::Routine PanelsScriptOnline::ConnectingPanelActiveAndLoadOnlineScene() {
    // Real-time waits: the match is paused behind the panels meanwhile. The same opponent plays
    // again and no fee is taken.
    const auto& names = online::rematch_names();
    ConnectingPanel->set_active(true);
    // Starts on the last name, so the loop's first step, index 0, carries the cycle on without a
    // repeat. Only the label changes; the stored opponent name is left alone.
    onlineOtherplayername->text = std::string(names[online::kRematchNameCount - 1]);
    co_await engine::WaitReal{kRematchStepSeconds};
    // Together with the wait above this makes 100 waits of 0.05 s, about 5 s in all. The index
    // wraps after 15 names: k = 15 shows index 14, k = 16 index 0 again, and k = 99 ends on index
    // 8, "PawnStorm".
    for (int k = 1; k <= kRematchSteps; ++k) {
        onlineOtherplayername->text = std::string(names[(k - 1) % online::kRematchNameCount]);
        co_await engine::WaitReal{kRematchStepSeconds};
    }
    ConnectingPanel->set_active(false);
    GameEnterPanel->set_active(false);
    EntryFee::paid = 0;
    engine().scenes().load("OnlinePlayer");
    // The match may have been paused at scale 0, which the reloaded scene must not inherit. While
    // the load is under way update returns early, so the gate does not stop time again.
    engine().clock().set_time_scale(1);
}

// [SECTION] Emoji and mini-profile

void PanelsScriptOnline::EmojiPanelActive() { Emojipanel->set_active(true); }
void PanelsScriptOnline::EmojiPanelDeActive() { Emojipanel->set_active(false); }
void PanelsScriptOnline::MiniprofilePanelActive() { MiniprofilePanel->set_active(true); }
void PanelsScriptOnline::MiniprofilePanelDeActive() { MiniprofilePanel->set_active(false); }

void PanelsScriptOnline::send_emoji(int index) {
    EmojiPanelDeActive();
    // The inspector's operation can pass any integer, so the index is checked here, before
    // show_emoji uses it unchecked. The emoji panel has closed by then, even for a bad index.
    if (index < 0 || index >= static_cast<int>(emoji.size())) {
        engine::log_warning("online", "no emoji " + std::to_string(index));
        return;
    }
    start_routine(show_emoji(index));
}

engine::Routine PanelsScriptOnline::show_emoji(int index) {
    // Each send takes the next number and compares it after the wait. With one emoji sent at 0 s
    // and another at 1 s, the first wakes at 2 s, finds 1 against 2 and leaves the bubble alone;
    // the second hides it at 3 s.
    int sent = ++m_emoji_sent;
    emoji_in_bubble->sprite = emoji[static_cast<std::size_t>(index)];
    emoji_bubble->set_active(true);
    // Real time: a chat line stays its two seconds while the match is paused.
    co_await engine::WaitReal{kEmojiSeconds};
    if (sent == m_emoji_sent) emoji_bubble->set_active(false);
}

// [SECTION] Inspection

void PanelsScriptOnline::inspect(engine::Inspector& in) {
    inspect_shared(in);
    // The table holds addresses of the members, so the inspector is handed the fields themselves
    // and not copies of the pointers.
    for (auto [name, ref] : std::initializer_list<std::pair<const char*, engine::GameObject**>>{
             {"Emojipanel", &Emojipanel},
             {"MiniprofilePanel", &MiniprofilePanel},
             {"ConnectionFailedPanel", &ConnectionFailedPanel},
             {"GameEnterPanel", &GameEnterPanel},
             {"ConnectingPanel", &ConnectingPanel},
         })
        in.field(name, *ref);
    // Each lambda copies its member pointer, because the loop variable is gone by the time the
    // operation is called.
    for (auto [name, fn] : std::initializer_list<std::pair<const char*, void (PanelsScriptOnline::*)()>>{
             {"RestartOnlineScene", &PanelsScriptOnline::RestartOnlineScene},
             {"GameEnterPanelActive", &PanelsScriptOnline::GameEnterPanelActive},
             {"PlayButton", &PanelsScriptOnline::PlayButton},
             {"EmojiPanelActive", &PanelsScriptOnline::EmojiPanelActive},
             {"EmojiPanelDeActive", &PanelsScriptOnline::EmojiPanelDeActive},
             {"MiniprofilePanelActive", &PanelsScriptOnline::MiniprofilePanelActive},
             {"MiniprofilePanelDeActive", &PanelsScriptOnline::MiniprofilePanelDeActive},
             {"close_rematch_panel", &PanelsScriptOnline::close_rematch_panel},
         })
        in.op(name, [this, fn] { (this->*fn)(); });
    in.op("send_emoji", [this](const engine::Value& v) { send_emoji(engine::as_int(v)); });
}

}  // namespace game
