#pragma once
// The identifiers the advert manager gives the advertising service, in one place. None of them is
// a secret: they travel in every request. The test identifiers are the service's public ones,
// used while the manager's test switch is set.

namespace game::advert_ids {

inline constexpr const char* kAppId = "zorvane-ludo~app-7301";
inline constexpr const char* kRewardedUnitId = "zorvane-ludo/rewarded-7301";
inline constexpr const char* kTestAppId = "public-test~app-0000";
inline constexpr const char* kTestRewardedUnitId = "public-test/rewarded-0000";

// What the game pays for a video watched to its end, whatever the service reports.
inline constexpr int kRewardCoins = 300;

}  // namespace game::advert_ids
