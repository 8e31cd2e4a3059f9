#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Fields.h"

// The player's catalogue, the live record: for each category of toys (by piece count) the toys the
// menu offers, in list order. The three lists of a category are parallel; a toy is identified by its
// model name (Prefab_name). The data manager owns the one live record and keeps it in the save file.
struct PlayerData {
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

    // The save text: one JSON object of the fifteen lists in declaration order, with nothing between
    // tokens. Texts beyond ASCII are written as they are, in UTF-8.
    std::string toJsonText() const;

    // What overwriteFromJson could not apply, one line each. `object` is false when the text is no
    // JSON object at all, which changes no list; a member that is not a list of texts leaves its
    // list as it was.
    struct Applied {
        bool object = true;
        std::vector<std::string> problems;
    };
    // Replaces each list that a member of the JSON object names with that member's texts; lists it
    // does not name, and members of other names, are left alone.
    Applied overwriteFromJson(std::string_view text);

    bool operator==(const PlayerData&) const = default;
};

namespace engine {

// The console shows the live record as a JSON object of its fifteen lists. The record only ever
// comes from the save file, so there is no reading it from a scene.
template <>
struct FieldCodec<std::shared_ptr<PlayerData>> {
    static void write(const std::shared_ptr<PlayerData>& record, Json& j, const SaveContext& c);
};

}  // namespace engine
