/*
 * Keeps the scene tree: a parent's child list, or the engine's root list, owns each linked object,
 * while the child holds only a plain pointer back up. Whether an object is active is not stored
 * but worked out by walking up, and switching off walks down from the object whose flag changed.
 * Destruction first switches off what was active, then marks the tree and tells the engine a sweep
 * is due; nothing is taken out of the lists here. attach reports a component to the engine, while
 * the adopt methods only link.
 */
#include "platform/core/Object.h"

#include <mutex>
#include <unordered_set>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace engine {

// transform_ is built before parent_ and the lists, which are declared after it, so it may keep
// this reference but not read those through it.
Object::Object(Engine& engine, std::string name)
    : engine_(engine),
      name_(std::move(name)),
      tag_(shared({})),
      layer_(shared("Default")),
      transform_(*this) {}

const std::string* Object::shared(std::string text) {
    // Its texts stay where they are as it grows; engines of other threads (tests) may ask too.
    static std::unordered_set<std::string> texts;
    static std::mutex guard;
    const std::lock_guard lock(guard);
    // insert gives back the entry already there for a known text, so equal texts share one
    // address. Nothing is erased, which keeps the pointers in tag_ and layer_ valid.
    return &*texts.insert(std::move(text)).first;
}

bool Object::activeInHierarchy() const {
    // One inactive object on the way up is enough: an active button under a hidden panel gives
    // false.
    for (const Object* o = this; o; o = o->parent_) {
        if (!o->active_) {
            return false;
        }
    }
    return true;
}

void Object::setActive(bool active) {
    if (active == active_) {
        return;
    }
    // Asked before the flag changes, as afterwards the answer would be false. Under an inactive
    // parent it is false already, so no switch-off step runs a second time.
    const bool wasActive = activeInHierarchy();
    active_ = active;
    if (wasActive && !active) {
        switchedOff();
    }
}

void Object::switchedOff() {
    // Only what was active runs its switch-off step; children already off stay quiet. The lists are
    // copied, as a switch-off step may add components or move children.
    const auto components = components_;
    for (const auto& c : components) {
        // Sequences end even for a disabled component; onDisable is only for one that is enabled
        // and has been through its creation step.
        c->cancelSequences();
        if (c->enabled() && c->awoken_) {
            c->onDisable();
        }
    }
    // Copied after the components' steps, so a child they added is visited and one they moved away
    // is not.
    const auto children = children_;
    for (const auto& child : children) {
        if (child->active_ && !child->destroyed_) {
            child->switchedOff();
        }
    }
}

Object* Object::findChild(std::string_view name) const {
    makeParts();
    // Direct children only; among equal names the first in order wins.
    for (const auto& c : children_) {
        if (c->name_ == name) {
            return c.get();
        }
    }
    return nullptr;
}

void Object::makeParts() const {
    if (!laterParts_ || destroyed_) {
        return;
    }
    // Let go first: what the parts do may look the object up again.
    const std::shared_ptr<const LaterParts> parts = std::move(laterParts_);
    laterParts_.reset();
    // laterParts_ is empty by now, so a nested findChild does not make the parts twice; the local
    // pointer keeps the maker alive until it is done.
    parts->make(const_cast<Object&>(*this));
}

// `parent` must not be this object or lie below it: the walks up the tree end only at a null
// parent.
void Object::setParent(Object* parent) {
    if (parent == parent_) {
        return;
    }
    const glm::vec3 worldPosition = transform_.position();
    const glm::quat worldRotation = transform_.rotation();
    const float worldScale = transform_.lossyScale();

    // The list may hold the only owning pointer, so this one keeps the object alive between the
    // erase and the push.
    std::shared_ptr<Object> self = shared_from_this();
    auto& from = parent_ ? parent_->children_ : engine_.roots_;
    std::erase(from, self);
    auto& to = parent ? parent->children_ : engine_.roots_;
    to.push_back(self);
    parent_ = parent;

    // Set after parent_ has changed, so that the world values are turned into local ones against
    // the new parent.
    transform_.setPosition(worldPosition);
    transform_.setRotation(worldRotation);
    const float parentScale = parent ? parent->transform_.lossyScale() : 1.0f;
    // World scale 2 under a parent of scale 4 gives local scale 0.5. Under a parent of scale 0 the
    // world scale is taken as it is, to avoid dividing by zero.
    transform_.setLocalScale(parentScale != 0.0f ? worldScale / parentScale : worldScale);
}

std::string Object::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

void Object::attach(std::shared_ptr<Component> component) {
    component->object_ = this;
    Component& attached = *component;
    components_.push_back(std::move(component));
    // Told last, when the component already knows its object and stands in the list.
    engine_.componentAttached(attached);
}

void Object::adoptChild(std::shared_ptr<Object> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
}

void Object::adoptComponent(std::shared_ptr<Component> component) {
    component->object_ = this;
    components_.push_back(std::move(component));
}

Component* Object::findComponent(std::string_view kind) const {
    for (const auto& c : components_) {
        if (kind == c->kind()) {
            return c.get();
        }
    }
    return nullptr;
}

void Object::markDestroyed() {
    if (destroyed_) {
        return;
    }
    // What leaves the scene switches off first, like anything else that stops being active.
    if (activeInHierarchy()) {
        // Runs while destroyed_ is still false throughout the tree, as switchedOff passes over
        // destroyed children.
        switchedOff();
    }
    markTreeDestroyed();
}

void Object::markTreeDestroyed() {
    destroyed_ = true;
    engine_.sweepDue_ = true;
    for (const auto& c : components_) {
        // switchedOff skips inactive branches, so their sequences are cancelled here.
        c->cancelSequences();
    }
    for (const auto& child : children_) {
        if (!child->destroyed_) {
            child->markTreeDestroyed();
        }
    }
}

const FieldTable& Object::fields() {
    // Built once, on the first call. Tag, layer and active go through their setters, so that texts
    // stay shared and switching off by a field still runs the switch-off steps.
    static const FieldTable table =
        FieldTable::of<Object>()
            .add("name", &Object::name_)
            .property(
                "tag", [](const Object& o) { return o.tag(); },
                [](Object& o, const std::string& t) { o.setTag(t); })
            .property(
                "layer", [](const Object& o) { return o.layer(); },
                [](Object& o, const std::string& l) { o.setLayer(l); })
            .property(
                "active", [](const Object& o) { return o.active_; },
                [](Object& o, bool a) { o.setActive(a); })
            .computed("activeInHierarchy", [](const Object& o) { return o.activeInHierarchy(); })
            .property(
                "localPosition", [](const Object& o) { return o.transform_.localPosition(); },
                [](Object& o, const glm::vec3& p) { o.transform_.setLocalPosition(p); })
            .property(
                "localRotation", [](const Object& o) { return o.transform_.localEulerAngles(); },
                [](Object& o, const glm::vec3& r) { o.transform_.setLocalEulerAngles(r); }, Unit::degrees)
            .property(
                "localScale", [](const Object& o) { return o.transform_.localScale(); },
                [](Object& o, float s) { o.transform_.setLocalScale(s); })
            .computed("position", [](const Object& o) { return o.transform_.position(); })
            .computed("rotation", [](const Object& o) { return o.transform_.eulerAngles(); });
    return table;
}

}  // namespace engine
