/*
 * Runs the XMPP clients and rooms of one test from a single loop. add() connects an account,
 * host() and join() open a room over an account's client, and step() polls them all and appends
 * what they report to their event lists. pump() repeats step() until the test's condition holds,
 * so conditions are usually written against those lists or a client's status. XmppNet owns every
 * account and room, and the references it hands out last as long as it does.
 */
#pragma once
// Accounts on a test's Prosody, and a pump that polls every client and room of a test until a
// condition holds or its time runs out, keeping what each one reported.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/xmpp/client.hpp"
#include "engine/net/xmpp/password_store.hpp"
#include "engine/net/xmpp/room_link.hpp"
#include "support/prosody.hpp"

namespace testing_support {

namespace xmpp = engine::net::xmpp;

// Events pile up and are not cleared here, so saw() answers for the whole history: a second event
// of the same kind cannot be told from the first. An empty jid matches any.
struct Account {
    std::unique_ptr<xmpp::Client> client;
    std::vector<xmpp::ClientEvent> events;
    bool saw(xmpp::ClientEvent::Kind kind, const std::string& jid = "") const {
        for (const auto& e : events)
            if (e.kind == kind && (jid.empty() || e.jid == jid)) return true;
        return false;
    }
};

struct Room {
    std::unique_ptr<xmpp::RoomLink> link;
    std::vector<xmpp::Event> events;
    std::size_t count(xmpp::Event::Kind kind) const {
        std::size_t n = 0;
        for (const auto& e : events) n += e.kind == kind;
        return n;
    }
    // Copies of the payloads in the order they were polled, with other kinds of event left out.
    std::vector<std::vector<std::uint8_t>> received() const {
        std::vector<std::vector<std::uint8_t>> out;
        for (const auto& e : events)
            if (e.kind == xmpp::Event::Kind::Received) out.push_back(e.data);
        return out;
    }
};

class XmppNet {
public:
    // The settings are copied now, so the server must have been started: its port is 0 before
    // that. Prosody::restart() keeps the port, so the copy stays right across it.
    explicit XmppNet(const Prosody& server) : m_settings(server.settings()) {}
    explicit XmppNet(xmpp::ServerSettings settings) : m_settings(std::move(settings)) {}

    // A new account, registered on first use with a generated password; started, not yet online.
    Account& add(const std::string& name, xmpp::Client::Start start = xmpp::Client::Start::RegisterFirst,
                 std::string password = xmpp::generate_password(), const std::string& resource = "test") {
        // Held by pointer so that the Account& returned stays valid when a later add() makes the
        // vector grow.
        auto a = std::make_unique<Account>();
        a->client = std::make_unique<xmpp::Client>(m_settings, xmpp::Credentials{name, std::move(password)}, start, resource);
        a->client->connect();
        m_accounts.push_back(std::move(a));
        return *m_accounts.back();
    }

    // The error text is dropped and the room is kept whatever the outcome, so a test that expects
    // success should check link before using it.
    Room& host(Account& a, const std::string& name, std::size_t max_peers) {
        std::string error;
        auto r = std::make_unique<Room>();
        r->link = xmpp::RoomLink::host(*a.client, name, max_peers, &error);
        m_rooms.push_back(std::move(r));
        return *m_rooms.back();
    }

    Room& join(Account& a, const std::string& name, std::uint32_t timeout_ms = 20000) {
        std::string error;
        auto r = std::make_unique<Room>();
        r->link = xmpp::RoomLink::join(*a.client, name, &error, timeout_ms);
        m_rooms.push_back(std::move(r));
        return *m_rooms.back();
    }

    // Polls every account and room until `done` holds (true) or `seconds` pass (false).
    bool pump(const std::function<bool()>& done, double seconds = 10) {
        // Each round polls, then asks, then looks at the clock. Even with seconds at 0 there is
        // one step and one check, and events from the last step still count.
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (true) {
            step();
            if (done()) return true;
            if (std::chrono::steady_clock::now() >= until) return false;
        }
    }

    void step() {
        for (auto& a : m_accounts) {
            // pump() does not sleep by itself, so any pause between rounds comes from these polls.
            auto got = a->client->poll(m_accounts.size() == 1 && m_rooms.empty() ? 5 : 1);
            a->events.insert(a->events.end(), got.begin(), got.end());
        }
        // A room may have no link, after a failed opening or because a test reset it; it is passed
        // over and keeps its events.
        for (auto& r : m_rooms)
            if (r->link) {
                auto got = r->link->poll(0);
                r->events.insert(r->events.end(), got.begin(), got.end());
            }
    }

    // Failed also ends the wait, so a refused account returns false at once and does not use up
    // the time. The status is then read again to tell the two outcomes apart.
    bool online(Account& a, double seconds = 10) {
        return pump([&] { return a.client->status() == xmpp::Status::Online || a.client->status() == xmpp::Status::Failed; },
                    seconds) &&
               a.client->status() == xmpp::Status::Online;
    }

    // Rooms are dropped before the accounts they run on.
    ~XmppNet() {
        m_rooms.clear();
        m_accounts.clear();
    }

    const xmpp::ServerSettings& settings() const { return m_settings; }

private:
    xmpp::ServerSettings m_settings;
    std::vector<std::unique_ptr<Account>> m_accounts;
    std::vector<std::unique_ptr<Room>> m_rooms;
};

}  // namespace testing_support
