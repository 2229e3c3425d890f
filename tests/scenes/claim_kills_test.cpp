// A claim and its payment land together or not at all. Each claim (the wheel's prize, the
// calendar's day, a rewarded video watched to its end) is made by a forked child on a settings
// file, and the child is killed just before its n-th change of the file, for every n until the
// claim is through. After each kill the file is opened as the next launch opens it: the claim is
// either recorded and paid, or neither.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "engine/core/log.hpp"
#include "engine/store/sqlite_store.hpp"
#include "game/rewards/rewards_fixture.hpp"
#include "game/services/advert_fixture.hpp"
#include "support/faulty_vfs.hpp"
#include "support/temp_dir.hpp"

namespace {

using engine::SqliteStore;
using testing_support::FaultyVfs;

struct Claim {
    const char* name;
    // Runs in the child on a store over `path`: sets the scene up, arms the kill and claims.
    // Returns normally only when the claim went through without a kill.
    std::function<void(const std::string& path, int kill_before)> make;
    // What the file holds after a kill: "" when the claim is wholly there or wholly absent.
    std::function<std::string(SqliteStore& file, bool* claimed)> check;
};

// The child's exit codes when its set-up went wrong, so the parent can say so.
constexpr int kSetUpFailed = 5;

void arm(int n) { FaultyVfs::instance().kill_before(n); }

void claim_the_wheel(const std::string& path, int n) {
    auto file = SqliteStore::open(path, FaultyVfs::name());
    testing_support::RewardsFixture f;
    f.engine.set_store(file.get());
    file->set_int("Coins", 1000);
    f.open("SpinWheel");
    f.engine.random().queue_float(40);  // the Coin x250 slice
    f.tap("SpinButton");
    f.run(5.05);
    if (!f.shown("ClaimButton")) _exit(kSetUpFailed);
    arm(n);
    f.tap("ClaimButton");
    arm(0);
}

void claim_the_calendar(const std::string& path, int n) {
    auto file = SqliteStore::open(path, FaultyVfs::name());
    testing_support::RewardsFixture f;
    f.engine.set_store(file.get());
    file->set_int("Coins", 1000);
    f.open("Daily Rewards Landscape");
    if (!f.shown("buttonClaim")) _exit(kSetUpFailed);
    arm(n);
    f.tap("buttonClaim");
    arm(0);
}

void watch_a_video(const std::string& path, int n) {
    auto file = SqliteStore::open(path, FaultyVfs::name());
    testing_support::AdvertFixture f;
    f.engine.set_store(file.get());
    f.launch();
    f.let_it_load();
    f.tap_reward();
    f.run(14.9);
    if (!f.clip_shown() || file->get_int("Coins") != 1000) _exit(kSetUpFailed);
    arm(n);
    f.run(0.3);
    arm(0);
    if (file->get_int("Coins") != 1300) _exit(kSetUpFailed);
}

std::string describe(SqliteStore& file) {
    return "Coins " + std::to_string(file.get_int("Coins")) + ", Levels " + std::to_string(file.get_int("Levels")) +
           ", Day \"" + file.get_string("Day") + "\", SpinDate \"" + file.get_string("SpinDate") +
           "\", LastReward " + std::to_string(file.get_int("LastReward")) +
           ", LastRewardTime \"" + file.get_string("LastRewardTime") + "\"";
}

const Claim kClaims[] = {
    {"the wheel's prize", claim_the_wheel,
     [](SqliteStore& file, bool* claimed) {
         *claimed = file.get_string("Day") == "Monday";
         const bool whole = file.get_string("SpinDate") == "2026-12-21" && file.get_int("Coins") == 1250;
         const bool none = !file.has("SpinDate") && file.get_int("Coins") == 1000;
         if (*claimed ? whole : none) return std::string();
         return describe(file);
     }},
    {"the calendar's day", claim_the_calendar,
     [](SqliteStore& file, bool* claimed) {
         *claimed = file.has("LastRewardTime");
         const bool whole = file.get_int("LastReward") == 1 && file.has("DebugTime") && file.get_int("Coins") == 1050;
         const bool none = !file.has("LastReward") && !file.has("DebugTime") && file.get_int("Coins") == 1000;
         if (*claimed ? whole : none) return std::string();
         return describe(file);
     }},
    {"a rewarded video", watch_a_video,
     [](SqliteStore& file, bool* claimed) {
         // The payment is the video's only record; its level comes with it.
         *claimed = file.get_int("Coins") == 1300;
         if (*claimed ? file.get_int("Levels") == 2 : file.get_int("Coins") == 1000 && file.get_int("Levels") == 1)
             return std::string();
         return describe(file);
     }},
};

TEST(ClaimKills, AKillAtAnyChangeOfTheFileLeavesEachClaimRecordedAndPaidOrNeither) {
    engine::Log::instance().set_echo_stderr(false);
    FaultyVfs::name();  // registered before the children fork
    for (const Claim& claim : kClaims) {
        SCOPED_TRACE(claim.name);
        int kills = 0, kills_after_the_claim = 0;
        bool through = false;
        for (int n = 1; n <= 400 && !through; ++n) {
            testing_support::TempDir dir("ludo-claim-kills");
            const std::string path = dir.file("settings.db");
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                claim.make(path, n);
                _exit(0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            if (WIFEXITED(status)) {
                ASSERT_EQ(WEXITSTATUS(status), 0) << "the child's set-up failed";
                through = true;
            } else {
                ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
                ++kills;
            }
            auto file = SqliteStore::open(path);
            ASSERT_TRUE(file->moved_aside_to().empty()) << "killed before change " << n;
            bool claimed = false;
            EXPECT_EQ(claim.check(*file, &claimed), "") << "killed before change " << n;
            if (through) {
                EXPECT_TRUE(claimed) << "the claim went through";
            }
            if (!through && claimed) ++kills_after_the_claim;
        }
        EXPECT_TRUE(through);
        EXPECT_GT(kills, 1) << "the claim changes the file";
        EXPECT_GT(kills_after_the_claim, 0) << "some kills come once the claim is in the file";
    }
    engine::Log::instance().set_echo_stderr(true);
}

}  // namespace
