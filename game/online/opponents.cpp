/*
 * Supplies the online match with opponent names, picture ranges and levels. The name tables are
 * function-local statics, built on first use and then returned by reference, and the search order
 * is derived from the opponent names by index. The level is computed from name and picture alone,
 * so nothing has to be stored for it.
 */
#include "game/online/opponents.hpp"

#include <cstdint>

#include "game/common/coins.hpp"

namespace game::online {

const std::array<std::string_view, kOpponentCount>& opponent_names() {
    static const std::array<std::string_view, kOpponentCount> names{
        "NeonKatana",    "DiceWhisperer", "LupoNotturno", "SeisSeguidos",  "xXRollKingXx",
        "Kirschblüte77", "TukTukTiger",   "SafeSquare_8", "MllePion",      "Gh0stOfLudo",
        "SambaDado",     "PixelPawn",     "BaseBreaker",  "ZorroDel6",     "NordlysNinja",
        "ChaiAndChance", "Dadinho_BR",    "KuroNeko_99",  "MoonMeeple",    "SechserPasch",
        "RedRocket",     "LuckyLantern",  "Tavla_Usta",   "QuietQuokka",   "HomeStretch",
        "PedraRolante",  "CosmicCounter", "Vierkant",     "SnakeEyes_404", "BonneChance",
        "TokenTornado",  "Jaguar_Azul",   "SixthSense",   "FenrirRolls",   "MangoMonsoon",
        "Sakura_Dice",   "WiseOwl_42",    "KapowKid",     "Ludomaniac",    "StarfishStrat",
    };
    return names;
}

const std::array<std::string_view, kSearchSteps>& search_order() {
    // Indexes into the opponent names; 7 and 24 are never shown by the search.
    static constexpr std::array<int, kSearchSteps> order{
        12, 3, 27, 35, 0, 19, 31, 8, 15, 22, 39, 5, 30, 17, 1, 26, 10, 33, 20,
        6, 37, 13, 28, 2, 23, 34, 9, 16, 38, 4, 21, 32, 11, 25, 36, 18, 29, 14,
    };
    // Built once by looking up each index: step 0 holds 12, so the search begins with
    // "BaseBreaker". The copied views stay valid because they point at string literals.
    static const std::array<std::string_view, kSearchSteps> names = [] {
        std::array<std::string_view, kSearchSteps> out{};
        for (int i = 0; i < kSearchSteps; ++i) out[i] = opponent_names()[order[i]];
        return out;
    }();
    return names;
}

const std::array<std::string_view, kRematchNameCount>& rematch_names() {
    static const std::array<std::string_view, kRematchNameCount> names{
        "FrostByte",  "CometaRosa",  "DrDoubleSix",  "Nebelfuchs", "TikiTaka_7",
        "OrbitOtter", "Lancer_Lune", "Vulpes_Vega",  "PawnStorm",  "Kiwi_Kamui",
        "Hexa_Hopper", "MisoMarble", "Tormenta_Six", "Wanderwolf", "JadeJumper",
    };
    return names;
}

// The index is not checked: whatever is below 19 gets the first range, the rest the second.
PictureRange picture_range(int index) { return index >= 19 ? PictureRange{21, 30} : PictureRange{11, 20}; }

int opponent_level(std::string_view name, std::string_view picture) {
    // FNV-1a over "name/picture": stable across runs and machines.
    std::uint32_t h = 2166136261u;
    auto mix = [&h](std::string_view s) {
        // Going through unsigned char gives bytes above 127, as in "Kirschblüte77", the same value
        // whether or not plain char is signed.
        for (unsigned char c : s) h = (h ^ c) * 16777619u;
    };
    mix(name);
    // The separator keeps the two parts apart: "ab" with "1" and "a" with "b1" would otherwise
    // feed the hash the same bytes.
    mix("/");
    mix(picture);
    constexpr std::int32_t kLowest = 500, kHighest = 300000;  // levels 1 to 10
    // The remainder runs from 0 to 299500, so the balance covers 500 to 300000 with both ends
    // included.
    auto balance = static_cast<std::int32_t>(kLowest + h % static_cast<std::uint32_t>(kHighest - kLowest + 1));
    return coins::level_for_balance(balance).value_or(1);
}

std::string picture_path(std::string_view number) { return "Pics/" + std::string(number); }

}  // namespace game::online
