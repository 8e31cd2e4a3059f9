#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/FieldTable.h"

// The default catalogue shipped with the game, an authored data asset: the display names of the
// categories in menu order, and the toys of each category in the live record's layout (PlayerData).
// It seeds the live record at a first start and brings an older save its new toys at every later
// start. Those rely on it growing only at the end of a category's lists, and on the three lists of
// each category being parallel. Nothing writes to it while the game runs.
struct FishingKnots {
    std::vector<std::string> category;
    std::vector<std::string> ThreeName;
    std::vector<std::string> ThreePrefab_name;
    std::vector<std::string> ThreeTexture_name;
    std::vector<std::string> FiveName;
    std::vector<std::string> FivePrefab_name;
    std::vector<std::string> FiveTexture_name;
    std::vector<std::string> SevenName;
    std::vector<std::string> SevenPrefab_name;
    std::vector<std::string> SevenTexture_name;
    std::vector<std::string> TenName;
    std::vector<std::string> TenPrefab_name;
    std::vector<std::string> TenTexture_name;
    std::vector<std::string> ThirteenName;
    std::vector<std::string> ThirteenPrefab_name;
    std::vector<std::string> ThirteenTexture_name;

    // The sixteen lists by name, as the asset file holds them.
    static const engine::FieldTable& fields();

    // The display name of the toy `model` in the category of `pieces`-piece toys, looked for at
    // `index` first, where a save merged from this catalogue holds it; null when the category does not
    // list the toy.
    const std::string* nameOf(int pieces, std::size_t index, std::string_view model) const;
};
