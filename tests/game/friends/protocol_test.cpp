/*
 * Checks the wire format of the match's messages and the text entries under which a room is
 * offered. Valid messages go through encode() and decode() and must come back equal; refusals are
 * provoked by cutting or patching encoded bytes, or by encoding values that are out of range. One
 * shared list of examples feeds both the round trip and the truncation test, so a kind of message
 * missing there is covered by neither. A refusal shows as a result without a message, and where a
 * test looks at the reason, it must not be empty.
 */
#include "game/friends/protocol.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace game::friends {
namespace {

// Different bytes for different fields, so that two hashes swapped in coding would show: Rolled
// below carries filled(4) and filled(5).
Hash filled(std::uint8_t v) {
    Hash h;
    h.fill(v);
    return h;
}

// One message of every kind, with values at the edges of their ranges.
std::vector<Message> examples() {
    // Seats 2 and 3 keep their defaults, so free seats travel along with taken ones, and the names
    // hold letters of several bytes.
    RoomState room;
    room.code = "AC3Y9";
    room.seat_count = 4;
    room.seats[0] = {kHostDevice, "Émile", 7, true};
    room.seats[1] = {3, "نور", 0, false};
    room.started = true;
    Ticket t;
    t.fill(0xab);
    return {
        Hello{"Ana", 7, 4, t},
        Welcome{kMaxDevice, t, "XXXXX"},
        Refused{std::string(kMaxReasonBytes, 'r')},
        room,
        Start{t, filled(1), kMaxChainLength, 2, 600},
        RollAsk{0xffffffffu, 3, filled(2)},
        ShareAsk{17},
        ShareGive{17, filled(3)},
        Rolled{5, 2, kMaxChainLength - 1, filled(4), filled(5), kHostDevice, 6, true},
        MoveAsk{9, 1, 3},
        Moved{9, 1, 3, false},
        Presence{15, 4, 600},
        Emoji{3, kEmojiCount - 1},
        Closing{CloseReason::BadRoll, "the roll does not check"},
        Goodbye{},
        RoomAd{"PQR34", 65535, "Ana", 3, 4, 4, true},
    };
}

TEST(FriendsProtocol, EveryMessageReadsBackAsItWasWritten) {
    for (const Message& m : examples()) {
        Decoded d = decode(encode(m));
        ASSERT_TRUE(d.message) << "type " << m.index() << ": " << d.error;
        EXPECT_EQ(*d.message, m) << "type " << m.index();
    }
}

TEST(FriendsProtocol, EveryCutAndEveryExtraByteIsRefused) {
    for (const Message& m : examples()) {
        const std::vector<std::uint8_t> whole = encode(m);
        // n runs from 0 to one below the full size, so each proper beginning is tried, from the
        // empty one to the message that lacks just its last byte.
        for (std::size_t n = 0; n < whole.size(); ++n) {
            Decoded d = decode(std::span(whole.data(), n));
            EXPECT_FALSE(d.message) << "type " << m.index() << " cut to " << n << " bytes";
            EXPECT_FALSE(d.error.empty());
        }
        std::vector<std::uint8_t> longer = whole;
        // Catches a decoder that stops once its fields are read and ignores what follows.
        longer.push_back(0);
        EXPECT_FALSE(decode(longer).message) << "type " << m.index() << " with a byte more";
    }
}

TEST(FriendsProtocol, ValuesOutOfRangeAreRefused) {
    Ticket t{};
    // The device of seat 2 is left at its default, meaning that nobody sits there, which makes the
    // name alone the fault.
    RoomState free_seat_with_name;
    free_seat_with_name.code = "AAAAA";
    free_seat_with_name.seats[2].name = "ghost";
    RoomState bad_device;
    bad_device.code = "AAAAA";
    bad_device.seats[0] = {kMaxDevice + 1, "x", 0, true};
    struct Case {
        const char* what;
        Message m;
    } cases[] = {
        {"die value 0", Rolled{1, 0, 0, {}, {}, kHostDevice, 0, false}},
        {"die value 7", Rolled{1, 0, 0, {}, {}, kHostDevice, 7, false}},
        {"seat 4 rolled", Rolled{1, 4, 0, {}, {}, kHostDevice, 3, false}},
        {"roll past the longest chain", Rolled{1, 0, kMaxChainLength, {}, {}, kHostDevice, 3, false}},
        {"share of no device", Rolled{1, 0, 0, {}, {}, kNoDevice, 3, false}},
        {"seat 4 asks a roll", RollAsk{1, 4, {}}},
        {"token 4", MoveAsk{1, 0, 4}},
        {"token 4 moved", Moved{1, 0, 4, false}},
        {"no seats wanted", Hello{"Ana", 0, 0, t}},
        {"five seats wanted", Hello{"Ana", 0, 5, t}},
        {"avatar 8", Hello{"Ana", kAvatarCount, 1, t}},
        {"empty name", Hello{"", 0, 1, t}},
        {"name of 21 letters", Hello{std::string(21, 'a'), 0, 1, t}},
        {"name with a newline", Hello{"An\na", 0, 1, t}},
        {"name with a C1 control", Hello{"An\xc2\x85" "a", 0, 1, t}},
        {"name of broken UTF-8", Hello{"An\xff", 0, 1, t}},
        {"code with an O", Welcome{2, t, "AAAOA"}},
        {"code too short", Welcome{2, t, "AAAA"}},
        {"welcome as device 0", Welcome{0, t, "AAAAA"}},
        {"chain of 0", Start{t, {}, 0, 2, 100}},
        {"chain too long", Start{t, {}, kMaxChainLength + 1, 2, 100}},
        {"one seat", Start{t, {}, 10, 1, 100}},
        {"five seats", Start{t, {}, 10, 5, 100}},
        {"half a second to play", Start{t, {}, 10, 2, 5}},
        {"emoji past the list", Emoji{0, kEmojiCount}},
        {"presence of seat 5", Presence{16, 0, 0}},
        {"closing for no reason", Closing{static_cast<CloseReason>(3), ""}},
        {"a free seat with a name", free_seat_with_name},
        {"a seat of device 9", bad_device},
        {"an advert of port 0", RoomAd{"AAAAA", 0, "Ana", 0, 2, 1, false}},
        {"an advert with more taken than seats", RoomAd{"AAAAA", 9, "Ana", 0, 2, 3, false}},
    };
    // The bad values are put through encode() first, so it is decode() that has to refuse them.
    // The checks are not fatal, so one wrong case does not hide the rest.
    for (const Case& c : cases) {
        Decoded d = decode(encode(c.m));
        EXPECT_FALSE(d.message) << c.what;
        EXPECT_FALSE(d.error.empty()) << c.what;
    }
    // A bool cannot hold 2, so the byte is patched after encoding. The flag is the last field of
    // Rolled, hence the last byte.
    std::vector<std::uint8_t> flag_of_two = encode(Rolled{1, 0, 0, {}, {}, kHostDevice, 3, true});
    flag_of_two.back() = 2;
    EXPECT_FALSE(decode(flag_of_two).message) << "a flag is 0 or 1";
}

TEST(FriendsProtocol, AnotherVersionIsRefusedNamingBothVersions) {
    std::vector<std::uint8_t> bytes = encode(Hello{"Ana", 1, 1, {}});
    // Byte 2 holds the version, after the letters Z and L. The rest stays a well-formed Hello, so
    // the version alone is the cause.
    bytes[2] = kProtocolVersion + 1;
    Decoded d = decode(bytes);
    EXPECT_FALSE(d.message);
    ASSERT_TRUE(d.version);
    EXPECT_EQ(*d.version, kProtocolVersion + 1);
    EXPECT_NE(d.error.find("version " + std::to_string(kProtocolVersion)), std::string::npos) << d.error;
    EXPECT_NE(d.error.find("version " + std::to_string(kProtocolVersion + 1)), std::string::npos) << d.error;
}

TEST(FriendsProtocol, ForeignBytesAndUnknownTypesAreRefused) {
    // Nothing at all, half of the opening letters, a wrong first letter, then two headers with the
    // right letters and version whose type byte, 200 or 16, names no message.
    const std::vector<std::vector<std::uint8_t>> inputs = {
        {}, {'Z'}, {'X', 'L', kProtocolVersion, 0}, {'Z', 'L', kProtocolVersion, 200}, {'Z', 'L', kProtocolVersion, 16}};
    for (const auto& in : inputs) {
        Decoded d = decode(in);
        EXPECT_FALSE(d.message);
        EXPECT_FALSE(d.error.empty());
    }
}

TEST(FriendsProtocol, ARoomOfferedByDnsSdReadsBackFromItsEntries) {
    const RoomAd ad{"PQR34", 47800, "Émile", 7, 4, 3, true};
    std::string why;
    // The port is not read from the entries; it is passed in beside them and has to end up in the
    // advert.
    std::optional<RoomAd> back = room_ad_from_txt(room_ad_txt(ad), 47800, &why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(*back, ad);
    // Entries of other names are another program's and stay out of the way; the order is free.
    TxtEntries shuffled = room_ad_txt(ad);
    std::reverse(shuffled.begin(), shuffled.end());
    shuffled.insert(shuffled.begin() + 2, {"path", "/"});
    back = room_ad_from_txt(shuffled, 47800, &why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(*back, ad);
}

TEST(FriendsProtocol, ARoomOfferedByDnsSdWithBadEntriesIsRefused) {
    const RoomAd ad{"PQR34", 47800, "Ana", 1, 3, 2, false};
    // This helper and the next start from the valid advert and touch one entry, so each case has a
    // single fault. A key that is not in the list changes nothing, and the case would then fail as
    // accepted.
    auto with = [&](const std::string& key, const std::string& value) {
        TxtEntries txt = room_ad_txt(ad);
        for (auto& [k, v] : txt)
            if (k == key) v = value;
        return txt;
    };
    auto without = [&](const std::string& key) {
        TxtEntries txt = room_ad_txt(ad);
        std::erase_if(txt, [&](const auto& e) { return e.first == key; });
        return txt;
    };
    TxtEntries twice = room_ad_txt(ad);
    twice.push_back({"code", "ACDEF"});
    struct Case {
        const char* what;
        TxtEntries txt;
        std::uint16_t port = 47800;
    } cases[] = {
        {"no code", without("code")},
        {"no version", without("v")},
        {"a code given twice", twice},
        {"a code with an O", with("code", "AAAOA")},
        {"a name with a newline", with("name", "An\na")},
        {"an empty name", with("name", "")},
        {"avatar 8", with("avatar", "8")},
        {"a negative avatar", with("avatar", "-1")},
        {"an avatar in hexadecimal", with("avatar", "0x1")},
        {"one seat", with("seats", "1")},
        {"five seats", with("seats", "5")},
        {"more taken than seats", with("taken", "4")},
        {"a number with a space", with("taken", " 1")},
        {"a number too long for its field", with("seats", "0003")},
        {"started 2", with("started", "2")},
        {"started yes", with("started", "yes")},
        {"port 0", room_ad_txt(ad), 0},
    };
    // Two cases worth tracing: the advert has 3 seats, so 4 taken is one too many, though a room
    // of 4 could have it; and 0003 is refused for its four characters, although it reads as the 3
    // that stood there before.
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(room_ad_from_txt(c.txt, c.port, &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
    std::string why;
    EXPECT_FALSE(room_ad_from_txt(with("v", std::to_string(kProtocolVersion + 1)), 47800, &why));
    EXPECT_NE(why.find("version " + std::to_string(kProtocolVersion + 1)), std::string::npos) << why;
}

}  // namespace
}  // namespace game::friends
