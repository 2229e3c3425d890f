// Claims under kills: the real game runs a script that claims the wheel's prize, the calendar's
// day and a rewarded video over and over, a day apart, and is killed (SIGKILL) at a random moment
// of each run; the next run goes on in the same data folder, as a player who launches the game
// again would. After every kill the settings file is opened the way the next launch opens it and
// checked: a claim recorded is a claim paid. The balance must be what the claims the file records
// paid (the wheel's 250 for each weekday and date stored, 50 times the day for each calendar
// claim stored), plus 300 for each video the order of the claims allows, and the level must be
// the balance's.
//
//   build/tests/kill_loop --kills 300         # the long run
//   build/tests/kill_loop --kills 20          # what the test command runs
//   build/tests/kill_loop --kills 300 --seed 7 --cycles 6 --keep DIR
//
// --seed chooses the kill moments (and each run's --seed); --cycles how many rounds of the three
// claims one run's script makes; --keep leaves the data folder and the scripts in DIR.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/platform/local_time.hpp"
#include "engine/store/sqlite_store.hpp"
#include "game/common/coins.hpp"
#include "game/common/settings_keys.hpp"
#include "game/rewards/daily_rewards.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kWheelPrize = 250;   // the slice a queued draw of 40 picks: Coin x250
constexpr int kVideoPrize = 300;
constexpr int kCalendarDays = 7;
constexpr std::int64_t kCycleStep = 25 * 3600;  // a day and an hour: each calendar claim offers the next day

struct Options {
    int kills = 20;
    unsigned seed = 1;
    int cycles = 6;
    std::string ludo = LUDO_BINARY;
    std::string keep;
};

// What the settings file holds that the claims change.
struct Saved {
    std::int32_t coins = 1000;  // absent: the hub writes 1000 before anything can be claimed
    std::optional<std::int32_t> levels;
    std::string spin_date;
    std::int32_t last_reward = 0;
    std::string last_reward_time;
};

Saved read_saved(const std::string& path, std::string* problem) {
    auto store = engine::SqliteStore::open(path);
    store->set_key_rules(game::keys::rule_of);
    Saved s;
    if (!store->moved_aside_to().empty()) *problem = "the settings file was moved aside as damaged";
    if (store->has(game::keys::Coins)) s.coins = store->get_int(game::keys::Coins);
    if (store->has(game::keys::Levels)) s.levels = store->get_int(game::keys::Levels);
    s.spin_date = store->get_string(game::keys::SpinDate);
    s.last_reward = store->get_int(game::keys::LastReward);
    s.last_reward_time = store->get_string(game::keys::LastRewardTime);
    return s;
}

std::string clock_text(const engine::LocalTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return buf;
}

std::string date_text(const engine::LocalTime& t) { return clock_text(t).substr(0, 10); }

// One run's script: the clock set to each cycle's time in turn, and in each cycle the wheel's
// prize claimed, the calendar's day claimed, and a video watched to its end from the hub.
std::string script_for(const std::vector<engine::LocalTime>& cycles) {
    std::string s = "online yes\nclock " + clock_text(cycles.front()) + "\nuntil active HomePanel within 3\n";
    for (std::size_t i = 0; i < cycles.size(); ++i) {
        if (i > 0) s += "clock " + clock_text(cycles[i]) + "\n";
        s += "load SpinWheel\nframes 1\nexpect active SpinButton\nrandom float 40\ntap SpinButton\nwait 4.1\n"
             "tap ClaimButton\nexpect active ClaimedNote\n"
             "load \"Daily Rewards Landscape\"\nframes 1\nexpect DailyRewards.DailyRewards.availableReward > 0\n"
             "tap buttonClaim\n"
             "load SplashScreen\nuntil active HomePanel within 3\nwait 1.1\ntap HomePanel/RewardButton\n"
             "until active RewardedVideo within 2\nwait 15.2\nexpect exists RewardedVideo == false\n";
    }
    return s;
}

pid_t start_game(const Options& o, const std::string& script, const std::string& data, unsigned seed) {
    pid_t pid = fork();
    if (pid == 0) {
        std::FILE* null = std::fopen("/dev/null", "w");
        if (null) {
            dup2(fileno(null), 1);
            dup2(fileno(null), 2);
        }
        std::string seed_text = std::to_string(seed);
        execl(o.ludo.c_str(), o.ludo.c_str(), "--script", script.c_str(), "--data-dir", data.c_str(), "--seed",
              seed_text.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// The calendar day a claim at `at` is offered after the last claim (day `last` at `last_time`).
int offered_day(int last, const std::string& last_time, const engine::LocalTime& at) {
    if (last_time.empty()) return 1;
    auto before = engine::parse_round_trip(last_time);
    if (!before) return 1;
    const std::int64_t days = (engine::to_unix_seconds(at) - engine::to_unix_seconds(*before)) / (24 * 3600);
    if (days == 1) return last == kCalendarDays ? 1 : last + 1;
    return days >= 2 ? 1 : 0;
}

// Checks the file after a run whose cycles were `cycles`; "" when a claim recorded is a claim
// paid. `whole` says the run ended by itself, so every claim of it must be there.
std::string check(const Saved& before, const Saved& after, const std::vector<engine::LocalTime>& cycles, bool whole,
                  int* claims) {
    const int n = static_cast<int>(cycles.size());
    int wheel = 0, calendar = 0;
    if (after.spin_date != before.spin_date) {
        for (int i = 0; i < n && !wheel; ++i)
            if (date_text(cycles[static_cast<std::size_t>(i)]) == after.spin_date) wheel = i + 1;
        if (!wheel) return "SpinDate " + after.spin_date + " is no date of this run";
    }
    if (after.last_reward_time != before.last_reward_time) {
        auto at = engine::parse_round_trip(after.last_reward_time);
        if (!at) return "LastRewardTime \"" + after.last_reward_time + "\" does not read back";
        for (int i = 0; i < n && !calendar; ++i) {
            const std::int64_t since = engine::to_unix_seconds(*at) - engine::to_unix_seconds(cycles[static_cast<std::size_t>(i)]);
            if (since >= 0 && since < 3600) calendar = i + 1;
        }
        if (!calendar) return "LastRewardTime " + after.last_reward_time + " is no time of this run";
    }
    // Claims come in the order wheel, calendar, video, cycle after cycle.
    if (calendar > wheel || calendar < wheel - 1)
        return std::to_string(wheel) + " wheel claims stored, but " + std::to_string(calendar) + " calendar claims";
    std::int64_t paid = std::int64_t{wheel} * kWheelPrize;
    int last = before.last_reward;
    std::string last_time = before.last_reward_time;
    for (int i = 0; i < calendar; ++i) {
        const engine::LocalTime at = cycles[static_cast<std::size_t>(i)];
        const int day = offered_day(last, last_time, at);
        if (day == 0) return "calendar claim " + std::to_string(i + 1) + " of this run was not due";
        paid += game::DailyRewards::coins_for_day(day);
        last = day;
        last_time = engine::format_round_trip(at);
    }
    if (after.last_reward != last)
        return "LastReward " + std::to_string(after.last_reward) + ", the claims stored give day " + std::to_string(last);
    const std::int64_t rest = std::int64_t{after.coins} - before.coins - paid;
    const std::int64_t videos = rest / kVideoPrize;
    if (rest < 0 || rest % kVideoPrize != 0 || videos > calendar || videos < wheel - 1)
        return "Coins " + std::to_string(after.coins) + " (from " + std::to_string(before.coins) + "): the " +
               std::to_string(wheel) + " wheel and " + std::to_string(calendar) + " calendar claims stored pay " +
               std::to_string(paid) + ", which leaves " + std::to_string(rest) + " for videos";
    if (auto level = game::coins::level_for_balance(after.coins); level && after.levels != level)
        return "Levels " + (after.levels ? std::to_string(*after.levels) : std::string("absent")) +
               " beside Coins " + std::to_string(after.coins) + " (level " + std::to_string(*level) + ")";
    if (whole && (wheel != n || calendar != n || videos != n))
        return "the run ended by itself with only " + std::to_string(wheel) + " wheel, " + std::to_string(calendar) +
               " calendar and " + std::to_string(videos) + " video claims";
    *claims = wheel + calendar + static_cast<int>(videos);
    return "";
}

bool parse(int argc, char** argv, Options* o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if ((a == "--kills" || a == "--seed" || a == "--cycles" || a == "--ludo" || a == "--keep") && !(v = value()))
            return false;
        if (a == "--kills") o->kills = std::atoi(v);
        else if (a == "--seed") o->seed = static_cast<unsigned>(std::strtoul(v, nullptr, 10));
        else if (a == "--cycles") o->cycles = std::atoi(v);
        else if (a == "--ludo") o->ludo = v;
        else if (a == "--keep") o->keep = v;
        else return false;
    }
    return o->kills > 0 && o->cycles > 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, &o)) {
        std::fprintf(stderr, "usage: kill_loop [--kills N] [--seed N] [--cycles N] [--ludo PATH] [--keep DIR]\n");
        return 2;
    }
    engine::Log::instance().set_echo_stderr(false);
    std::string root = o.keep;
    if (root.empty()) {
        std::string pattern = (fs::temp_directory_path() / "ludo-kill-loop-XXXXXX").string();
        root = mkdtemp(pattern.data());
    }
    fs::create_directories(root);
    const std::string data = root + "/data";
    const std::string settings = data + "/settings.db";
    std::mt19937 random(o.seed);

    engine::LocalTime next{.year = 2027, .month = 1, .day = 4, .hour = 10};
    auto cycles_of_a_run = [&] {
        std::vector<engine::LocalTime> cycles;
        for (int i = 0; i < o.cycles; ++i, next = engine::add_seconds(next, kCycleStep)) cycles.push_back(next);
        return cycles;
    };

    Saved saved;
    int kills = 0, runs = 0, finished = 0, killed_after_a_claim = 0, claims_stored = 0;
    double run_seconds = 0;  // how long a whole run takes, from the first one, which is not killed
    for (; kills < o.kills; ++runs) {
        const std::vector<engine::LocalTime> cycles = cycles_of_a_run();
        const std::string script = root + "/run.ludo";
        std::ofstream(script) << script_for(cycles);
        const auto started = std::chrono::steady_clock::now();
        const pid_t game = start_game(o, script, data, o.seed + static_cast<unsigned>(runs));
        bool kill_it = runs > 0;
        if (kill_it) {
            std::uniform_real_distribution<double> moment(0, run_seconds);
            std::this_thread::sleep_for(std::chrono::duration<double>(moment(random)));
            ::kill(game, SIGKILL);
        }
        int status = 0;
        waitpid(game, &status, 0);
        const bool was_killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        if (!was_killed && (!WIFEXITED(status) || WEXITSTATUS(status) != 0)) {
            std::fprintf(stderr, "kill_loop: run %d of the game failed by itself (status %d); its script is %s\n", runs,
                         status, script.c_str());
            return 1;
        }
        if (runs == 0) run_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        kills += was_killed ? 1 : 0;
        finished += was_killed ? 0 : 1;

        std::string problem;
        Saved now = read_saved(settings, &problem);
        int claims = 0;
        if (problem.empty()) problem = check(saved, now, cycles, !was_killed, &claims);
        if (!problem.empty()) {
            std::fprintf(stderr, "kill_loop: after run %d (%s): %s\n", runs, was_killed ? "killed" : "ended by itself",
                         problem.c_str());
            return 1;
        }
        if (was_killed && claims > 0) ++killed_after_a_claim;
        claims_stored += claims;
        saved = now;
    }
    std::printf("kill_loop: %d runs, %d killed at random moments (%d of them after a claim of their run), %d ended by "
                "themselves; %d claims stored, every one paid; a whole run takes %.3f s\n",
                runs, kills, killed_after_a_claim, finished, claims_stored, run_seconds);
    if (o.keep.empty()) fs::remove_all(root);
    return 0;
}
