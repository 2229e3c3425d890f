// The Hard computer against the Easy one: seeded headless matches against the computer in which
// YELLOW is played by the Hard rule list through the operations a person's taps reach (the die's
// tap and the token's tap), with the computer's own reaction of 1.0 to 1.5 s after each restart of
// the turn timer, and RED is the Easy computer. Reports Hard's share of the matches won
// ("hard_win_rate"; the goal is at least 0.7) and the matches that never ended within 200,000
// frames ("unfinished"; the goal is none), each with its seed and the state it stood still in.
// LUDO_LEVEL_MATCHES sets the number of matches (default 1000); LUDO_LEVEL_SEED plays the one
// match of that seed (match i of the run has seed i + 1), to replay a match that never ended.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "engine/runtime/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/reflect.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/store/settings_store.hpp"
#include "game/computer/dice_computer.hpp"
#include "game/computer/hard_choice.hpp"
#include "game/common/settings_keys.hpp"
#include "game/match/pin_base.hpp"
#include "scenes/scenes.hpp"

namespace {

constexpr double kFrame = 0.1;
constexpr int kFrameCap = 200'000;

// YELLOW's player: reacts like the computer, chooses like Hard.
class HardYellow {
public:
    explicit HardYellow(std::uint64_t seed) : m_gen(seed) {}

    void step(engine::Engine& e, game::DiceComputer& dice) {
        if (dice.CurrentPlayer != "YELLOW") return;
        const float timer = game::DiceComputer::timeLeft;
        if (timer > m_last_timer) m_threshold = std::uniform_real_distribution<float>(8.5f, 9.0f)(m_gen);
        m_last_timer = timer;
        if (m_threshold <= timer) return;
        std::vector<game::PinBase*> lit;
        for (engine::GameObject* marker : e.scenes().find_all_with_tag("PinBlinker"))
            if (marker->parent())
                if (auto* pin = marker->parent()->get<game::PinBase>(); pin && pin->DefinedColor == "YELLOW") lit.push_back(pin);
        if (!lit.empty()) game::computer::hard_pick_token(dice, lit)->PinClick();
        else dice.OnMouseDown();
    }

private:
    std::mt19937_64 m_gen;
    float m_threshold = 0;
    float m_last_timer = -1;
};

struct Outcome {
    bool hard_won = false, ended = false;
    double game_seconds = 0;
};

Outcome play(std::uint64_t seed) {
    engine::MemoryStore store;
    store.set_int(game::keys::ComputerLevel, 0);  // RED: Easy
    engine::Engine engine;
    engine.set_store(&store);
    engine.random().seed(seed);
    scenes::register_all_scenes(engine.scenes());
    engine.classes().reset_all();
    engine.scenes().load_now("ComputerPlay");
    engine.frame(kFrame);
    auto* dice = engine.scenes().find("Dice")->get<game::DiceComputer>();
    HardYellow yellow(seed ^ 0x9e3779b97f4a7c15ull);
    Outcome out;
    for (int n = 0; n < kFrameCap; ++n) {
        yellow.step(engine, *dice);
        engine.frame(kFrame);
        const int winners = game::DiceComputer::fields().winners();
        if (winners > 0) {
            out.ended = true;
            out.hard_won = game::DiceComputer::Yellowpincounter == 4;
            break;
        }
    }
    out.game_seconds = engine.clock().game_time();
    if (!out.ended)
        std::fprintf(stderr, "the match of seed %llu never ended:\n%s\n", static_cast<unsigned long long>(seed),
                     dice->describe_turn().c_str());
    return out;
}

void BM_HardAgainstEasy(benchmark::State& state) {
    const char* env = std::getenv("LUDO_LEVEL_MATCHES");
    const int matches = env ? std::max(1, std::atoi(env)) : 1000;
    const char* one = std::getenv("LUDO_LEVEL_SEED");
    for (auto _ : state) {
        double won = 0, unfinished = 0, game_seconds = 0;
        for (int i = 0; i < matches; ++i) {
            const Outcome o = play(one ? std::strtoull(one, nullptr, 10) : static_cast<std::uint64_t>(i) + 1);
            won += o.hard_won ? 1 : 0;
            unfinished += o.ended ? 0 : 1;
            game_seconds += o.game_seconds;
        }
        state.counters["matches"] = matches;
        state.counters["hard_win_rate"] = won / matches;
        state.counters["unfinished"] = unfinished;
        state.counters["game_s_per_match"] = game_seconds / matches;
    }
}
BENCHMARK(BM_HardAgainstEasy)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
