#pragma once
// A headless match scene for tests of a match mode: the real scene, a memory store, taps where a
// person would tap, and helpers to read the board. MatchFixture is the pass-and-play match
// ("PlayerScene"), ComputerFixture the match against the computer ("ComputerPlay").

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_out.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/graphic.hpp"
#include "game/computer/DiceComputer.hpp"
#include "game/computer/PinsComputer.hpp"
#include "game/hub/PlayerSelectionScript.hpp"
#include "game/match/Dice.hpp"
#include "game/match/Pins.hpp"
#include "scenes/scenes.hpp"
#include "support/engine_fixture.hpp"

namespace match_testing {

struct Seating {
    bool yellow = true, red = true, green = true, blue = true;
};

template <class DiceT, class PinT>
class BoardFixture : public testing_support::EngineFixture {
public:
    using DiceType = DiceT;
    using PinType = PinT;
    static constexpr float kVolume = 0.8f;

    BoardFixture(const char* scene, Seating seats) : m_scene(scene) {
        scenes::register_all_scenes(engine.scenes());
        // Every case starts from the class-wide state of a fresh run.
        engine::ClassRegistry::instance().reset_all();
        game::PlayerSelectionScript::YellowColorEnable = seats.yellow;
        game::PlayerSelectionScript::RedColorEnable = seats.red;
        game::PlayerSelectionScript::GreenColorEnable = seats.green;
        game::PlayerSelectionScript::BlueColorEnable = seats.blue;
        store.set_float("SoundSavedValue", kVolume);
    }

    // Loads the match and runs its first frame (the scene-start steps).
    void start_match() {
        engine.scenes().load_now(m_scene);
        frames(1);
    }

    // Any object of the scene by name, active or not.
    engine::GameObject* object(const std::string& name) {
        engine::GameObject* found = nullptr;
        engine.scenes().active()->visit_all([&](engine::GameObject& o) {
            if (!found && o.name() == name) found = &o;
        });
        return found;
    }
    engine::GameObject& obj(const std::string& name) {
        engine::GameObject* o = object(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    DiceT& dice() { return obj("Dice").template require<DiceT>(); }
    PinT& pin(const std::string& name) { return obj(name).template require<PinT>(); }
    bool active(const std::string& name) { return obj(name).active_in_scene(); }
    std::string record() { return store.get_string("DatabaseforDice"); }
    std::string current() { return dice().CurrentPlayer; }

    // A tap where a person sees the object, then one frame.
    void tap(const std::string& name, double dt = kFrame) {
        engine::Vec2 p;
        ASSERT_TRUE(engine.screen_point_of(obj(name), &p)) << name;
        engine.input().push_tap(p);
        engine.frame(dt);
    }
    // Taps the die with the next draw queued, and lets the roll's half second of real time pass.
    void roll(int value) {
        engine.random().queue_int(value);
        tap("Dice");
        run(0.5);
    }

    // Puts a token at rest on its path square, as if it had walked there.
    void put(const std::string& name, int square) {
        PinT& p = pin(name);
        p.pinAtHome = false;
        p.PinisMoving = false;
        p.PinCurrentNumber = p.PinFinalvalue = square;
        p.transform().set_position(p.Path->child(static_cast<std::size_t>(square))->transform().position());
    }

    // Follows a captured token frame by frame, from the capturing tap until it is home: the path
    // squares it was placed on, in order, the seconds that took, and whether the turn arrow `head`
    // showed while it walked home.
    struct WalkBack {
        std::vector<int> squares;
        double seconds = 0;
        bool head_shown = false;
    };
    WalkBack follow_walk_back(const std::string& victim, const std::string& head) {
        PinT& p = pin(victim);
        WalkBack w;
        const double dt = 0.01;
        while ((!p.pinAtHome || p.PinisMoving || w.squares.empty()) && w.seconds < 5) {
            frames(1, dt);
            w.seconds += dt;
            w.head_shown = w.head_shown || (p.walking_home() && active(head));
            if (!p.PinisMoving) continue;
            for (int i = 0; i <= 56; ++i)
                if (p.transform().position() == p.Path->child(static_cast<std::size_t>(i))->transform().position() &&
                    (w.squares.empty() || w.squares.back() != i))
                    w.squares.push_back(i);
        }
        EXPECT_LT(w.seconds, 5) << "the walk back never ended";
        return w;
    }

    int sounds(const std::string& clip) {
        int n = 0;
        for (const auto& s : audio().played) n += s.clip == clip;
        return n;
    }
    const engine::RecordingAudio& audio() { return static_cast<const engine::RecordingAudio&>(engine.audio()); }

private:
    const char* m_scene;
};

class MatchFixture : public BoardFixture<game::Dice, game::Pins> {
public:
    explicit MatchFixture(Seating seats = {}) : BoardFixture("PlayerScene", seats) {}
};

class ComputerFixture : public BoardFixture<game::DiceComputer, game::PinsComputer> {
public:
    ComputerFixture() : BoardFixture("ComputerPlay", Seating{true, true, false, false}) {}
};

}  // namespace match_testing
