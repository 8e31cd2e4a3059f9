#include "app/ToyPicture.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/GameComponents.h"
#include "app/ToyDigest.h"
#include "board/ContainerController.h"
#include "platform/backends/GameWindow.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsSettings.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Files.h"
#include "platform/storage/Resources.h"
#include "platform/system/Backend.h"

namespace {

constexpr const char* kRoom = "scenes/Menu.json";
// A pale sky: clean behind any toy, and close to the list button's own white.
const engine::Color kBackground{0.93f, 0.96f, 0.99f, 1.0f};
constexpr float kFieldOfView = 30.0f;  // narrow, so that the toy is not distorted
// The toy seen from a little above and to the right, where the toys face.
const glm::vec3 kViewFrom = glm::normalize(glm::vec3(0.6f, 0.4f, -1.0f));
constexpr float kMargin = 1.08f;  // of the toy's bounding sphere, so that nothing touches the edge

struct Bounds {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};
    bool empty() const { return min.x > max.x; }
};

void addVisible(const engine::Object& object, Bounds& bounds) {
    if (!object.activeSelf()) {
        return;
    }
    if (const auto* renderer = object.getComponent<engine::Renderer>(); renderer && renderer->mesh) {
        const glm::mat4 toWorld = object.transform().localToWorld();
        for (const engine::Mesh::Vertex& v : renderer->mesh->vertices()) {
            const glm::vec3 p = glm::vec3(toWorld * glm::vec4(v.position, 1.0f));
            bounds.min = glm::min(bounds.min, p);
            bounds.max = glm::max(bounds.max, p);
        }
    }
    for (const auto& child : object.children()) {
        addVisible(*child, bounds);
    }
}

// The room's lights, read from the room itself, so that the picture is lit as the toy is in play: each
// object of the room with a light, at its place and turn, with only its light (what else it carries
// works on the rest of the room).
bool addRoomLight(engine::Engine& engine) {
    const auto room = engine.resources().loadJson(kRoom);
    if (!room || !room->contains("objects")) {
        return false;
    }
    nlohmann::json lights = nlohmann::json::array();
    for (const auto& object : (*room)["objects"]) {
        nlohmann::json light = object;
        light.erase("children");
        light["components"] = nlohmann::json::array();
        for (const auto& component : object.value("components", nlohmann::json::array())) {
            if (component.value("type", "") == "Light") {
                light["components"].push_back(component);
            }
        }
        if (!light["components"].empty()) {
            lights.push_back(light);
        }
    }
    if (lights.empty()) {
        return false;
    }
    std::optional<engine::StagedLoad> staged =
        engine::SceneLoader(engine).stage({{"objects", lights}}, kRoom);
    return staged && !engine.place(std::move(*staged)).empty();
}

// The toy as it stands assembled: its model pieces in their own materials, no ring pieces.
engine::Object* addAssembledToy(engine::Engine& engine, const std::string& toy) {
    engine::Object* root = engine.instantiateModel("Jatekok", toy);
    if (!root) {
        return nullptr;
    }
    if (auto* board = root->getComponent<ContainerController>()) {
        for (const auto& piece : board->szetszortJatekdarabok) {
            engine::setActive(piece, false);
        }
    }
    return root;
}

void addCamera(engine::Engine& engine, const Bounds& bounds) {
    engine::Object& object = engine.createObject("PictureCamera");
    auto& camera = object.addComponent<engine::Camera>();
    camera.backgroundColor = kBackground;
    camera.fieldOfView = kFieldOfView;
    const glm::vec3 centre = (bounds.min + bounds.max) * 0.5f;
    const float radius = glm::length(bounds.max - bounds.min) * 0.5f;
    const float distance = radius * kMargin / std::sin(glm::radians(kFieldOfView * 0.5f));
    camera.nearClip = std::max(0.1f, distance - radius * 2.0f);
    camera.farClip = distance + radius * 2.0f;
    object.transform().setPosition(centre + kViewFrom * distance);
    object.transform().lookAt(centre);
}

}  // namespace

int ToyPicture::render(const CommandLine& line, const std::string& toy, const std::filesystem::path& file) {
    engine::WindowOptions options;
    options.title = "toyring picture";
    options.pixels = glm::ivec2(kSize);
    options.vsync = false;
    engine::Log log;
    const std::unique_ptr<engine::GameWindow> window = engine::GameWindow::open(options, log);
    if (!window) {
        std::fprintf(stderr, "toyring: cannot open a window to render in; see the line above\n");
        return 2;
    }
    engine::EngineConfig config;
    config.assetsRoot = line.assetsRoot();
    config.persistentDataPath = line.dataDir ? std::filesystem::path(*line.dataDir) : window->dataFolder();
    config.dataPath = config.persistentDataPath;
    engine::Engine engine(config);
    registerGameComponents(engine.registry());
    // The list shows every player the same picture, whatever the graphics this machine is set to.
    engine.service<engine::GraphicsSettings>().overrideFor(true);
    if (!window->attach(engine)) {
        return 1;
    }
    if (window->size() != glm::ivec2(kSize)) {
        std::fprintf(stderr, "toyring: the window is %dx%d pixels, not %dx%d\n", window->size().x,
                     window->size().y, kSize, kSize);
        return 1;
    }
    if (!addRoomLight(engine)) {
        std::fprintf(stderr, "toyring: no light in %s to light the toy with\n", kRoom);
        return 1;
    }
    // The picture must show the toy as it is now: one that fails to load gets no picture at all.
    engine::Object* root = addAssembledToy(engine, toy);
    const std::optional<std::string> digest = ToyDigest::of(engine, toy);
    if (!root || !digest) {
        std::fprintf(stderr, "toyring: the toy '%s' cannot be loaded; see the lines above\n", toy.c_str());
        return 1;
    }
    Bounds bounds;
    addVisible(*root, bounds);
    if (bounds.empty()) {
        std::fprintf(stderr, "toyring: the toy '%s' shows nothing to picture\n", toy.c_str());
        return 1;
    }
    addCamera(engine, bounds);
    const std::optional<engine::Picture> picture = window->capture();
    if (!picture || !engine::savePicture(*picture, engine, file)) {
        std::fprintf(stderr, "toyring: the picture could not be saved to %s\n", file.c_str());
        return 1;
    }
    std::filesystem::path record = file;
    record.replace_extension(ToyDigest::kRecordSuffix);
    if (!engine.files().writeAtomically(record, ToyDigest::record(toy, *digest))) {
        std::fprintf(stderr, "toyring: cannot write %s\n", record.c_str());
        return 1;
    }
    return 0;
}
