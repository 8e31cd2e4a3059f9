/*
 * Walks an object round a closed loop of route points in fixed steps. The start step checks the
 * lists once and aims at point 0; after that a step either moves toward the current point or, once
 * there, counts down its wait and then picks the next one. The index, the target and the remaining
 * wait describe one point and change together. The lists are indexed without further checks, so
 * their lengths must not change after the start step.
 */
#include "scene/Pathfinder.h"

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

const engine::FieldTable& Pathfinder::fields() {
    static const engine::FieldTable table = engine::FieldTable::of<Pathfinder>()
                                                .add("TargetPoints", &Pathfinder::TargetPoints)
                                                .add("WaitTimes", &Pathfinder::WaitTimes)
                                                .add("Speed", &Pathfinder::Speed)
                                                .add("FaceToTarget", &Pathfinder::FaceToTarget)
                                                .add("currentTarget", &Pathfinder::currentTarget)
                                                .add("currenttargetindex", &Pathfinder::currenttargetindex)
                                                .add("assignedWaitTime", &Pathfinder::assignedWaitTime);
    return table;
}

bool Pathfinder::checkRoute() {
    const std::size_t n = TargetPoints.size();
    std::string problem;
    if (n == 0) {
        problem = "TargetPoints is empty";
    } else if (WaitTimes.size() != n || Speed.size() != n || FaceToTarget.size() != n) {
        problem = "TargetPoints, WaitTimes, Speed and FaceToTarget differ in length";
    } else {
        // Stops at the first missing point, so the log names a single index.
        for (std::size_t i = 0; i < n && problem.empty(); ++i) {
            if (!TargetPoints[i]) {
                problem = "TargetPoints[" + std::to_string(i) + "] is missing";
            }
        }
    }
    if (!problem.empty()) {
        engine().log().error("Pathfinder at '" + object().path() + "': " + problem + "; it stays put");
    }
    return problem.empty();
}

void Pathfinder::start() {
    routeValid_ = checkRoute();
    if (!routeValid_) {
        return;
    }
    currenttargetindex = 0;
    currentTarget = TargetPoints[0];
    assignedWaitTime = WaitTimes[0];
}

void Pathfinder::fixedUpdate() {
    if (!routeValid_ || !currentTarget) {
        return;  // a route point destroyed mid-route halts the mover rather than guessing a way on
    }
    const auto i = static_cast<std::size_t>(currenttargetindex);
    const bool face = FaceToTarget[i].value;
    const glm::vec3 p = currentTarget->transform().position();
    const glm::vec3 q = transform().position();
    const float h = engine().time().fixedDeltaTime;

    if (!engine::samePosition(p, q)) {
        // The step length is speed times step time: 2 units per second and a 0.02 s step give 0.04
        // units.
        transform().setPosition(engine::moveTowards(q, p, Speed[i] * h));
        return;
    }
    // Arrived: the wait counts from the step after the arrival, and the mover stands still in the
    // step it leaves.
    assignedWaitTime -= h;
    // A wait of 0.05 s with 0.02 s steps runs down 0.03, 0.01, -0.01, so the third step leaves; a
    // wait of 0 leaves in the first.
    if (assignedWaitTime > 0.0f) {
        return;
    }
    leavePoint(face);
}

void Pathfinder::leavePoint(bool face) {
    // The loop closes on the last point's object, wherever that object stands in the list.
    const bool atLast = currentTarget.get() == TargetPoints.back().get();
    const std::size_t next = atLast ? 0 : static_cast<std::size_t>(currenttargetindex) + 1;
    // The flag belongs to the point being left; the turn happens once, not along the leg.
    if (face) {
        transform().lookAt(TargetPoints[next]->transform().position());
    }
    currentTarget = TargetPoints[next];
    currenttargetindex = static_cast<int>(next);
    assignedWaitTime = WaitTimes[next];
}
