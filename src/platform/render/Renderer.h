#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace engine {

// Draws a mesh with a material at its object's place, on its object's render layer, while it is
// enabled and its object active.
//
// Reading material() gives this renderer a copy of its own, so a change made through it shows on this
// renderer only, even when many renderers were given the same authored material; sharedMaterial() is
// whatever it draws with right now, copy or not. Changing a shared material changes every renderer that
// draws with it.
class Renderer : public Component {
    ENGINE_COMPONENT(Renderer)
  public:
    static const FieldTable& fields();

    // The renderer's own copy: the first read after a material was assigned (or, with none, of its
    // mesh's material) copies it and draws with the copy from then on; later reads return that same
    // copy. Null while it has no material.
    std::shared_ptr<Material> material();
    // Draws with `material` from now on. Giving back a copy this renderer made earlier takes it back as
    // its own, so the next material() read returns it instead of copying it again.
    void setMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
    // A renderer that names no material of its own draws with the one its mesh's file gives it.
    const std::shared_ptr<Material>& sharedMaterial() const {
        return material_ || !mesh ? material_ : mesh->material();
    }

    std::shared_ptr<Mesh> mesh;

  private:
    bool madeHere(const std::shared_ptr<Material>& material) const;

    std::shared_ptr<Material> material_;
    // The copies this renderer made that somebody still holds (a component may keep one to give back).
    std::vector<std::weak_ptr<Material>> copies_;
};

}  // namespace engine
