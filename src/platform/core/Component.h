#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "platform/core/FieldTable.h"
#include "platform/core/Ref.h"

namespace engine {

class Collider;
class Engine;
class Object;
class Sequence;
class Transform;

// Names a component kind; the name is how scene files, the console and `find` refer to it. The
// kind's fields are those of its static `fields()`, or of the nearest base class that has one.
#define ENGINE_COMPONENT(Kind)                                \
  public:                                                     \
    static constexpr const char* kKind = #Kind;               \
    const char* kind() const override {                       \
        return kKind;                                         \
    }                                                         \
    const ::engine::FieldTable& fieldTable() const override { \
        return fields();                                      \
    }                                                         \
    unsigned steps() const override {                         \
        return ::engine::Component::stepsOf<Kind>();          \
    }

// Base of everything attached to an object. The engine calls the steps at fixed moments of the frame
// (see Engine::frame); a component only overrides the steps it needs.
class Component : public std::enable_shared_from_this<Component> {
  public:
    virtual ~Component() = default;
    virtual const char* kind() const = 0;

    // Every authored field and every state field by its documented name, and the operations that
    // buttons, timelines and the console may call: one table per class, built once.
    virtual const FieldTable& fieldTable() const = 0;
    static const FieldTable& fields();

    virtual void awake() {}        // creation step: right after creation, or after its whole file loaded
    virtual void start() {}        // once, at the start of the first frame its object is active
    virtual void update() {}       // frame step
    virtual void animate() {}      // timeline players and animators, after timed sequences
    virtual void lateUpdate() {}   // late frame step
    virtual void fixedUpdate() {}  // physics step
    virtual void onTriggerEnter(Collider& other) { (void)other; }
    virtual void onTriggerExit(Collider& other) { (void)other; }
    virtual void onDisable() {}  // switch-off step: its object stops being active

    // The frame steps a kind overrides, so that the engine calls only those: a list of ten thousand
    // buttons that never step costs nothing a frame. A kind without ENGINE_COMPONENT is called for all.
    enum Step : unsigned { kUpdate = 1, kAnimate = 2, kLateUpdate = 4, kFixedUpdate = 8 };
    // Whether the kind overrides the start step, told apart the same way: one with no step at all
    // waits for no start either.
    static constexpr unsigned kStart = 16;
    static constexpr unsigned kEveryStep = kUpdate | kAnimate | kLateUpdate | kFixedUpdate | kStart;
    virtual unsigned steps() const { return kEveryStep; }
    template <class Kind>
    static constexpr unsigned stepsOf() {
        using Inherited = void (Component::*)();
        return (std::is_same_v<decltype(&Kind::update), Inherited> ? 0u : kUpdate) |
               (std::is_same_v<decltype(&Kind::animate), Inherited> ? 0u : kAnimate) |
               (std::is_same_v<decltype(&Kind::lateUpdate), Inherited> ? 0u : kLateUpdate) |
               (std::is_same_v<decltype(&Kind::fixedUpdate), Inherited> ? 0u : kFixedUpdate) |
               (std::is_same_v<decltype(&Kind::start), Inherited> ? 0u : kStart);
    }

    Object& object() const { return *object_; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    // Enabled, on an object that is active together with all its parents.
    bool isActiveAndEnabled() const;

    template <class T>
    T* getComponent() const;

    // A timed sequence owned by this component: its steps wait in game time, and it ends when the
    // component's object is switched off or destroyed, or the component cancels its sequences. One
    // started while the component is not active and enabled never runs.
    Sequence& startSequence();
    void cancelSequences();

  private:
    friend class Object;
    friend class Engine;

    Object* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;  // its creation step ran; only then has it anything to switch off
    bool started_ = false;
};

}  // namespace engine
