#include "game/match/PanelsScript.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/graphic.hpp"
#include "game/hub/loadingBarControl.hpp"
#include "game/hub/settings_keys.hpp"

namespace game {

void PanelsScript::start() {
    auto& store = engine().store();
    int pic = store.get_int(keys::userpic);
    if (pic >= 0 && pic < static_cast<int>(Allpics.size())) {
        for (engine::Image* image : {OflineProfilePic, OflineProfilePic1})
            if (image) image->sprite = Allpics[static_cast<std::size_t>(pic)];
    } else {
        engine::log_warning("match", "no avatar picture " + std::to_string(pic));
    }
    std::string name = store.get_string(keys::username);
    for (engine::Text* text : {offlineusername, offlineusername1})
        if (text) text->text = name;
    if (coinstext) coinstext->text = std::to_string(store.get_int(keys::Coins));
}

void PanelsScript::leave(const char* restart) {
    loadingBarControl::RestartString = restart;
    engine().scenes().load("SplashScreen");
    engine().clock().set_time_scale(1);
}

void PanelsScript::SplashScene() { leave("null"); }

void PanelsScript::RestartOfflineScene() { leave("offlineRestart"); }

void PanelsScript::QuitPanelActive() {
    start_routine(Showbackgroundforinterstital());
    if (QuitPanel) QuitPanel->set_active(true);
    engine().clock().set_time_scale(0);
}

void PanelsScript::QuitPanelDeActive() {
    if (QuitPanel) QuitPanel->set_active(false);
    engine().clock().set_time_scale(1);
}

engine::Routine PanelsScript::Showbackgroundforinterstital() {
    if (backgroundforinterstital) backgroundforinterstital->set_active(true);
    co_await engine::WaitReal{3};
    if (backgroundforinterstital) backgroundforinterstital->set_active(false);
}

void PanelsScript::inspect(engine::Inspector& in) {
    in.field("QuitPanel", QuitPanel);
    in.field("backgroundforinterstital", backgroundforinterstital);
    in.op("SplashScene", [this] { SplashScene(); });
    in.op("RestartOfflineScene", [this] { RestartOfflineScene(); });
    in.op("QuitPanelActive", [this] { QuitPanelActive(); });
    in.op("QuitPanelDeActive", [this] { QuitPanelDeActive(); });
    in.op("Showbackgroundforinterstital", [this] { start_routine(Showbackgroundforinterstital()); });
}

}  // namespace game
