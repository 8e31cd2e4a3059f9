#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace engine {

class Engine;
class Object;

// What an object makes of itself only once it is needed: the parts of a list's row (its children),
// made when the row is first laid out in view or looked up by name. A list of ten thousand toys then
// holds ten thousand buttons but builds what is seen of them.
class LaterParts {
  public:
    virtual ~LaterParts() = default;
    virtual void make(Object& object) const = 0;
};

// A node of the scene: a name, a tag, a render layer, an active flag, its transform, its components
// and its ordered children, which it owns.
class Object : public std::enable_shared_from_this<Object> {
  public:
    Object(Engine& engine, std::string name);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Engine& engine() const { return engine_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return *tag_; }
    void setTag(std::string tag) { tag_ = shared(std::move(tag)); }
    const std::string& layer() const { return *layer_; }
    void setLayer(std::string layer) { layer_ = shared(std::move(layer)); }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    // Switching an object off runs the switch-off step of every component that stops being active.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    Object* parent() const { return parent_; }
    const std::vector<std::shared_ptr<Object>>& children() const { return children_; }
    Object* child(std::size_t index) const {
        return index < children_.size() ? children_[index].get() : nullptr;
    }
    // Makes the object's later parts first: a child asked for by name is there.
    Object* findChild(std::string_view name) const;
    // Moves this object under `parent` (null: the scene root), keeping its world position and turn.
    void setParent(Object* parent);

    // Parts that `parts` makes once they are needed: when the object is laid out in view, when a child
    // of it or the object itself is looked up by name (findChild, Engine::findByPath) and before it is
    // copied. Until then it has no children of its own; walks over the scene pass it as it is.
    void setLaterParts(std::shared_ptr<const LaterParts> parts) { laterParts_ = std::move(parts); }
    bool partsToCome() const { return laterParts_ != nullptr; }
    // Makes the later parts now, once; nothing for an object without them or one that is destroyed.
    // Const as looking is: what is made is what the object would have held all along.
    void makeParts() const;

    // The names from the scene root down to this object, joined by "/".
    std::string path() const;

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(std::move(component));
        return ref;
    }
    // Attaches a component made elsewhere (by the registry); its creation step runs now, or at the end
    // of the load that is in progress.
    void attach(std::shared_ptr<Component> component);

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::shared_ptr<T> getComponentShared() const {
        for (const auto& c : components_) {
            if (auto t = std::dynamic_pointer_cast<T>(c)) {
                return t;
            }
        }
        return nullptr;
    }
    Component* findComponent(std::string_view kind) const;
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    bool destroyed() const { return destroyed_; }
    bool keptAcrossLoads() const { return keptAcrossLoads_; }

    // The object's own fields, for scene files, timelines and the console: name, tag, layer, active
    // and its transform.
    static const FieldTable& fields();

    // For the scene loader: links a child or a component of a file that is being built apart from
    // the scene, without telling the engine, which learns of them when the file is placed.
    void adoptChild(std::shared_ptr<Object> child);
    void adoptComponent(std::shared_ptr<Component> component);

  private:
    friend class Engine;
    friend class ObjectCloner;  // a copy points to the original's tag and layer texts

    // Tags and layers are a handful of texts that thousands of objects (a list's rows) share: each is
    // kept once, for the whole program, and an object points to it.
    static const std::string* shared(std::string text);

    void markDestroyed();
    void markTreeDestroyed();
    void switchedOff();

    Engine& engine_;
    std::string name_;
    const std::string* tag_;
    const std::string* layer_;
    bool active_ = true;
    bool destroyed_ = false;
    bool keptAcrossLoads_ = false;
    Transform transform_;
    Object* parent_ = nullptr;
    std::vector<std::shared_ptr<Object>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    mutable std::shared_ptr<const LaterParts> laterParts_;
};

// Switches a referenced object on or off; an empty reference (an optional scene object) is left be.
inline void setActive(const Ref<Object>& object, bool active) {
    if (Object* o = object.get()) {
        o->setActive(active);
    }
}

template <class T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}

// A field that refers to a component: written as the path of its object, resolved to the first
// component of that kind on it.
template <class T>
struct FieldCodec<Ref<T>> {
    static void read(const Json& j, Ref<T>& ref, LoadContext& c) {
        Object* object = c.resolveObject(j);
        if (!object) {
            ref.reset();
            return;
        }
        auto component = object->getComponentShared<T>();
        if (!component) {
            throw FieldError("object '" + object->name() + "' has no " + T::kKind);
        }
        ref = component;
    }
    static void write(const Ref<T>& ref, Json& j, const SaveContext& c) {
        T* target = ref.get();
        c.writeObject(target ? &target->object() : nullptr, j);
    }
    // A copy's reference: the same kind of component on what the original's target became.
    static void relink(const Ref<T>& from, Ref<T>& to, const ObjectLead& lead) {
        const T* target = from.get();
        Object* object = target ? lead(&target->object()) : nullptr;
        to = object ? Ref<T>(object->getComponentShared<T>()) : Ref<T>();
    }
};

}  // namespace engine
