#include "platform/core/ObjectCloner.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace engine {

namespace {

// Values travel between the two field descriptions as JSON, with objects and assets handed over as
// numbered entries of one table instead of paths, so nothing is looked up by name.
class Handover : public SaveContext, public LoadContext {
  public:
    Handover(Engine& engine, const std::map<const Object*, Object*>& copies)
        : engine_(engine), copies_(copies) {}

    void writeObject(const Object* object, Json& out) const override {
        if (!object) {
            out = nullptr;
            return;
        }
        objects_.push_back(const_cast<Object*>(object));
        out = Json{{kObjectKey, objects_.size() - 1}};
    }

    bool keep(std::shared_ptr<void> asset, Json& out) const override {
        assets_.push_back(std::move(asset));
        out = Json{{kAssetKey, assets_.size() - 1}};
        return true;
    }

    Engine& engine() override { return engine_; }

    Object* resolveObject(const Json& value) override {
        if (value.is_null()) {
            return nullptr;
        }
        Object* original = objects_.at(value.at(kObjectKey).get<std::size_t>());
        auto copy = copies_.find(original);
        return copy == copies_.end() ? original : copy->second;
    }

    std::shared_ptr<void> kept(const Json& value) override {
        if (!value.is_object() || !value.contains(kAssetKey)) {
            return nullptr;
        }
        return assets_.at(value[kAssetKey].get<std::size_t>());
    }

  private:
    static constexpr const char* kObjectKey = "$object";
    static constexpr const char* kAssetKey = "$asset";

    Engine& engine_;
    const std::map<const Object*, Object*>& copies_;
    mutable std::vector<Object*> objects_;
    mutable std::vector<std::shared_ptr<void>> assets_;
};

}  // namespace

Object& ObjectCloner::clone(const Object& original, Object* parent) {
    engine_.beginLoad();
    Object& copy = copyTree(original, parent);
    const ObjectLead lead = [this](const Object* object) {
        const auto found = copies_.find(object);
        return found == copies_.end() ? const_cast<Object*>(object) : found->second;
    };
    for (const Pair& pair : components_) {
        copyFields(pair, lead);
    }
    engine_.endLoad();
    return copy;
}

Object& ObjectCloner::copyTree(const Object& original, Object* parent) {
    Object& copy = engine_.createObject(original.name(), parent);
    copies_[&original] = &copy;
    copy.setTag(original.tag());
    copy.setLayer(original.layer());
    copy.setActive(original.activeSelf());
    copy.transform().setLocalPosition(original.transform().localPosition());
    copy.transform().setLocalRotation(original.transform().localRotation());
    copy.transform().setLocalScale(original.transform().localScale());
    for (const auto& component : original.components()) {
        auto made = engine_.registry().create(component->kind());
        if (!made) {
            engine_.log().error("cannot copy '" + original.path() + "': component " + component->kind() +
                                " is not registered");
            continue;
        }
        made->setEnabled(component->enabled());
        Component* raw = made.get();
        copy.attach(std::move(made));
        components_.push_back({component.get(), raw});
    }
    for (const auto& child : original.children()) {
        copyTree(*child, &copy);
    }
    return copy;
}

void ObjectCloner::copyFields(const Pair& pair, const ObjectLead& lead) {
    // Both are made from the same kind, so they share one table.
    const FieldTable& table = pair.copy->fieldTable();
    for (const FieldTable::Field& field : table.fields()) {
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
            field.relink(*pair.original, *pair.copy, lead);
            continue;
        }
        Handover handover(engine_, copies_);
        Json value;
        try {
            field.write(*pair.original, value, handover);
            field.read(*pair.copy, value, handover);
        } catch (const std::exception& e) {
            engine_.log().error("copy of '" + pair.copy->object().path() + "': " + pair.copy->kind() + "." +
                                field.name + ": " + e.what());
        }
    }
}

}  // namespace engine
