#include "data/FishingKnots.h"

#include "data/CatalogueCategory.h"

void FishingKnots::describe(engine::Fields& fields) {
    fields.add("category", category);
    forEachCatalogueList(*this, [&fields](const std::string& name, std::vector<std::string>& list) {
        fields.add(name, list);
    });
}
