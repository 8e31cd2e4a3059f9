#pragma once

#include "platform/core/Component.h"
#include "platform/render/Camera.h"
#include "platform/timeline/TimelinePlayer.h"
#include "platform/ui/Canvas.h"

// The main camera's own component: it asks for the game's frame rate, keeps the two menu canvases
// hidden when the room opens, and plays or stops the camera's own timeline when a control asks.
class Camera_control : public engine::Component {
    ENGINE_COMPONENT(Camera_control)
  public:
    static const engine::FieldTable& fields();
    void awake() override;
    void start() override;

    void knotmenuOpen();  // plays the held timeline from its start
    void knotmenuOFF();   // cancels pending sequences and stops the timeline

    engine::Ref<engine::TimelinePlayer> _director;  // on this object, taken at the start step
    engine::Ref<engine::Canvas> almenuCanvas;       // the appearance sub-menu
    engine::Ref<engine::Canvas> knotmenucanvas;     // the toy menu
    engine::Ref<engine::Camera> mainCam;            // on this object, taken at the start step
};
