#pragma once
// Every key of the settings store, with the one value type it is used with.

#include <optional>
#include <string>

#include "engine/store/settings_store.hpp"

namespace game::keys {

enum class KeyType { Int, Float, String };

inline constexpr const char* Coins = "Coins";
inline constexpr const char* Levels = "Levels";
inline constexpr const char* Theme = "Theme";
inline constexpr const char* username = "username";
inline constexpr const char* userpic = "userpic";
inline constexpr const char* SoundSavedValue = "SoundSavedValue";
inline constexpr const char* MusicValue = "MusicValue";
inline constexpr const char* Day = "Day";
inline constexpr const char* DatabaseforDice = "DatabaseforDice";
inline constexpr const char* oppname = "oppname";
inline constexpr const char* opppic = "opppic";
inline constexpr const char* rewardedcalled = "rewardedcalled";
inline constexpr const char* LastRewardTime = "LastRewardTime";
inline constexpr const char* LastReward = "LastReward";
inline constexpr const char* DebugTime = "DebugTime";
// Keys of our own: the dice statistics of the player's seats (see game/common/dice_tally.hpp),
// the quick-moves switch (1 on), the computer's level (0 Easy, 1 Hard), and the window's place
// ("X Y WIDTH HEIGHT") and full screen (1 on), see app/window_settings.hpp.
inline constexpr const char* DiceStatistics = "DiceStatistics";
inline constexpr const char* QuickMoves = "QuickMoves";
inline constexpr const char* ComputerLevel = "ComputerLevel";
inline constexpr const char* WindowPlace = "WindowPlace";
inline constexpr const char* WindowFullScreen = "WindowFullScreen";
// The local date ("YYYY-MM-DD") of the last claimed wheel prize, written with "Day", so that the
// daily gate tells today from the same weekday a week later.
inline constexpr const char* SpinDate = "SpinDate";
// The language chosen in the settings panel: a catalog's code ("hi", "pt_BR"); absent or "": the
// desktop's.
inline constexpr const char* Language = "Language";
// The seat this device holds in a match with friends, while it runs: "HOST:PORT TICKET" (see
// game/friends/friends_session.hpp); removed when the match ends.
inline constexpr const char* FriendsSeat = "FriendsSeat";
// The XMPP server of the online rooms (see game/friends/online_account.hpp): its name (absent:
// kDefaultServer), where to connect instead of what the name's service records say ("HOST:PORT",
// for a home server or a test), the one server whose self-signed certificate is taken, and the
// account's address once the server has made it (its password is in the password store).
inline constexpr const char* XmppServer = "XmppServer";
inline constexpr const char* XmppAddress = "XmppAddress";
inline constexpr const char* XmppSelfSigned = "XmppSelfSigned";
inline constexpr const char* XmppAccount = "XmppAccount";
inline constexpr const char* kDefaultServer = "play.zorvane.com";

// The type of a known key, or nothing for a key the game never uses.
inline std::optional<KeyType> type_of(const std::string& key) {
    static const struct {
        const char* key;
        KeyType type;
    } table[] = {
        {Coins, KeyType::Int},          {Levels, KeyType::Int},        {Theme, KeyType::Int},
        {username, KeyType::String},    {userpic, KeyType::Int},       {SoundSavedValue, KeyType::Float},
        {MusicValue, KeyType::Float},   {Day, KeyType::String},        {DatabaseforDice, KeyType::String},
        {oppname, KeyType::String},     {opppic, KeyType::String},     {rewardedcalled, KeyType::Int},
        {LastRewardTime, KeyType::String}, {LastReward, KeyType::Int}, {DebugTime, KeyType::Int},
        {DiceStatistics, KeyType::String}, {QuickMoves, KeyType::Int}, {ComputerLevel, KeyType::Int},
        {SpinDate, KeyType::String},
        {Language, KeyType::String},
        {FriendsSeat, KeyType::String},
        {XmppServer, KeyType::String},     {XmppAddress, KeyType::String}, {XmppSelfSigned, KeyType::String},
        {XmppAccount, KeyType::String},
        {WindowPlace, KeyType::String},    {WindowFullScreen, KeyType::Int},
    };
    for (const auto& row : table)
        if (key == row.key) return row.type;
    return std::nullopt;
}

// The type the game reads a known key with, and the range it uses for a number, for the store's
// reads of hand-edited values: a volume from 0 to 1, a level from 1 to 50, a switch 0 or 1, an
// index from 0 (the top of an index's range is the scene's list, which its reader checks).
// "Coins", "DebugTime" and "rewardedcalled" take any 32-bit value.
inline std::optional<engine::KeyRule> rule_of(const std::string& key) {
    std::optional<KeyType> type = type_of(key);
    if (!type) return std::nullopt;
    engine::KeyRule rule;
    rule.type = *type == KeyType::Int ? engine::ValueType::Int
                : *type == KeyType::Float ? engine::ValueType::Float
                                          : engine::ValueType::String;
    static const struct {
        const char* key;
        double lo, hi;
    } ranges[] = {
        {SoundSavedValue, 0, 1}, {MusicValue, 0, 1}, {Levels, 1, 50},     {QuickMoves, 0, 1},
        {ComputerLevel, 0, 1},   {Theme, 0, 2147483647}, {userpic, 0, 2147483647}, {LastReward, 0, 2147483647},
        {WindowFullScreen, 0, 1},
    };
    for (const auto& r : ranges)
        if (key == r.key) {
            rule.lo = r.lo;
            rule.hi = r.hi;
        }
    return rule;
}

}  // namespace game::keys
