// The decoder of the friends' match messages on any bytes: it never crashes or reads past its
// input, and whatever it accepts is written back to the same bytes and read back to the same
// message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "game/friends/protocol.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace game::friends;
    Decoded d = decode(std::span(data, size));
    if (!d.message) {
        if (d.error.empty()) std::abort();  // every refusal says why
        return 0;
    }
    const std::vector<std::uint8_t> again = encode(*d.message);
    if (again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();
    Decoded back = decode(again);
    if (!back.message || !(*back.message == *d.message)) std::abort();
    return 0;
}
