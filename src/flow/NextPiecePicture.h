#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace engine {
class Camera;
class Object;
}  // namespace engine

class ContainerController;

// The small picture of the wanted ring piece by the clock. It is the piece itself, drawn live: a copy
// of the ring piece's renderers, which share its meshes and materials, stands on the overlay layer
// just in front of the camera, where it shows inside this element's rect, and turns slowly. The 3D
// scene is drawn under the interface, so the element has no picture of its own that would hide the
// copy, and menus and panels cover it as they cover the room. When the wanted piece changes the copy
// is made again; while no piece is wanted (a finished or assembled toy, no toy) there is none.
class NextPiecePicture : public engine::Component {
    ENGINE_COMPONENT(NextPiecePicture)
  public:
    static const engine::FieldTable& fields();
    void lateUpdate() override;
    void onDisable() override;

    // The ring piece the picture shows; null while there is none.
    const engine::Object* shownPiece() const { return piece_; }
    // The copy standing in front of the camera; null while there is none.
    const engine::Object* copy() const { return copy_; }

    float fill = 0.8f;        // share of the rect's height the piece's widest extent takes
    float distance = 12.0f;   // world units from the camera to the copy
    float spinSpeed = 40.0f;  // degrees per second about the upright axis

  private:
    // The ring piece wanted now, or null.
    engine::Object* wantedPiece() const;
    void rebuild(engine::Object* piece);
    void removeCopy();
    void place(const engine::Camera& camera);

    engine::Object* piece_ = nullptr;
    engine::Object* copy_ = nullptr;
    glm::vec3 centre_{0.0f};  // of the piece's meshes, in the piece's own space
    float radius_ = 1.0f;     // of a sphere round them, in the piece's own space
    float angle_ = 0.0f;
};
