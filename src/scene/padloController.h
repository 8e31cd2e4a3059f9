#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

// A height follower ("padló": floor): eases its object's world height toward `followpos` while
// `follow` is on, by a share of the gap each frame, so it settles smoothly whatever the frame rate.
class padloController : public engine::Component {
    ENGINE_COMPONENT(padloController)
  public:
    static const engine::FieldTable& fields();
    void start() override;
    void update() override;

    engine::Ref<engine::Object> mypos;  // its own object, taken at the start step
    float followpos = 0.0f;             // world height to settle at
    float speed = 10.0f;                // share of the gap closed per second; 1/frame time or more jumps
    bool follow = false;
};
