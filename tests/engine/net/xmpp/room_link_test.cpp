// Rooms on the test's Prosody as links between a host and its peers: joining by name, the bytes
// both ways and in order, the room's limit, a room that is not there, invitations, what is taken
// only from the right address, messages that do not decode, a peer let go, and the account's
// connection or the whole server going mid-way.

#include "engine/net/xmpp/room_link.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "engine/net/xmpp/base64.hpp"
#include "support/prosody.hpp"
#include "support/xmpp_accounts.hpp"

namespace {

namespace xmpp = engine::net::xmpp;
using testing_support::Account;
using testing_support::Prosody;
using testing_support::Room;
using testing_support::XmppNet;
using Kind = xmpp::Event::Kind;
using Bytes = std::vector<std::uint8_t>;

#define START_OR_SKIP(server)                             \
    do {                                                  \
        std::string why_;                                 \
        if (!(server).start(&why_)) GTEST_SKIP() << why_; \
    } while (0)

Bytes bytes_of(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A host with its room open, and guests that joined it.
struct Match {
    explicit Match(Prosody& server) : net(server) {}
    bool open(std::size_t guests, std::size_t max_peers = 3, const std::string& name = "room-one") {
        host = &net.add("host");
        if (!net.online(*host)) return false;
        room = &net.host(*host, name, max_peers);
        if (!net.pump([&] { return room->link->open() || room->link->failed(); }) || !room->link->open()) return false;
        for (std::size_t i = 0; i < guests; ++i) {
            Account& a = net.add("guest" + std::to_string(i));
            if (!net.online(a)) return false;
            guest_accounts.push_back(&a);
            Room& r = net.join(a, name);
            guests_.push_back(&r);
            if (!net.pump([&] { return r.count(Kind::Connected) + r.count(Kind::Disconnected) > 0; }) || r.count(Kind::Connected) != 1)
                return false;
        }
        return net.pump([&] { return room->count(Kind::Connected) == guests; });
    }
    XmppNet net;
    Account* host = nullptr;
    Room* room = nullptr;
    std::vector<Account*> guest_accounts;
    std::vector<Room*> guests_;
};

TEST(XmppRoom, GuestsJoinByNameAndBytesGoBothWaysInOrder) {
    Prosody server;
    START_OR_SKIP(server);
    Match m(server);
    ASSERT_TRUE(m.open(2)) << m.host->client->failure_text();
    Room& host = *m.room;
    ASSERT_EQ(host.link->peers().size(), 2u);
    std::vector<std::string> accounts;
    for (xmpp::PeerId p : host.link->peers()) accounts.push_back(host.link->peer_account(p));
    std::sort(accounts.begin(), accounts.end());
    EXPECT_EQ(accounts, (std::vector<std::string>{"guest0@localhost", "guest1@localhost"}));

    // Every byte value, an empty message, and the largest one that is taken.
    Bytes all(256);
    std::iota(all.begin(), all.end(), 0);
    Bytes largest(xmpp::RoomLink::kMaxMessage, 0xa5);
    const std::vector<Bytes> messages = {bytes_of("one"), all, {}, bytes_of("two"), largest, bytes_of("three")};
    for (const Bytes& b : messages) ASSERT_TRUE(m.guests_[0]->link->send(m.guests_[0]->link->server(), xmpp::Channel::Reliable, b));
    EXPECT_FALSE(m.guests_[0]->link->send(m.guests_[0]->link->server(), xmpp::Channel::Reliable, Bytes(xmpp::RoomLink::kMaxMessage + 1)));
    ASSERT_TRUE(m.net.pump([&] { return host.received().size() == messages.size(); }));
    EXPECT_EQ(host.received(), messages);

    for (xmpp::PeerId p : host.link->peers()) ASSERT_TRUE(host.link->send(p, xmpp::Channel::Unreliable, bytes_of(host.link->peer_account(p))));
    ASSERT_TRUE(m.net.pump([&] { return m.guests_[0]->received().size() == 1 && m.guests_[1]->received().size() == 1; }));
    EXPECT_EQ(m.guests_[0]->received()[0], bytes_of("guest0@localhost"));
    EXPECT_EQ(m.guests_[1]->received()[0], bytes_of("guest1@localhost"));
    EXPECT_EQ(m.guests_[1]->events.back().channel, xmpp::Channel::Unreliable);
    EXPECT_GT(host.link->bytes_sent(), 0u);
    EXPECT_GT(host.link->bytes_received(), xmpp::base64_length(xmpp::RoomLink::kMaxMessage));
}

TEST(XmppRoom, AFullRoomAndARoomThatIsNotThereSayWhy) {
    Prosody server;
    START_OR_SKIP(server);
    Match m(server);
    ASSERT_TRUE(m.open(1, 1));
    Account& late = m.net.add("late");
    ASSERT_TRUE(m.net.online(late));
    Room& refused = m.net.join(late, "room-one");
    ASSERT_TRUE(m.net.pump([&] { return refused.count(Kind::Disconnected) == 1; }));
    EXPECT_EQ(refused.events.back().code, xmpp::RoomLink::kRoomFull);
    EXPECT_EQ(refused.count(Kind::Connected), 0u);
    EXPECT_EQ(refused.link->error(), "the room is full");
    EXPECT_EQ(m.room->link->peers().size(), 1u);

    Room& nowhere = m.net.join(late, "room-two", 1500);
    ASSERT_TRUE(m.net.pump([&] { return nowhere.count(Kind::Disconnected) == 1; }));
    EXPECT_EQ(nowhere.events.back().code, xmpp::RoomLink::kNoRoom);

    // A name that is no room name is refused at once.
    std::string error;
    EXPECT_EQ(xmpp::RoomLink::join(*late.client, "Room One", &error), nullptr);
    EXPECT_FALSE(error.empty());
}

// A <link/> message as a peer that does not follow the rules would put it together.
std::string link_xml(const std::string& to, const std::string& room, const std::string& kind, const std::string& text) {
    return "<message type='headline' to='" + to + "'><link xmlns='" + xmpp::kLinkNamespace + "' room='" + room +
           "' kind='" + kind + "'>" + text + "</link></message>";
}

TEST(XmppRoom, OnlyTheRightAddressIsHeardAndWhatDoesNotDecodeIsDropped) {
    Prosody server;
    START_OR_SKIP(server);
    Match m(server);
    ASSERT_TRUE(m.open(1));
    Room& host = *m.room;
    Room& guest = *m.guests_[0];
    Account& stranger = m.net.add("stranger");
    ASSERT_TRUE(m.net.online(stranger));
    const std::string host_full = m.host->client->full_jid();
    const std::string guest_full = m.guest_accounts[0]->client->full_jid();
    const std::string good = xmpp::base64_encode(bytes_of("good"));

    // Someone outside the room writes to the host, and to the guest as if it were the host.
    stranger.client->send_raw_for_test(link_xml(host_full, "room-one", "data", good));
    stranger.client->send_raw_for_test(link_xml(guest_full, "room-one", "data", good));
    stranger.client->send_raw_for_test(link_xml(guest_full, "room-one", "bye", ""));
    // A member sends what is not base64, base64 that is not canonical, and more than a message may be.
    Account& member = *m.guest_accounts[0];
    const std::vector<std::string> spoiled = {"not base64!", "Zm9vYg=", "Zm9=", std::string(xmpp::base64_length(xmpp::RoomLink::kMaxMessage + 1), 'A')};
    for (const std::string& text : spoiled) member.client->send_raw_for_test(link_xml(host_full, "room-one", "data", text));
    // And a message for another room of the same host is not this room's.
    member.client->send_raw_for_test(link_xml(host_full, "room-two", "data", good));
    // Then one that is right, from the member: it is the only one the host hears.
    ASSERT_TRUE(guest.link->send(guest.link->server(), xmpp::Channel::Reliable, bytes_of("right")));
    ASSERT_TRUE(m.net.pump([&] { return !host.received().empty(); }));
    m.net.pump([] { return false; }, 0.3);
    EXPECT_EQ(host.received(), std::vector<Bytes>{bytes_of("right")});
    EXPECT_TRUE(guest.received().empty());
    EXPECT_EQ(guest.count(Kind::Disconnected), 0u);
    EXPECT_EQ(host.count(Kind::Disconnected), 0u);
    EXPECT_EQ(host.link->peers().size(), 1u);
}

TEST(XmppRoom, APeerLetGoHearsTheCodeAndAClosedRoomLetsEveryoneGo) {
    Prosody server;
    START_OR_SKIP(server);
    Match m(server);
    ASSERT_TRUE(m.open(3));
    Room& host = *m.room;
    std::vector<xmpp::PeerId> peers = host.link->peers();
    const std::string first = host.link->peer_account(peers[0]);
    ASSERT_TRUE(host.link->send(peers[0], xmpp::Channel::Reliable, bytes_of("before")));
    host.link->disconnect(peers[0], xmpp::RoomLink::Leave::Graceful, 7);
    Room* let_go = nullptr;
    for (std::size_t i = 0; i < 3; ++i)
        if (m.guest_accounts[i]->client->jid() == first) let_go = m.guests_[i];
    ASSERT_NE(let_go, nullptr);
    ASSERT_TRUE(m.net.pump([&] { return let_go->count(Kind::Disconnected) == 1; }));
    EXPECT_EQ(let_go->received(), std::vector<Bytes>{bytes_of("before")});  // what was sent before the leave comes first
    EXPECT_EQ(let_go->events.back().code, 7u);
    EXPECT_FALSE(let_go->link->send(1, xmpp::Channel::Reliable, bytes_of("after")));
    EXPECT_EQ(host.link->peers().size(), 2u);

    // A guest that leaves is gone for the host.
    Room* leaving = let_go == m.guests_[1] ? m.guests_[2] : m.guests_[1];
    leaving->link->disconnect(leaving->link->server());
    ASSERT_TRUE(m.net.pump([&] { return host.count(Kind::Disconnected) == 2; }));
    EXPECT_EQ(host.link->peers().size(), 1u);

    // The host closes: the last guest is let go.
    Room* last = nullptr;
    for (Room* r : m.guests_)
        if (r != let_go && r != leaving) last = r;
    host.link->close();
    ASSERT_TRUE(m.net.pump([&] { return last->count(Kind::Disconnected) == 1; }));
    EXPECT_TRUE(host.link->peers().empty());
}

TEST(XmppRoom, InvitedFriendComesInAndStrangersInvitationsAreIgnored) {
    Prosody server;
    START_OR_SKIP(server);
    XmppNet net(server);
    Account& host = net.add("host");
    Account& friend_ = net.add("friend");
    Account& stranger = net.add("stranger");
    ASSERT_TRUE(net.online(host) && net.online(friend_) && net.online(stranger));
    ASSERT_TRUE(net.pump([&] { return !host.client->rooms_service().empty() && !friend_.client->rooms_service().empty(); }));
    // They become friends: each sees the other on.
    ASSERT_TRUE(host.client->add_contact("friend@localhost"));
    ASSERT_TRUE(net.pump([&] { return friend_.saw(xmpp::ClientEvent::Kind::FriendAsks, "host@localhost"); }));
    friend_.client->accept_contact("host@localhost");
    ASSERT_TRUE(net.pump([&] { return host.saw(xmpp::ClientEvent::Kind::FriendAsks, "friend@localhost"); }) ||
                host.client->contacts().size() == 1);
    host.client->accept_contact("friend@localhost");
    auto on = [](Account& a) { return a.client->contacts().size() == 1 && a.client->contacts()[0].online; };
    ASSERT_TRUE(net.pump([&] { return on(host) && on(friend_); }));
    EXPECT_EQ(host.client->contacts()[0].jid, "friend@localhost");

    Room& room = net.host(host, "room-nine", 3);
    ASSERT_TRUE(net.pump([&] { return room.link->open(); }));
    ASSERT_TRUE(room.link->invite("friend@localhost"));
    ASSERT_TRUE(net.pump([&] { return friend_.saw(xmpp::ClientEvent::Kind::Invited, "host@localhost"); }));
    const auto invited = std::find_if(friend_.events.begin(), friend_.events.end(), [](const auto& e) { return e.kind == xmpp::ClientEvent::Kind::Invited; });
    EXPECT_EQ(invited->room, "room-nine@rooms.localhost");
    EXPECT_EQ(invited->text, "room-nine");
    Room& joined = net.join(friend_, "room-nine");
    ASSERT_TRUE(net.pump([&] { return joined.count(Kind::Connected) == 1; }));

    // An invitation from someone who is not on the roster is not shown.
    stranger.client->send_raw_for_test("<message to='friend@localhost'><x xmlns='jabber:x:conference' jid='trap@rooms.localhost'/></message>");
    net.pump([] { return false; }, 0.5);
    EXPECT_EQ(std::count_if(friend_.events.begin(), friend_.events.end(), [](const auto& e) { return e.kind == xmpp::ClientEvent::Kind::Invited; }), 1);

    // The friend goes: the host sees it off.
    friend_.client->disconnect();
    ASSERT_TRUE(net.pump([&] { return !host.client->contacts()[0].online; }));
}

// After a drop, a join is made again, as a device that comes back does.
Room& join_again(XmppNet& net, Account& a, const std::string& name) {
    Room& r = net.join(a, name);
    net.pump([&] { return r.count(Kind::Connected) + r.count(Kind::Disconnected) > 0; }, 25);
    return r;
}

TEST(XmppRoom, AGuestOrAHostThatLosesItsConnectionComesBack) {
    Prosody server;
    START_OR_SKIP(server);
    Match m(server);
    ASSERT_TRUE(m.open(2));
    Room& host = *m.room;
    Account& g0 = *m.guest_accounts[0];

    g0.client->break_connection_for_test();
    ASSERT_TRUE(m.net.pump([&] { return m.guests_[0]->count(Kind::Disconnected) == 1 && host.count(Kind::Disconnected) == 1; }, 20));
    EXPECT_TRUE(g0.saw(xmpp::ClientEvent::Kind::Status) && g0.client->status() != xmpp::Status::Failed);
    Room& back = join_again(m.net, g0, "room-one");
    ASSERT_EQ(back.count(Kind::Connected), 1u) << back.link->error();
    ASSERT_TRUE(m.net.pump([&] { return host.count(Kind::Connected) == 3; }));
    ASSERT_TRUE(back.link->send(back.link->server(), xmpp::Channel::Reliable, bytes_of("back")));
    ASSERT_TRUE(m.net.pump([&] { return !host.received().empty(); }));
    EXPECT_EQ(host.received().back(), bytes_of("back"));

    // The host's connection goes: the guests see it leave; the room is made again with its members.
    m.host->client->break_connection_for_test();
    ASSERT_TRUE(m.net.pump([&] { return back.count(Kind::Disconnected) == 1 && m.guests_[1]->count(Kind::Disconnected) == 1; }, 20));
    ASSERT_TRUE(m.net.pump([&] { return host.link->open() && host.count(Kind::Disconnected) == 3; }, 20));
    Room& again0 = join_again(m.net, g0, "room-one");
    Room& again1 = join_again(m.net, *m.guest_accounts[1], "room-one");
    ASSERT_EQ(again0.count(Kind::Connected) + again1.count(Kind::Connected), 2u) << again0.link->error() << again1.link->error();
    ASSERT_TRUE(m.net.pump([&] { return host.link->peers().size() == 2; }));
    for (xmpp::PeerId p : host.link->peers()) host.link->send(p, xmpp::Channel::Reliable, bytes_of("again"));
    ASSERT_TRUE(m.net.pump([&] { return again0.received().size() == 1 && again1.received().size() == 1; }));
}

TEST(XmppRoom, AfterTheServerRestartsTheRoomIsMadeAgainAndItsGuestsComeBack) {
    Prosody server;
    START_OR_SKIP(server);
    Match m(server);
    ASSERT_TRUE(m.open(2));
    Room& host = *m.room;
    std::string why;
    ASSERT_TRUE(server.restart(&why)) << why;
    ASSERT_TRUE(m.net.pump([&] { return host.count(Kind::Disconnected) == 2 && m.guests_[0]->count(Kind::Disconnected) == 1 &&
                                        m.guests_[1]->count(Kind::Disconnected) == 1; }, 20));
    // The guests ask again while the host is still coming back: the room is not there yet, and is asked for again.
    Room& again0 = m.net.join(*m.guest_accounts[0], "room-one");
    Room& again1 = m.net.join(*m.guest_accounts[1], "room-one");
    ASSERT_TRUE(m.net.pump([&] { return again0.count(Kind::Connected) + again0.count(Kind::Disconnected) > 0 &&
                                        again1.count(Kind::Connected) + again1.count(Kind::Disconnected) > 0; }, 30));
    ASSERT_EQ(again0.count(Kind::Connected), 1u) << again0.link->error();
    ASSERT_EQ(again1.count(Kind::Connected), 1u) << again1.link->error();
    ASSERT_TRUE(m.net.pump([&] { return host.link->peers().size() == 2; }));
    ASSERT_TRUE(again1.link->send(1, xmpp::Channel::Reliable, bytes_of("after the restart")));
    ASSERT_TRUE(m.net.pump([&] { return !host.received().empty(); }));
    EXPECT_EQ(host.received().back(), bytes_of("after the restart"));
}

}  // namespace
