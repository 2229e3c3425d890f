/*
 * Fills a match scene's player names, pictures and coin count from the settings store at start,
 * then runs the quit panel and the way out of the match. Opening the quit panel stops game time;
 * both closing it and leaving set the time scale back to 1.
 */
#include "game/match/panels_base.hpp"

#include "engine/runtime/engine.hpp"
#include "engine/gfx/utf8.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/graphic.hpp"
#include "game/common/match_handover.hpp"
#include "game/common/settings_keys.hpp"
#include "game/match/match_common.hpp"

namespace game {

void PanelsBase::start() {
    // Held in a local so the `c_str()` pointers stay valid through both wiring checks, which must
    // pass before the fields are dereferenced below.
    const std::string me = type_name();
    match::require_wired(me.c_str(), {{"QuitPanel", QuitPanel}, {"backgroundforinterstital", backgroundforinterstital}, {"coinstext", coinstext}});
    for (auto [text, image] : places()) match::require_wired(me.c_str(), {{"a name place", *text}, {"a picture place", *image}});

    auto& store = engine().store();
    int pic = store.get_int(keys::userpic);
    // An index outside `Allpics` leaves the scene's own pictures in place and logs a warning; name
    // and coins are still filled in.
    if (pic >= 0 && pic < static_cast<int>(Allpics.size())) {
        for (auto [text, image] : places()) (*image)->sprite = Allpics[static_cast<std::size_t>(pic)];
    } else {
        engine::log_warning("match", "no avatar picture " + std::to_string(pic));
    }
    const std::string name = engine::one_line(store.get_string(keys::username));
    for (auto [text, image] : places()) (*text)->text = name;
    coinstext->text = std::to_string(store.get_int(keys::Coins));
}

void PanelsBase::leave(const char* restart) {
    // The request is set before the load is asked for, so it is already in place when the next
    // scene starts.
    handover::restart_request = restart;
    engine().scenes().load("SplashScreen");
    // Leaving from the open quit panel would otherwise carry its time scale of 0 into the next
    // scene.
    engine().clock().set_time_scale(1);
}

void PanelsBase::QuitPanelActive() {
    start_routine(Showbackgroundforinterstital());
    QuitPanel->set_active(true);
    engine().clock().set_time_scale(0);
}

void PanelsBase::QuitPanelDeActive() {
    QuitPanel->set_active(false);
    engine().clock().set_time_scale(1);
}

engine::Routine PanelsBase::Showbackgroundforinterstital() {
    backgroundforinterstital->set_active(true);
    // Waits in real time because the quit panel sets game time to 0; a game-time wait would not
    // end while the panel is open. Closing the panel does not cut these three seconds short.
    co_await engine::WaitReal{3};
    backgroundforinterstital->set_active(false);
}

void PanelsBase::inspect_shared(engine::Inspector& in) {
    in.field("QuitPanel", QuitPanel);
    in.field("backgroundforinterstital", backgroundforinterstital);
    in.op("SplashScene", [this] { leave("null"); });
    in.op("QuitPanelActive", [this] { QuitPanelActive(); });
    in.op("QuitPanelDeActive", [this] { QuitPanelDeActive(); });
    in.op("Showbackgroundforinterstital", [this] { start_routine(Showbackgroundforinterstital()); });
}

}  // namespace game
