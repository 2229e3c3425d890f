#pragma once
#include "engine/core/i18n.hpp"
// Who the online match is played against: the display names the matchmaking draws from, the order
// its search shows them in, the names the rematch cycles through, and the pairing of a name's index
// with the opponent pictures "Pics/11" to "Pics/30". Every name is invented (gamer tags, no real
// person's name) and short enough for the name labels of the hub and the match at their sizes.

#include <array>
#include <string>
#include <string_view>

namespace game::online {

inline constexpr int kOpponentCount = 40;
inline constexpr int kSearchSteps = 38;
inline constexpr int kRematchNameCount = 15;
// The longest name, in characters, that the name labels are laid out for.
inline constexpr std::size_t kLongestName = 14;

// Indexed 0 to 39 by the matchmaking's draw.
const std::array<std::string_view, kOpponentCount>& opponent_names();
// The names shown one after another while the hub searches: 38 of the opponent names, none twice.
const std::array<std::string_view, kSearchSteps>& search_order();
// Cycled by the rematch's animation in the match scene.
const std::array<std::string_view, kRematchNameCount>& rematch_names();

// The picture numbers, both ends included, that go with the name of index `index`: 11 to 20 for
// indexes 0 to 18, 21 to 30 for 19 to 39.
struct PictureRange {
    int first;
    int last;
};
PictureRange picture_range(int index);

// The opponent's level on its mini-profile: read, as the person's own, off a balance that goes with
// the drawn identity (its name and picture number), so the same opponent always shows the same
// level. Between 1 and 10.
int opponent_level(std::string_view name, std::string_view picture);

// The line of the online entry and of the opponent's mini-profile, so that nobody takes the match
// for a networked one.
inline constexpr const char* kOnDeviceLine = N_("Opponents are matched and played on this device.");

// The resource path of an opponent picture: "Pics/" followed by the number as stored ("opppic").
std::string picture_path(std::string_view number);

}  // namespace game::online
