// Sections: the session object, opening and joining, finding rooms, the frame, inspection.
#include "game/friends/friends_session.hpp"

#include <algorithm>
#include <atomic>
#include <optional>
#include <sstream>
#include <utility>

#include "engine/runtime/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/i18n.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/net/discovery.hpp"
#include "engine/net/xmpp/room_link.hpp"
#include "engine/net/dns_sd.hpp"
#include "engine/store/settings_store.hpp"
#include "game/common/settings_keys.hpp"
#include "game/friends/online_rooms.hpp"
#include "game/common/dice_tally.hpp"

namespace game::friends {

namespace {

// A join by code waits 5 seconds for the room and repeats its question every 0.5 seconds, so about
// 10 asks go out and a few lost packets don't end the search.
constexpr double kSearchSeconds = 5;
constexpr double kAskEverySeconds = 0.5;
constexpr std::size_t kKeptEvents = 4096;
// Longer than the search itself, so a room heard at its start is still listed at its end; at one
// ask each 0.5 seconds, about 12 answers in a row must be missed before a room drops out.
constexpr double kFoundForgetSeconds = 6;

// Counts open hosts, guests, finders and browsers rather than sessions: one session with a room, a
// finder and a browser adds 3. Each successful open adds 1 and close_all() takes it back, so a new
// place that opens or resets one of them must keep the pair. Atomic because the engines of the
// process share it.
std::atomic<int> g_rooms_open{0};

// Two lower-case digits for each byte, the high half first: the byte 63 becomes "3f". from_hex()
// reads this same form back from the settings store.
std::string hex(const Ticket& t) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (std::uint8_t b : t) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

// Takes just what hex() writes: 32 characters, digits and lower-case a to f. A wrong length or one
// other character, upper case included, gives nullopt, and join() then goes on without a stored
// ticket. For "3f" the halves are 3 and 15, so 3 * 16 + 15 = 63.
std::optional<Ticket> from_hex(const std::string& s) {
    if (s.size() != 32) return std::nullopt;
    Ticket t;
    for (std::size_t i = 0; i < t.size(); ++i) {
        auto nibble = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            return -1;
        };
        int hi = nibble(s[2 * i]), lo = nibble(s[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        t[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return t;
}

// Changes a to z alone and leaves other bytes as they are, whatever the locale, so a code typed in
// small letters compares equal to the one a room announces.
std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

}  // namespace

// [SECTION] the session object

FriendsSession& FriendsSession::of(engine::Engine& engine) {
    engine::Scene& kept = engine.scenes().persistent();
    if (engine::GameObject* o = kept.find(kObjectName))
        if (auto* s = o->get<FriendsSession>()) return *s;
    return kept.create(kObjectName).add<FriendsSession>();
}

bool FriendsSession::any_room_open() { return g_rooms_open.load() > 0; }

// Brings the session back to having no room and no search; it runs before a new room is hosted or
// joined, on leaving and on destruction. m_message stays, since the callers decide whether it is
// cleared or replaced, and the stored seat ticket stays too.
void FriendsSession::close_all() {
    if (m_host) {
        m_host->close(N_("The host closed the room"));
        m_host.reset();
        --g_rooms_open;
    }
    if (m_guest) {
        m_guest.reset();
        --g_rooms_open;
    }
    if (m_finder) --g_rooms_open;
    m_finder.reset();
    if (m_browser) --g_rooms_open;
    m_browser.reset();
    // Lets the next FindRooms() try DNS-SD again, even if it was not there last time.
    m_browser_tried = false;
    m_unread_services.clear();
    m_found.clear();
    m_wanted_code.clear();
    m_rolled.clear();
    m_online = false;
    m_account.reset();  // after its rooms
}

// Goes through close_all() and not LeaveRoom(), so a ticket stored during a match outlives the
// session and join() can offer it after a restart.
void FriendsSession::on_destroy() { close_all(); }

std::optional<std::uint64_t> FriendsSession::secret_seed() const {
    if (SecretSeed == 0) return std::nullopt;
    // Through 32 bits first, so a negative seed isn't sign-extended: -1 gives 4294967295, not the
    // largest 64-bit number.
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(SecretSeed));
}

// [SECTION] opening and joining

bool FriendsSession::HostRoom(int seats) { return host(seats, {}); }

// `account` comes by value, so this copy keeps the client alive while host() runs close_all(),
// which may drop the session's own pointer to the same client. For the same reason m_online and
// m_account are set after host() succeeds: set earlier, they would be wiped.
bool FriendsSession::HostOnline(int seats, std::shared_ptr<engine::net::xmpp::Client> account) {
    if (!account || !host(seats, online_host_link(*account))) return false;
    m_online = true;
    m_account = std::move(account);
    return true;
}

engine::net::xmpp::RoomLink* FriendsSession::online_room() {
    if (!m_online || !m_host) return nullptr;
    // The cast gives nullptr when the host's link is of another kind, so callers must test the
    // result even while online() is true.
    return dynamic_cast<engine::net::xmpp::RoomLink*>(m_host->link());
}

// The common path of HostRoom(), which passes an empty link, and HostOnline(). The seat count is
// checked before close_all(), so a refused number leaves the present room running; a failure later
// on has already closed it.
bool FriendsSession::host(int seats, HostLink link) {
    if (seats < 2 || seats > 4) {
        m_message = engine::tr("A room has 2, 3 or 4 seats");
        return false;
    }
    close_all();
    HostOptions o;
    o.seats = seats;
    // Leaves at least one seat for another device: with 3 seats and OwnSeats 3 the host takes 2,
    // and with 2 seats it takes 1.
    o.own_seats = std::clamp(OwnSeats, 1, seats - 1);
    o.turn_seconds = std::clamp(TurnSeconds, 1.0f, 60.0f);
    o.local_auto_seconds = auto_seconds();
    o.bind = {0, static_cast<std::uint16_t>(std::clamp(Port, 0, 65535))};
    o.discoverable = Discoverable;
    o.broadcast = Broadcast;
    o.dns_sd = DnsSd;
    o.discovery_port = static_cast<std::uint16_t>(std::clamp(DiscoveryPort, 1, 65535));
    // Without a store, or with a stored name that valid_name() refuses, the defaults of
    // HostOptions stand.
    if (engine().has_store()) {
        std::string name = engine().store().get_string(keys::username);
        if (valid_name(name)) o.name = name;
        o.avatar = static_cast<std::uint8_t>(std::clamp(engine().store().get_int(keys::userpic), 0, kAvatarCount - 1));
    }
    o.secret_seed = secret_seed();
    o.link = std::move(link);
    // A room reached through its own link is kept out of local discovery, whatever `Discoverable`
    // says.
    if (o.link) o.discoverable = false;
    std::string error;
    m_host = RoomHost::open(o, &error);
    if (!m_host) {
        m_message = engine::format(engine::tr("The room cannot open: {why}"), {{"why", error}});
        engine::log_warning("friends", m_message);
        return false;
    }
    ++g_rooms_open;
    m_message.clear();
    return true;
}

// A colon decides the way: with one the text is an address and the join begins here; without one
// it is a code, and true means only that the search has begun. update() then calls this method
// again with the address it found, or sets the message when time runs out. The present room is
// closed before the text is checked.
bool FriendsSession::JoinRoom(const std::string& typed) {
    close_all();
    m_message.clear();
    std::string where = typed;
    where.erase(0, where.find_first_not_of(" \t"));
    where.erase(where.find_last_not_of(" \t") + 1);
    if (where.find(':') == std::string::npos) {
        const std::string code = upper(where);
        if (!valid_code(code)) {
            m_message = engine::tr("A room code has 5 letters and digits; or write an address as host:port");
            return false;
        }
        m_wanted_code = code;
        m_search_left = kSearchSeconds;
        // No wait before the first repeat: FindRooms() asks at once, the next frame asks again,
        // and from then on kAskEverySeconds spaces the asks.
        m_ask_wait = 0;
        FindRooms();
        return true;
    }
    std::string error;
    std::optional<engine::net::Address> at = engine::net::parse_address(where, &error);
    if (!at) {
        m_message = engine::format(engine::tr("That address does not work: {why}"), {{"why", error}});
        return false;
    }
    GuestOptions o;
    o.host = *at;
    // Passes the parsed address's own text and not what was typed, because join() compares this
    // string with the one stored beside the ticket. A room found by its code comes through here
    // too, so it gets the same key.
    return join(std::move(o), at->text());
}

bool FriendsSession::JoinOnline(const std::string& typed, std::shared_ptr<engine::net::xmpp::Client> account) {
    close_all();
    m_message.clear();
    std::string code = typed;
    // Text of blanks alone ends up empty: the first search finds nothing and npos erases it all,
    // then npos + 1 wraps to 0 and the second erase has nothing left to remove.
    code.erase(0, code.find_first_not_of(" \t"));
    code.erase(code.find_last_not_of(" \t") + 1);
    code = upper(code);
    if (!valid_code(code)) {
        m_message = "A room code has 5 letters and digits";
        return false;
    }
    if (!account) return false;
    GuestOptions o;
    o.link = online_guest_link(*account, code);
    o.where = "in the online room " + code;
    // The prefix keeps an online room's key apart from a host:port one. The key must hold no
    // blanks, since join() reads it back as a single word.
    if (!join(std::move(o), "online:" + code)) return false;
    m_online = true;
    m_account = std::move(account);
    return true;
}

// The caller has already run close_all() and filled in the host or the link; this adds the player,
// the seats and any ticket held for `where`. Success means the guest object exists, while stage()
// may still say "joining".
bool FriendsSession::join(GuestOptions o, const std::string& where) {
    // Clamped before the cast, so -1 becomes 1 instead of wrapping to 255.
    o.seats_wanted = static_cast<std::uint8_t>(std::clamp(SeatsWanted, 1, 3));
    o.local_auto_seconds = auto_seconds();
    o.secret_seed = secret_seed();
    if (engine().has_store()) {
        std::string name = engine().store().get_string(keys::username);
        if (valid_name(name)) o.name = name;
        o.avatar = static_cast<std::uint8_t>(std::clamp(engine().store().get_int(keys::userpic), 0, kAvatarCount - 1));
        // A seat held here before this run (the game was closed or stopped during the match).
        std::istringstream stored(engine().store().get_string(keys::FriendsSeat));
        // The entry is two words, the place and the ticket, such as "online:K7F3Q" and 32 hex
        // digits. The ticket is offered only when the place equals `where`; a missing entry,
        // another place or unreadable digits leave the default ticket.
        std::string at_text, ticket_text;
        if (stored >> at_text >> ticket_text && at_text == where)
            if (std::optional<Ticket> t = from_hex(ticket_text)) o.ticket = *t;
    }
    std::string error;
    m_guest = RoomGuest::join(o, &error);
    if (!m_guest) {
        m_message = engine::format(engine::tr("Cannot join: {why}"), {{"why", error}});
        return false;
    }
    ++g_rooms_open;
    m_joined_where = where;
    // Makes remember_ticket() write this room's ticket once the match runs, replacing an entry
    // left from an earlier room.
    m_ticket_stored = false;
    return true;
}

bool FriendsSession::StartMatch() {
    if (!m_host) return false;
    std::string why;
    if (!m_host->start(&why)) {
        // The host gives its reason untranslated, so it is translated here before it goes into the
        // sentence. The room stays open and the start can be tried again.
        m_message = engine::format(engine::tr("The match cannot start yet: {why}"), {{"why", engine::tr(why.c_str())}});
        return false;
    }
    return true;
}

bool FriendsSession::RollDie() {
    const FriendsMatch* m = match();
    if (!m || !holds(m->current_seat())) return false;
    // match() is not null here, so one of the two exists; without a host it must be the guest, and
    // the pointer needs no test of its own.
    return m_host ? m_host->roll(m->current_seat()) : m_guest->roll(m->current_seat());
}

bool FriendsSession::MoveToken(int token) {
    const FriendsMatch* m = match();
    if (!m || !holds(m->current_seat())) return false;
    return m_host ? m_host->move(m->current_seat(), token) : m_guest->move(m->current_seat(), token);
}

void FriendsSession::SendEmoji(int emoji) {
    if (!room()) return;
    // From the seat in turn when it is this device's (one of several played here in turn), else
    // from the first seat it holds.
    int from = kNoSeat;
    if (const FriendsMatch* m = match(); m && holds(m->current_seat())) from = m->current_seat();
    // Runs only while no sender is chosen, which includes the time before a match. Holding seats 1
    // and 3 with seat 0 in turn, it picks 1; with seat 3 in turn, 3 was already chosen above.
    for (int seat = 0; seat < kSeats && from == kNoSeat; ++seat)
        if (holds(seat)) from = seat;
    if (from == kNoSeat) return;
    if (m_host) m_host->send_emoji(from, emoji);
    else m_guest->send_emoji(from, emoji);
}

// The order matters: the guest says goodbye while it still exists, the ticket goes so that the
// seat is not claimed again, and the message is cleared last so that stage() reads "none" and not
// "ended".
void FriendsSession::LeaveRoom() {
    if (m_guest) m_guest->leave();
    forget_ticket();
    close_all();
    m_message.clear();
}

// update() calls this on each frame of a running match; m_ticket_stored keeps it to one write for
// each join.
void FriendsSession::remember_ticket() {
    if (!m_guest || m_ticket_stored || !engine().has_store() || m_guest->ticket() == Ticket{}) return;
    engine().store().set_string(keys::FriendsSeat, m_joined_where + " " + hex(m_guest->ticket()));
    m_ticket_stored = true;
}

// Removes the entry whichever room it names, so a host leaving its own room clears an older
// guest's ticket as well.
void FriendsSession::forget_ticket() {
    if (engine().has_store() && engine().store().has(keys::FriendsSeat)) engine().store().remove(keys::FriendsSeat);
    m_ticket_stored = false;
}

// [SECTION] finding rooms

std::vector<engine::net::Address> FriendsSession::discovery_targets() const {
    const auto port = static_cast<std::uint16_t>(std::clamp(DiscoveryPort, 1, 65535));
    if (DiscoveryTargets.empty()) return engine::net::broadcast_targets(port);
    std::vector<engine::net::Address> out;
    std::istringstream words(DiscoveryTargets);
    std::string w;
    while (words >> w) {
        // With DiscoveryPort 4000, "a.b.c.d" becomes "a.b.c.d:4000". A word that still doesn't
        // parse is skipped and the others are used.
        if (w.find(':') == std::string::npos) w += ":" + std::to_string(port);
        if (auto a = engine::net::parse_address(w, nullptr)) out.push_back(*a);
    }
    return out;
}

// Can be called again and again: the browser and the finder open on the first call and are reused
// after it. A browser that failed to open is not tried again until close_all(), while a finder
// that failed is tried on each call.
void FriendsSession::FindRooms() {
    if (DnsSd && !m_browser_tried) {
        m_browser_tried = true;
        std::string error;
        m_browser = engine::net::Browser::open(kRoomServiceType, &error);
        if (m_browser) ++g_rooms_open;
        else log_without_dns_sd(error);
    } else if (m_browser) {
        m_browser->refresh();
    }
    if (!Broadcast) return;
    if (!m_finder) {
        std::string error;
        m_finder = engine::net::Finder::open(kDiscoveryTag, &error);
        if (!m_finder) {
            engine::log_warning("friends", "cannot look for rooms by broadcast: " + error);
            return;
        }
        ++g_rooms_open;
    }
    m_finder->ask(discovery_targets());
}

void FriendsSession::found(const RoomAd& ad, engine::net::Address at) {
    // Joins the sender's IP address to the port named in the ad, because the answer's own source
    // port belongs to discovery and not to the match.
    FoundRoom room{ad, {at.ipv4, ad.port}, m_now};
    // One room, one line: the same code heard by broadcast and by DNS-SD is the same room.
    auto same = std::find_if(m_found.begin(), m_found.end(), [&](const FoundRoom& r) { return r.ad.code == ad.code; });
    // A room heard again is replaced in its place, which renews its address and time without
    // moving it in the list.
    if (same == m_found.end()) m_found.push_back(room);
    else *same = room;
}

void FriendsSession::collect_found() {
    if (m_finder)
        for (engine::net::Found& f : m_finder->collect()) {
            // A payload that doesn't decode, or that decodes to another kind of message, is
            // dropped without a word.
            Decoded d = decode(f.payload);
            if (const RoomAd* ad = d.message ? std::get_if<RoomAd>(&*d.message) : nullptr) found(*ad, f.from);
        }
    if (m_browser) {
        m_browser->serve();
        // A service stands while the network has it: each frame hears it again.
        for (const engine::net::Service& s : m_browser->services()) {
            std::string why;
            // An address no host has (none, multicast, broadcast) is no room to join.
            const std::uint32_t ip = s.at.ipv4;
            // The first octet sits in the top byte, so a top half-byte of 0xE covers 224 to 239:
            // 239 is 0xEF and matches, 240 is 0xF0 and does not.
            if (ip == 0 || (ip >> 28) == 0xE || ip == 0xFFFFFFFFu) why = "its address " + s.at.text() + " is no host's";
            else if (std::optional<RoomAd> ad = room_ad_from_txt(s.txt, s.at.port, &why)) found(*ad, s.at);
            // insert() tells whether the name is new, so a service that is heard on each frame is
            // logged once. The size test comes first and bounds the set: when it is full, further
            // names are neither kept nor logged.
            if (!why.empty() && m_unread_services.size() < engine::net::Browser::kMaxServices && m_unread_services.insert(s.name).second)
                engine::log_info("friends", "the service \"" + s.name + "\" at " + s.at.text() + " is no room this game can join: " + why);
        }
    }
    // A room heard at 10.0 is still listed at 16.0 and goes on the first frame after that.
    std::erase_if(m_found, [this](const FoundRoom& r) { return m_now - r.heard > kFoundForgetSeconds; });
}

// [SECTION] the frame

void FriendsSession::update() {
    const double dt = engine().clock().game_delta();
    m_now += dt;
    if (m_finder || m_browser) {
        // Comes before the countdown below, so a room heard on the search's last frame is still
        // joined.
        collect_found();
        if (!m_wanted_code.empty()) {
            for (const FoundRoom& r : m_found)
                if (r.ad.code == m_wanted_code) {
                    // Copied before the call because JoinRoom() runs close_all(), which empties
                    // m_found and leaves `r` dangling. The return is needed for the same reason:
                    // the loop can't go on over the cleared list.
                    const std::string at = r.at.text();
                    m_wanted_code.clear();
                    JoinRoom(at);
                    return;
                }
            m_search_left -= dt;
            m_ask_wait -= dt;
            if (m_search_left <= 0) {
                m_message = engine::format(engine::tr("No room {code} answers on this network; try its address (host:port)"), {{"code", m_wanted_code}});
                // With the code gone and a message set, stage() turns from "joining" to "ended".
                // The finder and the browser stay open, so the list of rooms keeps filling.
                m_wanted_code.clear();
            } else if (m_ask_wait <= 0 && m_finder) {
                m_ask_wait = kAskEverySeconds;
                m_finder->ask(discovery_targets());
            }
        }
    }
    std::vector<MatchEvent> events;
    if (m_host) {
        m_host->tick(dt);
        events = m_host->take_events();
    }
    if (m_guest) {
        m_guest->tick(dt);
        events = m_guest->take_events();
        if (m_guest->stage() == RoomGuest::Stage::Playing && !m_guest->match()->over()) remember_ticket();
        // The ended guest is kept until close_all(), so stage() goes on saying "ended" and the
        // screens can still read its state.
        if (m_guest->stage() == RoomGuest::Stage::Ended) {
            m_message = m_guest->message();
            forget_ticket();
        } else if (m_guest->match() && m_guest->match()->over() && m_ticket_stored) {
            // The test of m_ticket_stored above brings this about once, not on each frame that the
            // finished match stays on screen.
            forget_ticket();
        }
    }
    // The person's own rolls count in the dice statistics, as in the other modes.
    for (const MatchEvent& e : events) {
        if (e.kind != MatchEvent::Kind::Rolled) continue;
        if (holds(e.seat) && engine().has_store()) dice::record(engine().store(), e.value);
        // Keeps the rolls of all seats, unlike the statistics above, which take only the seats
        // held here.
        m_rolled += (m_rolled.empty() ? "" : " ") + std::to_string(e.value);
        // Cuts at a blank so that no value is split. With one-digit values, 41 rolls make 81
        // characters; the search from position 1 finds the blank there, 2 characters go, and 40
        // rolls remain.
        if (m_rolled.size() > 80) m_rolled.erase(0, m_rolled.find(' ', m_rolled.size() - 80) + 1);
    }
    m_events.insert(m_events.end(), events.begin(), events.end());
    // Bounds the queue when nobody takes the events: at 4097 the oldest 2049 go and the newest
    // 2048 stay. Dropping half at once avoids shifting the whole vector for each new event.
    if (m_events.size() > kKeptEvents) m_events.erase(m_events.begin(), m_events.end() - kKeptEvents / 2);
}

const FriendsMatch* FriendsSession::match() const {
    if (m_host) return m_host->match();
    if (m_guest) return m_guest->match();
    return nullptr;
}

const RoomState* FriendsSession::room() const {
    if (m_host) return &m_host->room();
    // A guest has no room to show until it has been given its device number, so callers get
    // nullptr while it is still joining.
    if (m_guest && m_guest->device() != kNoDevice) return &m_guest->room();
    return nullptr;
}

bool FriendsSession::holds(int seat) const {
    if (m_host) return m_host->holds(seat);
    return m_guest && m_guest->holds(seat);
}

// The order of the tests carries the meaning. An ended guest comes first because its match may
// still be there. With neither host nor guest, a wanted code means a search is running, and
// otherwise a leftover message is what tells "ended" from "none"; so a method that sets or clears
// m_message also changes the stage.
std::string FriendsSession::stage() const {
    if (m_guest && m_guest->stage() == RoomGuest::Stage::Ended) return "ended";
    if (!m_host && !m_guest) return m_wanted_code.empty() ? (m_message.empty() ? "none" : "ended") : "joining";
    if (m_guest && m_guest->stage() == RoomGuest::Stage::Joining) return "joining";
    const FriendsMatch* m = match();
    if (!m) return "room";
    return m->over() ? "over" : "playing";
}

double FriendsSession::turn_left() const {
    if (m_host) return m_host->turn_left();
    return m_guest ? m_guest->turn_left() : 0;
}

// Hands the queue over and leaves an empty one, so each event reaches a single reader. This queue
// belongs to the session and outlasts the room, while notices and emoji are held by the host or
// guest and go with it.
std::vector<MatchEvent> FriendsSession::take_events() { return std::exchange(m_events, {}); }
std::vector<RoomNotice> FriendsSession::take_notices() {
    if (m_host) return m_host->take_notices();
    return m_guest ? m_guest->take_notices() : std::vector<RoomNotice>{};
}
std::vector<Emoji> FriendsSession::take_emoji() {
    if (m_host) return m_host->take_emoji();
    return m_guest ? m_guest->take_emoji() : std::vector<Emoji>{};
}
bool FriendsSession::take_restart() { return m_guest && m_guest->take_restart(); }

// [SECTION] inspection

void FriendsSession::inspect(engine::Inspector& in) {
    // These fields are copied into the options when a room is hosted or joined, so a change made
    // later counts for the next room. The discovery fields are read again at each search.
    in.field("TurnSeconds", TurnSeconds);
    in.field("AutoSeconds", AutoSeconds);
    in.field("OwnSeats", OwnSeats);
    in.field("SeatsWanted", SeatsWanted);
    in.field("Port", Port);
    in.field("DiscoveryPort", DiscoveryPort);
    in.field("DiscoveryTargets", DiscoveryTargets);
    in.field("Discoverable", Discoverable);
    in.field("Broadcast", Broadcast);
    in.field("DnsSd", DnsSd);
    in.field("SecretSeed", SecretSeed);
    in.read_only("stage", [this] { return engine::Value(stage()); });
    in.read_only("message", [this] { return engine::Value(m_message); });
    in.read_only("code", [this] { return engine::Value(room() ? room()->code : std::string()); });
    in.read_only("port", [this] { return engine::Value(m_host ? static_cast<int>(m_host->port()) : 0); });
    // Counts taken seats, not devices: a device playing two seats adds 2.
    in.read_only("sitting", [this] {
        int n = 0;
        if (const RoomState* r = room())
            for (const RoomSeat& s : r->seats) n += s.device != kNoDevice;
        return engine::Value(n);
    });
    in.read_only("seats_here", [this] {
        std::string colours;
        for (int seat = 0; seat < kSeats; ++seat)
            if (holds(seat)) colours += (colours.empty() ? "" : " ") + std::string(colour_of_seat(seat));
        return engine::Value(colours);
    });
    in.read_only("devices", [this] { return engine::Value(m_host ? m_host->devices_sitting() : 0); });
    in.read_only("found", [this] { return engine::Value(static_cast<int>(m_found.size())); });
    in.read_only("state", [this] { return engine::Value(match() ? match()->capture().describe() : std::string()); });
    in.read_only("step", [this] { return engine::Value(match() ? static_cast<int>(match()->step()) : 0); });
    in.read_only("rolls", [this] { return engine::Value(match() ? static_cast<int>(match()->rolls()) : 0); });
    in.read_only("rolled", [this] { return engine::Value(m_rolled); });
    in.read_only("over", [this] { return engine::Value(match() && match()->over()); });
    in.read_only("winner", [this] { return engine::Value(std::string(match() ? colour_of_seat(match()->winner()) : "")); });
    in.read_only("bytes_sent", [this] {
        return engine::Value(static_cast<double>(m_host ? m_host->bytes_sent() : m_guest ? m_guest->bytes_sent() : 0));
    });
    // The operations drop the true or false of the methods they call; a script learns the outcome
    // from "stage" and "message".
    in.op("HostRoom", [this](const engine::Value& v) { HostRoom(engine::as_int(v)); });
    in.op("JoinRoom", [this](const engine::Value& v) { JoinRoom(engine::as_string(v)); });
    in.op("StartMatch", [this] { StartMatch(); });
    in.op("RollDie", [this] { RollDie(); });
    in.op("MoveToken", [this](const engine::Value& v) { MoveToken(engine::as_int(v)); });
    in.op("SendEmoji", [this](const engine::Value& v) { SendEmoji(engine::as_int(v)); });
    in.op("LeaveRoom", [this] { LeaveRoom(); });
    in.op("FindRooms", [this] { FindRooms(); });
}

}  // namespace game::friends
