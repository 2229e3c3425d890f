#pragma once
// The messages of a match with friends on other devices, and their encoding.
//
// Every message is   'Z' 'L' version type body
// with numbers little-endian, texts as a length byte and UTF-8, hashes as 32 bytes. decode()
// checks everything a message carries before the game sees it: the version, the type, every length
// (nothing missing, nothing left over, no text longer than its limit), every value (seats, tokens
// and die values in range, names well-formed UTF-8 without control characters, room codes from
// their alphabet). Whether the sender may say it (its own seat, its turn) is the session's check.
//
// Who says what: a device sends Hello, RollAsk, MoveAsk, ShareGive, Emoji and Goodbye; the host
// sends everything else. The match itself is the host's Start followed by its Rolled and Moved
// messages in order: replaying them from the start gives the whole match, which is how a device
// that comes back gets it.
//
// Sections of protocol.cpp: writing, reading, the checks of each message, encode and decode.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace game::friends {

inline constexpr std::uint8_t kProtocolVersion = 1;
inline constexpr std::size_t kMaxNameCodePoints = 20;
inline constexpr std::size_t kMaxReasonBytes = 200;
inline constexpr std::uint8_t kAvatarCount = 8;
inline constexpr std::uint8_t kNoDevice = 0;
inline constexpr std::uint8_t kHostDevice = 1;
inline constexpr std::uint8_t kMaxDevice = 8;
inline constexpr std::uint32_t kMaxChainLength = 65536;
// Room codes: five letters and digits that cannot be mistaken for each other read aloud or on a
// small screen (no 0/O, 1/I/L, 5/S, 2/Z, 8/B).
inline constexpr std::size_t kCodeLength = 5;
inline constexpr const char* kCodeAlphabet = "ACDEFGHJKMNPQRTUVWXY34679";

using Hash = std::array<std::uint8_t, 32>;
using Ticket = std::array<std::uint8_t, 16>;

bool valid_code(const std::string& code);
// A name a peer sent: well-formed UTF-8, 1 to 20 code points, no control characters.
bool valid_name(const std::string& name);

// [SECTION] Room
struct Hello {  // device -> host: who this device is, and how many seats it would hold
    std::string name;
    std::uint8_t avatar = 0;
    std::uint8_t seats_wanted = 1;  // 1 to 4
    Ticket ticket{};                // zero: a new device; else the ticket of a seat held before a drop
    bool operator==(const Hello&) const = default;
};
struct Welcome {  // host -> device: it sits
    std::uint8_t device = 0;        // its number in the room (2 to kMaxDevice)
    Ticket ticket{};                // what it shows to take its seats back after a drop
    std::string code;
    bool operator==(const Welcome&) const = default;
};
struct Refused {  // host -> device, just before the host lets it go
    std::string reason;
    bool operator==(const Refused&) const = default;
};
struct RoomSeat {
    std::uint8_t device = kNoDevice;  // who holds the seat; kNoDevice while it is free
    std::string name;                 // empty while free
    std::uint8_t avatar = 0;
    bool connected = false;
    bool operator==(const RoomSeat&) const = default;
};
struct RoomState {  // host -> every device, whenever the room changes
    std::string code;
    std::uint8_t seat_count = 2;  // 2 to 4; the seats in play are the first seat_count of turn order
    std::array<RoomSeat, 4> seats;
    bool started = false;
    bool operator==(const RoomState&) const = default;
};

// [SECTION] Match
struct Start {  // host -> every device: the match begins with these dice
    Ticket match_nonce{};  // mixed into every roll, so that no two matches share a roll
    Hash commitment{};     // the chain's first value: every revealed value hashes down to it
    std::uint32_t chain_length = 0;
    std::uint8_t seat_count = 2;
    std::uint16_t turn_tenths = 100;  // the turn timer, in tenths of a second (10 to 600)
    std::uint32_t replayed = 0;       // steps sent again right after it, to a device that comes back
    bool operator==(const Start&) const = default;
};
struct RollAsk {  // device -> host: roll for my seat, mixing in my fresh share
    std::uint32_t step = 0;  // the match's step the device saw when it asked
    std::uint8_t seat = 0;
    Hash share{};
    bool operator==(const RollAsk&) const = default;
};
struct ShareAsk {  // host -> one device: a fresh share for a roll the host makes
    std::uint32_t roll = 0;
    bool operator==(const ShareAsk&) const = default;
};
struct ShareGive {  // device -> host: the share asked for
    std::uint32_t roll = 0;
    Hash share{};
    bool operator==(const ShareGive&) const = default;
};
struct Rolled {  // host -> every device
    std::uint32_t step = 0;
    std::uint8_t seat = 0;
    std::uint32_t roll = 0;  // the roll's index in the match: the chain value's place
    Hash chain{};
    Hash share{};
    std::uint8_t share_from = kHostDevice;  // the device whose share it is
    std::uint8_t value = 1;
    bool automatic = false;  // the turn timer's auto-play rolled
    bool operator==(const Rolled&) const = default;
};
struct MoveAsk {  // device -> host: move this token of my seat by the value in play
    std::uint32_t step = 0;
    std::uint8_t seat = 0;
    std::uint8_t token = 0;
    bool operator==(const MoveAsk&) const = default;
};
struct Moved {  // host -> every device
    std::uint32_t step = 0;
    std::uint8_t seat = 0;
    std::uint8_t token = 0;
    bool automatic = false;
    bool operator==(const Moved&) const = default;
};
struct Presence {  // host -> every device, on the unreliable channel, a few times a second
    std::uint8_t connected_mask = 0;  // bit s: the device of seat s is connected
    std::uint32_t step = 0;
    std::uint16_t tenths_left = 0;    // of the turn timer
    bool operator==(const Presence&) const = default;
};
struct Emoji {  // device -> host (its seat), host -> every device
    std::uint8_t seat = 0;
    std::uint8_t emoji = 0;
    bool operator==(const Emoji&) const = default;
};
inline constexpr std::uint8_t kEmojiCount = 6;  // the faces of the match screen's emoji panel
enum class CloseReason : std::uint8_t { HostLeft = 0, BadRoll = 1, Ended = 2 };
struct Closing {  // host -> every device: the room or the match ends
    CloseReason reason = CloseReason::HostLeft;
    std::string text;
    bool operator==(const Closing&) const = default;
};
struct RoomAd {  // a host's answer to discovery: the room it offers
    std::string code;
    std::uint16_t port = 0;
    std::string name;  // the host's
    std::uint8_t avatar = 0;
    std::uint8_t seat_count = 2;
    std::uint8_t taken = 1;
    bool started = false;
    bool operator==(const RoomAd&) const = default;
};
struct Goodbye {
    bool operator==(const Goodbye&) const = default;
};  // device -> host: leaving for good, give the seat to auto-play

using Message = std::variant<Hello, Welcome, Refused, RoomState, Start, RollAsk, ShareAsk, ShareGive, Rolled, MoveAsk,
                             Moved, Presence, Emoji, Closing, Goodbye, RoomAd>;

std::vector<std::uint8_t> encode(const Message& m);

struct Decoded {
    std::optional<Message> message;
    std::string error;                 // why there is none
    std::optional<std::uint8_t> version;  // the sender's version, when it is not ours
};
Decoded decode(std::span<const std::uint8_t> bytes);

// "this device speaks version A of the friends' match; the other device speaks version B".
std::string version_mismatch_text(std::uint8_t theirs);

// [SECTION] A room offered by DNS-SD
// The service's TXT entries carry the RoomAd, one field an entry: "v" (the version), "code",
// "name", "avatar", "seats", "taken" and "started" (0 or 1); its port is the service's own.
inline constexpr const char* kRoomServiceType = "_ludo-zorvane._udp";
using TxtEntries = std::vector<std::pair<std::string, std::string>>;
TxtEntries room_ad_txt(const RoomAd& ad);
// The room that a service's entries and port describe, with every value checked as decode()
// checks a RoomAd's: each field once, numbers in decimal digits, in range; entries of other names
// are left alone. Nothing, with the reason, otherwise.
std::optional<RoomAd> room_ad_from_txt(const TxtEntries& txt, std::uint16_t port, std::string* error);

}  // namespace game::friends
