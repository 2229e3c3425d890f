// Sections: joining, the host's messages, the checks of a roll, this device's asks, time.
#include "game/friends/room_guest.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/i18n.hpp"
#include "engine/core/log.hpp"
#include "game/match/match_common.hpp"

namespace game::friends {

using engine::net::Channel;

// [SECTION] joining

namespace {

// Only a plain ASCII first letter is raised: an empty text, or one that starts with any other
// byte, comes back as it was.
std::string capitalised(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

}  // namespace

// Null, with the reason in `error`, when no link can be opened. A returned guest is still Joining:
// tick() has to run for the Hello to go out and the host's answer to be read.
std::unique_ptr<RoomGuest> RoomGuest::join(const GuestOptions& options, std::string* error) {
    std::unique_ptr<RoomGuest> g(new RoomGuest());
    g->m_options = options;
    // Brought into 1 to 3 whatever the caller asks: 0 becomes 1, and 4 becomes 3.
    g->m_options.seats_wanted = std::clamp<std::uint8_t>(options.seats_wanted, 1, 3);
    // The host's decode() turns down a Hello whose name or avatar is out of bounds, so bad values
    // give way to defaults before anything is sent.
    if (!valid_name(g->m_options.name)) g->m_options.name = "Friend";
    if (g->m_options.avatar >= kAvatarCount) g->m_options.avatar = 0;
    if (options.secret_seed) g->m_secrets = SecretSource(*options.secret_seed);
    if (!g->connect(error)) return nullptr;
    return g;
}

// Serves both the first join and each later try to come back. When the options carry a `link`
// function it makes the link and `host` is not used.
bool RoomGuest::connect(std::string* error) {
    // The old link's byte count goes with it, so it is added to the running total first;
    // bytes_sent() then covers every link of this guest.
    if (m_net) m_sent_before += m_net->bytes_sent();
    m_net.reset();  // a room's link leaves before the next one asks to come in
    m_net = m_options.link ? m_options.link(error) : engine::net::Transport::connect(m_options.host, error, 3000);
    return m_net != nullptr;
}

// Worked out from the latest RoomState at each call, in rising seat order; empty until the host
// has seated this device.
std::vector<int> RoomGuest::seats() const {
    std::vector<int> out;
    for (int s = 0; s < kSeats; ++s)
        if (holds(s)) out.push_back(s);
    return out;
}

bool RoomGuest::holds(int seat) const {
    // A free seat's device is kNoDevice, and so is m_device before the Welcome: without the first
    // test an unseated device would seem to hold every free seat. The range test guards the array
    // index.
    return m_device != kNoDevice && seat >= 0 && seat < kSeats && m_room.seats[static_cast<std::size_t>(seat)].device == m_device;
}

void RoomGuest::end(const std::string& why) {
    // The first reason stands: a later call neither replaces the message nor disconnects again.
    if (m_stage == Stage::Ended) return;
    m_stage = Stage::Ended;
    m_message = why;
    engine::log_warning("friends", "the match ends here: " + why);
    if (m_net) {
        m_net->disconnect(m_net->server(), engine::net::Link::Leave::Graceful);
        m_net->poll(10);
    }
}

void RoomGuest::leave() {
    if (m_stage == Stage::Ended) return;
    // Has to come before end(), which disconnects. Without a connection send() drops it, and the
    // room still ends here.
    send(Goodbye{});
    end(engine::tr("You left the room"));
}

// [SECTION] the host's messages

void RoomGuest::note_room(const RoomState& before, const RoomState& now) {
    // Works seat by seat, so a device that takes two seats in one update gives two notices.
    for (std::size_t s = 0; s < now.seats.size(); ++s) {
        const RoomSeat &a = before.seats[s], &b = now.seats[s];
        // A seat that has just become free gives no notice, and neither do this device's own
        // seats.
        if (b.device == kNoDevice || b.device == m_device) continue;
        // Tested first because a free seat normally counts as not connected too: a newcomer would
        // otherwise be announced as back.
        if (a.device == kNoDevice) m_notices.push_back({RoomNotice::Kind::Joined, engine::format(engine::tr("{name} sits as {seats}"), {{"name", b.name}, {"seats", match::colour_message(colour_of_seat(static_cast<int>(s))).str()}})});
        else if (a.connected && !b.connected) m_notices.push_back({RoomNotice::Kind::Dropped, engine::format(engine::tr("{name} dropped: auto-play plays {seats}"), {{"name", b.name}, {"seats", match::colour_message(colour_of_seat(static_cast<int>(s))).str()}})});
        else if (!a.connected && b.connected) m_notices.push_back({RoomNotice::Kind::Back, engine::format(engine::tr("{name} is back"), {{"name", b.name}})});
    }
}

void RoomGuest::on_message(const std::vector<std::uint8_t>& bytes, Channel channel) {
    Decoded d = decode(bytes);
    // The unreliable channel carries only presence, which may come late or not at all.
    if (channel == Channel::Unreliable && (!d.message || !std::holds_alternative<Presence>(*d.message))) return;
    if (!d.message) {
        // Set only when the sender speaks another version. Nothing it says can be read then, so
        // this ends the room at any stage, even before play.
        if (d.version) {
            end(d.error);
            return;
        }
        engine::log_warning("friends", "the host sent a message that does not read: " + d.error);
        // During play the lost message may have been a Rolled or a Moved, and this copy cannot go
        // on with a step missing. Before play the warning is enough.
        if (m_stage == Stage::Playing) end(engine::tr("The host sent something this device cannot read: the match ends"));
        return;
    }
    const Message& m = *d.message;
    if (const auto* w = std::get_if<Welcome>(&m)) {
        m_device = w->device;
        // Kept in the options because tick() builds each Hello from them: after a drop the next
        // Hello shows this ticket and asks for the same seats.
        m_options.ticket = w->ticket;
        // Set ahead of the first RoomState, whose code is compared with this one: when they agree,
        // those already sitting are announced as joined.
        m_room.code = w->code;
        // A Welcome after a comeback finds the stage at Playing and leaves it so.
        if (m_stage == Stage::Joining) m_stage = Stage::Seated;
        return;
    }
    if (const auto* r = std::get_if<Refused>(&m)) {
        // The host's reasons are English texts of the catalogs: shown in this device's language.
        end(r->reason.empty() ? engine::tr("The host refused this device") : engine::tr(r->reason.c_str()));
        return;
    }
    // Before the Welcome only a Welcome or a Refused has any effect. m_device is not cleared by a
    // drop, so this does not hold up a device that comes back.
    if (m_device == kNoDevice) {
        engine::log_warning("friends", "the host spoke before seating this device: ignored");
        return;
    }
    if (const auto* room = std::get_if<RoomState>(&m)) {
        // Copied before it is overwritten, since the notices come from comparing the two states.
        const RoomState before = m_room;
        m_room = *room;
        if (before.code == room->code) note_room(before, *room);
        return;
    }
    if (const auto* s = std::get_if<Start>(&m)) {
        // The match from its start: a device that comes back replays it all.
        m_start = *s;
        // The match and the chain check start over together, as the replay begins again at the
        // first step. m_shares is left alone: a share given before the drop can still be checked
        // when its roll arrives.
        m_match.emplace(s->seat_count);
        m_check = ChainCheck(s->commitment, s->chain_length);
        // An ask sent before the drop may never have arrived; if it were still noted, roll() and
        // move() would refuse to ask again at that step.
        m_asked_step.reset();
        m_stage = Stage::Playing;
        m_restart = true;
        // Events not yet taken belong to the copy just replaced, and the replay produces them
        // anew.
        m_events.clear();
        return;
    }
    if (const auto* r = std::get_if<Rolled>(&m)) return on_rolled(*r);
    if (const auto* mv = std::get_if<Moved>(&m)) return on_moved(*mv);
    if (const auto* ask = std::get_if<ShareAsk>(&m)) {
        const Hash share = share_for(ask->roll);
        // From here on_rolled() accepts this roll only with this device's share. Rolls asked for
        // through roll() are not marked.
        m_witnessed[ask->roll] = true;
        send(ShareGive{ask->roll, share});
        return;
    }
    if (const auto* p = std::get_if<Presence>(&m)) {
        // A late Presence may tell of an earlier turn, so its timer counts only when its step is
        // this copy's step; otherwise just the connected seats are taken.
        if (m_match && p->step == m_match->step()) m_presence = *p;
        else m_presence.connected_mask = p->connected_mask;
        return;
    }
    if (const auto* e = std::get_if<Emoji>(&m)) {
        m_emoji.push_back(*e);
        return;
    }
    if (const auto* c = std::get_if<Closing>(&m)) {
        end(c->text.empty() ? engine::tr("The host closed the room") : engine::tr(c->text.c_str()));
        return;
    }
    engine::log_warning("friends", "the host sent a message only a device sends: ignored");
}

// [SECTION] the checks of a roll

void RoomGuest::on_rolled(const Rolled& r) {
    if (!m_match) return end(engine::tr("The host rolled before the match started: the match ends"));
    const std::string seat = match::colour_message(colour_of_seat(r.seat)).str();
    auto ends = [&](const char* text) { return end(engine::format(engine::tr(text), {{"seat", seat}})); };
    // A step other than this copy's own means a message is missing, repeated or early. All the
    // checks come before the match takes the roll, so a failed one leaves the match as it was.
    if (r.step != m_match->step()) return ends(N_("The roll of {seat} came out of order: the match ends"));
    if (!m_check.accept(r.roll, r.chain))
        return ends(N_("The roll of {seat} does not check against the dice the host committed to: the match ends"));
    if (draw_die(m_start.match_nonce, r.roll, r.chain, r.share) != r.value)
        return ends(N_("The roll of {seat} is not the die its values give: the match ends"));
    if (r.share_from == m_device) {
        // A share given before this device came back is not known here any more; every later one is.
        auto mine = m_shares.find(r.roll);
        // With 12 steps replayed, a share unknown here passes at steps 0 to 11 and ends the match
        // from step 12 on. A share that is known has to be equal even during the replay.
        const bool replayed = m_match->step() < m_start.replayed;
        if (mine == m_shares.end() ? !replayed : mine->second != r.share)
            return ends(N_("The roll of {seat} was not made with this device's share: the match ends"));
    }
    // A share the host asked of this device must be the one the roll mixes: a host that asked and
    // then rolled with another could pick whichever die it liked better.
    if (m_witnessed.count(r.roll) && r.share_from != m_device)
        return ends(N_("The roll of {seat} was made without the share the host asked this device for: the match ends"));
    // upper_bound() makes the erase include this roll: with shares for 3, 4 and 6, accepting roll
    // 4 drops 3 and 4 and keeps 6.
    m_shares.erase(m_shares.begin(), m_shares.upper_bound(r.roll));
    m_witnessed.erase(m_witnessed.begin(), m_witnessed.upper_bound(r.roll));
    // The match has the last word: true dice are still turned down when its rules do not allow
    // this seat to roll now.
    InputResult taken = m_match->roll(r.seat, r.value);
    if (!taken.taken)
        return end(engine::format(engine::tr("The roll of {seat} is one the match does not allow ({why}): the match ends"),
                                  {{"seat", seat}, {"why", taken.refusal}}));
    m_events.insert(m_events.end(), taken.events.begin(), taken.events.end());
}

void RoomGuest::on_moved(const Moved& mv) {
    if (!m_match) return end(engine::tr("The host moved before the match started: the match ends"));
    // A move carries no chance, so its place in the order and the match's own rules are all there
    // is to check.
    if (mv.step != m_match->step()) return end(engine::tr("A move came out of order: the match ends"));
    InputResult taken = m_match->move(mv.seat, mv.token);
    if (!taken.taken)
        return end(engine::format(engine::tr("The host sent a move the match does not allow ({why}): the match ends"), {{"why", taken.refusal}}));
    m_events.insert(m_events.end(), taken.events.begin(), taken.events.end());
}

// [SECTION] this device's asks

Hash RoomGuest::share_for(std::uint32_t roll) {
    // One share a roll: asked again (after coming back, before the host's replay has shown the
    // roll made), the device gives the same one, so a roll the host made from the first still
    // checks, and a host never has two of this device's shares to choose from for one roll.
    auto known = m_shares.find(roll);
    if (known != m_shares.end()) return known->second;
    const Hash share = m_secrets.hash();
    // Remembered so that on_rolled() can compare it with the share the host says it used.
    m_shares[roll] = share;
    return share;
}

// With `replayed` at 12 this holds at steps 0 to 11 and ends at step 12; with 0, as in a new
// match, it is false at once.
bool RoomGuest::catching_up() const { return m_match && m_match->step() < m_start.replayed; }

// True means only that the ask was sent. The local match does not change until the host's Rolled
// has come back and passed its checks.
bool RoomGuest::roll(int seat) {
    // Not while a comeback's replay is still coming in: the match here is behind the host's.
    if (m_stage != Stage::Playing || !m_connected || !m_match || !holds(seat) || catching_up()) return false;
    // One ask a step: m_asked_step is empty or holds the last step asked at, so a second press
    // before the host answers does nothing.
    if (m_match->current_seat() != seat || m_match->phase() != Phase::Roll || m_asked_step == m_match->step()) return false;
    // rolls() serves as the coming roll's index, the key under which on_rolled() looks the share
    // up.
    const Hash share = share_for(m_match->rolls());
    m_asked_step = m_match->step();
    send(RollAsk{m_match->step(), static_cast<std::uint8_t>(seat), share});
    return true;
}

bool RoomGuest::move(int seat, int token) {
    if (m_stage != Stage::Playing || !m_connected || !m_match || !holds(seat) || catching_up()) return false;
    if (m_match->current_seat() != seat || m_asked_step == m_match->step()) return false;
    std::vector<int> lit = m_match->movable_tokens();
    // Also what makes the cast below sound: a negative or too large token is not in the list. With
    // no movable token every move is refused.
    if (std::find(lit.begin(), lit.end(), token) == lit.end()) return false;
    m_asked_step = m_match->step();
    send(MoveAsk{m_match->step(), static_cast<std::uint8_t>(seat), static_cast<std::uint8_t>(token)});
    return true;
}

void RoomGuest::send_emoji(int seat, int emoji) {
    if (!holds(seat) || emoji < 0 || emoji >= kEmojiCount) return;
    // Not added to m_emoji here: take_emoji() yields only those the host sends.
    send(Emoji{static_cast<std::uint8_t>(seat), static_cast<std::uint8_t>(emoji)});
}

void RoomGuest::send(const Message& m) {
    // Without a connection the message is dropped and the caller is not told, which is why roll()
    // and move() test m_connected before they note the step as asked.
    if (m_net && m_connected) m_net->send(m_net->server(), Channel::Reliable, encode(m));
}

// [SECTION] time

void RoomGuest::tick(double dt) {
    if (!m_net) return;
    for (engine::net::Event& e : m_net->poll(0)) {
        // A message handled earlier in this batch may have ended the room; the events after it
        // must not touch it any more.
        if (m_stage == Stage::Ended) break;
        switch (e.kind) {
            case engine::net::Event::Kind::Connected:
                // Set before the Hello, which send() would otherwise drop.
                m_connected = true;
                m_reconnect_for = 0;
                m_net->set_peer_timeout(e.peer, 3000, 8000);
                send(Hello{m_options.name, m_options.avatar, m_options.seats_wanted, m_options.ticket});
                break;
            case engine::net::Event::Kind::Received:
                on_message(e.data, e.channel);
                break;
            case engine::net::Event::Kind::Disconnected: {
                const bool was = m_connected;
                m_connected = false;
                // A deliberate close by the host ends things at once, even in the middle of a
                // match: no try to come back.
                if (e.code == kClosedByHost) {
                    end(engine::tr("The host closed the room"));
                } else if (m_stage == Stage::Playing && m_match && !m_match->over()) {
                    // A failed try to come back also arrives as Disconnected, but with `was`
                    // false, so the player gets one notice for each break.
                    if (was) {
                        engine::log_info("friends", "the link to the host broke: trying to come back");
                        m_notices.push_back({RoomNotice::Kind::Dropped, engine::tr("The link to the host broke: coming back...")});
                    }
                    m_retry_wait = 0.5;
                } else if (m_stage != Stage::Ended) {
                    // Read for a device still joining: the link's own refusal is shown first, and
                    // the "no room answers" texts are for when it gave none.
                    const std::string refusal = m_net->refusal();
                    if (m_stage != Stage::Joining) end(engine::tr("The host left the room"));
                    else if (!refusal.empty()) end(capitalised(refusal));  // the link's own words, in the player's language
                    else if (m_options.where.empty()) end(engine::format(engine::tr("No room answers at {address}"), {{"address", m_options.host.text()}}));
                    else end(engine::format(engine::tr("No room answers {where}"), {{"where", m_options.where}}));
                }
                break;
            }
        }
    }
    if (m_stage == Stage::Ended) return;
    if (!m_connected && m_stage == Stage::Playing) {
        m_reconnect_for += dt;
        // The count goes back to zero only on Connected, so tries that fail do not win more time.
        if (m_reconnect_for >= kReconnectSeconds) {
            end(engine::tr("The host left the match"));
            return;
        }
        // Above zero means a try is due. Once it has run out nothing more is tried until another
        // Disconnected sets it again, so tries do not overlap.
        if (m_retry_wait > 0) {
            m_retry_wait -= dt;
            if (m_retry_wait <= 0) {
                std::string why;
                if (!connect(&why)) engine::log_warning("friends", "cannot reach the host: " + why);
            }
        }
        return;
    }
    // This device's own auto-play, for its own seats, after an idle turn.
    if (m_match && !m_match->over() && holds(m_match->current_seat())) {
        // The idle time counts for one step only: when the match moves on, it starts again from
        // zero.
        if (m_idle_step != m_match->step()) {
            m_idle_step = m_match->step();
            m_idle = 0;
        }
        m_idle += dt;
        if (m_idle >= m_options.local_auto_seconds && m_asked_step != m_match->step()) {
            const int seat = m_match->current_seat(), choice = m_match->auto_choice();
            // A negative choice stands for rolling, any other is the token to move. If the ask is
            // refused, as during a replay, no step is noted and the next tick tries again.
            if (choice < 0) roll(seat);
            else move(seat, choice);
        }
    }
}

// The take functions hand over what has gathered and leave it empty, so each item is seen once.
std::vector<MatchEvent> RoomGuest::take_events() { return std::exchange(m_events, {}); }
std::vector<RoomNotice> RoomGuest::take_notices() { return std::exchange(m_notices, {}); }
std::vector<Emoji> RoomGuest::take_emoji() { return std::exchange(m_emoji, {}); }
bool RoomGuest::take_restart() { return std::exchange(m_restart, false); }
std::uint64_t RoomGuest::bytes_sent() const { return m_sent_before + (m_net ? m_net->bytes_sent() : 0); }

}  // namespace game::friends
