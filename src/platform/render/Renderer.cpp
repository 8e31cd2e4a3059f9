/*
 * Lists a renderer's fields for saving and the console, and clones its material the first time it
 * is read for change. copies_ remembers the clones weakly, so material() can tell one of its own
 * from one that others may share.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

// The material a renderer draws with, shown whole for the console (a field of its own, apart from the
// authored "material" path).
struct DrawnMaterial {
    std::shared_ptr<const Material> material;
};

}  // namespace

template <>
struct FieldCodec<DrawnMaterial> {
    static void write(const DrawnMaterial& drawn, Json& j, const SaveContext&) {
        if (!drawn.material) {
            j = nullptr;
            return;
        }
        drawn.material->toJson(j);
    }
};

const FieldTable& Renderer::fields() {
    static const FieldTable table =
        FieldTable::of<Renderer>()
            .add("mesh", &Renderer::mesh)
            .add("material", &Renderer::material_)
            .computed("drawnMaterial", [](const Renderer& r) { return DrawnMaterial{r.material_}; });
    return table;
}

std::shared_ptr<Material> Renderer::material() {
    if (!material_) {
        material_ = sharedMaterial();
    }
    if (!material_ || madeHere(material_)) {
        return material_;
    }
    // Dropped before each new clone, so that repeated assigning and reading does not pile up dead
    // entries.
    std::erase_if(copies_, [](const std::weak_ptr<Material>& copy) { return copy.expired(); });
    material_ = material_->clone();
    copies_.push_back(material_);
    return material_;
}

// `material` must not be null: an expired copy locks to null and would match it, so material()
// tests for null first.
bool Renderer::madeHere(const std::shared_ptr<Material>& material) const {
    return std::any_of(copies_.begin(), copies_.end(),
                       [&](const std::weak_ptr<Material>& copy) { return copy.lock() == material; });
}

}  // namespace engine
