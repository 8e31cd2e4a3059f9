#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Material;
class Renderer;
}  // namespace engine

// Remembers a detail part's own material while it wears the transparent one, so that fitting its
// piece can give it back.
class MaterialChange : public engine::Component {
    ENGINE_COMPONENT(MaterialChange)
  public:
    static const engine::FieldTable& fields();

    std::shared_ptr<engine::Material> mymat;
    engine::Ref<engine::Renderer> mrend;
};
