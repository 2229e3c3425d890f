#pragma once
// A headless match scene for tests of every match mode: the real scene with the hub beside it, a
// memory store, taps where a person would tap, and helpers to read the board. MatchFixture is the
// pass-and-play match ("PlayerScene"), ComputerFixture the match against the computer
// ("ComputerPlay"); the online match ("OnlinePlayer") builds on the same base (online_fixture.hpp).
//
// Typed suites run one case over the modes; where the modes' rules differ, a case asks its
// fixture's traits (kRollsWaitInTheRecord, kCaptureRestartsTheTimer).

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_out.hpp"
#include "engine/core/reflect.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/animator.hpp"
#include "engine/ui/graphic.hpp"
#include "game/computer/dice_computer.hpp"
#include "game/computer/pins_computer.hpp"
#include "game/hub/player_selection_script.hpp"
#include "game/hub/hub_fixture.hpp"
#include "game/match/dice.hpp"
#include "game/match/pins.hpp"
#include "scenes/scenes.hpp"

namespace match_testing {

struct Seating {
    bool yellow = true, red = true, green = true, blue = true;
};

template <class DiceT, class PinT>
class BoardFixture : public testing_support::HubFixture {
public:
    using DiceType = DiceT;
    using PinType = PinT;
    static constexpr float kVolume = 0.8f;

    BoardFixture(const char* scene, Seating seats) : m_scene(scene) {
        scenes::register_all_scenes(engine.scenes());
        // Every case starts from the class-wide state of a fresh run.
        engine.classes().reset_all();
        game::PlayerSelectionScript::YellowColorEnable = seats.yellow;
        game::PlayerSelectionScript::RedColorEnable = seats.red;
        game::PlayerSelectionScript::GreenColorEnable = seats.green;
        game::PlayerSelectionScript::BlueColorEnable = seats.blue;
        store.set_float("SoundSavedValue", kVolume);
    }
    ~BoardFixture() { engine.classes().reset_all(); }

    // Loads the match and runs its first frame (the scene-start steps).
    void start_match() {
        engine.scenes().load_now(m_scene);
        frames(1);
    }

    // Any object of the scene by name or path, active or not.
    engine::GameObject* object(const std::string& name) { return find(name); }
    engine::GameObject& obj(const std::string& name) { return get(name); }
    DiceT& dice() { return obj("Dice").template require<DiceT>(); }
    PinT& pin(const std::string& name) { return obj(name).template require<PinT>(); }
    // The mode's class-wide match fields.
    game::MatchFields& fields() { return DiceT::fields(); }
    bool active(const std::string& name) { return obj(name).active_in_scene(); }
    // The die tumbles: a roll is under way.
    bool rolling() { return obj("Dice").template require<engine::Animator>().enabled(); }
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

    // Runs frames until `done` holds (at most `limit` seconds); the real time of that frame.
    double run_until(const std::function<bool()>& done, double limit = 30) {
        const double end = engine.clock().real_time() + limit;
        while (!done() && engine.clock().real_time() < end) frames(1);
        EXPECT_TRUE(done()) << "not within " << limit << " s";
        return engine.clock().real_time();
    }

    // Puts a token at rest on its path square, as if it had walked there.
    void put(const std::string& name, int square) {
        PinT& p = pin(name);
        p.pinAtHome = false;
        p.PinisMoving = false;
        p.PinCurrentNumber = p.PinFinalvalue = square;
        p.transform().set_position(p.Path->child(static_cast<std::size_t>(square))->transform().position());
    }
    // The square of `token`'s path that lies where square `index` of `other`'s path does.
    int same_spot(const std::string& token, const std::string& other, int index) {
        const engine::Vec3 at = pin(other).Path->child(static_cast<std::size_t>(index))->transform().position();
        engine::GameObject* path = pin(token).Path;
        for (std::size_t i = 0; i < path->child_count(); ++i) {
            const engine::Vec3 q = path->child(i)->transform().position();
            if (std::abs(q.x - at.x) < 1e-4f && std::abs(q.y - at.y) < 1e-4f) return static_cast<int>(i);
        }
        ADD_FAILURE() << "no square of " << token << "'s path at square " << index << " of " << other << "'s";
        return -1;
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

private:
    const char* m_scene;
};

class MatchFixture : public BoardFixture<game::Dice, game::Pins> {
public:
    // The rolls of a turn wait in the record and are played by taps, one each.
    static constexpr bool kRollsWaitInTheRecord = true;
    static constexpr bool kCaptureRestartsTheTimer = true;
    explicit MatchFixture(Seating seats = {}) : BoardFixture("PlayerScene", seats) {}
};

class ComputerFixture : public BoardFixture<game::DiceComputer, game::PinsComputer> {
public:
    static constexpr bool kRollsWaitInTheRecord = true;
    static constexpr bool kCaptureRestartsTheTimer = false;
    ComputerFixture() : BoardFixture("ComputerPlay", Seating{true, true, false, false}) {}
};

}  // namespace match_testing
