/*
 * Copies a tree in two passes between beginLoad and endLoad. copyTree first makes the objects with
 * blank components, noting in copies_ what each original became and in components_ which
 * components belong together. Only then are the fields filled in, since a reference may point at
 * an object that comes later in the tree; leadOf decides where each one leads. Both tables only
 * grow, so a cloner used again goes over its earlier pairs once more.
 */
#include "platform/core/ObjectCloner.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace engine {

namespace {

// Values travel between the two field descriptions as JSON, with objects and assets handed over as
// numbered entries of one table instead of paths, so nothing is looked up by name.
class Handover : public SaveContext, public LoadContext {
  public:
    // Keeps a reference to `lead`, which must outlive the handover.
    Handover(Engine& engine, const ObjectLead& lead) : engine_(engine), lead_(lead) {}

    void writeObject(const Object* object, Json& out) const override {
        if (!object) {
            out = nullptr;
            return;
        }
        // The entry's number is its place in the list: the third object written becomes
        // {"$object": 2}. The lists are mutable because writing goes through a const context.
        objects_.push_back(const_cast<Object*>(object));
        out = Json{{kObjectKey, objects_.size() - 1}};
    }

    bool keep(std::shared_ptr<void> asset, Json& out) const override {
        assets_.push_back(std::move(asset));
        out = Json{{kAssetKey, assets_.size() - 1}};
        return true;
    }

    Engine& engine() override { return engine_; }

    // Whether what was written holds a reference to an object.
    bool wroteObjects() const { return !objects_.empty(); }

    Object* resolveObject(const Json& value) override {
        if (value.is_null()) {
            return nullptr;
        }
        // The table holds originals; leading them to their copies happens only here, on reading. A
        // number out of range throws, which the callers log as a failed field.
        return lead_(objects_.at(value.at(kObjectKey).get<std::size_t>()));
    }

    std::shared_ptr<void> kept(const Json& value) override {
        // A value that is not a table entry gives null instead of throwing.
        if (!value.is_object() || !value.contains(kAssetKey)) {
            return nullptr;
        }
        return assets_.at(value[kAssetKey].get<std::size_t>());
    }

  private:
    static constexpr const char* kObjectKey = "$object";
    static constexpr const char* kAssetKey = "$asset";

    Engine& engine_;
    const ObjectLead& lead_;
    mutable std::vector<Object*> objects_;
    mutable std::vector<std::shared_ptr<void>> assets_;
};

}  // namespace

Object& ObjectCloner::clone(const Object& original, Object* parent) {
    return cloneWith(original, parent, true);
}

Object& ObjectCloner::cloneAlone(const Object& original, Object* parent) {
    return cloneWith(original, parent, false);
}

Object& ObjectCloner::cloneWith(const Object& original, Object* parent, bool withChildren) {
    engine_.beginLoad();
    // Set before any field is copied, as leadOf uses it to tell references inside the tree from
    // those outside.
    original_ = &original;
    Object& copy = copyTree(original, parent, withChildren);
    for (const Pair& pair : components_) {
        copyFields(pair);
    }
    // Ends the load only now, so that the creation steps see filled fields and not blank
    // components.
    engine_.endLoad();
    return copy;
}

void ObjectCloner::cloneChildren(const Object& original, Object& copy) {
    engine_.beginLoad();
    original_ = &original;
    // Must come before children() is read, or a row not yet built would seem to have none.
    original.makeParts();
    // The root's copy exists already; entering it here leads the children's references to the
    // original over to it.
    copies_[&original] = &copy;
    for (const auto& child : original.children()) {
        copyTree(*child, &copy, true);
    }
    for (const Pair& pair : components_) {
        copyFields(pair);
    }
    // The root's components are not in components_ through this call, as copyTree ran for the
    // children only. They are paired by position, and a pair of different kinds is left alone
    // because its fields would not match.
    const auto& from = original.components();
    const auto& to = copy.components();
    for (std::size_t i = 0; i < std::min(from.size(), to.size()); ++i) {
        if (std::string_view(from[i]->kind()) == to[i]->kind()) {
            leadReferences({from[i].get(), to[i].get()});
        }
    }
    engine_.endLoad();
}

void ObjectCloner::leadReferences(const Pair& pair) {
    for (const FieldTable::Field& field : pair.copy->fieldTable().fields()) {
        if (field.relink) {
            field.relink(*pair.original, *pair.copy, lead_);
            continue;
        }
        // Fields with a direct copy are passed over, so a value changed on the copy since
        // cloneAlone survives.
        if (field.copy || !field.settable()) {
            continue;
        }
        // A value that holds references (a list of them, a click's target) is taken again as a whole.
        Handover handover(engine_, lead_);
        Json value;
        try {
            field.write(*pair.original, value, handover);
            // Whether a value holds references shows only once it is written. Without any it is
            // not read back, and the copy keeps its own: a list of numbers stays, a list of
            // objects is replaced.
            if (handover.wroteObjects()) {
                field.read(*pair.copy, value, handover);
            }
        } catch (const std::exception& e) {
            engine_.log().error("copy of '" + pair.copy->object().path() + "': " + pair.copy->kind() + "." +
                                field.name + ": " + e.what());
        }
    }
}

Object* ObjectCloner::leadOf(const Object* object) const {
    if (const auto found = copies_.find(object); found != copies_.end()) {
        return found->second;
    }
    // Not copied, so the place in the tree decides: meeting original_ on the way up means it was
    // left out, and the reference becomes empty. After cloneAlone, a reference to a child ends
    // here, while one to an object elsewhere in the scene is returned unchanged.
    for (const Object* above = object; above; above = above->parent()) {
        if (above == original_) {
            return nullptr;
        }
    }
    return const_cast<Object*>(object);
}

Object& ObjectCloner::copyTree(const Object& original, Object* parent, bool withChildren) {
    if (withChildren) {
        original.makeParts();
    }
    Object& copy = engine_.createObject(original.name(), parent);
    copies_[&original] = &copy;
    // Takes over the pointers to the shared texts, which spares a locked lookup for each copy.
    copy.tag_ = original.tag_;
    copy.layer_ = original.layer_;
    // The object's own flag, not activeInHierarchy: a template that is on under a hidden parent
    // gives a copy that is on.
    copy.setActive(original.activeSelf());
    // Local values, so the copy sits under its new parent as the original does under its own.
    copy.transform().setLocalPosition(original.transform().localPosition());
    copy.transform().setLocalRotation(original.transform().localRotation());
    copy.transform().setLocalScale(original.transform().localScale());
    for (const auto& component : original.components()) {
        auto made = engine_.registry().create(component->kind());
        if (!made) {
            // An unknown kind costs the copy this one component; the rest of the tree is still
            // copied.
            engine_.log().error("cannot copy '" + original.path() + "': component " + component->kind() +
                                " is not registered");
            continue;
        }
        made->setEnabled(component->enabled());
        Component* raw = made.get();
        copy.attach(std::move(made));
        // Only noted here; the fields wait until the whole tree stands. The raw pointer was taken
        // before the move and stays good because the copy owns the component.
        components_.push_back({component.get(), raw});
    }
    if (withChildren) {
        for (const auto& child : original.children()) {
            copyTree(*child, &copy, true);
        }
    }
    return copy;
}

void ObjectCloner::copyFields(const Pair& pair) {
    // Both are made from the same kind, so they share one table.
    const FieldTable& table = pair.copy->fieldTable();
    for (const FieldTable::Field& field : table.fields()) {
        // Computed fields such as a world position have no setter and follow from the others.
        if (!field.settable()) {
            continue;
        }
        // A list of ten thousand copies makes a hundred thousand fields: plain values, assets and
        // references skip the JSON.
        if (field.copy) {
            field.copy(*pair.original, *pair.copy);
            continue;
        }
        if (field.relink) {
            field.relink(*pair.original, *pair.copy, lead_);
            continue;
        }
        // A new handover for each field, so its numbers start at 0 and refer to this value alone.
        Handover handover(engine_, lead_);
        Json value;
        try {
            field.write(*pair.original, value, handover);
            field.read(*pair.copy, value, handover);
        } catch (const std::exception& e) {
            // A field that fails is logged with its place, and the loop goes on with the next one.
            engine_.log().error("copy of '" + pair.copy->object().path() + "': " + pair.copy->kind() + "." +
                                field.name + ": " + e.what());
        }
    }
}

}  // namespace engine
