// The room panel's ONLINE ROOMS as players use them, against a Prosody of the test's own on the
// loopback: signing in (an account made on first use, its password kept and never logged, the
// same account the next time), hosting and joining by the code, friends asked for and invited
// with one tap, an invitation joined or declined; a server that cannot be reached, one that
// refuses, one that hangs (the progress, and CANCEL), each with its message and the local
// network's rooms still at hand.
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/net/xmpp/room_link.hpp"
#include "engine/ui/controls.hpp"
#include "game/friends/friends_room_panel.hpp"
#include "game/friends/friends_session.hpp"
#include "game/friends/online_account.hpp"
#include "game/hub/hub_fixture.hpp"
#include "scenes/scenes.hpp"
#include "support/online_panel.hpp"
#include "support/prosody.hpp"

namespace {

using game::friends::FriendsSession;
using game::friends::OnlineAccount;
using testing_support::HubFixture;
using testing_support::OnlinePanel;
using testing_support::Prosody;

#define START_OR_SKIP(server)                             \
    do {                                                  \
        std::string why_;                                 \
        if (!(server).start(&why_)) GTEST_SKIP() << why_; \
    } while (0)

const std::string kPanel = "FriendsRoomPanel/";

// One player's device: the hub at its home panel, the room panel pointed at the test's server.
struct Device : HubFixture {
    explicit Device(const std::string& name) : online(*this) {
        scenes::register_friends_scene(engine.scenes());
        store.set_string("username", name);
        open_home();
    }
    OnlinePanel online;
    std::string type_into(const std::string& path, const std::string& text) {
        get(path).require<engine::InputField>().set_text(text);
        return text;
    }
};

// Frames on every device until `done`, for up to `seconds` of real time.
bool pump_all(std::initializer_list<Device*> devices, const std::function<bool()>& done, double seconds = 20) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        for (Device* d : devices) d->frames(1);
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

TEST(FriendsOnlinePanel, SignsInWithANewAccountAndTheSameOneNextTime) {
    Prosody server;
    START_OR_SKIP(server);
    Device anna("Anna");
    anna.online.point_at(server.port());
    anna.online.open_online();
    ASSERT_TRUE(anna.shown(kPanel + "Online/SignInPart"));
    EXPECT_FALSE(anna.shown(kPanel + "Choose"));
    EXPECT_EQ(anna.text(kPanel + "Online/SignInPart/SignInLine"), "Friends anywhere meet on the server localhost");

    anna.tap(kPanel + "Online/SignInPart/SignInButton");
    EXPECT_TRUE(anna.shown(kPanel + "Online/SigningPart"));
    ASSERT_TRUE(anna.online.pump([&] { return anna.shown(kPanel + "Online/SignedInPart"); }, 20));
    EXPECT_EQ(anna.text(kPanel + "Online/SignedInPart/JoinCard/AccountText"), "Signed in as anna@localhost");
    EXPECT_EQ(anna.store.get_string("XmppAccount"), "anna@localhost");
    const std::optional<std::string> password = anna.online.passwords().load("localhost");
    ASSERT_TRUE(password);
    EXPECT_FALSE(engine::Log::instance().contains(*password)) << "the password is never logged";

    // Signed out and in again: the same account, its password unchanged.
    anna.tap(kPanel + "Online/SignedInPart/JoinCard/SignOutButton");
    ASSERT_TRUE(anna.shown(kPanel + "Online/SignInPart"));
    anna.online.sign_in();
    EXPECT_EQ(anna.online.account().account(), "anna@localhost");
    EXPECT_EQ(anna.online.passwords().load("localhost"), password);

    // The back button leaves the panel; the account stays signed in for the next visit.
    anna.tap(kPanel + "Back");
    EXPECT_FALSE(anna.shown("FriendsRoomPanel"));
    EXPECT_EQ(anna.online.account().state(), OnlineAccount::State::In);
    anna.tap("SelectionPanel/WithFriends");
    EXPECT_TRUE(anna.shown(kPanel + "Online/SignedInPart"));

    // The settings name another server: the panel offers that one.
    anna.tap(kPanel + "Back");
    anna.store.set_string("XmppServer", "other.localhost");
    anna.tap("SelectionPanel/WithFriends");
    EXPECT_TRUE(anna.shown(kPanel + "Online/SignInPart"));
    EXPECT_EQ(anna.text(kPanel + "Online/SignInPart/SignInLine"), "Friends anywhere meet on the server other.localhost");
}

TEST(FriendsOnlinePanel, AHostedRoomIsJoinedByItsCodeAndLeftByEither) {
    Prosody server;
    START_OR_SKIP(server);
    Device anna("Anna"), ben("Ben");
    for (Device* d : {&anna, &ben}) {
        d->online.point_at(server.port());
        d->online.open_online();
        d->online.sign_in();
    }
    anna.tap(kPanel + "Online/SignedInPart/HostCard/TwoSeats");
    ASSERT_TRUE(pump_all({&anna, &ben}, [&] { return FriendsSession::of(anna.engine).online_room() &&
                                                     FriendsSession::of(anna.engine).online_room()->open(); }));
    ASSERT_TRUE(anna.shown(kPanel + "Room"));
    const std::string code = anna.text(kPanel + "Room/RoomCode");
    EXPECT_EQ(anna.text(kPanel + "Room/RoomLine"), "1 of 2 seats taken  -  online, on localhost");
    EXPECT_TRUE(anna.shown(kPanel + "FriendsCard")) << "the friends to invite are beside the room";

    // A code that is no code is refused at once; the right one leads into the room.
    ben.type_into(kPanel + "Online/SignedInPart/JoinCard/OnlineCodeField", "B0");
    ben.tap(kPanel + "Online/SignedInPart/JoinCard/JoinButton");
    EXPECT_EQ(ben.text(kPanel + "StatusText"), "A room code has 5 letters and digits");
    // A code no room has: the join ends, saying so.
    ben.type_into(kPanel + "Online/SignedInPart/JoinCard/OnlineCodeField", code == "ACDEF" ? "ACDEG" : "ACDEF");
    ben.tap(kPanel + "Online/SignedInPart/JoinCard/JoinButton");
    EXPECT_EQ(ben.text(kPanel + "StatusText"), "Joining...");
    ASSERT_TRUE(pump_all({&anna, &ben}, [&] { return FriendsSession::of(ben.engine).stage() == "ended"; }, 40));
    ben.frames(1);
    EXPECT_EQ(ben.text(kPanel + "StatusText"), "No room by that code is open on the server");
    EXPECT_TRUE(ben.shown(kPanel + "Online/SignedInPart/JoinCard/JoinButton"));
    ben.type_into(kPanel + "Online/SignedInPart/JoinCard/OnlineCodeField", code);
    ben.tap(kPanel + "Online/SignedInPart/JoinCard/JoinButton");
    ASSERT_TRUE(pump_all({&anna, &ben}, [&] { return ben.shown(kPanel + "Room") && anna.text(kPanel + "Room/Seat1/Name") == "Ben"; }))
        << ben.text(kPanel + "StatusText");
    EXPECT_EQ(ben.text(kPanel + "Room/RoomCode"), code);
    EXPECT_FALSE(ben.shown(kPanel + "Room/StartButton"));
    EXPECT_FALSE(ben.shown(kPanel + "FriendsCard")) << "only the host invites";

    // The host leaves: the room closes, and the friend is told and back at the choice.
    anna.tap(kPanel + "Room/LeaveButton");
    ASSERT_TRUE(pump_all({&anna, &ben}, [&] { return !ben.shown(kPanel + "Room"); }))
        << FriendsSession::of(ben.engine).stage() << ": " << FriendsSession::of(ben.engine).message();
    EXPECT_FALSE(ben.text(kPanel + "StatusText").empty());
    EXPECT_TRUE(ben.shown(kPanel + "Online/SignedInPart"));
}

TEST(FriendsOnlinePanel, FriendsAskEachOtherAndAnInvitationIsJoinedOrDeclined) {
    Prosody server;
    START_OR_SKIP(server);
    Device anna("Anna"), ben("Ben");
    for (Device* d : {&anna, &ben}) {
        d->online.point_at(server.port());
        d->online.open_online();
        d->online.sign_in();
    }
    EXPECT_EQ(anna.text(kPanel + "FriendsCard/FriendsLine"), "No friends yet: add one below");
    // Anna asks for Ben by his address; Ben says yes; each then sees the other on.
    anna.type_into(kPanel + "FriendsCard/FriendField", "ben@localhost");
    anna.tap(kPanel + "FriendsCard/AddFriendButton");
    EXPECT_EQ(anna.text(kPanel + "StatusText"), "Asked ben@localhost to be your friend");
    ASSERT_TRUE(pump_all({&anna, &ben}, [&] { return ben.find(kPanel + "FriendsCard/Friend0")->active_self() &&
                                                     ben.text(kPanel + "FriendsCard/Friend0/State") == "asks to be friends"; }));
    EXPECT_EQ(ben.text(kPanel + "FriendsCard/Friend0/Invite/Caption"), "ACCEPT");
    ben.tap(kPanel + "FriendsCard/Friend0/Invite");
    ASSERT_TRUE(pump_all({&anna, &ben}, [&] { return anna.find(kPanel + "FriendsCard/Friend0")->active_self() &&
                                                     anna.text(kPanel + "FriendsCard/Friend0/State") == "on" &&
                                                     ben.text(kPanel + "FriendsCard/Friend0/State") == "on"; }));
    EXPECT_EQ(anna.text(kPanel + "FriendsCard/Friend0/Name"), "ben");
    EXPECT_FALSE(anna.shown(kPanel + "FriendsCard/Friend0/Invite")) << "there is no room to invite into yet";

    // In the room Anna hosts, one tap invites Ben; he declines, then is invited again and joins.
    anna.tap(kPanel + "Online/SignedInPart/HostCard/ThreeSeats");
    ASSERT_TRUE(pump_all({&anna, &ben}, [&] { return FriendsSession::of(anna.engine).online_room() &&
                                                     FriendsSession::of(anna.engine).online_room()->open(); }));
    const std::string code = anna.text(kPanel + "Room/RoomCode");
    ASSERT_TRUE(anna.shown(kPanel + "FriendsCard/Friend0/Invite"));
    anna.tap(kPanel + "FriendsCard/Friend0/Invite");
    EXPECT_EQ(anna.text(kPanel + "StatusText"), "Invited ben@localhost");
    ASSERT_TRUE(pump_all({&anna, &ben}, [&] { return ben.shown(kPanel + "InvitePanel"); }));
    EXPECT_EQ(ben.text(kPanel + "InvitePanel/Frame/InviteText"), "anna@localhost invites you to the room " + code);
    ben.tap(kPanel + "InvitePanel/Frame/DeclineButton");
    EXPECT_FALSE(ben.shown(kPanel + "InvitePanel"));
    EXPECT_FALSE(ben.shown(kPanel + "Room"));

    anna.tap(kPanel + "FriendsCard/Friend0/Invite");
    ASSERT_TRUE(pump_all({&anna, &ben}, [&] { return ben.shown(kPanel + "InvitePanel"); }));
    ben.tap(kPanel + "InvitePanel/Frame/AcceptButton");
    ASSERT_TRUE(pump_all({&anna, &ben}, [&] { return ben.shown(kPanel + "Room") && anna.text(kPanel + "Room/Seat1/Name") == "Ben"; }))
        << ben.text(kPanel + "StatusText");
    EXPECT_EQ(ben.text(kPanel + "Room/RoomCode"), code);

    // START: both devices play the match, over the server.
    anna.tap(kPanel + "Room/StartButton");
    ASSERT_TRUE(pump_all({&anna, &ben}, [&] { return anna.scene() == "FriendsPlay" && ben.scene() == "FriendsPlay"; }))
        << anna.text(kPanel + "StatusText");
    FriendsSession& hosting = FriendsSession::of(anna.engine);
    FriendsSession& joined = FriendsSession::of(ben.engine);
    ASSERT_TRUE(pump_all({&anna, &ben}, [&] {
        return joined.match() && joined.match()->rolls() >= 2 && joined.match()->step() == hosting.match()->step();
    }, 40)) << "the timers' auto-play rolls through the server";
    EXPECT_EQ(joined.match()->capture(), hosting.match()->capture());
}

// A server that cannot be reached and servers that refuse: each says which, offers SIGN IN again,
// and the local network's tab still hosts a room.
TEST(FriendsOnlinePanel, ASignInThatFailsSaysWhyAndTheLocalRoomsStillWork) {
    Prosody::Options no_registration;
    no_registration.registration = false;
    Prosody open_server, closed_server(no_registration);
    START_OR_SKIP(open_server);
    START_OR_SKIP(closed_server);
    testing_support::SilentPort nothing_there(false);
    struct Case {
        const char* what;
        std::uint16_t port;
        bool known_account;  // an account of this device's that the server does not know
        std::string message;
    };
    const Case cases[] = {
        {"unreachable", nothing_there.port(), false,
         "The server localhost cannot be reached: check its name in the settings, or play on this network"},
        {"sign-in refused", open_server.port(), true, "The server localhost refused the sign-in"},
        {"no account made", closed_server.port(), false, "The server localhost refused to make an account"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Device d("Anna");
        d.online.point_at(c.port);
        if (c.known_account) {
            d.store.set_string("XmppAccount", "ghost@localhost");
            ASSERT_TRUE(d.online.passwords().save("localhost", "not-the-servers"));
        }
        d.online.open_online();
        d.tap(kPanel + "Online/SignInPart/SignInButton");
        ASSERT_TRUE(d.online.pump([&] { return d.online.account().state() == OnlineAccount::State::Failed; }, 20));
        d.frames(1);
        EXPECT_EQ(d.text(kPanel + "StatusText"), c.message);
        EXPECT_TRUE(d.shown(kPanel + "Online/SignInPart/SignInButton")) << "signing in can be tried again";

        d.tap(kPanel + "LocalTab");
        EXPECT_EQ(d.text(kPanel + "StatusText"), "");
        d.tap(kPanel + "Choose/HostCard/TwoSeats");
        ASSERT_TRUE(d.shown(kPanel + "Room")) << d.text(kPanel + "StatusText");
        EXPECT_EQ(d.text(kPanel + "Room/RoomCode").size(), 5u);
        EXPECT_FALSE(FriendsSession::of(d.engine).online());
        d.tap(kPanel + "Room/LeaveButton");
    }
}

TEST(FriendsOnlinePanel, SigningInShowsItsProgressAndCancelLeadsBack) {
    testing_support::SilentPort hangs;
    Device d("Anna");
    d.online.point_at(hangs.port());
    d.online.open_online();
    d.tap(kPanel + "Online/SignInPart/SignInButton");
    ASSERT_TRUE(d.shown(kPanel + "Online/SigningPart"));
    d.run(0.5);
    EXPECT_EQ(d.text(kPanel + "Online/SigningPart/SigningText").rfind("Signing in to localhost.", 0), 0u);
    const float at_first = d.get(kPanel + "Online/SigningPart/SigningRing").require<engine::Image>().fill_amount;
    d.online.pump([] { return false; }, 0.4);
    EXPECT_NE(d.get(kPanel + "Online/SigningPart/SigningRing").require<engine::Image>().fill_amount, at_first) << "the ring turns";

    d.tap(kPanel + "Online/SigningPart/CancelButton");
    EXPECT_TRUE(d.shown(kPanel + "Online/SignInPart"));
    EXPECT_EQ(d.online.account().state(), OnlineAccount::State::Out);
}

}  // namespace

namespace {

// The local network's list: each room found shows its host's avatar and name, and the seats taken.
TEST(FriendsLocalPanel, AFoundRoomShowsItsHostsAvatarNameAndSeats) {
    testing_support::EngineFixture other;
    other.store.set_string("username", "Mira");
    other.store.set_int("userpic", 5);
    testing_support::SilentPort free_port(false);
    auto& hosting = FriendsSession::of(other.engine);
    hosting.Port = 0;
    hosting.DiscoveryPort = free_port.port();
    hosting.Discoverable = true;
    ASSERT_TRUE(hosting.HostRoom(3)) << hosting.message();

    Device d("Anna");
    auto& mine = FriendsSession::of(d.engine);
    mine.DiscoveryPort = free_port.port();
    d.tap("PlayPage");
    d.tap("SelectionPanel/WithFriends");
    ASSERT_TRUE(d.online.pump([&] {
        other.frames(1);
        return d.shown(kPanel + "Choose/JoinCard/Found0");
    }));
    EXPECT_EQ(d.text(kPanel + "Choose/JoinCard/Found0/Caption"), "Mira  " + hosting.room()->code + "  1/3 seats");
    const auto& panel = d.get("FriendsRoomPanel").require<game::friends::FriendsRoomPanel>();
    EXPECT_EQ(d.get(kPanel + "Choose/JoinCard/Found0/Avatar").require<engine::Image>().sprite, panel.Avatars.at(5));
}

}  // namespace
