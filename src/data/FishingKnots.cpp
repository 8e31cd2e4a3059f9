/*
 * Builds the table that ties the catalogue's lists to their names in the asset file, on the first
 * call only; later calls share it.
 */
#include "data/FishingKnots.h"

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
