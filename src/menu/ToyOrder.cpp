/*
 * Flattens the record's category lists into pointers, finds the current toy among them and steps
 * one place on, wrapping at the end.
 */
#include "menu/ToyOrder.h"

#include <algorithm>
#include <vector>

#include "data/CatalogueCategory.h"
#include "data/PlayerData.h"

std::optional<std::string> ToyOrder::next(const PlayerData& record, const std::string& current) {
    // The catalogue read as one list, category by category in menu order.
    std::vector<const std::string*> toys;
    for (const auto& category : catalogueCategories<PlayerData>()) {
        for (const std::string& toy : record.*category.Prefab_name) {
            toys.push_back(&toy);
        }
    }
    if (toys.empty()) {
        return std::nullopt;
    }
    const auto at =
        std::find_if(toys.begin(), toys.end(), [&](const std::string* t) { return *t == current; });
    // For the toys a, b, c: b follows a, a follows c, and an unlisted toy gives a.
    const std::string& after =
        at == toys.end() ? *toys.front() : **(std::next(at) == toys.end() ? toys.begin() : std::next(at));
    if (after == current) {
        return std::nullopt;
    }
    // Returned as a copy, so the result does not depend on the record's strings.
    return after;
}
