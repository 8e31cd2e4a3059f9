#include "data/PlayerData.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "data/CatalogueCategory.h"

namespace {

template <class JsonType>
JsonType listsAsJson(const PlayerData& record) {
    JsonType j = JsonType::object();
    forEachCatalogueList(
        record, [&j](const std::string& name, const std::vector<std::string>& list) { j[name] = list; });
    return j;
}

// An empty array passes too, so such a member empties its list.
bool isListOfTexts(const nlohmann::json& j) {
    return j.is_array() &&
           std::all_of(j.begin(), j.end(), [](const nlohmann::json& e) { return e.is_string(); });
}

}  // namespace

std::string PlayerData::toJsonText() const {
    // The ordered form keeps the declaration order; the plain one would sort the members by name.
    return listsAsJson<nlohmann::ordered_json>(*this).dump();
}

PlayerData::Applied PlayerData::overwriteFromJson(std::string_view text) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // A syntax error, or a number past the double range (1e999), which the parser also refuses.
        return {false, {std::string("the text is not JSON the game can read: ") + e.what()}};
    }
    if (!j.is_object()) {
        return {false, {std::string("the text is JSON but not an object: it is ") + j.type_name()}};
    }
    Applied applied;
    std::vector<std::string>& problems = applied.problems;
    forEachCatalogueList(*this, [&](const std::string& name, std::vector<std::string>& list) {
        const auto member = j.find(name);
        if (member == j.end()) {
            return;
        }
        if (!isListOfTexts(*member)) {
            problems.push_back("member \"" + name + "\" is not a list of texts; that list is left as it was");
            return;
        }
        list = member->get<std::vector<std::string>>();
    });
    return applied;
}

namespace engine {

void FieldCodec<std::shared_ptr<PlayerData>>::write(const std::shared_ptr<PlayerData>& record, Json& j,
                                                    const SaveContext&) {
    j = record ? listsAsJson<Json>(*record) : Json(nullptr);
}

}  // namespace engine
