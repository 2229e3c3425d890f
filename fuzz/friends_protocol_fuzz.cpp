// The decoder of the friends' match messages on any bytes: it never crashes or reads past its
// input, and whatever it accepts is written back to the same bytes and read back to the same
// message. The same bytes, read as a DNS-SD service's TXT entries (strings between zero bytes,
// each "key=value"), go through the room advert's checks: whatever they accept is written to
// entries that read back to the same room.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "game/friends/protocol.hpp"

namespace {

using namespace game::friends;

void messages(const std::uint8_t* data, std::size_t size) {
    Decoded d = decode(std::span(data, size));
    if (!d.message) {
        if (d.error.empty()) std::abort();  // every refusal says why
        return;
    }
    const std::vector<std::uint8_t> again = encode(*d.message);
    if (again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();
    Decoded back = decode(again);
    if (!back.message || !(*back.message == *d.message)) std::abort();
}

void txt_entries(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return;
    const auto port = static_cast<std::uint16_t>(data[0] | (data[1] << 8));
    TxtEntries txt;
    std::string entry;
    auto add = [&] {
        const std::size_t eq = entry.find('=');
        if (eq == std::string::npos) txt.emplace_back(entry, "");
        else txt.emplace_back(entry.substr(0, eq), entry.substr(eq + 1));
        entry.clear();
    };
    for (std::size_t i = 2; i < size; ++i) {
        if (data[i] == 0) add();
        else entry += static_cast<char>(data[i]);
    }
    add();
    std::string why;
    std::optional<RoomAd> ad = room_ad_from_txt(txt, port, &why);
    if (!ad) {
        if (why.empty()) std::abort();
        return;
    }
    std::optional<RoomAd> back = room_ad_from_txt(room_ad_txt(*ad), port, &why);
    if (!back || !(*back == *ad)) std::abort();
    // What the checks let through is what a message may carry.
    Decoded as_message = decode(encode(*ad));
    if (!as_message.message || !(*as_message.message == Message(*ad))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    messages(data, size);
    txt_entries(data, size);
    return 0;
}
