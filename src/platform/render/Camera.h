#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/CameraPose.h"

namespace engine {

class VirtualCamera;

// The real camera the scene is drawn through. Each late step it takes the place, turn and field of view
// of the active virtual camera (the one switched on last among the active ones), so it is where it should
// be before the frame is drawn. When the active virtual camera changes it blends from what it showed to
// the new view over `blendTime` seconds of game time, easing in and out; the first view it takes, and any
// view while `blendTime` is 0, it takes at once. With no active virtual camera it stays where it is.
class Camera : public Component {
    ENGINE_COMPONENT(Camera)
  public:
    void awake() override;
    void lateUpdate() override;
    static const FieldTable& fields();

    // Null when no virtual camera is active.
    VirtualCamera* activeVirtualCamera() const;

    // World to eye space as OpenGL has it: the camera at the origin looking down −z, +x right, +y up.
    glm::mat4 viewMatrix() const;
    // Eye space to OpenGL clip space for a picture `aspect` wide for each unit of height.
    glm::mat4 projectionMatrix(float aspect) const;

    Color backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};  // fills the picture before anything is drawn
    float fieldOfView = 60.0f;                      // vertical, in degrees
    // On a screen narrower than this width-to-height ratio the view widens its vertical angle, so that
    // it shows as much across as it would at this ratio: a portrait phone still sees the whole ring.
    // 0 keeps the vertical angle on every screen.
    float narrowestAspect = 0.0f;
    float nearClip = 0.3f;    // world units
    float farClip = 1000.0f;  // beyond nearClip
    float blendTime = 1.0f;   // seconds from one virtual camera's view to the next one's

  private:
    CameraPose currentPose() const;
    void show(const CameraPose& pose);

    Ref<VirtualCamera> followed_;
    bool hasView_ = false;  // has taken a virtual camera's view at least once
    CameraPose blendFrom_;
    float blendElapsed_ = 0.0f;
    bool blending_ = false;
};

}  // namespace engine
