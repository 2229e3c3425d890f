/*
 * Turns the match's messages into bytes and back, and a room's advert into text entries and back.
 * encode writes a four-byte header (two fixed bytes, the version, the variant's index) and the
 * matching put appends the fields; decode checks the header, picks the get by that index and hands
 * out a message only when the fields passed and no bytes remain. The bytes carry no field names,
 * so each put and get pair must keep the same order and widths. The advert's text entries have
 * their own parser, which applies the same limits.
 */
#include "game/friends/protocol.hpp"

#include <cstring>

#include "engine/core/i18n.hpp"
#include "engine/gfx/utf8.hpp"

namespace game::friends {

namespace {

constexpr std::uint8_t kMagic0 = 'Z', kMagic1 = 'L';

// [SECTION] writing

class Writer {
public:
    // The writer checks no ranges; limits are enforced by the reading side, so an out-of-range
    // field is sent and then refused there.
    void u8(std::uint8_t v) { m_out.push_back(v); }
    void boolean(bool v) { u8(v ? 1 : 0); }
    // Low byte first on any machine: 600 (0x0258) is written as 58 02.
    void u16(std::uint16_t v) {
        u8(static_cast<std::uint8_t>(v));
        u8(static_cast<std::uint8_t>(v >> 8));
    }
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) u8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    // No length is written, since the reader knows N from the field's type. Changing an array's
    // size therefore changes the format.
    template <std::size_t N>
    void bytes(const std::array<std::uint8_t, N>& a) {
        m_out.insert(m_out.end(), a.begin(), a.end());
    }
    void text(const std::string& s) {
        // The length has to fit in one byte, so a longer text is cut at 255 bytes, even in the
        // middle of a character.
        const std::size_t n = std::min<std::size_t>(s.size(), 255);
        u8(static_cast<std::uint8_t>(n));
        m_out.insert(m_out.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
    }
    // Moves the buffer out, so it is the last call on a writer.
    std::vector<std::uint8_t> take() { return std::move(m_out); }

private:
    std::vector<std::uint8_t> m_out;
};

// [SECTION] reading: every read checks that the bytes are there; the first failure sticks.

class Reader {
public:
    // Views the caller's bytes without copying them; they must outlive the reader.
    explicit Reader(std::span<const std::uint8_t> in) : m_in(in) {}
    bool ok() const { return m_error.empty(); }
    const std::string& error() const { return m_error; }
    void fail(const std::string& why) {
        // After a failed read the later ones return zeros, and range checks on those would
        // complain about the wrong field. Keeping the first reason names the real cause.
        if (m_error.empty()) m_error = why;
    }
    bool at_end() const { return m_at == m_in.size(); }

    std::uint8_t u8(const char* what) {
        if (!need(1, what)) return 0;
        return m_in[m_at++];
    }
    bool boolean(const char* what) {
        std::uint8_t v = u8(what);
        // Refusing 2 to 255 leaves one encoding for each truth value.
        if (v > 1) fail(std::string(what) + " must be 0 or 1");
        return v == 1;
    }
    std::uint16_t u16(const char* what) {
        if (!need(2, what)) return 0;
        // The inverse of Writer::u16: 58 02 gives 0x58 | 0x0200 = 600.
        std::uint16_t v = static_cast<std::uint16_t>(m_in[m_at] | (m_in[m_at + 1] << 8));
        m_at += 2;
        return v;
    }
    std::uint32_t u32(const char* what) {
        if (!need(4, what)) return 0;
        std::uint32_t v = 0;
        // Widened before the shift: a byte would promote to signed int, which a shift by 24 could
        // overflow.
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(m_in[m_at + static_cast<std::size_t>(i)]) << (8 * i);
        m_at += 4;
        return v;
    }
    template <std::size_t N>
    void bytes(std::array<std::uint8_t, N>& a, const char* what) {
        // On failure the array keeps what it held, so its contents mean nothing unless ok() holds.
        if (!need(N, what)) return;
        std::memcpy(a.data(), m_in.data() + m_at, N);
        m_at += N;
    }
    std::string text(std::size_t max_bytes, const char* what) {
        std::uint8_t n = u8(what);
        // The length is held to the field's own limit before the bytes are looked for, so an
        // overlong text is reported as such even when the message is also cut short.
        if (n > max_bytes) {
            fail(std::string(what) + " is longer than " + std::to_string(max_bytes) + " bytes");
            return {};
        }
        if (!need(n, what)) return {};
        std::string s(reinterpret_cast<const char*>(m_in.data() + m_at), n);
        m_at += n;
        // Malformed text is refused, not repaired: any change made by sanitizing shows it was not
        // well-formed.
        if (engine::sanitize_utf8(s) != s) fail(std::string(what) + " is not well-formed UTF-8");
        return s;
    }
    // The limit itself is excluded: below(4) takes 0 to 3. An out-of-range value is still
    // returned, so callers rely on ok(), not on the result.
    std::uint8_t below(std::uint8_t limit, const char* what) {
        std::uint8_t v = u8(what);
        if (v >= limit) fail(std::string(what) + " is out of range (" + std::to_string(v) + ")");
        return v;
    }

private:
    bool need(std::size_t n, const char* what) {
        if (!ok()) return false;
        // Subtracting avoids the overflow that m_at + n could have. It cannot wrap below zero,
        // because m_at moves only after this check has passed.
        if (m_in.size() - m_at < n) {
            fail(std::string("the message ends before its ") + what);
            return false;
        }
        return true;
    }
    std::span<const std::uint8_t> m_in;
    std::size_t m_at = 0;
    std::string m_error;
};

// [SECTION] the fields of each message, written and read in one order

void put(Writer& w, const Hello& m) {
    w.text(m.name);
    w.u8(m.avatar);
    w.u8(m.seats_wanted);
    w.bytes(m.ticket);
}
void get(Reader& r, Hello& m) {
    // A code point takes up to four bytes in UTF-8, so this is the widest a name can be;
    // valid_name then counts the code points themselves.
    m.name = r.text(kMaxNameCodePoints * 4, "name");
    if (r.ok() && !valid_name(m.name)) r.fail("the name is empty, too long or holds control characters");
    m.avatar = r.below(kAvatarCount, "avatar");
    m.seats_wanted = r.u8("seats wanted");
    if (m.seats_wanted < 1 || m.seats_wanted > 4) r.fail("seats wanted must be 1 to 4");
    r.bytes(m.ticket, "ticket");
}

// Shared by the messages that carry a device number. kNoDevice passes just where a seat may be
// free, and must itself not exceed kMaxDevice, as the first test applies either way.
void get_device(Reader& r, std::uint8_t& d, bool may_be_none) {
    d = r.u8("device");
    if (d > kMaxDevice || (!may_be_none && d == kNoDevice)) r.fail("the device number is out of range");
}

void put(Writer& w, const Welcome& m) {
    w.u8(m.device);
    w.bytes(m.ticket);
    w.text(m.code);
}
void get(Reader& r, Welcome& m) {
    get_device(r, m.device, false);
    r.bytes(m.ticket, "ticket");
    m.code = r.text(kCodeLength, "room code");
    if (r.ok() && !valid_code(m.code)) r.fail("the room code is malformed");
}

void put(Writer& w, const Refused& m) { w.text(m.reason); }
void get(Reader& r, Refused& m) { m.reason = r.text(kMaxReasonBytes, "reason"); }

void put(Writer& w, const RoomState& m) {
    w.text(m.code);
    w.u8(m.seat_count);
    // The whole seats array is written whatever seat_count says, and get reads as many, so the
    // layout does not depend on the count.
    for (const RoomSeat& s : m.seats) {
        w.u8(s.device);
        w.text(s.name);
        w.u8(s.avatar);
        w.boolean(s.connected);
    }
    w.boolean(m.started);
}
void get_seat_count(Reader& r, std::uint8_t& n) {
    n = r.u8("seat count");
    if (n < 2 || n > 4) r.fail("the seat count must be 2 to 4");
}
void get(Reader& r, RoomState& m) {
    m.code = r.text(kCodeLength, "room code");
    if (r.ok() && !valid_code(m.code)) r.fail("the room code is malformed");
    get_seat_count(r, m.seat_count);
    for (RoomSeat& s : m.seats) {
        get_device(r, s.device, true);
        s.name = r.text(kMaxNameCodePoints * 4, "seat name");
        // A seat's device and name must agree: a taken seat needs a valid name and a free one an
        // empty name, so either field tells whether it is free.
        if (r.ok() && s.device != kNoDevice && !valid_name(s.name)) r.fail("a seat's name is malformed");
        if (r.ok() && s.device == kNoDevice && !s.name.empty()) r.fail("a free seat has a name");
        s.avatar = r.below(kAvatarCount, "seat avatar");
        s.connected = r.boolean("seat connected");
    }
    m.started = r.boolean("started");
}

void put(Writer& w, const Start& m) {
    w.bytes(m.match_nonce);
    w.bytes(m.commitment);
    w.u32(m.chain_length);
    w.u8(m.seat_count);
    w.u16(m.turn_tenths);
    w.u32(m.replayed);
}
void get(Reader& r, Start& m) {
    r.bytes(m.match_nonce, "match nonce");
    r.bytes(m.commitment, "commitment");
    m.chain_length = r.u32("chain length");
    if (m.chain_length < 1 || m.chain_length > kMaxChainLength) r.fail("the chain length is out of range");
    get_seat_count(r, m.seat_count);
    m.turn_tenths = r.u16("turn time");
    // Counted in tenths of a second: 150 is 15 seconds, and the bounds 10 and 600 are 1 and 60
    // seconds.
    if (m.turn_tenths < 10 || m.turn_tenths > 600) r.fail("the turn time must be 1 to 60 seconds");
    m.replayed = r.u32("steps replayed");
}

void put(Writer& w, const RollAsk& m) {
    w.u32(m.step);
    w.u8(m.seat);
    w.bytes(m.share);
}
void get(Reader& r, RollAsk& m) {
    m.step = r.u32("step");
    // The message does not tell how many seats the match has, so this holds the seat to 0 to 3 and
    // no closer.
    m.seat = r.below(4, "seat");
    r.bytes(m.share, "share");
}

void put(Writer& w, const ShareAsk& m) { w.u32(m.roll); }
void get(Reader& r, ShareAsk& m) { m.roll = r.u32("roll"); }

void put(Writer& w, const ShareGive& m) {
    w.u32(m.roll);
    w.bytes(m.share);
}
void get(Reader& r, ShareGive& m) {
    m.roll = r.u32("roll");
    r.bytes(m.share, "share");
}

void put(Writer& w, const Rolled& m) {
    w.u32(m.step);
    w.u8(m.seat);
    w.u32(m.roll);
    w.bytes(m.chain);
    w.bytes(m.share);
    w.u8(m.share_from);
    w.u8(m.value);
    w.boolean(m.automatic);
}
void get(Reader& r, Rolled& m) {
    m.step = r.u32("step");
    m.seat = r.below(4, "seat");
    m.roll = r.u32("roll");
    // An index counted from 0, hence >= here where the chain's length itself may equal the
    // maximum. It is held to the largest chain allowed, as the actual length is not in this
    // message.
    if (m.roll >= kMaxChainLength) r.fail("the roll's index is out of range");
    r.bytes(m.chain, "chain value");
    r.bytes(m.share, "share");
    get_device(r, m.share_from, false);
    m.value = r.u8("die value");
    if (m.value < 1 || m.value > 6) r.fail("the die value must be 1 to 6");
    m.automatic = r.boolean("automatic");
}

void put(Writer& w, const MoveAsk& m) {
    w.u32(m.step);
    w.u8(m.seat);
    w.u8(m.token);
}
void get(Reader& r, MoveAsk& m) {
    m.step = r.u32("step");
    m.seat = r.below(4, "seat");
    m.token = r.below(4, "token");
}

void put(Writer& w, const Moved& m) {
    w.u32(m.step);
    w.u8(m.seat);
    w.u8(m.token);
    w.boolean(m.automatic);
}
void get(Reader& r, Moved& m) {
    m.step = r.u32("step");
    m.seat = r.below(4, "seat");
    m.token = r.below(4, "token");
    m.automatic = r.boolean("automatic");
}

void put(Writer& w, const Presence& m) {
    w.u8(m.connected_mask);
    w.u32(m.step);
    w.u16(m.tenths_left);
}
void get(Reader& r, Presence& m) {
    // Four bits for at most four seats, so the largest mask is 15.
    m.connected_mask = r.below(16, "connected seats");
    m.step = r.u32("step");
    m.tenths_left = r.u16("time left");
    // The same ceiling as the longest turn in Start, 60 seconds.
    if (m.tenths_left > 600) r.fail("the time left is out of range");
}

void put(Writer& w, const Emoji& m) {
    w.u8(m.seat);
    w.u8(m.emoji);
}
void get(Reader& r, Emoji& m) {
    m.seat = r.below(4, "seat");
    m.emoji = r.below(kEmojiCount, "emoji");
}

void put(Writer& w, const Closing& m) {
    w.u8(static_cast<std::uint8_t>(m.reason));
    w.text(m.text);
}
void get(Reader& r, Closing& m) {
    // The limit keeps the cast to the three reasons known here; a new CloseReason needs it raised.
    // An out-of-range value is cast as well, but the message is then dropped by decode.
    m.reason = static_cast<CloseReason>(r.below(3, "reason"));
    m.text = r.text(kMaxReasonBytes, "text");
}

void put(Writer& w, const RoomAd& m) {
    w.text(m.code);
    w.u16(m.port);
    w.text(m.name);
    w.u8(m.avatar);
    w.u8(m.seat_count);
    w.u8(m.taken);
    w.boolean(m.started);
}
void get(Reader& r, RoomAd& m) {
    m.code = r.text(kCodeLength, "room code");
    if (r.ok() && !valid_code(m.code)) r.fail("the room code is malformed");
    m.port = r.u16("port");
    if (m.port == 0) r.fail("the port must not be 0");
    m.name = r.text(kMaxNameCodePoints * 4, "host name");
    if (r.ok() && !valid_name(m.name)) r.fail("the host's name is malformed");
    m.avatar = r.below(kAvatarCount, "avatar");
    get_seat_count(r, m.seat_count);
    m.taken = r.u8("seats taken");
    // Depends on seat_count having been read first; a count equal to it is a full room.
    if (m.taken > m.seat_count) r.fail("more seats taken than the room has");
    m.started = r.boolean("started");
}

// Goodbye has no fields, but std::visit and read_alternative need an overload for each
// alternative. Bytes after its header are refused as left over.
void put(Writer&, const Goodbye&) {}
void get(Reader&, Goodbye&) {}

// Finds the type for an index known only at run time by trying the alternatives in turn: type 2
// passes over 0 and 1, then default-constructs alternative 2 and calls its get. True means the
// type exists, not that its fields were good; the reader's ok() tells that. False means the index
// is past the last alternative.
template <std::size_t I = 0>
bool read_alternative(std::size_t type, Reader& r, Message& out) {
    if constexpr (I < std::variant_size_v<Message>) {
        if (type == I) {
            std::variant_alternative_t<I, Message> m;
            get(r, m);
            out = std::move(m);
            return true;
        }
        return read_alternative<I + 1>(type, r, out);
    } else {
        return false;
    }
}

}  // namespace

bool valid_code(const std::string& code) {
    if (code.size() != kCodeLength) return false;
    // strchr also finds the terminating zero, so a '\0' inside the code needs its own test. Case
    // counts: the characters must stand in the alphabet exactly as written.
    for (char c : code)
        if (!std::strchr(kCodeAlphabet, c) || c == '\0') return false;
    return true;
}

bool valid_name(const std::string& name) {
    // Comes first because the byte checks below rely on well-formed UTF-8, where 0xC2 can only
    // start a two-byte character.
    if (name.empty() || engine::sanitize_utf8(name) != name) return false;
    // Counts characters, not bytes: "é" is one code point in two bytes.
    if (engine::code_point_count(name) > kMaxNameCodePoints) return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return false;
    // C1 controls (U+0080 to U+009F) are encoded as C2 80 to C2 9F.
    for (std::size_t i = 0; i + 1 < name.size(); ++i)
        if (static_cast<unsigned char>(name[i]) == 0xC2 && static_cast<unsigned char>(name[i + 1]) < 0xA0) return false;
    return true;
}

// [SECTION] encode and decode

std::vector<std::uint8_t> encode(const Message& m) {
    Writer w;
    w.u8(kMagic0);
    w.u8(kMagic1);
    w.u8(kProtocolVersion);
    // The position in the Message variant is the type on the wire. Reordering the alternatives, or
    // inserting one before the end, changes the meaning of existing bytes.
    w.u8(static_cast<std::uint8_t>(m.index()));
    std::visit([&](const auto& body) { put(w, body); }, m);
    return w.take();
}

Decoded decode(std::span<const std::uint8_t> bytes) {
    Decoded d;
    // The size is tested first, as the header bytes are read by index here and below.
    if (bytes.size() < 4 || bytes[0] != kMagic0 || bytes[1] != kMagic1) {
        d.error = "not a message of this game";
        return d;
    }
    // Settled before the type and fields, whose meaning may differ in another version. The other
    // side's version is handed back besides the text.
    if (bytes[2] != kProtocolVersion) {
        d.version = bytes[2];
        d.error = version_mismatch_text(bytes[2]);
        return d;
    }
    Reader r(bytes.subspan(4));
    Message m;
    if (!read_alternative(bytes[3], r, m)) {
        d.error = "unknown message type " + std::to_string(bytes[3]);
        return d;
    }
    // Trailing bytes mean that the two sides disagree about the layout, so the message is refused
    // even though its fields read well.
    if (r.ok() && !r.at_end()) r.fail("the message has bytes left over");
    if (!r.ok()) {
        d.error = r.error();
        return d;
    }
    // Reached only when the whole message passed; the failing paths leave d.message unset.
    d.message = std::move(m);
    return d;
}

std::string version_mismatch_text(std::uint8_t theirs) {
    return engine::format(engine::tr("This device speaks version {ours} of the match with friends, the other device version "
                                     "{theirs}: both need the same version of the game"),
                          {{"ours", std::to_string(kProtocolVersion)}, {"theirs", std::to_string(theirs)}});
}

// [SECTION] a room offered by DNS-SD

TxtEntries room_ad_txt(const RoomAd& ad) {
    // The port is not among the entries; room_ad_from_txt takes it as a separate argument. Keys
    // here must match its list of fields.
    return {{"v", std::to_string(kProtocolVersion)},
            {"code", ad.code},
            {"name", ad.name},
            {"avatar", std::to_string(ad.avatar)},
            {"seats", std::to_string(ad.seat_count)},
            {"taken", std::to_string(ad.taken)},
            {"started", ad.started ? "1" : "0"}};
}

// Needs each of the seven entries exactly once, in any order, and ignores keys it does not know.
// On failure error, when given, holds the reason and no partly filled advert is returned.
std::optional<RoomAd> room_ad_from_txt(const TxtEntries& txt, std::uint16_t port, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<RoomAd> {
        if (error) *error = why;
        return std::nullopt;
    };
    // The order fixes the indices used below: value[0] is the version, value[6] is started.
    const char* const fields[] = {"v", "code", "name", "avatar", "seats", "taken", "started"};
    std::array<const std::string*, 7> value{};
    for (const auto& [key, v] : txt)
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (key != fields[i]) continue;
            if (value[i]) return fail(std::string("the entry \"") + fields[i] + "\" comes twice");
            // Points into txt, which outlives the array; a null left behind marks a missing entry.
            value[i] = &v;
        }
    for (std::size_t i = 0; i < value.size(); ++i)
        if (!value[i]) return fail(std::string("the entry \"") + fields[i] + "\" is missing");
    // A small number in decimal digits, at most `max`; -1 otherwise.
    auto number = [](const std::string& text, int max) {
        // Three digits at most, so n stays under 1000 and cannot overflow. An empty, malformed or
        // too large text gives -1, while leading zeros are taken: "007" is 7.
        if (text.empty() || text.size() > 3) return -1;
        int n = 0;
        for (char c : text) {
            if (c < '0' || c > '9') return -1;
            n = n * 10 + (c - '0');
        }
        return n <= max ? n : -1;
    };
    // The maximum of 255 lets the version fit the one-byte argument of version_mismatch_text.
    const int version = number(*value[0], 255);
    if (version < 0) return fail("the version is not a number");
    if (version != kProtocolVersion) return fail(version_mismatch_text(static_cast<std::uint8_t>(version)));
    RoomAd ad;
    ad.code = *value[1];
    if (!valid_code(ad.code)) return fail("the room code is malformed");
    ad.port = port;
    if (port == 0) return fail("the port must not be 0");
    ad.name = *value[2];
    if (!valid_name(ad.name)) return fail("the host's name is malformed");
    const int avatar = number(*value[3], kAvatarCount - 1), seats = number(*value[4], 4), taken = number(*value[5], 4),
              started = number(*value[6], 1);
    if (avatar < 0) return fail("the avatar is out of range");
    // Catches -1 as well as 0 and 1, while number has already turned anything above 4 into -1.
    if (seats < 2) return fail("the seat count must be 2 to 4");
    // number allows up to 4, so the room's own size is checked here: 3 taken of 2 seats is
    // refused.
    if (taken < 0 || taken > seats) return fail("more seats taken than the room has");
    if (started < 0) return fail("started must be 0 or 1");
    // The checks above leave small non-negative values, so these casts lose nothing.
    ad.avatar = static_cast<std::uint8_t>(avatar);
    ad.seat_count = static_cast<std::uint8_t>(seats);
    ad.taken = static_cast<std::uint8_t>(taken);
    ad.started = started == 1;
    return ad;
}

}  // namespace game::friends
