// The die a player can check: the draw's fairness over a million rolls, its repeat under a seed,
// the verdict for fair and loaded counts, the tally's waits for a six, its survival of a restart
// and of a kill right after a roll, and which seats' rolls a match counts.
#include "game/common/dice_tally.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "../match/match_fixture.hpp"
#include "engine/core/random.hpp"
#include "engine/store/sqlite_store.hpp"

namespace dice = game::dice;

namespace {

TEST(DiceDraw, AMillionRollsPassTheChiSquareTestAtOnePercent) {
    for (std::uint64_t seed : {1u, 0x5eedu, 20261223u}) {
        // The seeds are fixed, so the outcome repeats from run to run. With fresh seeds a test at
        // the one percent level would turn down about one fair run in a hundred.
        engine::Random random(seed);
        dice::Tally t;
        for (int i = 0; i < 1'000'000; ++i) t = dice::add(t, dice::roll(random));
        // The tally ignores a value that is no face, so a full total also shows that each roll lay
        // between 1 and 6.
        ASSERT_EQ(t.total(), 1'000'000);
        const dice::Verdict v = dice::judge(t);
        EXPECT_EQ(v.judgement, dice::Judgement::Fair) << "seed " << seed << ": " << v.words;
        EXPECT_GE(v.p_value, dice::kSignificance) << "seed " << seed;
    }
}

TEST(DiceDraw, ASeedRepeatsItsRollsAndQueuedValuesStillComeFirst) {
    engine::Random a(77), b(77), other(78);
    std::vector<int> first, second, third;
    for (int i = 0; i < 1000; ++i) {
        first.push_back(dice::roll(a));
        second.push_back(dice::roll(b));
        third.push_back(dice::roll(other));
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first, third);
    // Both generators have made 1000 draws here and stand at the same point. Queued values come
    // out in the order they went in, and the last check compares a with b, which had no queue.
    a.queue_int(6);
    a.queue_int(1);
    EXPECT_EQ(dice::roll(a), 6);
    EXPECT_EQ(dice::roll(a), 1);
    EXPECT_EQ(dice::roll(a), dice::roll(b)) << "queued values consume no draw of the generator";
}

// A draw over a range that does not divide 2^64 evenly: values stay in range and none is
// favoured (a modulo reduction of 2^64 words onto 3 * 2^62 values would give the low third twice
// the share of the others).
TEST(DiceDraw, ARangeThatDoesNotDivideTheWordIsDrawnWithoutBias) {
    std::mt19937_64 gen(5);
    // 2^64 is four times 2^62, so n covers three quarters of the words and an even draw has to
    // reject the remaining quarter.
    const std::uint64_t n = 3ull << 62;
    std::int64_t low_third = 0;
    for (int i = 0; i < 30000; ++i) {
        std::uint64_t v = engine::Random::below(gen, n);
        ASSERT_LT(v, n);
        low_third += v < n / 3;
    }
    // The share has a standard error of about 0.0027 over 30000 draws, so 0.02 leaves wide room
    // for chance yet still catches the one half that a modulo would give.
    EXPECT_NEAR(low_third / 30000.0, 1.0 / 3, 0.02);
}

TEST(DiceVerdict, FairLoadedAndTooFewCounts) {
    // The first three rows give chi-square sums of 0.96, 75 and 100. In the second, 1000 of each
    // face are expected, so five faces add 2.5 each and the sixes 62.5. The fourth row puts the
    // minimum at 30 rolls: 5 made and 25 to go.
    const struct {
        const char* name;
        std::array<std::int64_t, 6> faces;
        dice::Judgement judgement;
        const char* starts;
    } cases[] = {
        {"near-even counts", {1010, 985, 1003, 992, 1021, 989}, dice::Judgement::Fair, "Consistent with a fair die (p = "},
        {"sixes favoured", {950, 950, 950, 950, 950, 1250}, dice::Judgement::NotFair, "Not consistent with a fair die (p = "},
        {"no sixes at all", {100, 100, 100, 100, 100, 0}, dice::Judgement::NotFair, "Not consistent"},
        {"a handful of rolls", {5, 0, 0, 0, 0, 0}, dice::Judgement::TooFewRolls, "Too few rolls to judge yet: 25 more"},
        {"no rolls", {0, 0, 0, 0, 0, 0}, dice::Judgement::TooFewRolls, "Too few rolls"},
    };
    for (const auto& c : cases) {
        dice::Tally t;
        t.faces = c.faces;
        const dice::Verdict v = dice::judge(t);
        EXPECT_EQ(v.judgement, c.judgement) << c.name;
        // rfind with position 0 tries the start of the string only, so this is a prefix test and
        // the p-value after it stays free.
        EXPECT_EQ(v.words.rfind(c.starts, 0), 0u) << c.name << ": " << v.words;
    }
}

TEST(DiceVerdict, TheTailMatchesTheTablesCriticalValues) {
    const struct {
        double x, p;
    } cases[] = {{0, 1}, {1.6103, 0.90}, {11.0705, 0.05}, {15.0863, 0.01}, {20.515, 0.001}};
    // Six faces with a fixed total leave five degrees of freedom. The tolerance is relative, so
    // the small tail 0.001 is held as tightly as the large ones.
    for (const auto& c : cases) EXPECT_NEAR(dice::chi_square_5_tail(c.x), c.p, c.p * 1e-3) << c.x;
}

TEST(DiceTally, TheLongestWaitCountsTheRollsUpToASixAndTheWaitUnderWay) {
    dice::Tally t;
    // The completed waits are 3, 1 and 4 rolls, each counting the six that ends it.
    for (int face : {1, 2, 6, 6, 3, 3, 3, 6}) t = dice::add(t, face);
    EXPECT_EQ(t.longest_wait, 4);  // 3, 3, 3, 6
    EXPECT_EQ(t.since_six, 0);
    for (int i = 0; i < 5; ++i) t = dice::add(t, 2);
    // Five rolls without a six already exceed the longest completed wait of 4, so the wait under
    // way is the one reported.
    EXPECT_EQ(t.longest_wait_so_far(), 5);
    EXPECT_EQ(dice::add(t, 7), t) << "no face";
    EXPECT_EQ(t.faces, (std::array<std::int64_t, 6>{1, 6, 3, 0, 0, 3}));
}

TEST(DiceTally, UnreadableStoredValuesCountFromZero) {
    // The rows hold too few values, letters, too many values and a negative count. A string is
    // rejected as a whole: the good numbers at its front are not kept.
    for (const char* stored : {"1 2 3", "a b c d e f g h", "1 2 3 4 5 6 7 8 9", "1 2 3 -4 5 6 7 8"}) {
        engine::MemoryStore store;
        store.set_string("DiceStatistics", stored);
        EXPECT_EQ(dice::read(store), dice::Tally{}) << stored;
        dice::record(store, 6);
        EXPECT_EQ(dice::read(store).total(), 1) << stored;
    }
}

// Gives each test its own directory for a real database file. The process id and test name keep
// parallel runs apart, and dir must be declared before file, which is built from it.
class DiceTallyOnDisk : public ::testing::Test {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("dice_tally_" + std::to_string(::getpid()) + "_" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string file = (dir / "settings.db").string();
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(DiceTallyOnDisk, TheTallySurvivesARestartAndAReset) {
    {
        // The inner scope closes this store, so the tally read below has to come from the file.
        auto store = engine::SqliteStore::open(file);
        for (int face : {6, 2, 2}) dice::record(*store, face);
    }
    auto store = engine::SqliteStore::open(file);
    dice::Tally t = dice::read(*store);
    EXPECT_EQ(t.faces, (std::array<std::int64_t, 6>{0, 2, 0, 0, 0, 1}));
    EXPECT_EQ(t.since_six, 2);
    dice::reset(*store);
    // Closes the store, unlike the dice::reset above it, which clears the tally. The last read
    // then opens the file anew.
    store.reset();
    EXPECT_EQ(dice::read(*engine::SqliteStore::open(file)), dice::Tally{});
}

TEST_F(DiceTallyOnDisk, AKillRightAfterARollLosesNothing) {
    // The child opens its own store after the fork and the parent opens one only after waitpid, so
    // no SQLite connection is shared between the processes.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // SIGKILL cannot be caught and runs no destructors, so only what record had already written
    // can reach the parent.
    if (child == 0) {
        auto store = engine::SqliteStore::open(file);
        for (int face : {1, 6, 4}) dice::record(*store, face);
        ::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Makes sure the child died by its own kill and did not end earlier, before all three rolls
    // were recorded.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    dice::Tally t = dice::read(*engine::SqliteStore::open(file));
    EXPECT_EQ(t.faces, (std::array<std::int64_t, 6>{1, 0, 0, 1, 0, 1}));
    EXPECT_EQ(t.since_six, 1);
}

// In the match against the computer the person's rolls are counted and the computer's are not;
// a forced value (SpecificDice) is no draw and is not counted either.
TEST(DiceTallyInAMatch, OnlyThePersonsDrawnRollsAreCounted) {
    match_testing::ComputerFixture f;
    f.start_match();
    f.roll(2);  // YELLOW: nothing can move; the turn passes
    for (int i = 0; i < 600 && f.current() != "RED"; ++i) f.frames(1);
    ASSERT_EQ(f.current(), "RED");
    f.dice().OnMouseDownRed();
    f.engine.random().queue_int(5);
    f.run(0.6);
    // Only YELLOW's 2 shows; a counted computer roll would appear in the fifth place.
    EXPECT_EQ(dice::read(f.store).faces, (std::array<std::int64_t, 6>{0, 1, 0, 0, 0, 0}));

    match_testing::ComputerFixture g;
    g.start_match();
    g.dice().SpecificDice(3);
    g.tap("Dice");
    g.run(0.5);
    EXPECT_EQ(dice::read(g.store).total(), 0);
}

TEST(DiceTallyInAMatch, EverySeatOfPassAndPlayIsCounted) {
    match_testing::MatchFixture f;
    f.start_match();
    f.roll(4);
    for (int i = 0; i < 600 && f.current() == "YELLOW"; ++i) f.frames(1);
    ASSERT_NE(f.current(), "YELLOW");
    f.roll(6);
    // A 4 moves nothing out of the base, so the turn passes, and the next seat's 6 lands in the
    // same tally as YELLOW's 4.
    EXPECT_EQ(dice::read(f.store).faces, (std::array<std::int64_t, 6>{0, 0, 0, 1, 0, 1}));
}

}  // namespace
