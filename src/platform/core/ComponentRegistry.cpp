/*
 * Answers from one factory map; an unregistered kind gives null, with nothing logged.
 */
#include "platform/core/ComponentRegistry.h"

#include "platform/core/Component.h"

namespace engine {

std::shared_ptr<Component> ComponentRegistry::create(std::string_view kind) const {
    // The map's std::less<> finds a string_view without building a string.
    auto it = factories_.find(kind);
    return it == factories_.end() ? nullptr : it->second();
}

std::vector<std::string> ComponentRegistry::kinds() const {
    std::vector<std::string> names;
    names.reserve(factories_.size());
    // Map iteration follows the keys, so no sort is needed.
    for (const auto& entry : factories_) {
        names.push_back(entry.first);
    }
    return names;
}

}  // namespace engine
