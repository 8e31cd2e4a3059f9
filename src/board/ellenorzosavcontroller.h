#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Material;
class Renderer;
class Texture;
}  // namespace engine

// The check bar ("ellenőrző sáv") in front of the player: lit with a scrolling arrow while a ring
// piece stands in it. It lives in the room, across toys.
class ellenorzosavcontroller : public engine::Component {
    ENGINE_COMPONENT(ellenorzosavcontroller)
  public:
    static const engine::FieldTable& fields();
    void start() override;
    void update() override;  // the look step

    std::shared_ptr<engine::Material> mymat;      // the bar's own material, drawn while lit
    std::shared_ptr<engine::Material> secondMat;  // drawn while the bar is empty
    float speed = 0.0f;                           // arrow scroll, texture units per second
    float yy = 0.0f;                              // how far the arrow has scrolled; never reset
    bool savbe = false;                           // a ring piece stands in the bar ("in the bar")
    engine::Ref<engine::Renderer> mrend;
    std::shared_ptr<engine::Texture> nyilTex;     // the arrow ("nyíl") texture
    std::shared_ptr<engine::Texture> defaultTex;  // put back into mymat while empty
};
