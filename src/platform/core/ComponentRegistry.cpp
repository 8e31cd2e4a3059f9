/*
 * Runs the maker registered for a kind name; an unknown name gives null.
 */
#include "platform/core/ComponentRegistry.h"

#include "platform/core/Component.h"

namespace engine {

std::shared_ptr<Component> ComponentRegistry::create(std::string_view kind) const {
    auto it = factories_.find(kind);
    return it == factories_.end() ? nullptr : it->second();
}

}  // namespace engine
