#include "data/FishingKnots.h"

#include <algorithm>

#include "data/CatalogueCategory.h"

const engine::FieldTable& FishingKnots::fields() {
    static const engine::FieldTable table = [] {
        auto lists = engine::FieldTable::of<FishingKnots>();
        lists.add("category", &FishingKnots::category);
        for (const auto& c : catalogueCategories<FishingKnots>()) {
            // A prefix "Three" gives "ThreeName", "ThreePrefab_name" and "ThreeTexture_name".
            const std::string prefix = c.prefix;
            lists.add(prefix + "Name", c.Name)
                .add(prefix + "Prefab_name", c.Prefab_name)
                .add(prefix + "Texture_name", c.Texture_name);
        }
        return engine::FieldTable(lists);
    }();
    return table;
}

const std::string* FishingKnots::nameOf(int pieces, std::size_t index, std::string_view model) const {
    for (const auto& c : catalogueCategories<FishingKnots>()) {
        const std::vector<std::string>& models = this->*c.Prefab_name;
        const std::vector<std::string>& names = this->*c.Name;
        if (c.pieces != pieces) {
            continue;
        }
        if (index < models.size() && index < names.size() && models[index] == model) {
            return &names[index];
        }
        const auto found = std::find(models.begin(), models.end(), model);
        const auto at = static_cast<std::size_t>(found - models.begin());
        return at < names.size() ? &names[at] : nullptr;
    }
    return nullptr;
}
