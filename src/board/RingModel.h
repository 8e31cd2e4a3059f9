#pragma once

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

// The piece ring's geometry and the send's timing, as plain functions of the authored numbers. The
// board plays by them and the asset checker judges a toy by them, so the two cannot drift apart:
// change a rule here and both follow.
//
// Angles are in degrees, measured from +z toward +x; points are relative to the ring centre.
struct RingModel {
    // The trigger volumes of the room that a ring piece meets: the check bar chooses the piece to
    // send, the middle zone ends its flight.
    static constexpr const char* kCheckBarTag = "ellenorzosav";
    static constexpr const char* kMiddleZoneTag = "kozepen";

    // Seconds from a right send to the board's clearing of `send`: a right piece must be fitted by
    // then, or it stays where it is while the turn has moved on.
    static constexpr float kClearDelay = 0.4f;

    // Start and target points nearer than this give the flight's growth no distance to follow.
    static constexpr float kMinScaleDistance = 1e-5f;

    float radius = 50.0f;     // the board's `sugar`
    float spacing = 30.0f;    // the board's `Foktavolsag`: degrees between neighbouring slots
    float startAngle = 0.0f;  // the board's `startAngle`

    // A point (x, z) on the circle of `r` around (cx, cz), `degrees` from +z toward +x.
    static glm::vec2 circlePoint(glm::vec2 centre, float r, float degrees) {
        const float a = degrees * glm::pi<float>() / 180.0f;
        return {centre.x + r * std::sin(a), centre.y + r * std::cos(a)};
    }

    // Slot k (1 to N) lies k spacings before the start angle: slot numbers grow toward smaller angles.
    float slotAngle(int k) const { return startAngle - spacing * static_cast<float>(k); }

    // The point of the ring at `degrees`, at `height` above the ring centre.
    glm::vec3 pointAt(float degrees, float height = 0.0f) const {
        const glm::vec2 p = circlePoint(glm::vec2(0.0f), radius, degrees);
        return {p.x, height, p.y};
    }

    glm::vec3 slotPoint(int k, float height = 0.0f) const { return pointAt(slotAngle(k), height); }

    // The turn about the vertical axis of a piece standing in slot k: one spacing and 60 degrees
    // short of the slot's own angle.
    float slotYaw(int k) const { return startAngle - 60.0f + spacing * static_cast<float>(1 - k); }

    // The scale of a flying piece: `ringScale` at its start point (`remaining` = `whole`), growing
    // to `modelScale` at its target (`remaining` = 0) in proportion to the distance left, and never
    // below `ringScale`, so a piece meant to shrink keeps its ring size on the way.
    static float flightScale(float ringScale, float modelScale, float remaining, float whole) {
        if (whole < kMinScaleDistance) {
            return ringScale;
        }
        const float growth = modelScale - ringScale;
        return std::max(growth - remaining * growth / whole, 0.0f) + ringScale;
    }
};
