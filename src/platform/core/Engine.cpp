#include "platform/core/Engine.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/core/ObjectCloner.h"
#include "platform/core/SceneLoader.h"
#include "platform/storage/Files.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Resources.h"

namespace engine {

namespace {

// Frame times are floats; summed up they miss an exact 0.1 s by a rounding error, which must not
// cost a whole frame.
constexpr double kTimeSlack = 1e-6;
constexpr int kMaxPhysicsSteps = 17;

}  // namespace

Engine::Engine(const EngineConfig& config)
    : config_(config),
      random_(config.seed.value_or(std::random_device{}())),
      files_(std::make_unique<Files>(log_)),
      resources_(std::make_unique<Resources>(*files_, log_)),
      prefs_(std::make_unique<Preferences>(*files_, log_)) {
    files_->setPersistentDataDir(config.persistentDataPath);
    files_->setAppDataDir(config.dataPath);
    resources_->setRoot(config.assetsRoot);
    // Before anything is read or written there: what a killed run left half-written goes first.
    files_->removeStaleTemporaries(config.persistentDataPath);
    prefs_->open(config.persistentDataPath / "prefs.json");
}

Engine::~Engine() {
    // Objects go first: their components unregister from the services below.
    components_.clear();
    for (auto& list : stepping_) {
        list.clear();
    }
    roots_.clear();
    services_.clear();
}

// A null parent makes a root. The tree keeps the object alive, so the returned reference holds
// only until the object is removed.
Object& Engine::createObject(std::string name, Object* parent) {
    auto object = std::make_shared<Object>(*this, std::move(name));
    object->parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(object);
    return *object;
}

// Taking front() relies on prepareModel refusing a model that has no top-level object or several.
Object* Engine::instantiateModel(std::string_view folder, std::string_view name, Object* parent) {
    std::optional<StagedLoad> model = prepareModel(folder, name);
    return model ? place(std::move(*model), parent).front() : nullptr;
}

// The model is only staged here: its objects join the tree, and its components the frame's steps,
// when place is called with the result.
std::optional<StagedLoad> Engine::prepareModel(std::string_view folder, std::string_view name) {
    if (!resources_->resolve(folder, name)) {
        return std::nullopt;
    }
    const std::string file = std::string(folder) + "/" + std::string(name) + ".json";
    auto json = resources_->loadJson(file);
    if (!json) {
        return std::nullopt;
    }
    std::optional<StagedLoad> model = SceneLoader(*this).stage(*json, file);
    if (model && model->tops.size() != 1) {
        log_.error(file + ": a model must have exactly one top-level object");
        return std::nullopt;
    }
    if (model) {
        model->tops.front()->setName(std::string(name));
    }
    return model;
}

// All the tops are linked into the tree before a component is attached, and the open load holds
// the creation steps back until the whole batch is in. A creation step can therefore find any
// object that came with it.
std::vector<Object*> Engine::place(StagedLoad staged, Object* parent) {
    std::vector<Object*> tops;
    beginLoad();
    for (std::shared_ptr<Object>& top : staged.tops) {
        top->parent_ = parent;
        // The plain pointer is taken first, as the move below leaves top empty.
        tops.push_back(top.get());
        (parent ? parent->children_ : roots_).push_back(std::move(top));
    }
    for (Component* component : staged.components) {
        componentAttached(*component);
    }
    endLoad();
    return tops;
}

Object& Engine::instantiate(const Object& original, Object* parent) {
    return ObjectCloner(*this).clone(original, parent);
}

Object& Engine::instantiateAlone(const Object& original, Object* parent) {
    return ObjectCloner(*this).cloneAlone(original, parent);
}

void Engine::instantiateChildren(const Object& original, Object& copy) {
    ObjectCloner(*this).cloneChildren(original, copy);
}

// When the switch is put off, true means only that the scene file exists. If it then fails to
// load, the current scene stays and the caller is not told.
bool Engine::loadScene(const std::string& name) {
    const auto file = resources_->resolve("scenes", name, ".json");
    if (!file) {
        return false;
    }
    if (!files_->exists(*file)) {
        log_.error("no scene named '" + name + "' (" + file->string() + ")");
        return false;
    }
    // Inside a frame or a load, objects that are still being walked must outlive the call.
    if (inFrame_ || loadDepth_ > 0) {
        // One request is kept at a time: a later one replaces an earlier one.
        pendingScene_ = name;
        return true;
    }
    return switchScene(name);
}

// The new scene is read and staged before the old one is touched, so a broken file leaves the
// current scene running.
bool Engine::switchScene(const std::string& name) {
    const std::string file = "scenes/" + name + ".json";
    auto json = resources_->loadJson(file);
    if (!json) {
        return false;
    }
    std::optional<StagedLoad> scene = SceneLoader(*this).stage(*json, file);
    if (!scene) {
        return false;
    }
    for (const auto& root : roots_) {
        if (!root->keptAcrossLoads_) {
            root->markDestroyed();
        }
    }
    removeDestroyed();
    place(std::move(*scene), nullptr);
    return true;
}

// With a delay of 0.5 at time 2.0, the object goes at the end of the first frame whose time
// reaches 2.5. The weak pointer keeps the timer from holding the object alive if something else
// removes it sooner. Without a delay it is marked at once.
void Engine::destroy(Object& object, float delay) {
    if (delay > 0.0f) {
        timedRemovals_.push_back({object.weak_from_this(), preciseTime_ + delay});
        return;
    }
    object.markDestroyed();
}

void Engine::keepAcrossLoads(Object& object) {
    // Only whole trees travel between scenes, as a child goes wherever its parent goes.
    Object* root = &object;
    while (root->parent_) {
        root = root->parent_;
    }
    root->keptAcrossLoads_ = true;
}

Object* Engine::findByPath(std::string_view path) const {
    Object* current = nullptr;
    const std::vector<std::shared_ptr<Object>>* level = &roots_;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        const std::string_view name =
            path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        auto it = std::find_if(level->begin(), level->end(),
                               [&](const auto& o) { return o->name_ == name && !o->destroyed_; });
        if (it == level->end()) {
            return nullptr;
        }
        current = it->get();
        // An object found by its path has all its parts, as do those the path goes through.
        current->makeParts();
        if (slash == std::string_view::npos) {
            return current;
        }
        level = &current->children_;
        start = slash + 1;
    }
}

// Walks depth first, a parent before its children. A switched-off or destroyed object hides
// everything below it, and the walk ends as soon as visit returns true.
void Engine::visitActive(const std::function<bool(Object&)>& visit) const {
    std::function<bool(const std::vector<std::shared_ptr<Object>>&)> walk =
        [&](const std::vector<std::shared_ptr<Object>>& level) {
            for (const auto& o : level) {
                if (!o->active_ || o->destroyed_) {
                    continue;
                }
                if (visit(*o) || walk(o->children_)) {
                    return true;
                }
            }
            return false;
        };
    walk(roots_);
}

Object* Engine::findWithTag(std::string_view tag) const {
    Object* found = nullptr;
    visitActive([&](Object& o) {
        if (*o.tag_ == tag) {
            found = &o;
        }
        return found != nullptr;
    });
    return found;
}

Component* Engine::findComponent(std::string_view kind) const {
    Component* found = nullptr;
    visitActive([&](Object& o) {
        found = o.findComponent(kind);
        return found != nullptr;
    });
    return found;
}

namespace {

// Where a step's list sits in Engine::stepping_.
std::size_t slotOf(Component::Step step) {
    return static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(step)));
}

}  // namespace

void Engine::componentAttached(Component& component) {
    components_.push_back(&component);
    const unsigned steps = component.steps();
    for (Component::Step step :
         {Component::kUpdate, Component::kAnimate, Component::kLateUpdate, Component::kFixedUpdate}) {
        if (steps & step) {
            stepping_[slotOf(step)].push_back(&component);
        }
    }
    // One with no step at all and no required field to name at its start has nothing to start: a
    // list's ten thousand rows do not queue for a first frame that would only tick them off.
    if (steps == 0 && !component.fieldTable().checksMissing()) {
        component.started_ = true;
    } else {
        startPending_.push_back(&component);
    }
    if (loadDepth_ > 0) {
        awakePending_.push_back(&component);
    } else {
        component.awoken_ = true;
        component.awake();
    }
}

void Engine::endLoad() {
    // An inner load leaves its creation steps to the outermost one.
    if (loadDepth_ > 1) {
        --loadDepth_;
        return;
    }
    // The creation steps run while the load is still open: what they create joins this batch, and
    // a scene switch they ask for waits until every one of them has run.
    while (!awakePending_.empty()) {
        std::vector<Component*> pending;
        // The list is swapped out because a creation step may attach components, which would grow
        // the list being walked; the outer loop then picks those up.
        pending.swap(awakePending_);
        for (Component* c : pending) {
            if (!c->object().destroyed()) {
                c->awoken_ = true;
                c->awake();
            }
        }
    }
    --loadDepth_;
    // Inside a frame the request stays pending, and endOfFrame takes it up.
    if (pendingScene_ && !inFrame_) {
        const std::string name = *pendingScene_;
        // Cleared before the switch, so that a request made by the new scene's creation steps is
        // not wiped out afterwards.
        pendingScene_.reset();
        switchScene(name);
    }
}

void Engine::frame(float deltaTime, const std::function<void()>& render) {
    inFrame_ = true;
    preciseTime_ += deltaTime;
    time_.deltaTime = deltaTime;
    time_.time = static_cast<float>(preciseTime_);
    time_.realtimeSinceStartup += deltaTime;
    ++time_.frameCount;

    runStarts();
    runPhysics(deltaTime);
    forEachActive(Component::kUpdate, &Component::update);
    scheduler_.resume(preciseTime_, time_.frameCount);
    forEachActive(Component::kAnimate, &Component::animate);
    forEachActive(Component::kLateUpdate, &Component::lateUpdate);
    if (render) {
        render();
    }
    // A step may ask for another; that one waits for the next frame's drawing.
    for (const std::function<void()>& step : std::exchange(afterDrawing_, {})) {
        step();
    }
    endOfFrame();
    inFrame_ = false;
}

void Engine::afterDrawing(std::function<void()> step) {
    afterDrawing_.push_back(std::move(step));
}

// Missing fields are only logged; the start step still runs.
void Engine::reportMissingFields(const Component& c) {
    for (const std::string& line : c.fieldTable().missing(c)) {
        log_.error(std::string(c.kind()) + " on '" + c.object().path() + "': " + line);
    }
}

void Engine::runStarts() {
    // Components created by a start step wait for the next frame, like any other new component.
    std::vector<Component*> ready;
    std::vector<Component*> waiting;
    // Destroyed components drop out here, while inactive ones stay on the list for as many frames
    // as it takes.
    for (Component* c : startPending_) {
        if (c->object().destroyed()) {
            continue;
        }
        (c->isActiveAndEnabled() ? ready : waiting).push_back(c);
    }
    startPending_ = std::move(waiting);
    for (Component* c : ready) {
        if (c->isActiveAndEnabled() && !c->started_) {
            c->started_ = true;
            reportMissingFields(*c);
            c->start();
        }
    }
    // An earlier start step may have switched one of them off; it starts when it is on again.
    for (Component* c : ready) {
        if (!c->started_ && !c->object().destroyed()) {
            startPending_.push_back(c);
        }
    }
}

void Engine::runPhysics(float deltaTime) {
    physicsTime_ += deltaTime;
    // After a stall the physics catches up by a third of a second at most; the rest is dropped,
    // so that a long frame never turns into an endless one.
    int steps = 0;
    while (physicsTime_ + kTimeSlack >= time_.fixedDeltaTime && steps < kMaxPhysicsSteps) {
        physicsTime_ -= time_.fixedDeltaTime;
        forEachActive(Component::kFixedUpdate, &Component::fixedUpdate);
        physics_.step();
        ++steps;
    }
    if (steps == kMaxPhysicsSteps) {
        physicsTime_ = std::fmod(physicsTime_, static_cast<double>(time_.fixedDeltaTime));
    }
}

void Engine::forEachActive(Component::Step step, void (Component::*call)()) {
    // New components are appended during the loop; they join from the next frame on.
    const std::vector<Component*>& list = stepping_[slotOf(step)];
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (c->started_ && c->isActiveAndEnabled()) {
            (c->*call)();
        }
    }
}

void Engine::endOfFrame() {
    for (const TimedRemoval& r : timedRemovals_) {
        if (auto object = r.object.lock(); object && r.at <= preciseTime_ + kTimeSlack) {
            object->markDestroyed();
        }
    }
    std::erase_if(timedRemovals_, [this](const TimedRemoval& r) {
        // The expired check must come first, as lock() gives null for an object that is gone.
        // Objects destroyed by other means lose their timer here as well.
        return r.object.expired() || r.object.lock()->destroyed_ || r.at <= preciseTime_ + kTimeSlack;
    });
    removeDestroyed();
    if (pendingScene_) {
        // The frame still counts as running here, so a scene asked for by the new scene's creation
        // steps waits for the end of the next frame.
        const std::string name = *pendingScene_;
        pendingScene_.reset();
        switchScene(name);
    }
    prefs_->flush();
}

void Engine::removeDestroyed() {
    if (!std::exchange(sweepDue_, false)) {
        return;
    }
    for (Component* c : components_) {
        if (c->object().destroyed()) {
            scheduler_.cancel(*c);
        }
    }
    const auto gone = [](Component* c) { return c->object().destroyed(); };
    std::erase_if(components_, gone);
    for (auto& list : stepping_) {
        std::erase_if(list, gone);
    }
    std::erase_if(startPending_, [](Component* c) { return c->object().destroyed(); });
    std::erase_if(awakePending_, [](Component* c) { return c->object().destroyed(); });
    std::function<void(std::vector<std::shared_ptr<Object>>&)> prune =
        [&](std::vector<std::shared_ptr<Object>>& level) {
            std::erase_if(level, [](const auto& o) { return o->destroyed_; });
            for (auto& o : level) {
                prune(o->children_);
            }
        };
    prune(roots_);
}

// Each frame already flushes the preferences at its end; this covers changes made after the last
// one.
void Engine::shutdown() {
    prefs_->flush();
}

void Engine::forgetCachedAssets() {
    assets_.clear();
    // Setting the root forgets the parsed files.
    resources_->setRoot(resources_->root());
}

}  // namespace engine
