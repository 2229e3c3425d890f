// Sections: opening the room, devices coming and going, the match's inputs, time, sending.
#include "game/friends/room_host.hpp"

#include <algorithm>
#include <atomic>
#include <utility>

#include "engine/core/i18n.hpp"
#include "engine/core/log.hpp"
#include "game/match/match_common.hpp"

namespace game::friends {

using engine::net::Channel;
using engine::net::PeerId;

namespace {

// Least time between two Presence messages, so tick() sends at most about four a second.
constexpr double kPresenceSeconds = 0.25;
constexpr double kEmojiWindowSeconds = 2;
constexpr int kEmojiPerWindow = 6;

// One hash supplies the whole code, a byte per character, so kCodeLength must stay within the
// bytes of a Hash.
std::string random_code(SecretSource& secrets) {
    const Hash h = secrets.hash();
    const std::size_t n = std::char_traits<char>::length(kCodeAlphabet);
    std::string code;
    for (std::size_t i = 0; i < kCodeLength; ++i) code += kCodeAlphabet[h[i] % n];  // 256 = 10 x 25 + 6: near enough even for a name
    return code;
}

}  // namespace

void log_without_dns_sd(const std::string& why) {
    // exchange() returns the old value, so just the first caller logs, even when two threads
    // arrive together; a later caller's reason is dropped.
    static std::atomic<bool> said{false};
    if (said.exchange(true)) return;
    engine::log_info("friends", "DNS-SD is not available here (" + why + "): rooms are offered and found by UDP broadcast alone");
}

// Builds the list from the left. For three seats s goes "A", "A, B", then becomes {seats} of the
// closing pattern, giving "A, B and C". Two seats go straight to the pattern, and no seats give an
// empty string. The pattern is one translatable sentence, so a language can place the last colour
// where it needs it.
std::string shown_seat_names(const std::vector<int>& seats) {
    std::string s;
    for (std::size_t i = 0; i < seats.size(); ++i) {
        const std::string colour = match::colour_message(colour_of_seat(seats[i])).str();
        if (i == 0) s = colour;
        else if (i + 1 < seats.size()) s += engine::tr(", ") + colour;
        else s = engine::format(engine::tr("{seats} and {last}"), {{"seats", s}, {"last", colour}});
    }
    return s;
}

std::string seat_names(const std::vector<int>& seats) {
    std::string s;
    for (std::size_t i = 0; i < seats.size(); ++i) {
        // For three seats, i = 1 puts ", " and i = 2, the last, puts " and ".
        if (i > 0) s += i + 1 == seats.size() ? " and " : ", ";
        s += colour_of_seat(seats[i]);
    }
    return s;
}

// [SECTION] opening the room

std::unique_ptr<RoomHost> RoomHost::open(const HostOptions& options, std::string* error) {
    // The constructor is private, which std::make_unique cannot reach, hence the plain new.
    std::unique_ptr<RoomHost> h(new RoomHost());
    h->m_options = options;
    h->m_options.seats = std::clamp(options.seats, 2, 4);
    // Uses the seat count already clamped above and leaves at least one seat for a friend: 4 asked
    // of 4 becomes 3.
    h->m_options.own_seats = std::clamp(options.own_seats, 1, h->m_options.seats - 1);
    // Must come before the first draw from m_secrets, which is the room code on the next line.
    if (options.secret_seed) h->m_secrets = SecretSource(*options.secret_seed);
    // Drawn before the link is opened, because options.link names its room by this code.
    h->m_room.code = random_code(h->m_secrets);
    if (options.link) {
        h->m_net = options.link(h->m_room.code, error);
    } else {
        // The first free port from the one asked for, so two rooms on one machine both open.
        for (int attempt = 0; attempt < 16 && !h->m_net; ++attempt) {
            engine::net::Address at = options.bind;
            // Port 47800 is tried first, then 47801 and so on up to 47815. Port 0 leaves the
            // choice to the system, so it stays 0 and one attempt is enough.
            if (at.port != 0) at.port = static_cast<std::uint16_t>(at.port + attempt);
            auto enet = engine::net::Transport::listen(at, kMaxDevice, error);
            // Taken before the move empties enet. It does not own the transport: m_net does, so
            // the two must be set and cleared together. A failed attempt leaves both null.
            h->m_enet = enet.get();
            h->m_net = std::move(enet);
            if (options.bind.port == 0) break;
        }
    }
    if (!h->m_net) return nullptr;
    h->m_room.seat_count = static_cast<std::uint8_t>(h->m_options.seats);
    // The host's entry has to exist for the life of the room: holds() and room_ad() look it up
    // with at(), which throws when it is missing. on_gone() cannot erase it, since
    // device_of_peer() skips the host.
    Device& me = h->m_devices[kHostDevice];
    me.id = kHostDevice;
    me.name = valid_name(options.name) ? options.name : "Host";
    me.avatar = options.avatar < kAvatarCount ? options.avatar : 0;
    me.connected = true;
    const std::vector<int> order = seats_in_turn_order(h->m_options.seats);
    for (int i = 0; i < h->m_options.own_seats; ++i) me.seats.push_back(order[static_cast<std::size_t>(i)]);
    // Nobody is connected yet, so nothing is sent; the call is here to fill m_room.seats, from
    // which room_ad() below counts the taken seats.
    h->send_room();
    if (options.discoverable && h->m_enet) {
        std::string why;
        if (options.broadcast) {
            h->m_beacon = engine::net::Beacon::open(kDiscoveryTag, options.discovery_port, &why);
            if (!h->m_beacon) engine::log_warning("friends", "the room cannot be found by broadcast (" + why + "); joining by address still works");
        }
        if (options.dns_sd) {
            h->m_advert = engine::net::Advert::open(kRoomServiceType, "Ludo Zorvane room " + h->m_room.code, h->port(), room_ad_txt(h->room_ad()), &why);
            if (!h->m_advert) log_without_dns_sd(why);
        }
    }
    engine::log_info("friends", "room " + h->m_room.code + " open " +
                                    (h->m_enet ? "on port " + std::to_string(h->port()) : std::string("on the server")) + " for " +
                                    std::to_string(h->m_options.seats) + " seats");
    return h;
}

RoomHost::~RoomHost() {
    if (m_net) close(N_("The host closed the room"));
}

// Counts devices with at least one seat, connected or not. A device that drops before the match is
// erased and no longer counts; one that drops during it stays.
int RoomHost::devices_sitting() const {
    int n = 0;
    for (const auto& [id, d] : m_devices) n += !d.seats.empty();
    return n;
}

bool RoomHost::start(std::string* why) {
    if (!m_net) {
        if (why) *why = N_("the room is closed");
        return false;
    }
    if (m_match) {
        if (why) *why = N_("the match has started");
        return false;
    }
    if (devices_sitting() < 2) {
        if (why) *why = N_("a friend's device must sit first");
        return false;
    }
    // Seats nobody took are the host's: every seat of the match is someone's.
    for (int seat : seats_in_turn_order(m_options.seats))
        if (device_of_seat(seat) == kNoDevice) m_devices[kHostDevice].seats.push_back(seat);
    m_match.emplace(m_options.seats);
    // The commitment to the chain goes out in Start, before the first roll, so the host's part of
    // every die is fixed before any share is known.
    m_chain.emplace(m_secrets.hash(), kChainLength);
    m_start.match_nonce = m_secrets.ticket();
    m_start.commitment = m_chain->commitment();
    m_start.chain_length = m_chain->length();
    m_start.seat_count = static_cast<std::uint8_t>(m_options.seats);
    // In tenths of a second, held between 1 and 60 seconds: 10 seconds gives 100, half a second
    // gives 10.
    m_start.turn_tenths = static_cast<std::uint16_t>(std::clamp(m_options.turn_seconds * 10, 10.0, 600.0));
    // Set before send_room(), so the devices' room state already says started when the Start
    // message follows it.
    m_room.started = true;
    send_room();
    send_all(m_start);
    m_timer = 0;
    m_timed_step = 0;
    engine::log_info("friends", "room " + m_room.code + ": the match starts");
    return true;
}

// [SECTION] devices coming and going

RoomHost::Device* RoomHost::device_of_peer(PeerId peer) {
    // A dropped device keeps its old peer number, so only connected ones may match. The host is
    // skipped because its peer is just the default 0, which could equal a real peer's number.
    for (auto& [id, d] : m_devices)
        if (d.connected && d.peer == peer && id != kHostDevice) return &d;
    return nullptr;
}

// The pointer leads into the map: adding devices leaves it valid, erasing that device does not.
RoomHost::Device* RoomHost::device(std::uint8_t id) {
    auto it = m_devices.find(id);
    return it == m_devices.end() ? nullptr : &it->second;
}

bool RoomHost::device_holds(const Device& d, int seat) const {
    return std::find(d.seats.begin(), d.seats.end(), seat) != d.seats.end();
}

bool RoomHost::holds(int seat) const { return device_holds(m_devices.at(kHostDevice), seat); }

std::uint8_t RoomHost::device_of_seat(int seat) const {
    for (const auto& [id, d] : m_devices)
        if (device_holds(d, seat)) return id;
    return kNoDevice;
}

// Touches no device. If the peer was seated, its entry is dealt with by on_gone() when the
// Disconnected event arrives.
void RoomHost::refuse(PeerId peer, const std::string& why) {
    send(peer, Refused{why});
    m_net->disconnect(peer, engine::net::Link::Leave::Graceful);
}

// A hello has three outcomes: a device with a ticket gets its old place back, before or during the
// match; a new device gets free seats, but only before the match; anyone else is refused with a
// reason.
void RoomHost::on_hello(PeerId peer, const Hello& h) {
    if (device_of_peer(peer)) {
        engine::log_warning("friends", "a seated device said hello again: ignored");
        return;
    }
    const bool comes_back = h.ticket != Ticket{};
    if (comes_back) {
        for (auto& [id, d] : m_devices) {
            // The host's entry and devices whose hold has run out carry an empty ticket. They
            // cannot match here, because this loop runs only for a hello whose ticket is not
            // empty.
            if (id == kHostDevice || d.ticket != h.ticket) continue;
            // The ticket is this device's own: a link it still seems to hold is a dead one (the
            // device restarted before the host noticed), and the new link takes its place.
            if (d.connected) m_net->disconnect(d.peer, engine::net::Link::Leave::Now);
            // From here device_of_peer() no longer finds the old link, so its late Disconnected
            // event does nothing in on_gone() and the device stays connected.
            d.peer = peer;
            d.connected = true;
            d.dropped_for = 0;
            send(peer, Welcome{d.id, d.ticket, m_room.code});
            send_room();
            if (m_match) {
                // A copy, so the replay count never gets into m_start, which later returning
                // devices are served from.
                Start again = m_start;
                // Tells the device how many of the messages that follow are history: after 37
                // inputs it says 37, and the 37 logged messages come next in their first order.
                again.replayed = static_cast<std::uint32_t>(m_log.size());
                send(peer, again);
                for (const Message& m : m_log) send(peer, m);
            }
            m_notices.push_back({RoomNotice::Kind::Back, engine::format(engine::tr("{name} is back"), {{"name", d.name}})});
            engine::log_info("friends", "device " + std::to_string(d.id) + " (" + d.name + ") is back for " + seat_names(d.seats));
            return;
        }
        refuse(peer, N_("That seat is no longer held for this device"));
        return;
    }
    if (m_match) {
        refuse(peer, N_("The match has already started"));
        return;
    }
    std::vector<int> free;
    for (int seat : seats_in_turn_order(m_options.seats))
        if (device_of_seat(seat) == kNoDevice) free.push_back(seat);
    // Takes the lowest unused id, so the id of a device that left before the match is given out
    // again: with 2 and 4 in use the next is 3.
    std::uint8_t id = kHostDevice + 1;
    while (id <= kMaxDevice && m_devices.count(id)) ++id;
    // Checked before m_devices[id] below, which would create an entry even for a refused device.
    if (free.empty() || id > kMaxDevice) {
        refuse(peer, N_("The room is full"));
        return;
    }
    Device& d = m_devices[id];
    d.id = id;
    d.peer = peer;
    d.name = h.name;
    d.avatar = h.avatar;
    d.ticket = m_secrets.ticket();
    d.connected = true;
    // Gives what was asked or what is free, whichever is less: a device that wants 2 when 1 is
    // left sits on 1.
    for (std::size_t i = 0; i < free.size() && i < h.seats_wanted; ++i) d.seats.push_back(free[i]);
    send(peer, Welcome{id, d.ticket, m_room.code});
    send_room();
    m_notices.push_back({RoomNotice::Kind::Joined, engine::format(engine::tr("{name} sits as {seats}"), {{"name", d.name}, {"seats", shown_seat_names(d.seats)}})});
    engine::log_info("friends", "device " + std::to_string(id) + " (" + d.name + ") sits as " + seat_names(d.seats));
}

void RoomHost::on_gone(PeerId peer) {
    // Null for a link that never got past hello, was refused, or was replaced when its device came
    // back.
    Device* d = device_of_peer(peer);
    if (!d) return;
    d->connected = false;
    d->dropped_for = 0;
    if (!m_match) {
        // Before the match a seat is simply given up.
        m_notices.push_back({RoomNotice::Kind::Left, engine::format(engine::tr("{name} left the room"), {{"name", d->name}})});
        engine::log_info("friends", "device " + std::to_string(d->id) + " left the room");
        // d dangles after this, so the notice and the log line are made first; send_room() below
        // works from the map alone.
        m_devices.erase(d->id);
    } else {
        m_notices.push_back({RoomNotice::Kind::Dropped, engine::format(engine::tr("{name} dropped: auto-play plays {seats}"),
                                                                      {{"name", d->name}, {"seats", shown_seat_names(d->seats)}})});
        engine::log_info("friends", "device " + std::to_string(d->id) + " (" + d->name + ") dropped; its seats are auto-played");
        // The witness's share will not come now. Marking the wait as used up makes the next check
        // in tick() finish the roll with the host's own share instead of waiting the full time.
        if (m_pending && m_pending->witness == d->id) m_pending->waited = kShareWaitSeconds;
    }
    send_room();
}

// Checks run from the outside in: the bytes must decode, the peer must have said hello, then each
// kind of message is held against the seats of the sender and the state of the match. Just the
// asks that pass reach the match.
void RoomHost::on_message(PeerId peer, const std::vector<std::uint8_t>& bytes) {
    Decoded decoded = decode(bytes);
    Device* from = device_of_peer(peer);
    const std::string who = from ? "device " + std::to_string(from->id) + " (" + from->name + ")" : "a device not seated";
    if (!decoded.message) {
        engine::log_warning("friends", who + " sent a message that does not read: " + decoded.error);
        // A version error ends the link of any sender, with the decoder's text. Other unreadable
        // bytes cost a stranger its link, while a seated device is only logged and keeps its
        // place.
        if (decoded.version || !from) refuse(peer, decoded.version ? decoded.error : N_("That is not a message of this game"));
        return;
    }
    const Message& m = *decoded.message;
    if (const auto* hello = std::get_if<Hello>(&m)) {
        on_hello(peer, *hello);
        return;
    }
    if (!from) {
        engine::log_warning("friends", who + " spoke before saying hello: refused");
        refuse(peer, N_("Say hello first"));
        return;
    }
    auto refused = [&](const std::string& what) { engine::log_warning("friends", who + " " + what + ": refused"); };
    if (const auto* ask = std::get_if<RollAsk>(&m)) {
        if (!device_holds(*from, ask->seat)) return refused(std::string("asked to roll for ") + colour_of_seat(ask->seat) + ", a seat it does not hold");
        // An ask for another step is late (the match moved on, the timer played): dropped quietly.
        if (!m_match || ask->step != m_match->step() || m_pending) return;
        if (m_match->current_seat() != ask->seat || m_match->phase() != Phase::Roll)
            return refused(std::string("asked to roll out of turn for ") + colour_of_seat(ask->seat));
        // The ask already brings the device's own share, so no witness is needed and the roll
        // finishes at once.
        finish_roll(ask->seat, ask->share, from->id, false);
        return;
    }
    if (const auto* ask = std::get_if<MoveAsk>(&m)) {
        if (!device_holds(*from, ask->seat)) return refused(std::string("asked to move for ") + colour_of_seat(ask->seat) + ", a seat it does not hold");
        if (!m_match || ask->step != m_match->step()) return;
        InputResult r = m_match->move(ask->seat, ask->token);
        if (!r.taken) return refused("asked a move the match does not allow (" + r.refusal + ")");
        take(std::move(r), Moved{ask->step, ask->seat, ask->token, false});
        return;
    }
    if (const auto* give = std::get_if<ShareGive>(&m)) {
        // Both the witness and the roll number must fit, so a share that comes after the wait ran
        // out is not taken for a later roll.
        if (!m_pending || m_pending->witness != from->id || give->roll != m_pending->roll) return refused("gave a share nobody asked for");
        // Copied first because reset() destroys the value, and cleared before the roll goes on,
        // since a pending roll blocks every further roll.
        PendingRoll p = *m_pending;
        m_pending.reset();
        finish_roll(p.seat, give->share, from->id, p.automatic);
        return;
    }
    if (const auto* e = std::get_if<Emoji>(&m)) {
        if (!device_holds(*from, e->seat)) return refused("sent an emoji for a seat it does not hold");
        // Each is passed on to every device: a device that sends too many in a row has the rest
        // dropped, so it cannot make the host flood the others.
        if (m_clock - from->emoji_window >= kEmojiWindowSeconds) {
            // A window opens with the first emoji after the last one lapsed. Opened at clock 10,
            // it lets six through until 12; the seventh is logged and the rest are dropped
            // silently.
            from->emoji_window = m_clock;
            from->emoji_sent = 0;
        }
        if (++from->emoji_sent > kEmojiPerWindow) {
            if (from->emoji_sent == kEmojiPerWindow + 1) engine::log_warning("friends", who + " sends emoji faster than they are passed on: dropped");
            return;
        }
        send_all(*e);
        m_emoji.push_back(*e);
        return;
    }
    if (std::holds_alternative<Goodbye>(m)) {
        // The seats are not released here but in on_gone(), once the link reports that it has
        // ended.
        m_net->disconnect(peer, engine::net::Link::Leave::Graceful);
        return;
    }
    refused("sent a message only the host sends");
}

// [SECTION] the match's inputs

bool RoomHost::roll(int seat) {
    if (!m_net || !m_match || !holds(seat) || m_pending || m_match->current_seat() != seat || m_match->phase() != Phase::Roll) return false;
    begin_roll(seat, false);
    return true;
}

bool RoomHost::move(int seat, int token) {
    if (!m_net || !m_match || !holds(seat) || m_pending) return false;
    // Read before the move, which takes the match on: Moved has to name the step the move was made
    // at.
    const std::uint32_t step = m_match->step();
    InputResult r = m_match->move(seat, token);
    if (!r.taken) return false;
    take(std::move(r), Moved{step, static_cast<std::uint8_t>(seat), static_cast<std::uint8_t>(token), false});
    return true;
}

void RoomHost::send_emoji(int seat, int emoji) {
    if (!holds(seat) || emoji < 0 || emoji >= kEmojiCount) return;
    Emoji e{static_cast<std::uint8_t>(seat), static_cast<std::uint8_t>(emoji)};
    send_all(e);
    m_emoji.push_back(e);
}

// The connected device with the lowest id, since the map is walked in id order; nothing when the
// host is alone.
std::optional<std::uint8_t> RoomHost::witness() const {
    for (const auto& [id, d] : m_devices)
        if (id != kHostDevice && d.connected) return id;
    return std::nullopt;
}

void RoomHost::begin_roll(int seat, bool automatic) {
    // A roll the host makes mixes in the fresh share of another device, which does not know the
    // chain; with nobody connected the host's own share stands in.
    std::optional<std::uint8_t> w = witness();
    if (!w) {
        finish_roll(seat, m_secrets.hash(), kHostDevice, automatic);
        return;
    }
    // rolls() cannot advance while this is set, because other ways to a roll check m_pending
    // first. The number stored here is therefore the one finish_roll() uses and the one the
    // witness must send back.
    m_pending = PendingRoll{m_match->rolls(), seat, automatic, *w};
    send(m_devices.at(*w).peer, ShareAsk{m_match->rolls()});
}

// The one place where a die is made. It is drawn from the match nonce, the roll's number, the
// chain's value for that number and one device's share; `from` records whose share it was.
void RoomHost::finish_roll(int seat, const Hash& share, std::uint8_t from, bool automatic) {
    const std::uint32_t index = m_match->rolls();
    // Empty once the chain has no value left for this roll; the room then closes, as no further
    // die could be checked.
    std::optional<Hash> value = m_chain->value_for(index);
    if (!value) {
        close(N_("The match ran out of checked dice"));
        return;
    }
    const int die = draw_die(m_start.match_nonce, index, *value, share);
    const std::uint32_t step = m_match->step();
    InputResult r = m_match->roll(seat, die);
    if (!r.taken) return;
    // Carries the chain value and the share beside the die, which with the nonce from Start are
    // all that draw_die() took, so a device can work the die out again.
    take(std::move(r), Rolled{step, static_cast<std::uint8_t>(seat), index, *value, share, from, static_cast<std::uint8_t>(die), automatic});
}

// Every input the match accepts ends here exactly once: its events go to the host's screen, the
// message to the log and to all connected devices. An input that skipped the log would be absent
// from the replay of a returning device.
void RoomHost::take(InputResult r, const Message& told) {
    m_events.insert(m_events.end(), r.events.begin(), r.events.end());
    m_log.push_back(told);
    send_all(told);
    if (m_match->over()) engine::log_info("friends", std::string("room ") + m_room.code + ": " + colour_of_seat(m_match->winner()) + " wins");
}

// [SECTION] time

double RoomHost::turn_left() const { return std::max(0.0, m_options.turn_seconds - m_timer); }

// Plays one input for the seat in turn. A negative choice means a roll is due, otherwise it is the
// token to move. tick() calls it only while the match runs and no roll is pending.
void RoomHost::auto_play() {
    const int seat = m_match->current_seat();
    const int choice = m_match->auto_choice();
    if (choice < 0) {
        begin_roll(seat, true);
        return;
    }
    const std::uint32_t step = m_match->step();
    InputResult r = m_match->move(seat, choice);
    if (r.taken) take(std::move(r), Moved{step, static_cast<std::uint8_t>(seat), static_cast<std::uint8_t>(choice), true});
}

void RoomHost::tick(double dt) {
    // Network events come first, so an input that arrived in time counts before the timers below
    // can play in its place.
    if (!m_net) return;
    m_clock += dt;
    for (engine::net::Event& e : m_net->poll(0)) {
        switch (e.kind) {
            // A connection alone adds no device; that waits for its Hello.
            case engine::net::Event::Kind::Connected: m_net->set_peer_timeout(e.peer, 3000, 8000); break;
            case engine::net::Event::Kind::Received: on_message(e.peer, e.data); break;
            case engine::net::Event::Kind::Disconnected: on_gone(e.peer); break;
        }
    }
    // Refreshed after the events and before serving, so answers describe the room as it now
    // stands.
    if (m_beacon || m_advert) advertise();
    if (m_beacon) m_beacon->serve();
    if (m_advert) m_advert->serve();
    for (auto& [id, d] : m_devices)
        if (!d.connected && id != kHostDevice) d.dropped_for += dt;
    // A ticket is held for five minutes after the drop; then the seat stays with auto-play.
    for (auto& [id, d] : m_devices)
        if (!d.connected && id != kHostDevice && d.dropped_for >= kRejoinSeconds && d.ticket != Ticket{}) {
            // With the ticket emptied, a later hello that shows it is refused, and this branch
            // logs just once. The entry itself stays, so its seats keep an owner.
            d.ticket = {};
            engine::log_info("friends", "device " + std::to_string(id) + " did not come back within five minutes");
        }

    if (m_match && !m_match->over()) {
        // Any input that moves the match to another step restarts the timer, whoever made it.
        if (m_timed_step != m_match->step()) {
            m_timed_step = m_match->step();
            m_timer = 0;
        }
        m_timer += dt;
        // While a share is awaited auto-play holds off, so one turn cannot start two rolls.
        if (m_pending) {
            m_pending->waited += dt;
            if (m_pending->waited >= kShareWaitSeconds) {
                PendingRoll p = *m_pending;
                m_pending.reset();
                engine::log_info("friends", "no share came from device " + std::to_string(p.witness) + ": the host's own stands in");
                finish_roll(p.seat, m_secrets.hash(), kHostDevice, p.automatic);
            }
        } else {
            const std::uint8_t owner = device_of_seat(m_match->current_seat());
            const Device* d = device(owner);
            // With the default times an absent device's seat is played after 10 seconds, the
            // host's own after 10 and a connected device's after 12.
            double limit = m_options.turn_seconds;
            if (owner == kHostDevice) limit = m_options.local_auto_seconds;
            else if (d && d->connected) limit += kGraceSeconds;
            if (m_timer >= limit) auto_play();
        }
    }
    // Runs down before the match too, so the first Presence leaves on the first tick after the
    // start.
    m_presence_wait -= dt;
    if (m_match && m_presence_wait <= 0) {
        m_presence_wait = kPresenceSeconds;
        Presence p;
        for (int seat = 0; seat < kSeats; ++seat) {
            const Device* d = device(device_of_seat(seat));
            // One bit for each seat whose device is connected: seats 0 and 2 give 1 + 4 = 5.
            if (d && d->connected) p.connected_mask = static_cast<std::uint8_t>(p.connected_mask | (1 << seat));
        }
        p.step = m_match->step();
        p.tenths_left = static_cast<std::uint16_t>(std::min(600.0, turn_left() * 10));
        // A lost Presence needs no resending, as a fresh one follows a moment later.
        send_all(p, Channel::Unreliable);
    }
}

// Goes in stages: the Closing message, graceful goodbyes, a short time for them to leave, then a
// hard cut. Does nothing on a closed room, so the destructor may follow an earlier call. The room
// state and the match stay readable afterwards.
void RoomHost::close(const std::string& why) {
    if (!m_net) return;
    send_all(Closing{CloseReason::HostLeft, why});
    m_net->flush();
    for (const auto& [id, d] : m_devices)
        if (id != kHostDevice && d.connected) m_net->disconnect(d.peer, engine::net::Link::Leave::Graceful, kClosedByHost);
    // A tenth of a second of services, so the goodbyes leave before the socket closes; a device
    // that has not taken the Closing yet still learns why from the code its link ends with.
    for (int i = 0; i < 10; ++i) m_net->poll(10);
    // Events polled above are thrown away, so on_gone() has not run and this reaches the same
    // devices as the first loop.
    for (const auto& [id, d] : m_devices)
        if (id != kHostDevice && d.connected) m_net->disconnect(d.peer, engine::net::Link::Leave::Now, kClosedByHost);
    m_net->flush();
    // Saved before the link goes, so bytes_sent() still answers on a closed room.
    m_sent_at_close = m_net->bytes_sent();
    m_net.reset();
    m_enet = nullptr;
    m_beacon.reset();
    m_advert.reset();
}

// This and the two below hand over the list and leave an empty one, so each entry is delivered
// once.
std::vector<MatchEvent> RoomHost::take_events() { return std::exchange(m_events, {}); }
std::vector<RoomNotice> RoomHost::take_notices() { return std::exchange(m_notices, {}); }
std::vector<Emoji> RoomHost::take_emoji() { return std::exchange(m_emoji, {}); }

// [SECTION] sending

void RoomHost::send(PeerId peer, const Message& m) {
    if (!m_net) return;
    const std::vector<std::uint8_t> bytes = encode(m);
    m_net->send(peer, Channel::Reliable, bytes);
}

// Encodes once for all receivers. Devices that are away get nothing; they catch up from m_log when
// they return.
void RoomHost::send_all(const Message& m, Channel channel) {
    if (!m_net) return;
    const std::vector<std::uint8_t> bytes = encode(m);
    for (const auto& [id, d] : m_devices)
        if (id != kHostDevice && d.connected) m_net->send(d.peer, channel, bytes);
}

// Rebuilds the seat table from m_devices, which is the source, and sends it. Call it after any
// change to a device's seats or connection, or the devices and room_ad() go on with the old table.
void RoomHost::send_room() {
    for (int seat = 0; seat < kSeats; ++seat) {
        RoomSeat& s = m_room.seats[static_cast<std::size_t>(seat)];
        // Clears the seat first, so one whose device has left does not keep the old name.
        s = {};
        if (const Device* d = device(device_of_seat(seat))) s = {d->id, d->name, d->avatar, d->connected};
    }
    if (m_net) send_all(m_room);
}

RoomAd RoomHost::room_ad() const {
    int taken = 0;
    for (const RoomSeat& s : m_room.seats) taken += s.device != kNoDevice;
    return {m_room.code, port(), m_devices.at(kHostDevice).name, m_devices.at(kHostDevice).avatar, m_room.seat_count,
            static_cast<std::uint8_t>(taken), m_room.started};
}

void RoomHost::advertise() {
    const RoomAd ad = room_ad();
    if (m_beacon) m_beacon->set_payload(encode(ad));
    if (m_advert) m_advert->set_txt(room_ad_txt(ad));
}

}  // namespace game::friends
