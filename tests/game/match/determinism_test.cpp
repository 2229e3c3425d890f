// A seeded match repeats exactly: the same seed gives the same game, frame by frame, whether the
// two runs share a process or not.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "match_fixture.hpp"
#include "support/ludo_process.hpp"
#include "support/temp_dir.hpp"

using match_testing::MatchFixture;

namespace {

constexpr const char* kTokens[] = {"YellowPin1", "YellowPin2", "YellowPin3", "YellowPin4", "RedPin1",   "RedPin2",
                                   "RedPin3",    "RedPin4",    "GreenPin1",  "GreenPin2",  "GreenPin3", "GreenPin4",
                                   "BluePin1",   "BluePin2",   "BluePin3",   "BluePin4"};

// What a person would see of the board in one frame: whose turn, the record, every token's square
// and where it is drawn.
std::string board_state(MatchFixture& f) {
    std::ostringstream s;
    s << f.current() << ' ' << f.record();
    for (const char* name : kTokens) {
        game::Pins& p = f.pin(name);
        engine::Vec3 at = p.transform().position();
        s << ' ' << p.PinCurrentNumber << '@' << at.x << ',' << at.y << 'x' << p.transform().local_scale().x;
    }
    return s.str();
}

// A four-seat match played by auto-play alone for `seconds` of game time, one state per frame,
// and the match's log lines.
struct SeededRun {
    std::vector<std::string> frames;
    std::vector<std::string> log;
};
SeededRun play_seeded(std::uint64_t seed, double seconds) {
    MatchFixture f;
    f.engine.random().seed(seed);
    engine::Log::instance().clear_history();
    f.start_match();
    SeededRun run;
    const double dt = 0.05;
    for (double t = 0; t < seconds; t += dt) {
        f.engine.frame(dt);
        run.frames.push_back(board_state(f));
    }
    run.log = engine::Log::instance().lines();
    return run;
}

TEST(SeededMatch, RepeatsFrameByFrameInOneProcess) {
    SeededRun a = play_seeded(20261223, 600);
    SeededRun b = play_seeded(20261223, 600);
    ASSERT_EQ(a.frames.size(), b.frames.size());
    for (std::size_t i = 0; i < a.frames.size(); ++i) ASSERT_EQ(a.frames[i], b.frames[i]) << "frame " << i;
    EXPECT_EQ(a.log, b.log);
    // The match got somewhere: tokens left their bases and shared squares.
    EXPECT_NE(a.frames.front(), a.frames.back());
}

// The lines of a run's log file without their time stamps, its data folder written as DATA.
std::vector<std::string> log_of(const std::string& data_dir) {
    std::vector<std::string> out;
    std::ifstream in(data_dir + "/ludo.log");
    for (std::string line; std::getline(in, line);) {
        line = line.size() > 20 ? line.substr(20) : line;
        for (std::size_t at; (at = line.find(data_dir)) != std::string::npos;) line.replace(at, data_dir.size(), "DATA");
        out.push_back(line);
    }
    return out;
}

TEST(SeededMatch, RepeatsInTwoProcesses) {
    testing_support::TempDir dir("ludo-seeded");
    std::ostringstream script;
    script << "load PlayerScene\nwait 600\n";
    for (const char* name : kTokens) script << "print " << name << ".Pins.PinCurrentNumber\n";
    script << "print Dice.Dice.CurrentPlayer\nprint settings.DatabaseforDice\n";
    std::ofstream(dir.file("match.ludo")) << script.str();
    auto run = [&](const char* data) {
        return testing_support::run_ludo("--script " + dir.file("match.ludo") + " --seed 99 --fps 20 --data-dir " +
                                         dir.file(data) + " --fresh");
    };
    testing_support::LudoRun first = run("a"), second = run("b");
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_EQ(first.out, second.out);
    EXPECT_EQ(log_of(dir.file("a")), log_of(dir.file("b")));
}

}  // namespace
