// Every screen and panel of the game, brought up as a player brings it up and looked at by the
// layout check (tests/support/layout_check.hpp) at the window sizes we ship for: 640x360, 1280x720
// and 1920x1080. A finding fails its screen's test unless the allow-list beside this file
// (screens_layout_allowed.txt) names it with the reason it is right; an allow-list line that no
// longer finds anything fails too, so the list stays true. Each screen is also written at 1280x720
// to the build's screens/ folder, for a reviewer to see them all at a glance.
//
// [SECTION] Allow-list   [SECTION] Screens   [SECTION] The check

#include <gtest/gtest.h>

#include <fnmatch.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/application.hpp"
#include "engine/core/i18n.hpp"
#include "art/art.hpp"
#include "engine/core/reflect.hpp"
#include "engine/platform/desktop_rewarded_video.hpp"
#include "game/hub/hub_fixture.hpp"
#include "game/match/pin_base.hpp"
#include "scenes/advert_clip.hpp"
#include "scenes/scenes.hpp"
#include "support/layout_check.hpp"
#include "support/online_panel.hpp"
#include "support/prosody.hpp"
#include "support/xmpp_accounts.hpp"

namespace {

using layout_check::Finding;

// [SECTION] Allow-list
//
// One line a finding that is right by design:  SCREENS | KIND | OBJECT | OTHER | REASON
// SCREENS is a comma-separated list of screen names, each of which must show the finding; OBJECT
// and OTHER are shell patterns over object paths ("-" for OTHER matches any).

struct Allowed {
    // Names from the first field, already split at the commas and trimmed; each is compared whole
    // with a Screen's name, so no pattern works here.
    std::vector<std::string> screens;
    // kind is compared exactly, object and other go through glob(), and reason is only checked for
    // being there.
    std::string kind, object, other, reason;
    // The entry's line in the file, counted from 1 with blank and comment lines included. It also
    // serves as the entry's identity when the check notes which entries were used.
    int line = 0;
};

// Cuts spaces and tabs from both ends. A string of nothing else has no first character to keep, so
// it comes back empty before substr could be given an npos start.
std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// Splits and trims each part. getline yields no part after a final separator, so "A | B | C | D |"
// gives four fields, while the same line with a space after the last bar gives five, the fifth
// empty. The first is reported as a wrong field count, the second as a missing reason.
std::vector<std::string> split(const std::string& s, char by) {
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string part; std::getline(in, part, by);) out.push_back(trim(part));
    return out;
}

// Reads the file once per process, on the first call, and hands out the same list after that.
// Complaints about the file itself are therefore charged to whichever test asks first.
const std::vector<Allowed>& allow_list() {
    static const std::vector<Allowed> list = [] {
        std::vector<Allowed> out;
        std::ifstream in(std::string(LUDO_SOURCE_DIR) + "/tests/scenes/screens_layout_allowed.txt");
        EXPECT_TRUE(in.good()) << "the allow-list is missing";
        int n = 0;
        for (std::string line; std::getline(in, line);) {
            ++n;
            // The empty test comes first, because the [0] after it needs at least one character.
            if (trim(line).empty() || trim(line)[0] == '#') continue;
            std::vector<std::string> f = split(line, '|');
            EXPECT_EQ(f.size(), 5u) << "allow-list line " << n << ": SCREENS | KIND | OBJECT | OTHER | REASON";
            // The expectation above doesn't stop the function, so a malformed line is dropped
            // here; the code below would otherwise index fields it doesn't have.
            if (f.size() != 5) continue;
            EXPECT_FALSE(f[4].empty()) << "allow-list line " << n << " gives no reason";
            // A line without a reason has failed the test already but is still kept, so the
            // findings it covers aren't reported a second time as new ones.
            out.push_back({split(f[0], ','), f[1], f[2], f[3], f[4], n});
        }
        return out;
    }();
    return list;
}

bool glob(const std::string& pattern, const std::string& s) { return pattern == "-" || fnmatch(pattern.c_str(), s.c_str(), 0) == 0; }

// All four conditions must hold: the screen is named, the kind is the same, and both patterns
// match. A finding that involves no second object has an empty other, which "-" covers.
bool allows(const Allowed& a, const std::string& screen, const Finding& f) {
    bool listed = false;
    for (const std::string& s : a.screens) listed = listed || s == screen;
    return listed && a.kind == f.kind && glob(a.object, f.object) && glob(a.other, f.other);
}

// [SECTION] Screens
//
// A screen is set up on a fresh game: the hub, a match, the wheel, the calendar, each reached as a
// player reaches it, with the name a new player gets.

// Held in a base of its own so that the video client outlives the engine's scenes, as in the game.
struct VideoHolder {
    std::unique_ptr<engine::DesktopRewardedVideo> video;
};

// The order of the bases matters: they are built left to right and destroyed right to left, so the
// video in VideoHolder goes only after HubFixture has taken the engine down.
class Game : public VideoHolder, public testing_support::HubFixture {
public:
    Game() {
        scenes::register_all_scenes(engine.scenes());
        // Class-wide values outlive a single game, and many screens may run in one process. They
        // are reset here and again in the destructor, so that no screen starts from what another
        // left.
        engine.classes().reset_all();
        store.set_string("username", "Player4821");
        store.set_int("userpic", 2);
        store.set_int("Coins", 1000);
        store.set_string("oppname", "NeonKatana");
        store.set_string("opppic", "17");
        video = std::make_unique<engine::DesktopRewardedVideo>(engine, app::video_config("com.zorvane.ludo"));
        video->set_clip_builder(scenes::build_advert_clip);
        // The platform gets a plain pointer; ownership stays with VideoHolder.
        platform.video = video.get();
        // The check in another language: LUDO_LAYOUT_LANGUAGE names it (CTest's layout.<code> runs).
        if (const char* code = std::getenv("LUDO_LAYOUT_LANGUAGE")) {
            // The catalogs are bound before the language is chosen from them. The code also goes
            // into the store, so that the saved setting agrees with the language in use.
            engine::i18n::bind_catalogs(LUDO_LOCALE_DIR);
            EXPECT_TRUE(engine::i18n::use_language(code)) << code;
            store.set_string("Language", code);
        }
    }
    // The body of a destructor runs before members and bases are destroyed, so the reset happens
    // while the engine still exists.
    ~Game() { engine.classes().reset_all(); }

    // The room panel of the match with friends, its online rooms pointed at `port` on the loopback.
    void friends_panel(std::uint16_t port) {
        // The port is set before the taps that open the panel. Screens that never sign in pass 1
        // as a mere filler, since nothing on them needs a server to answer.
        home();
        online = std::make_unique<testing_support::OnlinePanel>(*this);
        online->point_at(port);
        tap("HomePanel/Carousel/PlayPage");
        tap("SelectionPanel/WithFriends");
    }
    // One Prosody for every screen that signs in; the screen is skipped without one.
    static testing_support::Prosody* server() {
        // Both statics live for the whole process: the server is started by the first screen that
        // needs it and shared by the later ones. A failed start is remembered too, so it isn't
        // tried again for each screen.
        static testing_support::Prosody prosody;
        static const bool started = [] {
            std::string why;
            return prosody.start(&why);
        }();
        return started ? &prosody : nullptr;
    }
    // Returns false before touching the game when there is no server. Otherwise it leaves the game
    // on the online tab after the sign-in, from where the caller goes on to its own screen.
    bool signed_in_panel() {
        if (!server()) return false;
        friends_panel(server()->port());
        tap("FriendsRoomPanel/OnlineTab");
        online->sign_in();
        return true;
    }
    // These helpers are members and not locals of a setup, because the screen is drawn after its
    // setup has returned and they must still be alive then. Being members of Game, they are also
    // destroyed before the engine in its base.
    std::unique_ptr<testing_support::OnlinePanel> online;
    std::unique_ptr<testing_support::SilentPort> silent;
    std::unique_ptr<testing_support::XmppNet> net;
    std::unique_ptr<testing_support::EngineFixture> other_device;

    void open(const std::string& scene) {
        engine.scenes().load_now(scene);
        frames(1);
    }
    // The hub's home, the splash filled.
    void home() {
        // Hub_Splash stops 0.5 seconds after the same open_hub(), with the splash still up; this
        // run goes on past it.
        open_hub();
        run(1.5);
    }
    // Runs a component's operation by its name, as a button bound to it would.
    void call(const std::string& object, const std::string& op, engine::Value arg = {}) {
        // Asks each component in turn with a fresh Inspector and calls the first operation of that
        // name; a second component offering the same name would not be called. The frame
        // afterwards lets the game act on the call before anything looks at it.
        engine::GameObject& o = get(object);
        for (const auto& c : o.components()) {
            engine::Inspector in;
            c->inspect(in);
            if (const auto* found = in.find_op(op)) {
                found->call(arg);
                frames(1);
                return;
            }
        }
        // This failure isn't fatal, so the setup carries on and the screen is still drawn and
        // checked as it stands.
        ADD_FAILURE() << object << " has no operation " << op;
    }
    // A match of a mode, past its cover panel.
    void match(const std::string& scene) {
        // The 3.2 seconds take the match past its cover; the _Cover screens stop after 1 second
        // instead. If the cover's timing changes, this wait has to follow it.
        open(scene);
        run(3.2);
    }
    // Places a token without playing the moves. The flags, the two numbers and the position are
    // set together so that the token's state agrees with where it is drawn. The square is an index
    // into the token's own Path and must name one of its children.
    void put(const std::string& token, int square) {
        game::PinBase& p = get(token).require<game::PinBase>();
        p.pinAtHome = false;
        p.PinisMoving = false;
        p.PinCurrentNumber = p.PinFinalvalue = square;
        p.transform().set_position(p.Path->child(static_cast<std::size_t>(square))->transform().position());
    }
    // The square of `token`'s own path where `on` stands.
    int square_of(const std::string& token, const std::string& on) {
        // Tokens have paths of their own, so one place on the board can have a different index for
        // each. The two are matched by position: the result is the first of squares 0 to 56 whose
        // x and y lie within 0.001 of the other token's; z is left out.
        const game::PinBase& p = get(token).require<game::PinBase>();
        const engine::Vec3 at = get(on).transform().position();
        for (int i = 0; i <= 56; ++i) {
            engine::Vec3 q = p.Path->child(static_cast<std::size_t>(i))->transform().position();
            if (std::fabs(q.x - at.x) < 1e-3f && std::fabs(q.y - at.y) < 1e-3f) return i;
        }
        ADD_FAILURE() << token << "'s path does not cross " << on;
        // Reached only after the failure above, which isn't fatal, so the caller still gets a
        // square that exists.
        return 0;
    }
    // The value is queued before the tap, because the tap is what starts the throw that draws it.
    void roll(int value) {
        engine.random().queue_int(value);
        tap("Dice");
        run(0.6);
    }
    // An end panel as the match's routine shows it (time stopped, as the two-seat matches leave it).
    void end_panel(const std::string& scene, const std::string& panel) {
        get(panel).set_active(true);
        // Stopped before the run below, so the panel is judged as it looks while scaled time
        // stands still.
        if (scene != "PlayerScene") engine.clock().set_time_scale(0);
        run(1.5);
    }
};

// The name is used in three places: as the test's name, as the picture's file name and as the key
// in the allow-list. It must be unique and, for GoogleTest, made of letters, digits and
// underscores only.
struct Screen {
    std::string name;
    std::function<void(Game&)> setup;
};
// GoogleTest finds this by its name and prints the parameter with it; without it a failing test
// would show the raw bytes of the struct.
void PrintTo(const Screen& s, std::ostream* out) { *out << s.name; }

std::vector<Screen> hub_screens() {
    // For panels one tap away from the home. The button's name is captured as a pointer, which
    // holds because the callers pass string literals.
    auto panel = [](const char* name, const char* button) {
        return Screen{name, [button](Game& g) {
                          g.home();
                          g.tap(button);
                          g.run(0.2);
                      }};
    };
    return {
        {"Hub_Splash", [](Game& g) {
             g.open_hub();
             g.run(0.5);
         }},
        {"Hub_Home", [](Game& g) { g.home(); }},
        {"Hub_ModeSelection", [](Game& g) {
             g.home();
             g.tap("HomePanel/Carousel/PlayPage");
         }},
        {"Hub_PlayerSelection", [](Game& g) {
             g.home();
             g.call("Hub", "PlayerSelectionPanelActive");
             g.run(3.2);
         }},
        {"Hub_PassAndPlayEntry", [](Game& g) {
             g.home();
             g.call("Hub", "OfflineGameEnterPanelActive");
         }},
        {"Hub_ComputerEntry", [](Game& g) {
             g.home();
             g.call("Hub", "ComputerGameEnterPanelActive");
             g.run(3.2);
         }},
        {"Hub_OnlineEntry", [](Game& g) {
             g.home();
             g.call("Hub", "GameEnterPanelActive");
             g.run(3.2);
         }},
        {"Hub_Cover", [](Game& g) {
             g.home();
             g.call("Hub", "ComputerGameEnterPanelActive");
             // The same operation as Hub_ComputerEntry, left after 1 second instead of 3.2, while
             // the cover still hides the entry panel.
             g.run(1);
         }},
        {"Hub_Matchmaking", [](Game& g) {
             g.home();
             g.call("Hub", "GameEnterPanelActive");
             g.run(3.2);
             // The stub is in place before the tap that starts the matchmaking, so a load of
             // OnlinePlayer during the run meets the stub and not the real match.
             g.stub_scene("OnlinePlayer");
             g.tap("GameEnterPanel/Card/PlayButton");
             g.run(1);
         }},
        {"Hub_MatchmakingChosen", [](Game& g) {
             g.home();
             g.call("Hub", "GameEnterPanelActive");
             g.run(3.2);
             g.stub_scene("OnlinePlayer");
             g.tap("GameEnterPanel/Card/PlayButton");
             // The same steps as Hub_Matchmaking, seen 1.5 seconds later, when the opponent has
             // been chosen.
             g.run(2.5);
         }},
        panel("Hub_Profile", "HomePanel/ProfileBadge"),
        {"Hub_DiceStatistics", [](Game& g) {
             g.home();
             g.tap("HomePanel/ProfileBadge");
             g.tap("ProfilePanel/Frame/DiceStatistics");
         }},
        {"Hub_DiceStatisticsReset", [](Game& g) {
             g.home();
             g.tap("HomePanel/ProfileBadge");
             g.tap("ProfilePanel/Frame/DiceStatistics");
             g.tap("DiceStatisticsPanel/Frame/Reset");
         }},
        panel("Hub_Country", "HomePanel/CountryButton"),
        panel("Hub_Settings", "HomePanel/Settings"),
        {"Hub_FriendsLocal", [](Game& g) {
             // A room hosted by another device on this machine, found by the panel.
             g.other_device = std::make_unique<testing_support::EngineFixture>();
             g.other_device->store.set_string("username", "Mira");
             g.other_device->store.set_int("userpic", 5);
             testing_support::SilentPort free_port(false);
             auto& host = game::friends::FriendsSession::of(g.other_device->engine);
             host.Port = 0;
             // Host and searcher are given the same discovery port, taken from free_port, so the
             // panel looks where this host announces itself.
             host.DiscoveryPort = free_port.port();
             host.Discoverable = true;
             ASSERT_TRUE(host.HostRoom(3)) << host.message();
             g.friends_panel(1);
             auto& mine = game::friends::FriendsSession::of(g.engine);
             mine.DiscoveryPort = free_port.port();
             // The broadcast address of the loopback network, which keeps the search on this
             // machine.
             mine.DiscoveryTargets = "127.255.255.255";
             ASSERT_TRUE(g.online->pump([&] {
                 // The host runs on an engine of its own, which the panel's pump doesn't advance.
                 // Without this frame it would stand still and the room might never be found.
                 g.other_device->frames(1);
                 return g.shown("FriendsRoomPanel/Choose/JoinCard/Found0");
             }, 10));
         }},
        {"Hub_FriendsOnline", [](Game& g) {
             g.friends_panel(1);
             g.tap("FriendsRoomPanel/OnlineTab");
         }},
        {"Hub_FriendsSigningIn", [](Game& g) {
             g.silent = std::make_unique<testing_support::SilentPort>();
             // The port is held by the Game and not by this lambda, so it stays in place while the
             // sign-in hangs and the screen is being drawn.
             g.friends_panel(g.silent->port());
             g.tap("FriendsRoomPanel/OnlineTab");
             g.tap("FriendsRoomPanel/Online/SignInPart/SignInButton");
             g.run(0.7);
         }},
        {"Hub_FriendsUnreachable", [](Game& g) {
             g.silent = std::make_unique<testing_support::SilentPort>(false);
             g.friends_panel(g.silent->port());
             g.tap("FriendsRoomPanel/OnlineTab");
             g.tap("FriendsRoomPanel/Online/SignInPart/SignInButton");
             // The failed sign-in shows as text in the status line, so the wait is for that text
             // and not for a fixed time.
             ASSERT_TRUE(g.online->pump([&] { return !g.text("FriendsRoomPanel/StatusText").empty(); }));
         }},
        {"Hub_FriendsSignedIn", [](Game& g) {
             if (!g.signed_in_panel()) GTEST_SKIP() << "no Prosody";
         }},
        {"Hub_FriendsOnlineRoom", [](Game& g) {
             if (!g.signed_in_panel()) GTEST_SKIP() << "no Prosody";
             for (const char* friend_address : {"ben@localhost", "alexandrina.longname@localhost"})
                 g.online->account().AddFriend(friend_address);
             g.tap("FriendsRoomPanel/Online/SignedInPart/HostCard/FourSeats");
             ASSERT_TRUE(g.online->pump([&] { return g.shown("FriendsRoomPanel/FriendsCard/Friend1/Invite"); }));
         }},
        {"Hub_FriendsInvite", [](Game& g) {
             if (!g.signed_in_panel()) GTEST_SKIP() << "no Prosody";
             g.net = std::make_unique<testing_support::XmppNet>(*Game::server());
             g.online->account().AddFriend("ben@localhost");  // invitations come from friends only
             testing_support::Account& ben = g.net->add("ben");
             ASSERT_TRUE(g.net->online(ben));
             // Hosting needs the rooms service, which ben's client learns only some time after it
             // is online.
             ASSERT_TRUE(g.net->pump([&] { return !ben.client->rooms_service().empty(); }));
             testing_support::Room& room = g.net->host(ben, "ludo-acdef", 3);
             // The invitation goes out through the room's link, so the link has to be open first.
             ASSERT_TRUE(g.net->pump([&] { return room.link->open(); }));
             room.link->invite(g.online->account().account());
             ASSERT_TRUE(g.online->pump([&] {
                 // ben lives in net, apart from the game's own panel; both sides are stepped in
                 // the same wait so that the invitation can leave one and reach the other.
                 g.net->step();
                 return g.shown("FriendsRoomPanel/InvitePanel");
             }));
         }},
        panel("Hub_RateUs", "HomePanel/RateButton"),
        panel("Hub_MoreGames", "HomePanel/MoreButton"),
        panel("Hub_Privacy", "HomePanel/PrivacyButton"),
        {"Hub_Quit", [](Game& g) {
             g.home();
             g.tap("HomePanel/QuitButton");
             g.run(3.2);
         }},
        panel("Hub_ShareVia", "HomePanel/ShareButton"),
    };
}

std::vector<Screen> match_screens() {
    std::vector<Screen> out;
    for (std::string scene : {"PlayerScene", "ComputerPlay", "OnlinePlayer"}) {
        // Of the three scenes only PlayerScene isn't a two-seat match; it gets no Lose screen
        // below.
        const bool two_seats = scene != "PlayerScene";
        // Wraps a step so that it runs on a match already past its cover. The inner lambda copies
        // scene and then, because it is called long after this loop has ended.
        auto add = [&](const std::string& name, std::function<void(Game&)> then) {
            out.push_back({scene + "_" + name, [scene, then](Game& g) {
                               g.match(scene);
                               then(g);
                           }});
        };
        // Not made with add(), since match() would already have run past the cover.
        out.push_back({scene + "_Cover", [scene](Game& g) {
                           g.open(scene);
                           g.run(1);
                       }});
        add("Turn", [](Game&) {});
        add("Roll", [](Game& g) { g.roll(6); });
        add("Stacks", [](Game& g) {
            g.put("YellowPin1", 8);  // a safe square, with another colour's token
            // The yellow token must be in place first: the red one's square is looked up from
            // where the yellow one stands, and its index on the red path need not be 8.
            g.put("RedPin1", g.square_of("RedPin1", "YellowPin1"));
            g.put("YellowPin2", 20);  // a stack of one colour
            g.put("YellowPin3", 20);
            g.frames(3);
        });
        add("Quit", [](Game& g) {
            g.tap("PauseButton");
            g.run(3.2);
        });
        add("TurnMissed", [](Game& g) {
            g.call("Dice", "ActiveQuickPanel", engine::Value(std::string("6-6-6 Turn Missed")));
            g.run(0.3);
        });
        add("ExtraTurn", [](Game& g) {
            g.get("ExtraTurn").set_active(true);
            g.run(0.3);
        });
        add("Captured", [](Game& g) {
            g.get("Pinkilled").set_active(true);
            g.run(0.3);
        });
        add("FeeToast", [](Game& g) {
            g.engine.toasts().show("300 Coins Deducted");
            g.run(0.5);
        });
        add("Win", [scene](Game& g) { g.end_panel(scene, "WinningPanel"); });
        if (two_seats) add("Lose", [scene](Game& g) { g.end_panel(scene, "LosePanel"); });
    }
    // The screens from here on exist only in the online match, so this add() has the scene fixed.
    const std::string online = "OnlinePlayer";
    auto add = [&](const std::string& name, std::function<void(Game&)> then) {
        out.push_back({online + "_" + name, [online, then](Game& g) {
                           g.match(online);
                           then(g);
                       }});
    };
    add("Emoji", [](Game& g) { g.tap("EmojiButton"); });
    add("EmojiBubble", [](Game& g) {
        g.call("Panels", "send_emoji", engine::Value(3));
        g.run(0.3);
    });
    add("MiniProfile", [](Game& g) { g.tap("OpponentPlace"); });
    add("Rematch", [](Game& g) {
        g.tap("PauseButton");
        g.run(3.2);
        g.tap("QuitPanel/Frame/Rematch");
    });
    // Goes on from the Rematch screen: the same steps, then the play button of the entry panel and
    // 1 second of waiting.
    add("RematchConnecting", [](Game& g) {
        g.tap("PauseButton");
        g.run(3.2);
        g.tap("QuitPanel/Frame/Rematch");
        g.tap("GameEnterPanel/Frame/PlayButton");
        g.run(1);
    });
    add("ConnectionLost", [](Game& g) {
        g.platform.online = false;
        g.frames(2);
    });
    return out;
}

std::vector<Screen> reward_screens() {
    return {
        {"Wheel_Ready", [](Game& g) { g.open("SpinWheel"); }},
        {"Wheel_Prize", [](Game& g) {
             g.open("SpinWheel");
             g.tap("SpinButton");
             g.run(5.5);
         }},
        {"Wheel_Claimed", [](Game& g) {
             g.open("SpinWheel");
             g.tap("SpinButton");
             g.run(5.5);
             g.tap("ClaimButton");
             g.run(2);
         }},
        {"Calendar_Ready", [](Game& g) { g.open("Daily Rewards Landscape"); }},
        {"Calendar_Claimed", [](Game& g) {
             g.open("Daily Rewards Landscape");
             g.tap("buttonClaim");
             g.run(2);  // the coins have landed
         }},
        {"Calendar_Waiting", [](Game& g) {
             g.open("Daily Rewards Landscape");
             g.tap("buttonClaim");
             g.run(2);
             g.tap("buttonCloseReward");
             g.run(0.5);
         }},
        {"Video_Start", [](Game& g) {
             // The four Video screens take the same path, and only the last run differs: 1, 6.5,
             // 12 and 15.5 seconds after the tap give the start, the game, the prize and the
             // payment. A change to the clip's timing has to be followed in all four.
             g.open(scenes::kFirstScene);
             g.frames(2);
             g.run(2.6);  // the hub's video has loaded
             g.tap("HomePanel/RewardButton");
             g.run(1);
         }},
        {"Video_Game", [](Game& g) {
             g.open(scenes::kFirstScene);
             g.frames(2);
             g.run(2.6);
             g.tap("HomePanel/RewardButton");
             g.run(6.5);
         }},
        {"Video_Prize", [](Game& g) {
             g.open(scenes::kFirstScene);
             g.frames(2);
             g.run(2.6);
             g.tap("HomePanel/RewardButton");
             g.run(12);
         }},
        {"Video_Paid", [](Game& g) {
             g.open(scenes::kFirstScene);
             g.frames(2);
             g.run(2.6);
             g.tap("HomePanel/RewardButton");
             g.run(15.5);
         }},
    };
}

// Built once and kept, in the order hub, matches, rewards. The screens are moved out of the lists
// the two other functions return, as those are temporaries.
const std::vector<Screen>& all_screens() {
    static const std::vector<Screen> all = [] {
        std::vector<Screen> out = hub_screens();
        for (auto* more : {match_screens, reward_screens})
            for (Screen& s : more()) out.push_back(std::move(s));
        return out;
    }();
    return all;
}

// [SECTION] The check

struct Size {
    int w, h;
};
// Each width must appear once: it is the key of the raster cache, and 1280 picks the size whose
// picture is written.
constexpr Size kSizes[] = {{640, 360}, {1280, 720}, {1920, 1080}};

// Rasters are made on first use and shared by all the tests in the process, so a screen after the
// first doesn't pay for them again. Only the width is looked up, so two sizes of equal width would
// share one raster of the wrong height.
layout_check::Raster& raster(Size s) {
    static std::map<int, std::unique_ptr<layout_check::Raster>> rasters;
    auto& r = rasters[s.w];
    if (!r) r = std::make_unique<layout_check::Raster>(s.w, s.h);
    return *r;
}

class ScreenLayout : public testing::TestWithParam<Screen> {};

TEST_P(ScreenLayout, HasNoFindingOutsideTheAllowList) {
    const Screen& screen = GetParam();
    Game g;
    screen.setup(g);
    // A failed ASSERT in a setup returns from that lambda only, so it is asked about here;
    // otherwise a half-built screen would be judged.
    if (HasFatalFailure()) return;

    // One finding per kind, object and other, with the sizes it shows at.
    struct Seen {
        // Taken from the first size that shows the finding; details of later sizes are kept as
        // text in sizes.
        Finding finding;
        std::vector<std::string> sizes;
    };
    std::map<std::string, Seen> seen;
    // No frame is run inside this loop, so the three sizes look at one and the same moment of the
    // game and differ only in scale.
    for (Size size : kSizes) {
        layout_check::Raster& r = raster(size);
        ASSERT_TRUE(r.ok());
        const engine::Viewport vp = engine::letterbox(size.w, size.h, g.engine.screen_size());
        engine::SceneDrawer drawer;
        drawer.set_groups(engine::SceneDrawer::Groups::AsTheirParts);  // each of a group's parts is judged
        engine::DrawList list;
        drawer.build(g.engine, vp, list);
        layout_check::FrameCheck check(g.engine, list, vp, r);
        const bool judged = size.w == 1280;
        if (judged) {
            std::error_code made;  // the screens' tests run side by side: one of them makes it
            std::filesystem::create_directories(LUDO_SCREENS_DIR, made);
            // The result of making the folder isn't looked at; if the folder is missing, writing
            // the picture fails here and says so.
            EXPECT_TRUE(r.write_png(check.frame(), std::string(LUDO_SCREENS_DIR) + "/" + screen.name + ".png"));
        }
        for (Finding& f : check.run(judged)) {
            // The detail is left out of the key because it may change with the size. One overlap
            // seen at 640x360 and 1280x720 thus becomes one entry with two sizes, and needs one
            // allow-list line.
            std::string key = f.kind + " " + f.object + " " + f.other;
            Seen& s = seen[key];
            // An empty list of sizes means that the lookup has just created the entry.
            if (s.sizes.empty()) s.finding = f;
            s.sizes.push_back(std::to_string(size.w) + "x" + std::to_string(size.h) + " (" + f.detail + ")");
        }
    }

    std::set<int> used;
    int allowed = 0;
    std::ostringstream out;
    for (const auto& [key, s] : seen) {
        const Allowed* why = nullptr;
        for (const Allowed& a : allow_list())
            if (allows(a, screen.name, s.finding)) {
                why = &a;
                used.insert(a.line);
                // The first matching line gets the finding and the search ends. A later line
                // matching only the same finding is never marked as used, and fails below as
                // finding nothing.
                break;
            }
        // Written in the allow-list's own format, with "-" for an empty other, so a finding that
        // is right can be copied there with a reason added.
        std::string line = screen.name + " | " + s.finding.kind + " | " + s.finding.object + " | " +
                           (s.finding.other.empty() ? "-" : s.finding.other);
        std::string at;
        for (const std::string& z : s.sizes) at += (at.empty() ? "" : "; ") + z;
        if (why) {
            ++allowed;
            out << "  allowed: " << line << "   [" << at << "]\n";
        } else {
            ADD_FAILURE() << line << "   [" << at << "]";
        }
    }
    // An entry is checked once for each screen it names, in that screen's own test: one listing
    // three screens must find something on all three.
    for (const Allowed& a : allow_list())
        for (const std::string& s : a.screens)
            if (s == screen.name && !used.count(a.line))
                ADD_FAILURE() << "allow-list line " << a.line << " finds nothing on " << screen.name << ": " << a.kind << " | "
                              << a.object;
    // Printed for passing screens too, so that the allowed findings stay visible in the test's
    // output.
    std::cout << screen.name << ": " << seen.size() << " findings, " << allowed << " allowed\n" << out.str();
}

// Takes the screen's name in place of GoogleTest's running number, so a single screen can be
// picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayout, testing::ValuesIn(all_screens()),
                         [](const testing::TestParamInfo<Screen>& info) { return info.param.name; });

}  // namespace
