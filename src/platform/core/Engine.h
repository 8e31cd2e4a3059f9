#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Scheduler.h"
#include "platform/core/StagedLoad.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"

namespace engine {

class Files;
class Preferences;
class Resources;

struct EngineConfig {
    std::filesystem::path assetsRoot;
    std::filesystem::path persistentDataPath;  // the preference store and the save live here
    std::filesystem::path dataPath;            // the app's own data directory
    std::optional<std::uint32_t> seed;         // a fixed seed repeats a run; none draws one
};

// The engine: the scene of objects, the services components call, and the frame loop.
class Engine {
  public:
    explicit Engine(const EngineConfig& config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Log& log() { return log_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Input& input() { return input_; }
    Physics& physics() { return physics_; }
    Scheduler& scheduler() { return scheduler_; }
    ComponentRegistry& registry() { return registry_; }
    Preferences& prefs() { return *prefs_; }
    Files& files() { return *files_; }
    Resources& resources() { return *resources_; }

    // An engine-wide service made on first use with `T(Engine&)`: localisation, audio output and
    // the like, which only some programs need.
    template <class T>
    T& service() {
        auto& slot = services_[std::type_index(typeid(T))];
        if (!slot) {
            slot = std::make_shared<T>(*this);
        }
        return *std::static_pointer_cast<T>(slot);
    }

    // An authored asset (material, texture, timeline, clip ...) at a path under the assets root,
    // loaded with `T::load(Engine&, path)` and shared for as long as anything holds it. The cache
    // keeps no asset alive by itself: what the toys and pictures visited earlier used is freed once
    // they are gone, and loaded again when they come back. Null when it cannot be loaded (logged);
    // failures are not remembered, so a file fixed meanwhile loads on the next call.
    template <class T>
    std::shared_ptr<T> loadAsset(const std::string& path) {
        AssetCache& cache = assets_[std::type_index(typeid(T))];
        if (auto it = cache.entries.find(path); it != cache.entries.end()) {
            if (std::shared_ptr<void> held = it->second.lock()) {
                return std::static_pointer_cast<T>(held);
            }
        }
        std::shared_ptr<T> asset = T::load(*this, path);
        if (asset) {
            // A freed asset's entry still pins the memory that make_shared gave it. Swept once the
            // entries have doubled since the last sweep, so that a list loading a thousand pictures does
            // not look through all the others at each one.
            if (cache.entries.size() >= cache.sweepAt) {
                std::erase_if(cache.entries, [](const auto& entry) { return entry.second.expired(); });
                cache.sweepAt = std::max(kFirstAssetSweep, 2 * cache.entries.size());
            }
            cache.entries[path] = asset;
        }
        return asset;
    }

    // Forgets every cached asset and parsed file, so that the next load reads its file again; what
    // holds an asset keeps it. For a preview that follows the files while an author edits them.
    void forgetCachedAssets();

    // --- the scene ---------------------------------------------------------------------------
    Object& createObject(std::string name, Object* parent = nullptr);
    // Creates a copy of the model `folder`/`name` (a name that may come from saved data: one that
    // would leave its folder is refused). The copy's root is named `name`. Null on failure, logged.
    Object* instantiateModel(std::string_view folder, std::string_view name, Object* parent = nullptr);
    // The same copy built and checked apart from the scene, for a caller that must know the model is
    // sound before it removes what the model replaces. Nullopt on failure, logged.
    std::optional<StagedLoad> prepareModel(std::string_view folder, std::string_view name);
    // Puts what was staged under `parent` (null: the scene root): its creation steps run now, after
    // the whole of it is in place, its start steps in the next frame. Its top-level objects.
    std::vector<Object*> place(StagedLoad staged, Object* parent = nullptr);
    // A copy of `original` with its children and components under `parent` (null: the scene root);
    // see ObjectCloner for what is copied.
    Object& instantiate(const Object& original, Object* parent = nullptr);
    // The same copy of `original` alone, without its children: its references into them stay empty
    // until instantiateChildren copies them, so that a row's parts can be made once they are needed.
    Object& instantiateAlone(const Object& original, Object* parent = nullptr);
    // Copies the children of `original` under `copy`, made from it by instantiateAlone, and leads the
    // references of copy's own components into them to their copies.
    void instantiateChildren(const Object& original, Object& copy);
    // Replaces the scene by assets/scenes/NAME.json, keeping objects kept across loads. The new file
    // is built and checked before anything of the current scene goes: a refused file leaves the scene
    // as it was. Inside a frame the switch happens at the frame's end. False, logged, for a name with
    // no scene file and, when the switch happens at once, for a file that was refused.
    bool loadScene(const std::string& name);
    // Removes the object (and its children) at the end of the frame, or after `delay` game seconds.
    void destroy(Object& object, float delay = 0.0f);
    void keepAcrossLoads(Object& object);

    const std::vector<std::shared_ptr<Object>>& roots() const { return roots_; }
    // Names from a scene root joined by "/"; the first object of each name wins. The objects on the
    // way, and the one found, make their later parts (LaterParts) if they have not yet.
    Object* findByPath(std::string_view path) const;
    // The first active object with the tag, in scene order.
    Object* findWithTag(std::string_view tag) const;
    // The first component of a kind on an active object, in scene order.
    template <class T>
    T* find() const {
        T* found = nullptr;
        visitActive([&found](Object& o) {
            found = o.getComponent<T>();
            return found != nullptr;
        });
        return found;
    }
    Component* findComponent(std::string_view kind) const;

    // --- the frame ---------------------------------------------------------------------------
    // One frame of `deltaTime` game seconds; `render` draws between the late frame step and the
    // removal of destroyed objects.
    void frame(float deltaTime, const std::function<void()>& render = {});
    // Runs `step` once, in this frame right after the drawing (in a frame without drawing, where the
    // drawing would be), before anything is removed: for work that reads what was drawn, such as a
    // screen capture, which then needs no drawing of its own. Asked for outside a frame, it runs in
    // the next one.
    void afterDrawing(std::function<void()> step);
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Flushes what must survive the process: the preference store.
    void shutdown();

    // --- for Object, Component and the loader ------------------------------------------------
    void componentAttached(Component& component);
    void beginLoad() { ++loadDepth_; }
    void endLoad();
    double preciseTime() const { return preciseTime_; }

  private:
    friend class Object;  // re-parenting moves objects in and out of the root list

    // Calls `visit` on active objects depth-first until it returns true.
    void visitActive(const std::function<bool(Object&)>& visit) const;
    void runStarts();
    // Names each required field the component lacks, once, as it starts.
    void reportMissingFields(const Component& c);
    void runPhysics(float deltaTime);
    // Runs `step` of every started, active and enabled component whose kind has that step.
    void forEachActive(Component::Step step, void (Component::*call)());
    void endOfFrame();
    void removeDestroyed();
    bool switchScene(const std::string& name);

    EngineConfig config_;
    Log log_;
    Time time_;
    Random random_;
    Input input_;
    Physics physics_;
    Scheduler scheduler_;
    ComponentRegistry registry_;
    std::unique_ptr<Files> files_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<Preferences> prefs_;

    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    static constexpr std::size_t kFirstAssetSweep = 16;
    struct AssetCache {
        std::unordered_map<std::string, std::weak_ptr<void>> entries;
        std::size_t sweepAt = kFirstAssetSweep;
    };
    std::unordered_map<std::type_index, AssetCache> assets_;
    std::vector<std::shared_ptr<Object>> roots_;
    std::vector<Component*> components_;  // live components, in creation order
    // Those of components_ whose kind has a frame step, one list a step, in the same order.
    std::vector<Component*> stepping_[4];
    // Set when an object is marked destroyed, so that the end of a frame sweeps only when there is
    // something to sweep.
    bool sweepDue_ = false;
    std::vector<Component*> awakePending_;  // created during a load
    std::vector<Component*> startPending_;  // created, not yet started
    struct TimedRemoval {
        std::weak_ptr<Object> object;
        double at;
    };
    std::vector<TimedRemoval> timedRemovals_;
    std::vector<std::function<void()>> afterDrawing_;
    std::optional<std::string> pendingScene_;
    double preciseTime_ = 0.0;
    double physicsTime_ = 0.0;
    int loadDepth_ = 0;
    bool inFrame_ = false;
    bool quitRequested_ = false;
};

}  // namespace engine
