#pragma once
// A headless engine with the hub's scenes, a platform that records what the game asked of it, and
// helpers that drive the hub as a person would: tap an object where it is drawn, press the back
// key, let frames run, look at what is shown.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_out.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/platform/platform.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/toast.hpp"
#include "game/hub/player_selection_script.hpp"
#include "game/hub/loading_bar_control.hpp"
#include "scenes/scenes.hpp"
#include "support/engine_fixture.hpp"
#include "support/game_art.hpp"

namespace testing_support {

class FakePlatform : public engine::Platform {
public:
    explicit FakePlatform(engine::Engine& engine) : m_engine(engine) {}
    void quit() override { ++quits; }
    bool open_link(const std::string& url) override {
        links.push_back(url);
        return can_open_links;
    }
    std::string app_id() const override { return "com.zorvane.ludo"; }
    bool internet_reachable() const override { return online; }
    void set_never_sleep(bool never) override { never_sleep = never; }
    void show_toast(const std::string& text) override {
        toasts.push_back(text);
        m_engine.toasts().show(text);
    }
    void share(const std::string&, const std::string&, const std::string&, const std::string&) override { ++shares; }
    engine::LocalTime local_time() const override { return {}; }
    engine::RewardedVideoClient* rewarded_video() override { return video; }
    engine::AppServicesClient* app_services() override { return services; }

    bool online = true;
    bool never_sleep = false;
    engine::RewardedVideoClient* video = nullptr;
    engine::AppServicesClient* services = nullptr;
    bool can_open_links = true;
    int quits = 0;
    int shares = 0;
    std::vector<std::string> links;
    std::vector<std::string> toasts;

private:
    engine::Engine& m_engine;
};

class HubFixture : public EngineFixture {
public:
    HubFixture() {
        install_game_art(engine);
        engine.set_platform(&platform);
        game::loadingBarControl::RestartString = "null";
        game::PlayerSelectionScript::YellowColorEnable = game::PlayerSelectionScript::RedColorEnable =
            game::PlayerSelectionScript::GreenColorEnable = game::PlayerSelectionScript::BlueColorEnable = true;
        scenes::register_hub_scenes(engine.scenes());
    }
    ~HubFixture() { game::loadingBarControl::RestartString = "null"; }

    // A stand-in for a match scene: one object named after the scene.
    void stub_scene(const std::string& name) {
        engine.scenes().register_scene(name, [name](engine::Scene& s) { s.create(name + "Board"); });
    }

    // Opens the hub and runs its first frame (the components start).
    void open_hub() {
        engine.scenes().load_now("SplashScreen");
        frames(1);
    }
    // Opens the hub and lets the splash fill its bar up to the home panel.
    void open_home() {
        open_hub();
        run(1.5);
        ASSERT_TRUE(shown("HomePanel"));
    }

    // Any object of the loaded scenes by name or path, active or not.
    engine::GameObject* find(const std::string& path) {
        if (engine::GameObject* o = engine.scenes().find_path(path)) return o;
        engine::GameObject* found = nullptr;
        std::string leaf = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
        for (engine::Scene* s : {engine.scenes().active(), &engine.scenes().persistent()})
            if (s) s->visit_all([&](engine::GameObject& o) {
                if (!found && o.name() == leaf && path_matches(o, path)) found = &o;
            });
        return found;
    }
    engine::GameObject& get(const std::string& path) {
        engine::GameObject* o = find(path);
        EXPECT_NE(o, nullptr) << "no object " << path;
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    bool shown(const std::string& path) { return get(path).active_in_scene(); }
    std::string text(const std::string& path) { return get(path).require<engine::Text>().text; }

    // A tap where the object is drawn, through the normal routing, then one frame.
    void tap(const std::string& path) {
        engine::GameObject& o = get(path);
        ASSERT_TRUE(o.active_in_scene()) << path << " is not shown";
        engine::Vec2 at;
        ASSERT_TRUE(engine.screen_point_of(o, &at)) << path << " is not on the screen";
        engine.input().push_tap(at);
        frames(1);
    }
    void back_key() {
        engine.input().push_back_key();
        frames(1);
    }

    game::loadingBarControl& hub() { return get("Hub").require<game::loadingBarControl>(); }
    engine::RecordingAudio& audio() { return dynamic_cast<engine::RecordingAudio&>(engine.audio()); }
    std::string scene() { return engine.scenes().active_name(); }
    int coins() { return store.get_int("Coins"); }

    FakePlatform platform{engine};

private:
    static bool path_matches(const engine::GameObject& o, const std::string& path) {
        const engine::GameObject* at = &o;
        std::string rest = path;
        for (;;) {
            auto slash = rest.rfind('/');
            std::string part = slash == std::string::npos ? rest : rest.substr(slash + 1);
            if (!at || at->name() != part) return false;
            if (slash == std::string::npos) return true;
            rest = rest.substr(0, slash);
            at = at->parent();
        }
    }
};

}  // namespace testing_support
