/*
 * Finds which colliders overlap and tells their objects when a contact starts or ends. Each step
 * tests every pair afresh, using world shapes built from the current transforms, and compares the
 * resulting set with contacts_, kept from the step before. Contacts are held as serials, not
 * pointers, and turned back into colliders just before each report.
 */
#include "platform/physics/Physics.h"

#include <algorithm>

#include "platform/core/Object.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Overlap.h"
#include "platform/physics/SphereCollider.h"

namespace engine {

namespace {

WorldSphere worldSphere(const SphereCollider& s) {
    const Transform& t = s.object().transform();
    return {t.transformPoint(s.center), s.radius * t.lossyScale()};
}

WorldBox worldBox(const BoxCollider& b) {
    const Transform& t = b.object().transform();
    // The halved size is scaled into world space: a size of 2 at scale 3 gives a half size of 3.
    // The axes come from the rotation alone, so they stay unit length as the overlap tests need.
    return {t.transformPoint(b.center), glm::mat3_cast(t.rotation()), b.size * 0.5f * t.lossyScale()};
}

bool shapesOverlap(const Collider& a, const Collider& b) {
    const auto* sa = dynamic_cast<const SphereCollider*>(&a);
    const auto* sb = dynamic_cast<const SphereCollider*>(&b);
    const auto* ba = dynamic_cast<const BoxCollider*>(&a);
    const auto* bb = dynamic_cast<const BoxCollider*>(&b);
    if (sa && sb)
        return overlaps(worldSphere(*sa), worldSphere(*sb));
    if (ba && sb)
        return overlaps(worldBox(*ba), worldSphere(*sb));
    // There is one box and sphere test, so the arguments are swapped to put the box first.
    if (sa && bb)
        return overlaps(worldBox(*bb), worldSphere(*sa));
    if (ba && bb)
        return overlaps(worldBox(*ba), worldBox(*bb));
    // A collider that is neither a sphere nor a box never touches anything.
    return false;
}

void reportEnter(Collider& self, Collider& other) {
    // The list may grow when a handler adds a component; iterate over what was there.
    const auto components = self.object().components();
    for (const auto& c : components) {
        // Checked just before each call, since an earlier handler may have switched this component
        // off.
        if (c->isActiveAndEnabled()) {
            c->onTriggerEnter(other);
        }
    }
}

void reportExit(Collider& self, Collider& other) {
    const auto components = self.object().components();
    for (const auto& c : components) {
        if (c->isActiveAndEnabled()) {
            c->onTriggerExit(other);
        }
    }
}

}  // namespace

long Physics::add(Collider& collider) {
    colliders_.push_back(&collider);
    // Serials only count up and are not reused, so an old pair can't come to mean a newer
    // collider. The caller must store the number, as bySerial asks the collider for it.
    return nextSerial_++;
}

void Physics::remove(Collider& collider) {
    std::erase(colliders_, &collider);
    const long serial = collider.serial();
    std::erase_if(contacts_, [serial](const Pair& p) { return p.first == serial || p.second == serial; });
}

Collider* Physics::bySerial(long serial) const {
    auto it = std::find_if(colliders_.begin(), colliders_.end(),
                           [serial](const Collider* c) { return c->serial() == serial; });
    return it == colliders_.end() ? nullptr : *it;
}

bool Physics::mayTouch(const Collider& a, const Collider& b) const {
    // Colliders on the same object never touch each other, and both must be active and enabled.
    if (&a.object() == &b.object() || !a.participates() || !b.participates()) {
        return false;
    }
    if (!a.isTrigger && !b.isTrigger) {
        return false;
    }
    return a.attachedBody() || b.attachedBody();
}

void Physics::step() {
    std::set<Pair> now;
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        for (std::size_t j = i + 1; j < colliders_.size(); ++j) {
            Collider& a = *colliders_[i];
            Collider& b = *colliders_[j];
            if (mayTouch(a, b) && shapesOverlap(a, b)) {
                // The lower serial goes first, so a pair has the same key in every step and the
                // sets can be compared.
                now.insert(std::minmax(a.serial(), b.serial()));
            }
        }
    }

    std::vector<Pair> started;
    std::vector<Pair> ended;
    // With (0,1) and (0,2) held before and (0,2) and (1,2) found now, (1,2) has started and (0,1)
    // has ended.
    std::set_difference(now.begin(), now.end(), contacts_.begin(), contacts_.end(),
                        std::back_inserter(started));
    std::set_difference(contacts_.begin(), contacts_.end(), now.begin(), now.end(),
                        std::back_inserter(ended));
    // Stored before any handler runs, so a collider removed by a handler is erased from the new
    // set, while the loops below walk their own lists.
    contacts_ = std::move(now);

    // A switched-off or vanished collider ends its contacts without a report, so only pairs whose
    // colliders still take part are told that they parted.
    for (const Pair& p : started) {
        Collider* a = bySerial(p.first);
        Collider* b = bySerial(p.second);
        // A collider removed by the handlers of an earlier pair is no longer found, and its pair
        // is skipped.
        if (a && b) {
            reportEnter(*a, *b);
            reportEnter(*b, *a);
        }
    }
    for (const Pair& p : ended) {
        Collider* a = bySerial(p.first);
        Collider* b = bySerial(p.second);
        if (a && b && a->participates() && b->participates()) {
            reportExit(*a, *b);
            reportExit(*b, *a);
        }
    }
}

}  // namespace engine
