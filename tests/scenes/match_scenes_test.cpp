// The contents and geometry of "PlayerScene": what the turn controller and tokens look up, the four
// paths on one shared ring, and token colliders that overlap exactly on a shared square.
#include "scenes/match_scenes.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/reflect.hpp"
#include "engine/gfx/particle_system.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/match/match_rules.hpp"
#include "scenes/board_geometry.hpp"
#include "../game/match/match_fixture.hpp"

using match_testing::MatchFixture;

namespace {

// Loads the real "PlayerScene" and checks it as data, without playing a turn. The first test looks
// objects up by name and checks the parts and child order of each token. The other two read world
// positions from the paths' children: one compares the safe squares of the colours, the other puts
// collider boxes on every square and base and tests them in pairs. Names are built from a colour
// plus "Path" or "Pin" and a number, so the scene's naming is part of what is tested.
const char* const kColours[] = {"Yellow", "Red", "Green", "Blue"};

// The comparisons are strict, so boxes that only share an edge do not overlap. Two boxes of side w
// at the same height overlap only while their centres are less than w apart.
bool boxes_overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
// The square is centred on the token's position and its side grows with the scale; z plays no
// part.
engine::Rect box_at(engine::Vec3 p, float scale) {
    float w = scale * scenes::board::kTokenCollider;
    return {p.x - w / 2, p.y - w / 2, w, w};
}

TEST(PlayerScene, HoldsEverythingTheMatchLooksUp) {
    MatchFixture f;
    f.engine.scenes().load_now("PlayerScene");
    // The lookup has to find inactive objects too: "Yellowplayer" is in this list and is checked
    // to be inactive further down.
    for (const char* name : {"Dice", "Yellowhead", "Redhead", "Greenhead", "Bluehead", "explode_2", "RealDice", "YellowDice",
                             "RedDice", "GreenDice", "BlueDice", "Yellowplayer", "Redplayer", "Greenplayer", "Blueplayer",
                             "DatabaseImage", "DiceImage1", "DiceImage2", "DiceImage3", "TimerImage", "AutoButtonPosition",
                             "QuickPanel", "ExtraTurn", "Pinkilled", "explosion", "PinClearPartical", "WinningPanel", "MatchHud"})
        EXPECT_NE(f.object(name), nullptr) << name;
    EXPECT_NE(f.obj("explode_2").get<engine::ParticleSystem>(), nullptr);
    EXPECT_NE(f.obj("QuickPanel").child(std::size_t{0})->get<engine::Text>(), nullptr);
    auto* die_collider = f.obj("Dice").get<engine::Collider>();
    ASSERT_NE(die_collider, nullptr);
    EXPECT_TRUE(die_collider->receives_taps());

    int markers = 0;
    // Each match adds one. The expected 16 is four colours times four tokens, and the walk must
    // reach inactive objects, since the tokens and their markers start switched off.
    f.engine.scenes().active()->visit_all([&](engine::GameObject& o) { markers += o.tag() == "PinBlinker"; });
    EXPECT_EQ(markers, 16) << "only the tokens' markers carry the tag";
    for (const char* colour : kColours)
        for (int n = 1; n <= 4; ++n) {
            std::string name = std::string(colour) + "Pin" + std::to_string(n);
            engine::GameObject& token = f.obj(name);
            EXPECT_FALSE(token.active_self()) << name << " starts inactive";
            // Children are reached by index, so their order is fixed: the marker is child 1 and
            // the text is child 2. Putting a new child before them breaks this.
            EXPECT_EQ(token.child(1)->tag(), "PinBlinker") << name;
            EXPECT_FALSE(token.child(1)->active_self()) << name;
            EXPECT_NE(token.child(2)->get<engine::Text>(), nullptr) << name;
            auto* c = token.get<engine::Collider>();
            ASSERT_NE(c, nullptr) << name;
            EXPECT_TRUE(c->receives_taps()) << name;
        }
    EXPECT_FALSE(f.obj("Yellowplayer").active_self());

    for (const char* cls : {"Dice", "Pins", "PlayerSelectionScript"})
        EXPECT_TRUE(f.engine.classes().knows(cls)) << cls;
}

TEST(PlayerScene, FourPathsOfFiftySevenSquaresShareTheSafeSquares) {
    MatchFixture f;
    f.engine.scenes().load_now("PlayerScene");
    std::vector<engine::Vec3> yellow_safe;
    for (const char* colour : kColours) {
        engine::GameObject& path = f.obj(std::string(colour) + "Path");
        // This stops the test on a short path, because the loop below reads children 0 to 56.
        ASSERT_EQ(path.child_count(), 57u) << colour;
        std::vector<engine::Vec3> safe;
        for (int i = 0; i <= 56; ++i)
            if (game::rules::is_safe_square(i)) safe.push_back(path.child(static_cast<std::size_t>(i))->transform().position());
        // The first colour, Yellow, only fills the reference list; the other three are compared
        // with it.
        if (yellow_safe.empty()) {
            yellow_safe = safe;
            continue;
        }
        for (const engine::Vec3& p : safe) {
            bool found = false;
            // Positions are compared exactly, with no tolerance, so a shared square needs the very
            // same coordinates in each path.
            for (const engine::Vec3& q : yellow_safe) found = found || p == q;
            EXPECT_TRUE(found) << colour << " safe square at " << p.x << ", " << p.y;
        }
    }
    // Every token's Path is its colour's.
    EXPECT_EQ(f.pin("GreenPin2").Path, f.object("GreenPath"));
}

TEST(PlayerScene, TokenCollidersOverlapExactlyOnASharedSquare) {
    MatchFixture f;
    f.engine.scenes().load_now("PlayerScene");
    // Every square a token can stand on: the four paths and the bases.
    std::vector<engine::Vec3> spots;
    // Four colours with 57 squares and 4 bases each give 244 spots. Squares shared by several
    // paths stay in the list once per path, which gives the pairs below their matches.
    for (const char* colour : kColours) {
        engine::GameObject& path = f.obj(std::string(colour) + "Path");
        for (int i = 0; i <= 56; ++i) spots.push_back(path.child(static_cast<std::size_t>(i))->transform().position());
        for (int n = 1; n <= 4; ++n) spots.push_back(f.obj(std::string(colour) + "Pin" + std::to_string(n)).transform().position());
    }
    for (const auto& a : spots)
        for (const auto& b : spots) {
            bool same = std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f;
            // Equality tests both directions: tokens on one square must overlap, and tokens on
            // different squares must not. A collider wider than the distance between neighbouring
            // squares would fail here.
            EXPECT_EQ(boxes_overlap(box_at(a, 1), box_at(b, 1)), same) << a.x << "," << a.y << " / " << b.x << "," << b.y;
        }
    // On a shared spread square the token that moves aside still overlaps the one it made room for,
    // so the pair does not come apart and together again on every physics step; it stays drawn
    // inside its own square, and its collider touches nothing on the squares beside it.
    const float shift = scenes::board::kSpreadShift, small = scenes::board::kSpreadScale;
    for (const char* colour : kColours) {
        engine::GameObject& path = f.obj(std::string(colour) + "Path");
        auto at = [&](int i) { return path.child(static_cast<std::size_t>(i))->transform().position(); };
        // Square 56, the last of the path, is left out; square 0 is checked whether or not the
        // rules call it a spread square.
        for (int i = 0; i <= 55; ++i) {
            if (i != 0 && !game::rules::is_spread_square(i)) continue;
            engine::Vec3 spot = at(i);
            engine::Vec3 aside{spot.x - shift, spot.y, spot.z};
            // Both boxes are shrunk to the same side, so they overlap only while the shift is
            // smaller than the spread scale times the collider's side.
            EXPECT_TRUE(boxes_overlap(box_at(aside, small), box_at(spot, small))) << colour << " " << i;
            // The token moves left, so its left edge lies farthest out: the shift plus half its
            // shrunken drawn width may not pass half a cell.
            EXPECT_LE(shift + small * scenes::board::kTokenSize / 2, scenes::board::kCell / 2) << "drawn inside its square";
            for (const engine::Vec3& other : spots) {
                bool same = std::fabs(other.x - spot.x) < 1e-4f && std::fabs(other.y - spot.y) < 1e-4f;
                // The neighbour is tested at full size, the widest it is here. Copies of this
                // square from other paths are skipped, as overlap is expected there.
                if (!same) { EXPECT_FALSE(boxes_overlap(box_at(aside, small), box_at(other, 1))) << colour << " " << i; }
            }
        }
    }
}

}  // namespace
