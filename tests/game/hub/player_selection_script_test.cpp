// The seat choice of the hub: the drawn colour sets, the marks, the two-seat flags of the matches
// against an opponent, and the pass-and-play entry with its fee.
#include "game/hub/player_selection_script.hpp"

#include <gtest/gtest.h>

#include "hub_fixture.hpp"

namespace {

using game::PlayerSelectionScript;
using testing_support::HubFixture;

// Checks how a random draw becomes a set of seated colours, held twice: in static flags that
// outlive the hub for the match to read, and in marks on the hub's colour circles. Flags packs
// either set in the order yellow, red, green, blue, so both compare with one expected value. Each
// test starts in a freshly opened hub with all four seats on. The later tests follow the play
// entry, which checks the balance when asked and takes the fee one frame later.
struct Flags {
    bool yellow, red, green, blue;
    friend bool operator==(const Flags&, const Flags&) = default;
};
// Lets a failed comparison print readably: yellow and green seated gives "Y1 R0 G1 B0".
std::ostream& operator<<(std::ostream& os, const Flags& f) {
    return os << "Y" << f.yellow << " R" << f.red << " G" << f.green << " B" << f.blue;
}
Flags flags() {
    return {PlayerSelectionScript::YellowColorEnable, PlayerSelectionScript::RedColorEnable,
            PlayerSelectionScript::GreenColorEnable, PlayerSelectionScript::BlueColorEnable};
}

class PlayerSelection : public ::testing::Test, public HubFixture {
protected:
    void SetUp() override { open_hub(); }
    PlayerSelectionScript& seats() { return get("PlayerSelection").require<PlayerSelectionScript>(); }
    // Reads the marks from the hub's own objects, so it works only while the hub scene is open,
    // unlike flags().
    Flags marks() {
        auto mark = [&](const char* circle) { return get(std::string(circle) + "/Mark").active_self(); };
        return {mark("YellowColorCircle"), mark("RedColorCircle"), mark("GreenColorCircle"), mark("BlueColorCircle")};
    }
};

TEST_F(PlayerSelection, DrawnSeatsSetEveryFlagAndMark) {
    const struct {
        const char* op;
        int draw;
        Flags seated;
    } cases[] = {
        {"TwoPlayer", 1, {true, false, true, false}},   {"TwoPlayer", 2, {true, true, false, false}},
        {"TwoPlayer", 3, {true, false, false, true}},   {"ThreePlayer", 1, {true, true, true, false}},
        {"ThreePlayer", 2, {true, true, false, true}},  {"ThreePlayer", 3, {true, false, true, true}},
    };
    for (const auto& c : cases) {
        // Starting from four seats means each draw must also switch colours off. ThreePlayer with
        // a draw of 2, for example, has to clear green alone.
        seats().FourPlayer();
        engine.random().queue_int(c.draw);
        if (std::string(c.op) == "TwoPlayer") seats().TwoPlayer();
        else seats().ThreePlayer();
        // An empty queue proves that the choice really consumed the queued draw.
        EXPECT_EQ(engine.random().queued(), 0u);
        EXPECT_EQ(flags(), c.seated) << c.op << " " << c.draw;
        EXPECT_EQ(marks(), c.seated) << c.op << " " << c.draw;
    }
}

TEST_F(PlayerSelection, ANewChoiceKeepsNoColourFromTheOneBefore) {
    engine.random().queue_int(3);
    seats().ThreePlayer();  // YELLOW, GREEN, BLUE
    engine.random().queue_int(2);
    seats().TwoPlayer();    // RED, YELLOW
    EXPECT_EQ(flags(), (Flags{true, true, false, false}));
    EXPECT_EQ(marks(), (Flags{true, true, false, false}));
    seats().FourPlayer();
    EXPECT_EQ(flags(), (Flags{true, true, true, true}));
    EXPECT_EQ(marks(), (Flags{true, true, true, true}));
}

TEST_F(PlayerSelection, TwoPlayerOnlineAddsYellowAndRedAndLeavesTheRest) {
    engine.random().queue_int(1);
    seats().TwoPlayer();  // GREEN, YELLOW
    // Red is added to yellow and green, giving three flags, while the marks still show the two
    // drawn seats.
    seats().TwoPlayerOnline();
    EXPECT_EQ(flags(), (Flags{true, true, true, false}));
    EXPECT_EQ(marks(), (Flags{true, false, true, false})) << "marks are left as they were";
}

TEST_F(PlayerSelection, EveryHubVisitStartsWithAllFourSeats) {
    engine.random().queue_int(1);
    seats().TwoPlayer();
    stub_scene("PlayerScene");
    // The hub is replaced without touching the flags, so the drawn pair must survive the change of
    // scene.
    engine.scenes().load_now("PlayerScene");
    EXPECT_EQ(flags(), (Flags{true, false, true, false})) << "the match reads the choice";
    open_hub();
    EXPECT_EQ(flags(), (Flags{true, true, true, true}));
}

TEST_F(PlayerSelection, PlayTakesTheFeeInTheFrameThatRequestsTheMatch) {
    stub_scene("PlayerScene");
    store.set_int("Coins", 200);
    seats().PlayButton();
    EXPECT_EQ(coins(), 200) << "nothing is taken before the next frame";
    frames(1);
    EXPECT_EQ(scene(), "PlayerScene");
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(platform.toasts.back(), "200 Coins Deducted");
}

TEST_F(PlayerSelection, PlayIsRefusedBelowTheFee) {
    stub_scene("PlayerScene");
    // One coin below the fee of 200. The frames that follow would reveal a load that was merely
    // delayed.
    store.set_int("Coins", 199);
    seats().PlayButton();
    frames(3);
    EXPECT_EQ(scene(), "SplashScreen");
    EXPECT_EQ(coins(), 199);
    EXPECT_EQ(platform.toasts, (std::vector<std::string>{"Not Enough Coins"}));
}

TEST_F(PlayerSelection, ABalanceSpentBeforeTheLoadIsNotTakenButTheMatchStillOpens) {
    stub_scene("PlayerScene");
    store.set_int("Coins", 250);
    seats().OfflineloadScene();
    // The balance covered the fee when the match was requested, but not when it is taken one frame
    // later. The fee is then skipped whole, not taken in part, and the load goes on.
    store.set_int("Coins", 150);
    frames(1);
    EXPECT_EQ(scene(), "PlayerScene");
    EXPECT_EQ(coins(), 150);
    EXPECT_EQ(platform.toasts.back(), "Not Enough Coins");
}

}  // namespace
