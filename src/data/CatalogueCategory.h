#pragma once

#include <array>
#include <string>
#include <type_traits>
#include <vector>

// One category of toys in a record laid out like the catalogue (the live record PlayerData or the
// default catalogue FishingKnots): the prefix its lists carry and its three parallel lists, where
// entry i of each describes the same toy.
template <class Record>
struct CatalogueCategory {
    using List = std::vector<std::string> Record::*;

    const char* prefix;
    int pieces;         // every toy of the category has this many pieces
    List Name;          // display names, shown on the toy buttons
    List Prefab_name;   // model names: the toy's identity and the prefix of its preference keys
    List Texture_name;  // picture names
};

// The five categories by piece count, in menu order. Category by category, Name, Prefab_name and
// Texture_name, this is also the order of the lists in the save text.
template <class Record>
constexpr std::array<CatalogueCategory<Record>, 5> catalogueCategories() {
    return {{
        {"Three", 3, &Record::ThreeName, &Record::ThreePrefab_name, &Record::ThreeTexture_name},
        {"Five", 5, &Record::FiveName, &Record::FivePrefab_name, &Record::FiveTexture_name},
        {"Seven", 7, &Record::SevenName, &Record::SevenPrefab_name, &Record::SevenTexture_name},
        {"Ten", 10, &Record::TenName, &Record::TenPrefab_name, &Record::TenTexture_name},
        {"Thirteen", 13, &Record::ThirteenName, &Record::ThirteenPrefab_name, &Record::ThirteenTexture_name},
    }};
}

// Calls visit(name, list) for the fifteen lists of the record, in declaration order.
template <class Record, class Visit>
void forEachCatalogueList(Record& record, Visit visit) {
    for (const auto& category : catalogueCategories<std::remove_const_t<Record>>()) {
        const std::string prefix = category.prefix;
        visit(prefix + "Name", record.*category.Name);
        visit(prefix + "Prefab_name", record.*category.Prefab_name);
        visit(prefix + "Texture_name", record.*category.Texture_name);
    }
}
