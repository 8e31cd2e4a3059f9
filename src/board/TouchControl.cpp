#include "board/TouchControl.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "board/ContainerController.h"
#include "board/ellenorzosavcontroller.h"
#include "data/PlayerSettings.h"
#include "data/PreferenceKeys.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

const engine::FieldTable& TouchControl::fields() {
    static const engine::FieldTable table =
        engine::FieldTable::of<TouchControl>()
            .add("szetszortJatekokCenter", &TouchControl::szetszortJatekokCenter)
            .add("horizontalSpeed", &TouchControl::horizontalSpeed)
            .add("Yturn", &TouchControl::Yturn, engine::Unit::degrees)
            .op("turnSlot", &TouchControl::turnSlot);
    return table;
}

void TouchControl::start() {
    Yturn = 0.0f;
}

void TouchControl::update() {
    engine::Object* center = szetszortJatekokCenter.get();
    if (!center) {
        return;
    }
    const float dt = engine().time().deltaTime;
    // Every moving finger adds its own sideways movement; a resting one adds nothing.
    for (const engine::Touch& touch : engine().input().touches()) {
        if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) {
            // With the turning help a lifted finger leaves the ring easing onto the nearest slot, for a
            // hand that cannot stop it on one; without it the ring stays where the finger left it.
            if (fingerTurned_ && PlayerSettings::on(engine().prefs(), PreferenceKeys::kTurnAssist)) {
                settleOnNearestSlot();
            }
            fingerTurned_ = false;
            continue;
        }
        if (touch.phase != engine::TouchPhase::Moved) {
            continue;
        }
        fingerTurned_ = true;
        settleTo_.reset();
        Yturn += dt * (horizontalSpeed * touch.deltaPosition.x);
        center->transform().setLocalEulerAngles({0.0f, -Yturn, 0.0f});
    }
    settle(*center, dt);
}

void TouchControl::turnSlot(int direction) {
    const std::optional<Slots> s = slots();
    if (!s || direction == 0) {
        return;
    }
    // Counted in slots from an aligned turn; a turn within a hair of a slot counts as standing on it,
    // so a tap from a settled ring goes exactly one slot.
    constexpr float kOnSlot = 1e-3f;
    const float from = (settleTo_.value_or(Yturn) - s->alignment) / s->spacing;
    const float to = direction > 0 ? std::floor(from + kOnSlot) + 1.0f : std::ceil(from - kOnSlot) - 1.0f;
    settleTo_ = s->alignment + to * s->spacing;
}

void TouchControl::settleOnNearestSlot() {
    if (const std::optional<Slots> s = slots()) {
        settleTo_ = s->alignment + std::round((Yturn - s->alignment) / s->spacing) * s->spacing;
    }
}

void TouchControl::settle(engine::Object& center, float dt) {
    if (!settleTo_) {
        return;
    }
    const float left = *settleTo_ - Yturn;
    const float reach = kSettleSpeed * dt;
    if (std::abs(left) <= reach) {
        Yturn = *settleTo_;
        settleTo_.reset();
    } else {
        Yturn += left > 0.0f ? reach : -reach;
    }
    center.transform().setLocalEulerAngles({0.0f, -Yturn, 0.0f});
}

std::optional<TouchControl::Slots> TouchControl::slots() {
    auto* board = engine().find<ContainerController>();
    engine::Object* center = szetszortJatekokCenter.get();
    auto* bar = engine().find<ellenorzosavcontroller>();
    if (!board || !center || !bar || board->Foktavolsag <= 0.0f) {
        return std::nullopt;
    }
    // The scatter puts slot k at the angle startAngle - k × spacing about the ring centre (from +z
    // toward +x), and a turn of the ring by -Yturn carries it to that angle - Yturn: it stands in the
    // bar when that equals the bar's own angle about the centre.
    const glm::vec3 toBar = bar->object().transform().position() - center->transform().position();
    const float barAngle = std::atan2(toBar.x, toBar.z) * 180.0f / glm::pi<float>();
    return Slots{board->Foktavolsag, std::fmod(board->startAngle - barAngle, board->Foktavolsag)};
}
