#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Camera;
class Engine;
class Material;
class Mesh;
class Renderer;

// What the camera sees this frame, in the order to draw it, so that a backend only has to walk the list.
// The order: the opaque surfaces in scene order, then the transparent ones from the farthest to the
// nearest (so each blends over what lies behind it); then the same again for the "2DElem" layer, which
// holds what must stay in sight over everything else (the piece a player looks for) and is drawn over a
// cleared depth buffer. Only renderers that are enabled, on active objects, with a mesh and a material
// take part. The pointers hold until the end of the frame.
class DrawList {
  public:
    static constexpr const char* kOverlayLayer = "2DElem";

    struct Item {
        const Renderer* renderer;
        const Mesh* mesh;
        const Material* material;
        glm::mat4 model;  // object to world space
        bool overlay;     // on the overlay layer: clear the depth buffer before the first of these
    };

    static std::vector<Item> collect(const Engine& engine, const Camera& camera);
};

}  // namespace engine
